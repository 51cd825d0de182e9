// moravi: the game on the desktop (see --help).
#include "MoraviApp.h"
#include "ProgramOptions.h"

#include <iostream>

int main(int argc, char** argv) {
    ProgramOptions options;
    std::string error;
    if (!ProgramOptions::parse(argc, argv, options, error)) {
        std::cerr << "moravi: " << error << "\n(moravi --help lists the options)\n";
        return 2;
    }
    if (options.help) {
        ProgramOptions::printHelp(std::cout);
        return 0;
    }
    MoraviApp app(options);
    return app.run();
}
