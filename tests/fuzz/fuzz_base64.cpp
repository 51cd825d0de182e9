// Any text into the Base64 decoder: valid text round-trips, invalid text gives nothing.
#include <engine/Base64.h>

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
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string bytes;
    if (!engine::Base64::decode(text, bytes)) {
        if (!bytes.empty())
            std::abort();
        return 0;
    }
    // Decoding what we encode gives the same bytes.
    std::string again;
    if (!engine::Base64::decode(engine::Base64::encode(bytes), again) || again != bytes)
        std::abort();
    return 0;
}
