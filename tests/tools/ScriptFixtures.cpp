/*
 * Supplies small talk and story scripts, two clean ones and others with a fault, each with the
 * finding it should cause, and turns them into the tables the script tools work on. A script is
 * written as a list of lines; ownerTable and detailTable print it as tab-separated text and pass
 * that through TableFileReader, so tests get tables built the way real files are. Line keys are
 * not stored: detailTable numbers the lines from 1 and keyOfLine repeats that count, so the two
 * have to stay in step.
 */
#include "ScriptFixtures.h"

#include "TableFileReader.h"

namespace tools_test {

using moravi::master::ContentTable;
using moravi::master::Finding;
using moravi::master::TableFileReader;

namespace {

const char* const kRoom = "bg_room_01.jpg";

// A talk: 1 narration, 1.1 a question with two answers, each answer one or two lines.
std::vector<FixtureLine> cleanTalk() {
    // Values are route id, words, speaker, phase, the answers a to c and the picture; those left
    // out keep their defaults. An id grows by .1 for the next line and by .A or .B for an answer,
    // so 1.1.B.1 continues answer B. The \\n is a backslash and an n in the cell, since a real
    // line break would split the table row.
    return {
        {"1", "ハルがこちらを見ている。", 1},
        {"1.1", "晩ごはん、どうする？", 2, 0, "カレー", "ラーメン"},
        {"1.1.A", "カレー！\\nいいね。"},
        {"1.1.B", "ラーメン、最高。"},
        {"1.1.B.1", "コンビニまで行こう。", 1},
    };
}

} // namespace

// The order matters to tests that pick by index: the route graph test takes number 2 and expects
// TargetNotFound. Names become test names, so they have to be unique and made of letters, digits
// or underscores.
const std::vector<ScriptFixture>& scriptFixtures() {
    // After the lines come the faulty line, its column, part of the message and the route drawn
    // red. An empty faulty line marks a clean script, a null one puts the fault in the owner's
    // row. The red route can differ from the faulty line: ChoiceWithOneAnswer fails at 1.1 but
    // colours 1, because the graph joins lines that simply follow each other under the first one's
    // id. An empty red route means no particular node is checked.
    static const std::vector<ScriptFixture> fixtures = {
        {"CleanTalk", false, "1", cleanTalk(), "", "", "", ""},
        {"CleanStory",
         true,
         "1",
         {
             {"1", "いつもの夜。", 1, 0, "0", "0", "0", kRoom},
             {"1.1", "ハルが光りはじめた。", 2, 1, "0", "0", "0", kRoom},
             {"1.1.1", "新しいすがたに！", 2, 2, "0", "0", "0", "bg_room_02.jpg"},
             {"1.1.1.1", "どう？", 2, 2, "にあう", "まあまあ", "0", "bg_room_02.jpg"},
             {"1.1.1.1.A", "やった！", 2, 2, "0", "0", "0", "bg_room_02.jpg"},
             {"1.1.1.1.B", "きびしいなあ。", 2, 2, "0", "0", "0", "bg_room_02.jpg"},
         },
         "",
         "",
         "",
         ""},
        {"TargetNotFound",
         false,
         "1",
         {
             {"1", "ハルがこちらを見ている。", 1},
             {"1.1", "晩ごはん、どうする？", 2, 0, "カレー", "ラーメン", "もう一回"},
             {"1.1.A", "カレー！"},
             {"1.1.B", "ラーメン！"},
         },
         "1.1",
         "choice_c",
         "target not found: the answer \"もう一回\" leads to \"1.1.C\"",
         "1.1.C"},
        {"UnknownSpeaker",
         false,
         "1",
         {
             {"1", "ハルがこちらを見ている。", 7},
             {"1.1", "おはよう。"},
         },
         "1",
         "gender",
         "unknown speaker 7",
         ""},
        {"RouteWithoutAnyLine", false, "2", cleanTalk(), nullptr, "routeId", "no lines", "2"},
        {"RouteWithoutFirstLine",
         false,
         "1",
         {
             {"1.1", "おはよう。"},
             {"1.1.1", "いい天気だね。"},
         },
         nullptr,
         "routeId",
         "no first line",
         "1"},
        {"ChoiceWithOneAnswer",
         false,
         "1",
         {
             {"1", "ハルがこちらを見ている。", 1},
             {"1.1", "行こうか。", 2, 0, "うん"},
             {"1.1.A", "よし！"},
         },
         "1.1",
         "choice_b",
         "no way out",
         "1"},
        {"StoryPhaseThatPlaysNothing",
         true,
         "1",
         {
             {"1", "いつもの夜。", 1, 0, "0", "0", "0", kRoom},
             {"1.1", "ハルが光りはじめた。", 2, 3, "0", "0", "0", kRoom},
             {"1.1.1", "……", 2, 3, "0", "0", "0", kRoom},
         },
         "1.1",
         "phase",
         "no way out",
         "1"},
        {"AnswerNoChoiceOffers",
         false,
         "1",
         {
             {"1", "ハルがこちらを見ている。", 1},
             {"1.1", "晩ごはん、どうする？", 2, 0, "カレー", "ラーメン"},
             {"1.1.A", "カレー！"},
             {"1.1.B", "ラーメン！"},
             {"1.1.C", "うどん！"},
         },
         "1.1.C",
         "routeId",
         "unreachable: the line \"1.1.C\" is never shown: no answer leads",
         "1.1.C"},
        {"LineAfterAChoice",
         false,
         "1",
         {
             {"1", "ハルがこちらを見ている。", 1},
             {"1.1", "晩ごはん、どうする？", 2, 0, "カレー", "ラーメン"},
             {"1.1.1", "やっぱりやめた。"},
             {"1.1.A", "カレー！"},
             {"1.1.B", "ラーメン！"},
         },
         "1.1.1",
         "routeId",
         "offers answers",
         "1.1.1"},
        {"AnswerLeadsToABlankLine",
         false,
         "1",
         {
             {"1", "ハルがこちらを見ている。", 1},
             {"1.1", "晩ごはん、どうする？", 2, 0, "カレー", "ラーメン"},
             {"1.1.A", "カレー！"},
             {"1.1.B", ""},
         },
         "1.1.B",
         "word",
         "neither words nor answers",
         "1.1.B"},
        {"ThirdAnswerWithoutSecond",
         false,
         "1",
         {
             {"1", "ハルがこちらを見ている。", 1},
             {"1.1", "晩ごはん、どうする？", 2, 0, "カレー", "0", "うどん"},
             {"1.1.A", "カレー！"},
             {"1.1.B", "うどん！"},
         },
         "1.1",
         "choice_b",
         "choice_c without choice_b would lead to the .B line",
         ""},
        {"EmptyAnswerCell",
         false,
         "1",
         {
             {"1", "ハルがこちらを見ている。", 1},
             {"1.1", "晩ごはん、どうする？", 2, 0, "カレー", "ラーメン", ""},
             {"1.1.A", "カレー！"},
             {"1.1.B", "ラーメン！"},
         },
         "1.1",
         "choice_c",
         "write 0 for no answer",
         ""},
        {"LinesOfNoTalk",
         false,
         "1",
         {
             {"1", "ハルがこちらを見ている。", 1},
             {"9", "だれのセリフ？"},
             {"9.1", "だれも読まない。"},
         },
         "9",
         "routeId",
         "no talk has the route \"9\"; 2 lines in all",
         ""},
        {"StoryEndsATransformationThatNeverStarted",
         true,
         "1",
         {
             {"1", "いつもの夜。", 1, 0, "0", "0", "0", kRoom},
             {"1.1", "新しいすがたに！", 2, 2, "0", "0", "0", kRoom},
         },
         "1.1",
         "phase",
         "ends (2) only after it started (1)",
         ""},
    };
    return fixtures;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScriptFixture. Failures then show the fixture's name.
void PrintTo(const ScriptFixture& f, std::ostream* os) {
    *os << f.name;
}

// Gives a talk or story table with a single row, key 1, whose route is the one the fixture starts
// from.
ContentTable ownerTable(const ScriptFixture& f) {
    // The + binds tighter than the ?:, so each branch is a complete file text: a header of
    // name:type cells and one row with as many cells. The route column is talkRouteId for a story
    // and routeId for a talk.
    std::string text = f.story ? "storyId:key\tcharaId:int\ttalkRouteId:text\ttitle:text\n"
                                 "1\t1\t" +
                                     std::string(f.route) + "\tテストの話\n"
                               : "talkId:key\tcharaId:int\trouteId:text\ttitle:text\n"
                                 "1\t1\t" +
                                     std::string(f.route) + "\tテストの話\n";
    ContentTable t;
    std::vector<Finding> findings;
    TableFileReader::parse(text, f.story ? "story/story.tsv" : "talk/talk.tsv", t, findings);
    return t;
}

ContentTable detailTable(const ScriptFixture& f) {
    // A story's table has one more column in front: its own key, followed by talkDetailId as a
    // plain number.
    std::string text = f.story ? "storyTalkDetailId:key\ttalkDetailId:int\t" : "talkDetailId:key\t";
    text += "routeId:text\tword:text\tgender:int\tphase:int\tchoice_a:text\tchoice_b:text\t"
            "choice_c:text\timage_talkBG:text\n";
    int key = 0;
    for (const auto& l : f.lines) {
        ++key;
        text += std::to_string(key) + "\t";
        // Fills the story's additional column with the same number; without it every later cell
        // would slip one column to the left.
        if (f.story)
            text += std::to_string(key) + "\t";
        // The cells must follow the header's order exactly. Texts are inserted as they are, so a
        // tab or a real line break in a fixture would change the table's shape.
        text += std::string(l.id) + "\t" + l.word + "\t" + std::to_string(l.gender) + "\t" +
                std::to_string(l.phase) + "\t" + l.a + "\t" + l.b + "\t" + l.c + "\t" + l.picture +
                "\n";
    }
    ContentTable t;
    std::vector<Finding> findings;
    TableFileReader::parse(text, f.story ? "story/story_talkDetail.tsv" : "talk/talk_detail.tsv", t,
                           findings);
    return t;
}

// Returns the key detailTable gave to the first line with this id, as text: its position plus one,
// or an empty string when no line has the id.
std::string keyOfLine(const ScriptFixture& f, const std::string& routeId) {
    for (size_t i = 0; i < f.lines.size(); ++i)
        if (routeId == f.lines[i].id)
            return std::to_string(i + 1);
    return "";
}

} // namespace tools_test
