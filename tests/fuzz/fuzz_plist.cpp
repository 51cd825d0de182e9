// Any bytes as a property list (XML or binary): a value tree or a null value, no crash,
// and every conversion the readers of a value tree use is safe on every value in it.
#include <engine/PlistReader.h>

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void walk(const engine::Value& v, int depth) {
    if (depth > engine::PlistReader::kMaxDepth + 1)
        std::abort(); // the depth limit let something through
    (void)v.asBool();
    (void)v.asInt();
    (void)v.asInt64();
    (void)v.asFloat();
    (void)v.asDouble();
    (void)v.asString();
    if (v.getType() == engine::Value::kType::kVector)
        for (const auto& e : v.asValueVector())
            walk(e, depth + 1);
    else if (v.getType() == engine::Value::kType::kMap)
        for (const auto& kv : v.asValueMap())
            walk(kv.second, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::Value v = engine::PlistReader::parse(bytes);
    walk(v, 0);
    (void)v.getDescription();
    const engine::ValueMap map = engine::PlistReader::getValueMapFromData(bytes);
    if (!map.empty() &&
        (v.getType() != engine::Value::kType::kMap || map.size() != v.asValueMap().size()))
        std::abort(); // the two readings of one list disagree
    return 0;
}
