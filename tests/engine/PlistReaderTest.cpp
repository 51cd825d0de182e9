// Property lists into Value trees; malformed lists give a null value and a log line.
#include <engine/FileUtils.h>
#include <engine/PlistReader.h>

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// Turns property-list text into Value trees through PlistReader::parse, and files into maps
// through FileUtils and PlistReader. Most documents are built by plist(), which puts this header
// and a plist element round a body, so a case spells out just the part it tests. A failed parse
// gives a null Value and a failed file load gives an empty map, and both must log the name they
// were given. The failure tests therefore open a LogCapture before the call.
const char* kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// The body goes in as it is, without escaping or checking, so a case can pass broken markup and
// still have a well-formed wrapper round it.
std::string plist(const std::string& body) {
    return std::string(kHeader) + "<plist version=\"1.0\">" + body + "</plist>\n";
}

TEST(PlistReader, ReadsEveryKindIntoTheValueTree) {
    std::string doc = plist("<dict>"
                            "<key>name</key><string>ことば</string>"
                            "<key>count</key><integer>42</integer>"
                            "<key>negative</key><integer>-7</integer>"
                            "<key>ratio</key><real>0.25</real>"
                            "<key>on</key><true/>"
                            "<key>off</key><false/>"
                            "<key>list</key><array><integer>1</integer><string>two</string></array>"
                            "<key>jp</key><dict><key>word</key><dict>"
                            "<key>http_error</key><string>通信エラー</string></dict></dict>"
                            "</dict>");
    engine::Value v = engine::PlistReader::parse(doc);
    // Stops the test here, because the lookups below mean nothing on a value that is not a map.
    ASSERT_EQ(v.getType(), engine::Value::kType::kMap);
    const engine::ValueMap& m = v.asValueMap();
    EXPECT_EQ(m.at("name").asString(), "ことば");
    // The kind is checked apart from the number, so a 42 that came back as a float or a string
    // fails even if it converts to the right int.
    EXPECT_EQ(m.at("count").getType(), engine::Value::kType::kInteger);
    EXPECT_EQ(m.at("count").asInt(), 42);
    EXPECT_EQ(m.at("negative").asInt(), -7);
    EXPECT_EQ(m.at("ratio").getType(), engine::Value::kType::kFloat);
    EXPECT_FLOAT_EQ(m.at("ratio").asFloat(), 0.25f);
    EXPECT_EQ(m.at("on"), engine::Value(true));
    EXPECT_EQ(m.at("off"), engine::Value(false));
    // Guards the index [1] below, which would read past the end of a shorter list.
    ASSERT_EQ(m.at("list").asValueVector().size(), 2u);
    EXPECT_EQ(m.at("list").asValueVector()[1].asString(), "two");
    EXPECT_EQ(m.at("jp").asValueMap().at("word").asValueMap().at("http_error").asString(),
              "通信エラー");
}

TEST(PlistReader, MalformedListsGiveANullValueAndALogLine) {
    // Opening and closing tags balance, so the nesting, ten levels past kMaxDepth, is the one
    // thing wrong with this document.
    std::string deep;
    for (int i = 0; i < engine::PlistReader::kMaxDepth + 10; ++i)
        deep += "<array>";
    for (int i = 0; i < engine::PlistReader::kMaxDepth + 10; ++i)
        deep += "</array>";
    // The cases break at different points: no markup, a tag closed by another's end tag, input
    // that stops early, a second root after a complete list, the binary format, and nesting that
    // is too deep. The binary one gives its length, 8 characters plus 3 control bytes.
    const std::string cases[] = {
        "",
        "not a property list",
        plist("<dict><key>a</key><string>unterminated</dict>"),
        std::string(kHeader) + "<plist version=\"1.0\"><dict><key>a</key>",
        plist("<dict><key>a</key><integer>1</integer></array>"),
        "<plist><dict><key>a</key><string>x</string></dict>",
        plist("<dict/>") + "<dict/>",
        std::string("bplist00\x01\x02\x03", 11),
        plist(deep),
    };
    for (const std::string& doc : cases) {
        SCOPED_TRACE(doc.substr(0, 80));
        // A new capture for each document, so a line logged for an earlier case cannot satisfy a
        // later one.
        testing_support::LogCapture log;
        engine::Value v = engine::PlistReader::parse(doc, "info.plist");
        EXPECT_TRUE(v.isNull());
        EXPECT_TRUE(log.contains("info.plist"));
    }
}

TEST(PlistReader, DictionaryFromFileThroughTheSearchPaths) {
    testing_support::TempDir dir;
    auto* fu = engine::FileUtils::getInstance();
    fu->setResourceRoot(dir.path());
    // Clears search paths set before, so the relative names below resolve against the temporary
    // directory.
    fu->setSearchPaths({});
    dir.write("plist/info.plist",
              plist("<dict><key>jp</key><dict><key>word</key><dict><key>master_old</key>"
                    "<string>古い</string></dict></dict></dict>"));
    // Well-formed, but its root is an array, which cannot become a ValueMap.
    dir.write("plist/list.plist", plist("<array><string>a</string></array>"));
    dir.write("plist/broken.plist", plist("<dict><key>jp</key>"));

    engine::ValueMap m = fu->getValueMapFromFile("plist/info.plist");
    EXPECT_EQ(m["jp"].asValueMap()["word"].asValueMap()["master_old"].asString(), "古い");

    // A wrong root kind, a parse error and a missing file look the same to the caller: an empty
    // map, with the name in the log.
    for (const char* name : {"plist/list.plist", "plist/broken.plist", "plist/missing.plist"}) {
        SCOPED_TRACE(name);
        testing_support::LogCapture log;
        EXPECT_TRUE(engine::PlistReader::getValueMapFromFile(name).empty());
        EXPECT_TRUE(log.contains(name));
    }
}

} // namespace
