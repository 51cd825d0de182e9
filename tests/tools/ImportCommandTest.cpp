// moravi-master import: documents and downloaded archives into a database file.
#include "ImportCommand.h"
#include "MasterArchive.h"

#include <moravi/BuildSettings.h>

#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/sqliteDAO.h"

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Each table is an array that opens with two header objects, the column names and then the SQL
// types, both with the column count in num; data rows follow. So talk counts as 2 rows and
// talk_detail as 1, the numbers the tests expect. Tests edit this text by searching for exact
// fragments, so its spacing and key order matter.
const std::string kTalkDocument =
    "{\"gameMaster\":{"
    "\"talk\":[{\"num\":2,\"key_0\":\"talkId\",\"key_1\":\"routeId\"},"
    "{\"num\":2,\"key_0\":\"INTEGER PRIMARY KEY NOT NULL\",\"key_1\":\"TEXT NOT NULL\"},"
    "{\"key_0\":1,\"key_1\":\"1\"},{\"key_0\":2,\"key_1\":\"2\"}],"
    "\"talk_detail\":[{\"num\":2,\"key_0\":\"talkDetailId\",\"key_1\":\"routeId\"},"
    "{\"num\":2,\"key_0\":\"INTEGER PRIMARY KEY NOT NULL\",\"key_1\":\"TEXT NOT NULL\"},"
    "{\"key_0\":1,\"key_1\":\"1\"}]}}";

class ImportCommandTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so no connection is still open on the
    // database file when dir goes away, even if an assertion ended the test early.
    void TearDown() override { SqliteConnection::closeAll(); }

    // Takes the arguments by value because the subcommand name is put in front and argv needs
    // writable characters. After the call, out and err hold the text of this run alone.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "import");
        std::vector<char*> argv;
        // The pointers are collected only after the insert above; growing args later would move
        // the strings and leave argv dangling.
        for (auto& a : args)
            argv.push_back(a.data());
        out.str("");
        err.str("");
        int rc = runImportCommand(static_cast<int>(argv.size()), argv.data(), out, err);
        // The next run, or a check that reads the file, then opens it afresh instead of seeing a
        // connection left over from this one.
        SqliteConnection::closeAll();
        return rc;
    }

    // A zip holding one stored entry: the document scrambled as the server sends it.
    std::string writeArchive(const std::string& name, const std::string& document) {
        std::string scrambled = document;
        scrambled =
            moravi::master::MasterArchive::scramble(scrambled, moravi::settings::kScrambleByte);
        const std::string path = dir.file(name);
        int error = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(z, nullptr);
        // With 0 as its last argument zip_source_buffer neither copies nor frees the bytes, and
        // libzip reads them only in zip_close. They have to stay alive and unmoved until then.
        keep.push_back(scrambled);
        zip_source_t* src = zip_source_buffer(z, keep.back().data(), keep.back().size(), 0);
        zip_int64_t index = zip_file_add(z, "master.json", src, ZIP_FL_OVERWRITE);
        EXPECT_GE(index, 0);
        // Stored without compression, the scrambled bytes appear unchanged in the file, which is
        // what lets BrokenArchivesAreRefusedAndChangeNothing find and damage them.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

    // Reads the table back through the game's own DAO, then closes the connection so that a
    // following run starts without one.
    std::vector<sqliteDAO::Row> rows(const std::string& table) {
        sqliteDAO dao(table);
        dao.setDBPath(dbPath());
        auto all = dao.getAllData();
        SqliteConnection::closeAll();
        return all;
    }
    // Joined without a separator, so dir.path() has to end with one.
    std::string dbPath() const { return dir.path() + "game.db"; }

    testing_support::TempDir dir;
    testing_support::LogCapture logs;
    std::ostringstream out, err;
    std::vector<std::string> keep;
};

TEST_F(ImportCommandTest, ImportsADocumentOfTheGivenKind) {
    const std::string doc = dir.write("talk.json", kTalkDocument);
    EXPECT_EQ(run({doc, "--db", dbPath(), "--kind", "4"}), 0) << err.str();
    EXPECT_NE(out.str().find("talk.json: talk: 2 rows imported"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("talk.json: talk_detail: 1 rows imported"), std::string::npos);
    EXPECT_EQ(rows("talk").size(), 2u);
    // The file is the game's encrypted database.
    EXPECT_EQ(testing_support::readFile(dbPath()).find("SQLite format 3"), std::string::npos);
}

TEST_F(ImportCommandTest, ArchiveKindComesFromItsName) {
    const std::string archive = writeArchive("talk.json.encrypted.zip", kTalkDocument);
    EXPECT_EQ(run({archive, "--db", dbPath()}), 0) << err.str();
    EXPECT_EQ(rows("talk_detail").size(), 1u);
    // The same content under a name that tells no kind: the run fails with a hint, and the same
    // file goes through once --kind is given.
    const std::string unnamed = writeArchive("download.zip", kTalkDocument);
    EXPECT_EQ(run({unnamed, "--db", dbPath()}), 1);
    EXPECT_NE(err.str().find("give --kind N"), std::string::npos);
    EXPECT_EQ(run({unnamed, "--db", dbPath(), "--kind", "4"}), 0) << err.str();
}

TEST_F(ImportCommandTest, BrokenArchivesAreRefusedAndChangeNothing) {
    const std::string good = writeArchive("talk.json.encrypted.zip", kTalkDocument);
    // This import puts the two talk rows in place that every refused archive below must leave
    // alone.
    ASSERT_EQ(run({good, "--db", dbPath()}), 0);

    std::string bytes = testing_support::readFile(good);
    std::string scrambled = kTalkDocument;
    scrambled = moravi::master::MasterArchive::scramble(scrambled, moravi::settings::kScrambleByte);
    // Finds where the entry's data starts in the zip by its first 16 scrambled bytes, without
    // relying on header sizes.
    const size_t at = bytes.find(scrambled.substr(0, 16));
    ASSERT_NE(at, std::string::npos);
    std::string damaged = bytes;
    // One flipped bit inside the data keeps all headers and lengths valid, so only the checksum
    // can reveal the damage.
    damaged[at + 40] = static_cast<char>(damaged[at + 40] ^ 0x01);
    // The truncated file loses the directory a zip keeps at its end. The empty archive is nothing
    // but a 22-byte end record: 4 signature bytes and 18 zeros, built with explicit lengths
    // because of the zeros. Messages are fragments, so "ot a zip archive" matches with either case
    // of the first letter.
    struct Case {
        const char* name;
        std::string data;
        const char* message;
    } cases[] = {
        {"crc", damaged, "damaged"},
        {"truncated", bytes.substr(0, bytes.size() / 2), "ot a zip archive"},
        {"empty archive", std::string("PK\x05\x06", 4) + std::string(18, '\0'), "no entr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file keeps the name that gives the kind, so the refusal comes from the archive's
        // bytes and not from a missing --kind.
        const std::string path = dir.write(std::string("bad/") + "talk.json.encrypted.zip", c.data);
        EXPECT_EQ(run({path, "--db", dbPath()}), 1);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(rows("talk").size(), 2u);
    }
}

TEST_F(ImportCommandTest, RefusedTablesAreReportedAndFailTheRun) {
    std::string doc = kTalkDocument;
    // The first match is in talk's header. Nine characters are replaced, the quoted name without
    // the closing brace, so the JSON stays valid and talk_detail keeps its good name.
    doc.replace(doc.find("\"routeId\"}"), 9, "\"route id\"");
    const std::string path = dir.write("talk.json", doc);
    EXPECT_EQ(run({path, "--db", dbPath(), "--kind", "4"}), 1);
    EXPECT_NE(out.str().find("talk: refused: column 1 name \"route id\" is not a plain identifier"),
              std::string::npos)
        << out.str();
    // A refused table does not stop the others of the document, yet the exit status is still 1.
    EXPECT_NE(out.str().find("talk_detail: 1 rows imported"), std::string::npos);
}

TEST_F(ImportCommandTest, AValueWithoutANumberInANumberColumnIsRefusedWithItsRowAndColumn) {
    // Values are raw JSON tokens, quotes included. An empty text, a decimal text and a number
    // after a space are accepted; text that does not start as a number is not.
    struct Case {
        const char* value;
        bool imported;
    } cases[] = {
        {"\"notanint\"", false}, {"\"x1\"", false}, {"\"\"", true},
        {"\"3.000000\"", true},  {"3", true},       {"\" 7\"", true},
    };
    ASSERT_EQ(run({dir.write("talk.json", kTalkDocument), "--db", dbPath(), "--kind", "4"}), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::string doc = kTalkDocument;
        const std::string second = "{\"key_0\":2,";
        // Swaps the key of talk's second row only. For "x1" the row begins {"key_0":"x1", and the
        // message names row 2, counted from 1 without the header objects.
        doc.replace(doc.find(second), second.size(), "{\"key_0\":" + std::string(c.value) + ",");
        const std::string path = dir.write("talk.json", doc);
        EXPECT_EQ(run({path, "--db", dbPath(), "--kind", "4"}), c.imported ? 0 : 1);
        if (!c.imported) {
            EXPECT_NE(out.str().find("talk: refused: value " + std::string(c.value) +
                                     " of column talkId in row 2 is not a number"),
                      std::string::npos)
                << out.str();
            // The refused cases come first in the list, so these two rows are still those of the
            // import before the loop.
            EXPECT_EQ(rows("talk").size(), 2u); // the rows it had
        }
    }
}

TEST_F(ImportCommandTest, ANonArchiveIsReportedWithoutItsRawBytes) {
    // A picture given by mistake: binary bytes, a C1 control, an escape sequence.
    const std::string path = dir.write("raw.bin", "\x89PNG\xff\xfe\xc2\x9b"
                                                  "31m\x1b[2J\x07world\nFAKE line");
    EXPECT_EQ(run({path, "--db", dbPath(), "--kind", "4"}), 1);
    const std::string said = out.str() + err.str();
    for (char c : said) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b == '\n' || (b >= 0x20 && b < 0x7f)) << static_cast<int>(b) << " in " << said;
    }
    // The line break inside the file must not start a new output line, or file content could pass
    // for a message of the tool.
    EXPECT_EQ(said.find("\nFAKE"), std::string::npos) << said;
    EXPECT_NE(said.find("\\x89PNG\\xff\\xfe\\xc2\\x9b31m"), std::string::npos) << said;
}

TEST_F(ImportCommandTest, ForeignDatabaseFileIsNeverWritten) {
    const std::string doc = dir.write("talk.json", kTalkDocument);
    const std::string foreign = dir.write("game.db", std::string(4096, 'x'));
    EXPECT_EQ(run({doc, "--db", foreign, "--kind", "4"}), 1);
    EXPECT_NE(err.str().find("cannot be opened as the game's database"), std::string::npos);
    // Comparing the whole content shows that the failed open did not write even a header.
    EXPECT_EQ(testing_support::readFile(foreign), std::string(4096, 'x'));
}

TEST_F(ImportCommandTest, UsageErrors) {
    const std::string doc = dir.write("talk.json", kTalkDocument);
    // Status 2 stands for a wrong command line, 1 for a correct one whose input cannot be used.
    // The empty message of --help matches any text, so its output is checked separately after the
    // loop.
    struct Case {
        std::vector<std::string> args;
        int rc;
        const char* message;
    } cases[] = {
        {{"--help"}, 0, ""},
        {{doc}, 2, "--db PATH"},
        {{"--db", dbPath()}, 2, "at least one FILE"},
        {{doc, "--db", dbPath(), "--kind", "6"}, 2, "--kind takes 0 to 5"},
        {{doc, "--db", dbPath(), "--kind", "x"}, 2, "--kind takes 0 to 5"},
        {{doc, "--db", dbPath(), "--frobnicate"}, 2, "unknown option"},
        {{doc, "--db", dbPath()}, 1, "a document needs --kind N"},
        {{dir.path() + "missing.json", "--db", dbPath(), "--kind", "4"}, 1, "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(run(c.args), c.rc);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
    run({"--help"});
    EXPECT_NE(out.str().find("usage: moravi-master import"), std::string::npos);
}

} // namespace
