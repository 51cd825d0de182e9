// Packing the content and reading the archives back gives the same documents; broken
// archives are refused without harm.
#include "ContentFixture.h"

#include "ContentSet.h"
#include "GameSchema.h"
#include "MasterArchive.h"
#include "MasterCommands.h"
#include "MasterDocument.h"
#include "MasterKind.h"

#include "Data/MasterKinds.h"
#include "Data/ParseCenter.h"

#include <engine/Json.h>
#include <moravi/BuildSettings.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

using namespace moravi::master;
using tools_test::ContentFixture;

namespace {

// Calls a command through its function pointer with streams of its own. Either text can be skipped
// with a null pointer; a string that is passed gets overwritten, so one can serve several runs.
int run(int (*command)(const MasterCommands::Args&, std::ostream&, std::ostream&),
        const MasterCommands::Args& args, std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream o, e;
    int status = command(args, o, e);
    if (out)
        *out = o.str();
    if (err)
        *err = e.str();
    return status;
}

} // namespace

TEST(MasterPack, UnpackGivesBackTheDocumentsOfTheContent) {
    testing_support::TempDir out;
    ASSERT_EQ(run(&MasterCommands::pack,
                  {"--content", ContentFixture::sourceContentDir(), "--out", out.path()}),
              0);

    // The content is loaded a second time here, apart from what pack did, to have something
    // independent to compare the archives with.
    ContentSet content;
    std::vector<Finding> findings;
    ASSERT_TRUE(content.load(ContentFixture::sourceContentDir(), findings));
    for (const auto& kind : MasterKind::all()) {
        SCOPED_TRACE(kind.archive);
        picojson::value expected;
        // The expected document is built straight from the content and never passes through a zip
        // or the scrambling.
        ASSERT_TRUE(MasterDocument::build(content, kind, expected, findings));

        const std::string path = out.path() + kind.archive;
        std::string unpacked;
        ASSERT_EQ(run(&MasterCommands::unpack, {path}, &unpacked), 0);
        picojson::value doc;
        std::string error;
        ASSERT_TRUE(MasterDocument::parse(unpacked, doc, error)) << error;
        // Compares parsed values, so spacing and member order in the text play no part.
        EXPECT_TRUE(doc == expected);

        // Every table of the kind is there with its rows after the two header blocks.
        const auto& gm = doc.get<picojson::object>().at("gameMaster").get<picojson::object>();
        for (const ContentTable* t : content.tablesOf(kind)) {
            ASSERT_TRUE(gm.count(t->name)) << t->name;
            EXPECT_EQ(gm.at(t->name).get<picojson::array>().size(), t->rows.size() + 2) << t->name;
        }

        // The first entry is the document XORed with the scramble byte, not the document.
        std::string entry;
        ASSERT_TRUE(MasterArchive::readFirstEntry(testing_support::readFile(path), entry, error))
            << error;
        // unpack prints a line break after the document; the last character is cut off here and
        // added to the descrambled entry below to make the two comparable.
        EXPECT_NE(entry, unpacked.substr(0, unpacked.size() - 1));
        // XOR with the same byte undoes itself, so scramble also serves to descramble.
        EXPECT_EQ(MasterArchive::scramble(entry, moravi::settings::kScrambleByte) + "\n", unpacked);
    }
}

TEST(MasterPack, ValuesTakeTheJsonTypeOfTheirColumn) {
    testing_support::TempDir out;
    ASSERT_EQ(run(&MasterCommands::pack,
                  {"--content", ContentFixture::sourceContentDir(), "--out", out.path()}),
              0);
    std::string document, error;
    // readDocument opens the archive and removes the scrambling in one step, so the result can go
    // directly to the parser.
    ASSERT_TRUE(MasterArchive::readDocument(out.path() + "setting.json.encrypted.zip",
                                            moravi::settings::kScrambleByte, document, error));
    picojson::value doc;
    ASSERT_TRUE(MasterDocument::parse(document, doc, error));
    const auto& stage = doc.get("gameMaster").get("stage").get<picojson::array>();
    // Two header objects and at least one data row, since stage[2] is read below.
    ASSERT_GE(stage.size(), 3u);
    EXPECT_EQ(stage[0].get("key_0").get<std::string>(), "stageId");
    EXPECT_EQ(stage[1].get("key_0").get<std::string>(), "INTEGER PRIMARY KEY NOT NULL");
    // The header's num is the number of columns, 9 for stage.
    EXPECT_EQ(stage[0].get("num").get<int64_t>(), 9);
    EXPECT_TRUE(stage[2].get("key_0").is<int64_t>());
    EXPECT_TRUE(stage[2].get("key_6").is<double>()); // item_Interval_normal, REAL
    const auto& talk = doc.get("gameMaster").get("talkTv").get<picojson::array>();
    EXPECT_TRUE(talk[2].get("key_3").is<std::string>()); // routeId stays a text
}

TEST(MasterPack, TextLineBreaksBecomeRealOnes) {
    ContentFixture content;
    // The cell holds a backslash and n after the first text, and two backslashes and n after the
    // second. Each backslash directly before n turns into a break with it, so the first pair
    // becomes a plain break and the second leaves one backslash in front of its break.
    ASSERT_TRUE(
        content.setCell("word/word_message.tsv", "id", "18", "message", "一行目\\n二行目\\\\n"));
    testing_support::TempDir out;
    ASSERT_EQ(run(&MasterCommands::pack, {"--content", content.dir(), "--out", out.path()}), 0);
    std::string document, error;
    ASSERT_TRUE(MasterArchive::readDocument(out.path() + "word.json.encrypted.zip",
                                            moravi::settings::kScrambleByte, document, error));
    picojson::value doc;
    ASSERT_TRUE(MasterDocument::parse(document, doc, error));
    bool found = false;
    for (const auto& row : doc.get("gameMaster").get("word_message").get<picojson::array>()) {
        // The array also contains the two header objects, whose key_1 is a column name or an SQL
        // type. The type check keeps get from being called on a value that is not a string, and
        // the prefix picks out the changed row.
        if (row.contains("key_1") && row.get("key_1").is<std::string>() &&
            row.get("key_1").get<std::string>().rfind("一行目", 0) == 0) {
            // "\n" is a break; a backslash before it stays a backslash.
            EXPECT_EQ(row.get("key_1").get<std::string>(), "一行目\n二行目\\\n");
            found = true;
        }
    }
    // Without this the test would pass even if the changed row were absent and nothing had been
    // compared.
    EXPECT_TRUE(found);
}

TEST(MasterPack, RefusesContentWithAValueOfTheWrongType) {
    ContentFixture content;
    // talk_max is a number column, so the word "five" cannot be converted to its JSON type.
    ASSERT_TRUE(content.setCell("setting/stage.tsv", "stageId", "3", "talk_max", "five"));
    testing_support::TempDir out;
    std::string err;
    EXPECT_EQ(run(&MasterCommands::pack, {"--content", content.dir(), "--out", out.path()}, nullptr,
                  &err),
              1);
    EXPECT_NE(err.find("setting/stage.tsv"), std::string::npos) << err;
    EXPECT_NE(err.find("talk_max"), std::string::npos) << err;
    // A refused kind must not leave an archive behind that could be taken for a finished one.
    EXPECT_FALSE(std::filesystem::exists(out.path() + "setting.json.encrypted.zip"));
}

TEST(MasterPack, BrokenArchivesAreRefused) {
    testing_support::TempDir dir;
    std::string error;
    const std::string good = dir.path() + "good.zip";
    // The entry is 4000 letters plus the two braces, hence the 4002 bytes expected from the good
    // archive at the end.
    ASSERT_TRUE(MasterArchive::writeZip(good, "a.json", std::string(4000, 'x') + "{}", error))
        << error;
    const std::string bytes = testing_support::readFile(good);

    // The name a.json takes 6 bytes after the 30-byte header, so the data starts at offset 36 and
    // index 40 is its fifth byte.
    std::string damaged = bytes;
    // Inside the compressed data of the only entry (after its 30-byte header and name).
    damaged[40] = static_cast<char>(damaged[40] ^ 0x55);
    // Half of the file lacks the directory at the end of a zip; the damaged one has it and fails
    // only when the data is read.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"garbage", "this is not a zip archive at all"},
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"damaged", damaged},
    };
    for (const auto& [name, data] : cases) {
        std::string entry;
        EXPECT_FALSE(MasterArchive::readFirstEntry(data, entry, error)) << name;
        // A failed read must leave the entry empty, so that a caller cannot go on with half-read
        // data.
        EXPECT_TRUE(entry.empty()) << name;
    }
    std::string entry;
    // The untouched bytes are read last to show that the refusals above come from the changes made
    // to them.
    EXPECT_TRUE(MasterArchive::readFirstEntry(bytes, entry, error)) << error;
    EXPECT_EQ(entry.size(), 4002u);
}

TEST(MasterPack, UnpackReportsAnArchiveThatHoldsNoDocument) {
    testing_support::TempDir dir;
    std::string error;
    const std::string path = dir.path() + "plain.zip";
    // Not scrambled: descrambling turns it into bytes that are not JSON.
    ASSERT_TRUE(MasterArchive::writeZip(path, "x.json", "{\"gameMaster\":{}}", error));
    std::string err;
    EXPECT_EQ(run(&MasterCommands::unpack, {path}, nullptr, &err), 1);
    EXPECT_NE(err.find("not a master document"), std::string::npos) << err;
    // A file that is missing gives 1, like one with wrong content; calling unpack with no file at
    // all is a usage error and gives 2.
    EXPECT_EQ(run(&MasterCommands::unpack, {dir.path() + "missing.zip"}, nullptr, &err), 1);
    EXPECT_EQ(run(&MasterCommands::unpack, {}, nullptr, &err), 2);
}

TEST(MasterPack, UnpackShowsADocumentWithMembersThatAreNotTables) {
    testing_support::TempDir dir;
    std::string error;
    // One member each of a string, an array of a number, an empty object and a real table.
    const std::string document =
        "{\"gameMaster\":{\"note\":\"made by hand\",\"base\":[1],\"odd\":{},"
        "\"talk\":[{\"num\":1,\"key_0\":\"talkId\"}]}}";
    const std::string path = dir.path() + "talk.json.encrypted.zip";
    ASSERT_TRUE(MasterArchive::writeZip(
        path, "talk.json", MasterArchive::scramble(document, moravi::settings::kScrambleByte),
        error))
        << error;
    std::string unpacked, err;
    EXPECT_EQ(run(&MasterCommands::unpack, {path}, &unpacked, &err), 0) << err;
    // The text comes out as it went in: note stands before base, an order that writing out
    // picojson's sorted object would have reversed.
    EXPECT_EQ(unpacked, document + "\n");
    picojson::value doc;
    ASSERT_TRUE(MasterDocument::parse(document, doc, error)) << error;
    const auto& members = doc.get<picojson::object>().at("gameMaster").get<picojson::object>();
    EXPECT_FALSE(MasterDocument::isTable(members.at("note")));
    // Being an array is not enough to be a table; base holds a number where a table has row
    // objects.
    EXPECT_FALSE(MasterDocument::isTable(members.at("base")));
    EXPECT_TRUE(MasterDocument::isTable(members.at("talk")));
}

TEST(MasterPack, DocumentParseIsGuarded) {
    // In order: text after the document, a root that is no object, a gameMaster that is no object,
    // and a number too large for a double.
    const char* bad[] = {
        "{\"gameMaster\":{}} trailing",
        "[1,2,3]",
        "{\"gameMaster\":[]}",
        "{\"gameMaster\":{\"base\":[{\"num\":1e999}]}}",
    };
    for (const char* text : bad) {
        picojson::value doc;
        std::string error;
        EXPECT_FALSE(MasterDocument::parse(text, doc, error)) << text;
        // A refusal always has to come with a reason, since callers print this text.
        EXPECT_FALSE(error.empty()) << text;
    }
    // A long run of braces that never close must end in an ordinary false return.
    std::string deep(100000, '{');
    picojson::value doc;
    std::string error;
    EXPECT_FALSE(MasterDocument::parse(deep, doc, error));
}

// Whole files are compared, zip headers included, so nothing that differs from run to run, such as
// an entry's time, may get into an archive.
TEST(MasterPack, SameContentGivesTheSameArchives) {
    testing_support::TempDir first, second;
    ASSERT_EQ(run(&MasterCommands::pack,
                  {"--content", ContentFixture::sourceContentDir(), "--out", first.path()}),
              0);
    ASSERT_EQ(run(&MasterCommands::pack,
                  {"--content", ContentFixture::sourceContentDir(), "--out", second.path()}),
              0);
    for (const auto& kind : MasterKind::all()) {
        const std::string a = testing_support::readFile(first.path() + kind.archive);
        // Two empty reads would be equal as well, so this rules out a match between archives
        // without content.
        EXPECT_FALSE(a.empty()) << kind.archive;
        // Compared inside EXPECT_TRUE so that a failure names the archive instead of printing its
        // binary content.
        EXPECT_TRUE(a == testing_support::readFile(second.path() + kind.archive)) << kind.archive;
    }
}

TEST(MasterPack, TheToolsKnowEachKindsTablesAsTheGameImportsThem) {
    // The game's table of kinds, the tools' schema and the content folders say the same.
    for (const auto& kind : MasterKinds::all()) {
        // Sets ignore the order of the tables, and their equality catches a table missing on
        // either side.
        std::set<std::string> imported, described;
        for (auto table : kind.tables)
            imported.insert(sqliteDAO::tableNameOf(table));
        for (const auto& schema : GameSchema::tables())
            if (schema.kind == kind.name)
                described.insert(schema.name);
        EXPECT_EQ(imported, described) << kind.name;
        EXPECT_EQ(ParseCenter::archivePathOf(kind.type), std::string(kind.archivePath));
        // MasterKind::all() is indexed with the game's type number, so its order has to follow
        // that enumeration; adding or moving a kind means changing both.
        EXPECT_EQ(MasterKind::all()[static_cast<size_t>(kind.type)].folder, kind.name);
    }
}
