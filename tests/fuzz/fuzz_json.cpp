// Any bytes into the JSON entry point: it must return (true or false) without crashing,
// overflowing the stack or throwing. A document that parses must survive a round trip
// through serialize, and every typed read of its members must be safe.
#include <engine/Json.h>

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void walk(const engine::JsonValue& v, int depth) {
    std::string s;
    int64_t i = 0;
    double d = 0;
    bool b = false;
    engine::Json::getString(v, s);
    engine::Json::getInt64(v, i);
    engine::Json::getDouble(v, d);
    engine::Json::getBool(v, b);
    engine::Json::intOr(v, "serverTime");
    engine::Json::stringOr(v, "name");
    if (depth > engine::Json::kMaxDepth + 1)
        std::abort(); // the depth limit let something through
    if (v.is<engine::JsonArray>())
        for (const auto& e : v.get<engine::JsonArray>())
            walk(e, depth + 1);
    else if (v.is<engine::JsonObject>())
        for (const auto& kv : v.get<engine::JsonObject>())
            walk(kv.second, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::JsonValue v;
    std::string error;
    if (!engine::Json::parse(text, v, &error)) {
        if (error.empty() || !v.is<picojson::null>())
            std::abort(); // a failure must say why and leave null
        return 0;
    }
    walk(v, 0);
    engine::JsonValue again;
    if (!engine::Json::parse(engine::Json::serialize(v), again))
        std::abort(); // what we write we must read back
    return 0;
}
