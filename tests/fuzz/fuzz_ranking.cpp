// Any bytes as the ranking-list answer the activity hands back: reading it must not crash,
// and it reports the player's standing at most once per leaderboard entry.
#include "Manager/RankingManager.h"

#include "FuzzSupport.h"

#include <engine/Json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
size_t reports = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietLog();
    RankingManager::getInstance()->setRankGetCB([](int, const std::string&) { ++reports; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    reports = 0;
    RankingManager::getInstance()->onRankingList(text);
    if (reports == 0)
        return 0;
    engine::JsonValue root;
    const engine::JsonValue* rankings = nullptr;
    if (engine::Json::parse(text, root))
        rankings = engine::Json::member(root, "rankings");
    if (!rankings || !rankings->is<engine::JsonArray>() ||
        reports > rankings->get<engine::JsonArray>().size())
        std::abort();
    return 0;
}
