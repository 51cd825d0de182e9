// Words: numbered messages from the word master, boot messages from the resource file,
// and chara lines per stage.
#include "Data/WordData.h"

#include "MasterFixture.h"

#include <engine/FileUtils.h>
#include <engine/PlistReader.h>

using namespace master_fixture;

namespace {

// Every test starts with a word database imported into a new folder. The words are then read
// through WordData, which is not given a path itself and depends on the table objects that SetUp()
// has prepared.
class WordDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        // Ids 1 and 10 leave a gap for the test of a missing message. The tap rows cover a line
        // for any stage, a line for stage 3 and a line of another chara, while the care table
        // exists but has no rows.
        const std::string doc = document({
            table("word_message", {{"id", kKey}, {"message", kText}},
                  {{"1", "\"はじめまして\""}, {"10", "\"動画を見てくれてありがとう\""}}),
            table("word_item", {{"itemId", kKey}, {"name", kText}, {"description", kText}},
                  {{"1", "\"ころん\"", "\"まるい\""}}),
            table("word_chara_word_tap",
                  {{"id", kKey},
                   {"charaId", kInt},
                   {"stageId", kInt},
                   {"mood", kInt},
                   {"word", kText}},
                  {{"1", "1", "0", "0", "\"いつでも\""},
                   {"2", "1", "3", "0", "\"ステージ3だけ\""},
                   {"3", "2", "0", "0", "\"ほかのキャラ\""}}),
            table("word_chara_word_care",
                  {{"id", kKey},
                   {"charaId", kInt},
                   {"stageId", kInt},
                   {"mood", kInt},
                   {"word", kText}},
                  {}),
        });
        const std::string path = dir.path() + "moravi.db";
        // These objects are shared by kind and outlive a test, so without this they would still
        // point into the folder of the test before.
        for (auto kind :
             {sqliteDAO::kTable::word_message, sqliteDAO::kTable::word_item,
              sqliteDAO::kTable::word_chara_word_tap, sqliteDAO::kTable::word_chara_word_care})
            sqliteDAO::getInstance(kind)->setDBPath(path);
        importDocument(kMasterType::word, doc, path);
    }
    testing_support::TempDir dir;
    testing_support::LogCapture log;
};

} // namespace

TEST_F(WordDataTest, MessagesAreRowsOfTheNextId) {
    WordData* w = WordData::getInstance();
    // getWord(n) reads the row with id n + 1, so word 0 is row 1 and the last row here, 10, is
    // word 9.
    EXPECT_EQ(w->getWord(0), "はじめまして");
    EXPECT_EQ(w->getWord(WordData::kTvReward), "動画を見てくれてありがとう");
    EXPECT_EQ(w->getWord(5), ""); // no such row
}

TEST_F(WordDataTest, BootMessagesComeFromTheResourceFile) {
    WordData* w = WordData::getInstance();
    EXPECT_FALSE(w->getWord(WordData::kHttpError).empty());
    EXPECT_FALSE(w->getWord(WordData::kEnforceUpdate).empty());
    EXPECT_NE(w->getWord(WordData::kHttpError), w->getWord(WordData::kEnforceUpdate));
    // The key shows in the log that the text was looked up in the resource file; the word table
    // above has no rows for these numbers.
    EXPECT_TRUE(log.contains("key[http_error] value["));
    EXPECT_TRUE(log.contains("key[enforce_update] value["));
}

TEST_F(WordDataTest, BootWords34To38AreTheirKeysOfTheResourceFile) {
    const engine::ValueMap root = engine::PlistReader::getValueMapFromFile("plist/info.plist");
    // A reference into root, which therefore has to stay alive as long as words is used. at()
    // throws if a level is missing.
    const engine::ValueMap& words = root.at("jp").asValueMap().at("word").asValueMap();
    // The numbers are written out instead of using the constants, so that renumbering the words
    // makes this test fail.
    const std::pair<int, const char*> kBoot[] = {{34, "http_error"},
                                                 {35, "master_old"},
                                                 {36, "suggest_update"},
                                                 {37, "must_update"},
                                                 {38, "enforce_update"}};
    WordData* w = WordData::getInstance();
    for (const auto& [word, key] : kBoot) {
        ASSERT_TRUE(words.count(key)) << key;
        EXPECT_EQ(w->getWord(word), words.at(key).asString()) << word << " " << key;
    }
}

TEST_F(WordDataTest, CharaLinesOfStageZeroApplyToEveryStage) {
    WordData* w = WordData::getInstance();
    // Row 1 has stage 0 and so applies; row 2 is for stage 3 and row 3 for chara 2.
    EXPECT_EQ(w->getCharaWordList(WordData::kTap, 1, 1), (std::vector<std::string>{"いつでも"}));
    // The line for every stage is not replaced by the one for stage 3: both are returned, in id
    // order.
    EXPECT_EQ(w->getCharaWordList(WordData::kTap, 1, 3),
              (std::vector<std::string>{"いつでも", "ステージ3だけ"}));
    EXPECT_TRUE(w->getCharaWordList(WordData::kCare, 1, 1).empty());
    // Taken after the empty care list was read, so the one new assertion belongs to the unknown
    // list kind below and not to a list that is merely empty.
    const int before = log.assertionCount();
    EXPECT_TRUE(w->getCharaWordList(1, 1, 1).empty());
    EXPECT_EQ(log.assertionCount(), before + 1);
}
