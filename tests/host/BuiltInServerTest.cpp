// The program's in-process server: the build's archives and the device clock, a download
// made to fail, a raised version in the served base master, down and up again, and the
// paths asked for.
#include "BuiltInServer.h"

#include "MasterArchive.h"

#include <engine/Clock.h>
#include <engine/Json.h>
#include <moravi/BuildSettings.h>

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

// The tests read and serve the archives the build wrote under its own directory, so the master
// archives have to be built before these tests run.
const std::string kRoot = std::string(moravi::settings::kBuildDir) + "/master";

// An answer in plain values, so a test can compare it without handling a failed httplib result.
struct Answer {
    int status = 0; // 0: no connection
    std::string body;
};

// Each call opens its own client, so no connection is carried over when a test takes the server
// down and up. A request without a response leaves status at 0 and body empty.
Answer get(int port, const std::string& path) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);
    Answer a;
    if (auto res = client.Get(path.c_str())) {
        a.status = res->status;
        a.body = res->body;
    }
    return a;
}

// The document of a served archive, descrambled ("" when it is no archive).
std::string documentOf(const std::string& archive) {
    std::string entry, error;
    if (!moravi::master::MasterArchive::readFirstEntry(archive, entry, error))
        return std::string();
    // The stored entry is scrambled with a single byte. Running scramble over it with that same
    // byte gives back the readable JSON.
    return moravi::master::MasterArchive::scramble(entry, moravi::settings::kScrambleByte);
}

// The version the served base master offers for a kind.
long long offeredVersion(const std::string& archive, const std::string& kind) {
    std::string entry, error;
    EXPECT_TRUE(moravi::master::MasterArchive::readFirstEntry(archive, entry, error)) << error;
    engine::JsonValue doc;
    EXPECT_TRUE(engine::Json::parse(
        moravi::master::MasterArchive::scramble(entry, moravi::settings::kScrambleByte), doc));
    // The table is an array whose row 0 maps each short key to its column name. The loop below
    // turns that map round, to learn which keys stand for "name" and "masterVer" before it reads a
    // row.
    const auto& rows = doc.get("gameMaster").get("subMaster").get<engine::JsonArray>();
    std::string nameKey, versionKey;
    for (const auto& [key, value] : rows[0].get<engine::JsonObject>()) {
        if (value.to_str() == "name")
            nameKey = key;
        if (value.to_str() == "masterVer")
            versionKey = key;
    }
    // Row 1 is passed over as well, so the data begin at index 2. The same layout is why talks[2]
    // is the first talk further down.
    for (size_t i = 2; i < rows.size(); ++i) {
        if (rows[i].get(nameKey).to_str() == kind) {
            int64_t v = -1;
            engine::Json::getInt64(rows[i].get(versionKey), v);
            // A version may be stored as a number or as text. Text is converted here, and -1 means
            // that the kind has no row or its value could not be read.
            if (rows[i].get(versionKey).is<std::string>())
                v = std::stoll(rows[i].get(versionKey).get<std::string>());
            return v;
        }
    }
    return -1;
}

TEST(BuiltInServerTest, ServesTheArchivesAndTheDeviceClock) {
    engine::Clock::getInstance()->setEpochSeconds(1700000000);
    BuiltInServer server;
    std::string error;
    // Port 0 lets the system pick a free port, so the address has to be built from server.port().
    ASSERT_TRUE(server.start(kRoot, 0, error)) << error;
    EXPECT_EQ(server.baseAddress(), "http://127.0.0.1:" + std::to_string(server.port()));
    Answer time = get(server.port(), "/api/time");
    // Only the leading digits are compared, so a clock that moves on does not fail the test. Any
    // value from 1700000000 to 1700000099 matches.
    EXPECT_EQ(time.body.rfind("{\"serverTime\":17000000", 0), 0u) << time.body;
    Answer base = get(server.port(), "/prd/master.json.encrypted.zip");
    EXPECT_EQ(base.status, 200);
    EXPECT_TRUE(moravi::master::MasterArchive::looksLikeArchive(base.body));
    EXPECT_EQ(get(server.port(), "/prd/../CMakeCache.txt").status, 404);
    // The list keeps paths as they were asked for, the refused one included, while the time
    // request does not appear in it.
    EXPECT_EQ(server.getDownloads(), (std::vector<std::string>{"/prd/master.json.encrypted.zip",
                                                               "/prd/../CMakeCache.txt"}));
}

TEST(BuiltInServerTest, CorruptsOneDownloadRaisesVersionsAndGoesDownAndUp) {
    BuiltInServer server;
    std::string error;
    ASSERT_TRUE(server.start(kRoot, 0, error)) << error;
    const int port = server.port();

    // Kind 4 is talk here and kind 5 is story, as the versions raised further down show.
    server.corruptNext(4);
    EXPECT_EQ(get(port, "/prd/talk.json.encrypted.zip").body, BuiltInServer::kCorruptBody);
    const std::string whole = documentOf(get(port, "/prd/talk.json.encrypted.zip").body);
    ASSERT_FALSE(whole.empty()); // only the next one
    // A zip whose document is not JSON; the document with each table's first row twice.
    ASSERT_TRUE(server.corruptNext(4, BuiltInServer::kCorruption::kBadDocument, error)) << error;
    const std::string bad = documentOf(get(port, "/prd/talk.json.encrypted.zip").body);
    engine::JsonValue doc;
    EXPECT_FALSE(bad.empty());
    EXPECT_FALSE(engine::Json::parse(bad, doc));
    ASSERT_TRUE(server.corruptNext(4, BuiltInServer::kCorruption::kRefusedRows, error)) << error;
    ASSERT_TRUE(
        engine::Json::parse(documentOf(get(port, "/prd/talk.json.encrypted.zip").body), doc));
    engine::JsonValue original;
    ASSERT_TRUE(engine::Json::parse(whole, original));
    const auto& talks = doc.get("gameMaster").get("talk").get<engine::JsonArray>();
    ASSERT_EQ(talks.size(),
              original.get("gameMaster").get("talk").get<engine::JsonArray>().size() + 1);
    // The repeated row is added at the end, so the table grows by one and its last row equals the
    // first data row at index 2.
    EXPECT_EQ(talks.back().serialize(), talks[2].serialize());
    EXPECT_EQ(documentOf(get(port, "/prd/talk.json.encrypted.zip").body), whole);
    EXPECT_FALSE(server.corruptNext(6, BuiltInServer::kCorruption::kNotZip, error));

    const long long before =
        offeredVersion(get(port, "/prd/master.json.encrypted.zip").body, "talk");
    // A missing row would give -1, so this also proves that the served master lists talk before
    // its version is changed.
    ASSERT_GE(before, 1);
    ASSERT_TRUE(server.setVersion(4, 99, error)) << error;
    ASSERT_TRUE(server.setVersion(5, 42, error)) << error; // on top of the first change
    const std::string raised = get(port, "/prd/master.json.encrypted.zip").body;
    EXPECT_EQ(offeredVersion(raised, "talk"), 99);
    EXPECT_EQ(offeredVersion(raised, "story"), 42);
    EXPECT_FALSE(server.setVersion(0, 3, error));

    ASSERT_TRUE(server.setDown(true, error));
    EXPECT_EQ(get(port, "/api/time").status, 0);
    ASSERT_TRUE(server.setDown(false, error)) << error;
    // The server was started with port 0, yet it must come back on the port it had, or clients
    // holding the old address would lose it.
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(get(port, "/api/time").status, 200);
    EXPECT_EQ(offeredVersion(get(port, "/prd/master.json.encrypted.zip").body, "talk"), 99);
}

} // namespace
