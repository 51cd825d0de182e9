// Any bytes as an in-memory zip archive: the first entry comes out or an error does; no
// crash, no read out of bounds, never more than the size limit.
#include <engine/ZipReader.h>

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string out, error;
    bool ok = engine::ZipReader::readFirstEntry(data, size, out, &error);
    if (ok ? out.size() > engine::ZipReader::kMaxEntrySize : (!out.empty() || error.empty()))
        std::abort();
    return 0;
}
