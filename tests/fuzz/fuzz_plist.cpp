// Any bytes as a property list (XML or binary): a value tree or a null value, no crash.
#include <engine/Log.h>
#include <engine/PlistReader.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Value v =
        engine::PlistReader::parse(std::string(reinterpret_cast<const char*>(data), size));
    (void)v.getDescription();
    return 0;
}
