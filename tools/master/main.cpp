// moravi-master: the content team's tool for the game's master data.
#include "GraphCommand.h"
#include "ImportCommand.h"
#include "MasterCommands.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// import keeps the argc/argv form of its own entry point.
int importCommand(const moravi::master::MasterCommands::Args& args, std::ostream&, std::ostream&) {
    // "import" fills the slot where a program name normally stands, so the real arguments start at
    // index 1.
    std::vector<std::string> words{"import"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must therefore not change or go away
    // until the call returns.
    for (auto& w : words)
        argv.push_back(w.data());
    // An argv array ends with a null pointer; it is not counted, which is why the size passed is
    // that of words.
    argv.push_back(nullptr);
    return runImportCommand(static_cast<int>(words.size()), argv.data());
}

using Run = int (*)(const moravi::master::MasterCommands::Args&, std::ostream&, std::ostream&);

// All subcommands share the Run signature, so main can call whichever entry matches, and its
// return value becomes the exit code.
struct Command {
    const char* name;
    const char* summary;
    Run run;
};

// One entry per subcommand; `moravi-master NAME --help` explains each.
const Command kCommands[] = {
    {"pack", "build the six scrambled master archives from content/",
     &moravi::master::MasterCommands::pack},
    {"unpack", "print the document of a master archive as JSON",
     &moravi::master::MasterCommands::unpack},
    {"lint", "check content/ against what the game reads", &moravi::master::MasterCommands::lint},
    {"assets", "list the asset files the content names", &moravi::master::MasterCommands::assets},
    {"import", "import master documents or archives into a database file", &importCommand},
    {"graph", "draw the route tree of one talk, talk TV scene or story",
     &moravi::master::GraphCommand::run},
};

int help(std::ostream& os) {
    os << "usage: moravi-master COMMAND [OPTIONS]\n\ncommands:\n";
    for (const auto& c : kCommands)
        os << "  " << c.name << std::string(10 - std::strlen(c.name), ' ') << c.summary << "\n";
    os << "\n'moravi-master COMMAND --help' describes a command.\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Usage shown for a mistake goes to stderr with exit code 2; requested help goes to stdout
    // with 0.
    if (argc < 2) {
        help(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help")
        return help(std::cout);
    for (const auto& c : kCommands) {
        if (name == c.name)
            return c.run(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    }
    std::cerr << "moravi-master: unknown command " << name << "\n";
    help(std::cerr);
    return 2;
}
