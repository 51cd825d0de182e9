// moravi-master: the master-data tool. One command per first argument.
#include "ImportCommand.h"

#include <cstring>
#include <iostream>

namespace {

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* summary;
};

const Command kCommands[] = {
    {"import", static_cast<int (*)(int, char**)>(&runImportCommand),
     "import master documents or archives into a database file"},
};

void printHelp(std::ostream& out) {
    out << "usage: moravi-master COMMAND [ARGS...]\n\ncommands:\n";
    for (const auto& c : kCommands)
        out << "  " << c.name << "  " << c.summary << "\n";
    out << "\nmoravi-master COMMAND --help explains a command.\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        printHelp(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? 2 : 0;
    }
    for (const auto& c : kCommands) {
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 1, argv + 1);
    }
    std::cerr << "moravi-master: unknown command " << argv[1] << "\n";
    printHelp(std::cerr);
    return 2;
}
