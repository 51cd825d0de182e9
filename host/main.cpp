// moravi: the game on the desktop (see --help).
#include "MoraviApp.h"
#include "ProgramOptions.h"

#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures come and go by the megabyte (decoded pixels, renderer textures, copies at
    // the size shown). glibc gives large blocks their own mappings, but the first time such
    // a block is freed it raises that limit to the block's size (up to 32 MiB), and from
    // then on every picture-sized buffer is cut from the main heap. Long-lived small blocks
    // (fonts, caches) settle between them, the holes the pictures leave rarely fit the next
    // picture, and the heap only grows: over a day of play its free space went from 16 to
    // 68 MB while the memory in use stayed flat. A fixed limit keeps large blocks in their
    // own mappings, returned when freed.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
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
