// The packed content goes through the game's own import: every table arrives with all of
// its rows, and texts that look like numbers stay texts.
#include "ContentFixture.h"

#include "ContentSet.h"
#include "ImportCommand.h"
#include "MasterCommands.h"
#include "MasterKind.h"

#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/sqliteDAO.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace moravi::master;
using tools_test::ContentFixture;

namespace {

class ContentImportTest : public testing::Test {
protected:
    // Runs before the members are destroyed, so no connection is left open on the database when
    // its folder goes.
    void TearDown() override { SqliteConnection::closeAll(); }

    // Reads a whole table through the game's DAO and closes the connections again, so each call
    // starts from a new one.
    std::vector<sqliteDAO::Row> rows(const std::string& table) {
        sqliteDAO dao(table);
        dao.setDBPath(dbPath());
        auto all = dao.getAllData();
        SqliteConnection::closeAll();
        return all;
    }
    std::string dbPath() const { return dir.path() + "moravi.db"; }

    testing_support::TempDir dir;
    testing_support::LogCapture logs;
};

} // namespace

TEST_F(ContentImportTest, EveryTableArrivesWithTheRowsOfTheContent) {
    std::ostringstream out, err;
    ASSERT_EQ(MasterCommands::pack(
                  {"--content", ContentFixture::sourceContentDir(), "--out", dir.path() + "prd"},
                  out, err),
              0)
        << err.str();

    // args[0] stands where a program has its command name; the archives and the database option
    // follow.
    std::vector<std::string> args{"import"};
    for (const auto& kind : MasterKind::all())
        args.push_back(dir.path() + "prd/" + kind.archive);
    args.push_back("--db");
    args.push_back(dbPath());
    // argv points into the strings of args, so args must not change from here until the command
    // has returned.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // Emptied so that a failure message shows the import's output without that of the packing.
    out.str("");
    err.str("");
    ASSERT_EQ(runImportCommand(static_cast<int>(argv.size()), argv.data(), out, err), 0)
        << out.str() << err.str();
    SqliteConnection::closeAll();

    // The expected rows are read from the source tables, not from the archives, so rows lost in
    // packing show up as well as rows lost in the import.
    ContentSet content;
    std::vector<Finding> findings;
    ASSERT_TRUE(content.load(ContentFixture::sourceContentDir(), findings));
    // A fixed count, because the loop below would pass without checking anything if no table were
    // loaded.
    ASSERT_EQ(content.tables().size(), 22u);
    for (const auto& table : content.tables())
        EXPECT_EQ(rows(table.name).size(), table.rows.size()) << table.name;

    // Route ids and versions are texts: "1.1.1.A" is not a number, "0.1.0" is not 0.1.
    bool routeFound = false;
    for (const auto& row : rows("talk_detail"))
        routeFound = routeFound || row.at("routeId") == "1.1.1.A";
    EXPECT_TRUE(routeFound);
    const auto subMaster = rows("subMaster");
    ASSERT_FALSE(subMaster.empty());
    EXPECT_EQ(subMaster[0].at("ver"), "0.1.0");
    EXPECT_EQ(subMaster[0].at("masterVer"), "1");
}
