// Any bytes as a talk table (the rows of talk_detail as the content writes them: tab
// separated talkDetailId, routeId, word, gender, phase, choice_a, choice_b, choice_c,
// image_talkBG), played by the talk script engine as a player plays it: taps on the
// window, on an answer, now and then on the skip button, until the script has ended. A
// first line "#story" plays it in a story, "#tv" as a TV talk. However broken the table,
// the script must end, and end once, within a number of taps bounded by its rows.
#include "FuzzSupport.h"
#include "TalkBaseFixture.h"

#include "DataModel/DAO/sqliteDAO.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Rows taken from one input: enough for every route shape, short of slow runs.
constexpr size_t kMaxRows = 48;

class Player final : public talk_test::TalkBaseFixture {
public:
    void TestBody() override {}
    void start() { SetUp(); }

    void play(const std::vector<TalkDetailDTO>& rows, const std::string& route,
              TalkBase::kScene kind, bool tv, uint32_t taps) {
        ends = 0;
        logs().clear(); // the fixture keeps every line: not for millions of inputs
        build(kind);
        talk->setTalkDetailData(rows, route);
        talk->startTalk(route, tv);
        advance(1.0);
        // Every line takes a tap or an answer; an ignored tap (a slide still running)
        // costs one more. A script still going after this many is stuck.
        const size_t budget = 4 * rows.size() + 8;
        for (size_t i = 0; i < budget && ends == 0; ++i) {
            const uint32_t pick = (taps >> ((i * 2) % 30)) & 3;
            TalkAnswer* a = answers();
            engine::ui::Button* answer = nullptr;
            for (int k = 0; a && k < 3 && !answer; ++k)
                answer = a->getAnswerButton((static_cast<int>(pick) + k) % 3);
            engine::ui::Button* skip =
                talk->getTalkWindow() ? talk->getTalkWindow()->getBtnSkip() : nullptr;
            if (answer && answer->isVisible())
                tap(centreOf(answer));
            else if (pick == 3 && i % 5 == 4 && skip && skip->isVisible())
                tap(centreOf(skip));
            else
                tap(engine::Vec2(300, 260));
            advance(0.6);
        }
        advance(3.0);
        if (ends != 1) {
            std::fprintf(stderr, "fuzz_talk: the script %s after %zu taps (%zu rows, route %s)\n",
                         ends == 0 ? "did not end" : "ended more than once", budget, rows.size(),
                         route.c_str());
            std::abort();
        }
        // Back to the stand-by look, as the scenes do after every script, then gone.
        talk->talkSceneReset(nullptr);
        advance(2.5);
        if (ends != 1) {
            std::fprintf(stderr, "fuzz_talk: the script ended again after its reset\n");
            std::abort();
        }
        talk->removeFromParent();
        talk = nullptr;
        step(2);
    }
};

Player* player = nullptr;
sqliteDAO* tableObjects[sqliteDAO::kTableCount];

int number(const std::string& text) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return v > -1000000 && v < 1000000 ? static_cast<int>(v) : 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietLog();
    player = new Player();
    player->start();
    // The table objects live until the process ends, but their registry's map dies with
    // the other statics at exit, before the leak check: held here they stay reachable.
    for (int k = 0; k < sqliteDAO::kTableCount; ++k)
        tableObjects[k] = sqliteDAO::getInstance(static_cast<sqliteDAO::kTable>(k));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    std::vector<TalkDetailDTO> rows;
    TalkBase::kScene kind = TalkBase::kTalk;
    bool tv = false;
    uint32_t taps = 0;
    bool first = true;
    while (std::getline(in, line) && rows.size() < kMaxRows) {
        for (unsigned char c : line)
            taps = taps * 31 + c;
        if (first && line.rfind("#story", 0) == 0)
            kind = TalkBase::kStory;
        if (first && line.rfind("#tv", 0) == 0)
            tv = true;
        first = false;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::string::size_type from = 0;
        while (f.size() < 9) {
            const auto tab = line.find('\t', from);
            f.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        f.resize(9, "0");
        TalkDetailDTO row;
        row.talkDetailId = number(f[0]);
        row.routeId = f[1];
        row.word = f[2];
        row.gender = number(f[3]);
        row.phase = number(f[4]);
        row.choice_a = f[5];
        row.choice_b = f[6];
        row.choice_c = f[7];
        row.image_talkBG = f[8];
        rows.push_back(row);
    }
    if (rows.empty())
        return 0;
    player->play(rows, rows.front().routeId, kind, tv, taps);
    return 0;
}
