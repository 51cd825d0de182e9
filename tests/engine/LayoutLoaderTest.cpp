// Layout files: node trees with their keys and defaults, children found by name, tag and
// "//" path, embedded files, extension by registered readers, and bad files giving null
// plus a log line with the file and the position of the error.
#include <engine/FileUtils.h>
#include <engine/Label.h>
#include <engine/LayoutLoader.h>
#include <engine/Node.h>
#include <engine/ParticleSystem.h>
#include <engine/Timeline.h>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

// Loads small layout files and compares the trees, timelines and log lines they give with what was
// written. The fixture makes its temporary directory a search path and empties the loader's cache,
// so a test must write its files before it loads them. Good files are wrapped by layout(), which
// supplies the format and version around a root object. Bad files come from a table of raw texts
// run through a parameterised subclass, since there the wrapping itself may be what is broken.
// Embeds and registered readers use the same path: write, createNode, then look at the children
// and logs().
class LayoutLoaderTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        FileUtils::getInstance()->addSearchPath(tempDir().path(), true);
        // The loader is used through static calls, so what it cached could outlast a test;
        // emptying it keeps a file name reused elsewhere from giving an older tree.
        LayoutLoader::purgeCache();
    }
    // Also drops the cached lookups of FileUtils, because a test may write a file after others
    // have been loaded, and an earlier answer for that name must not be used.
    void write(const std::string& name, const std::string& body) {
        tempDir().write(name, body);
        FileUtils::getInstance()->purgeCachedEntries();
    }
    // Joins raw JSON text without quoting or escaping, so both arguments must already be valid
    // JSON. An empty timeline leaves the key out altogether: a root of {} gives an object with
    // just format, version and root.
    static std::string layout(const std::string& root, const std::string& timeline = "") {
        return R"({"format": "moravi-layout", "version": 1, "root": )" + root +
               (timeline.empty() ? "" : ", \"timeline\": " + timeline) + "}";
    }
};

TEST_F(LayoutLoaderTest, BuildsTheTreeWithItsKeysAndDefaults) {
    write("popup.csb", layout(R"({"type": "Node", "name": "root", "tag": 12, "size": [960, 1704],
      "children": [
        {"type": "Node", "name": "window", "position": [480, 852], "scale": 0.5, "rotation": 30,
         "opacity": 128, "color": [10, 20, 30], "visible": false, "size": [100, 50],
         "anchor": [0.5, 1], "children": [
            {"type": "Node", "name": "deep", "tag": 7, "scale": [-1, 2]}]},
        {"type": "Text", "name": "title", "text": "Hello", "fontSize": 40, "hAlign": "center",
         "vAlign": "bottom", "outline": [0, 0, 0, 3], "size": [300, 0], "position": [1, 2]},
        {"type": "Particle", "name": "sparkle", "image": "star.png", "rate": 20, "life": 2,
         "speed": 50, "color": [255, 200, 0]}
      ]})"));
    Node* root = LayoutLoader::createNode("popup.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getTag(), 12);
    EXPECT_EQ(root->getContentSize(), Size(960, 1704));
    // No anchor is given in the file: a plain node then has its anchor at the bottom left, while
    // the Text node further down gets the middle.
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));

    Node* window = root->getChildByName("window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getPosition(), Vec2(480, 852));
    // A single number for scale sets both axes; the pair [-1, 2] on "deep" sets them separately.
    // 0.5 is exact in a float, so plain equality holds.
    EXPECT_EQ(window->getScaleX(), 0.5f);
    EXPECT_EQ(window->getScaleY(), 0.5f);
    EXPECT_EQ(window->getRotation(), 30);
    EXPECT_EQ(window->getOpacity(), 128);
    EXPECT_EQ(window->getColor(), Color3B(10, 20, 30));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->getAnchorPoint(), Vec2(0.5f, 1));

    // "deep" is a grandchild of the root, so it takes the "//" search or the full path
    // "window/deep" to reach it from there.
    Node* deep = root->findNode("//deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(window->getChildByTag(7), deep);
    EXPECT_EQ(root->findNode("window/deep"), deep);
    EXPECT_EQ(deep->getScaleX(), -1);
    EXPECT_EQ(deep->getScaleY(), 2);

    auto* title = dynamic_cast<Label*>(root->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_EQ(title->getFontSize(), 40);
    EXPECT_EQ(title->getHorizontalAlignment(), Label::kHAlign::kCenter);
    EXPECT_EQ(title->getVerticalAlignment(), Label::kVAlign::kBottom);
    // The outline's fourth number is its size; the three before it are the colour.
    EXPECT_EQ(title->getOutlineSize(), 3);
    EXPECT_EQ(title->getDimensions().width, 300);
    EXPECT_EQ(title->getContentSize().width, 300);
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* sparkle = dynamic_cast<ParticleSystem*>(root->getChildByName("sparkle"));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getImage(), "star.png");
    EXPECT_EQ(sparkle->getEmissionRate(), 20);
    EXPECT_EQ(sparkle->getLife(), 2);
    EXPECT_EQ(sparkle->getSpeed(), 50);
    // The file gives three colour numbers, and the start colour is expected to be fully opaque.
    EXPECT_EQ(sparkle->getStartColor(), Color4B(255, 200, 0, 255));
    EXPECT_EQ(logs().count("popup.csb"), 0) << "a clean file logs nothing";
}

TEST_F(LayoutLoaderTest, ChildrenAreDrawnInZOrderThenInOrderOfTheFile) {
    write("z.csb", layout(R"({"type": "Node", "children": [
        {"type": "Node", "name": "a", "z": 1}, {"type": "Node", "name": "b"},
        {"type": "Node", "name": "c", "z": 1}, {"type": "Node", "name": "d", "z": -1},
        {"type": "Node", "name": "e"}]})"));
    Node* root = LayoutLoader::createNode("z.csb");
    ASSERT_NE(root, nullptr);
    std::string order;
    for (Node* n : root->getChildren())
        order += n->getName();
    // d has z -1, b and e have the default 0, a and c have 1. Within each group the file's order
    // stays, which gives d, then b e, then a c.
    EXPECT_EQ(order, "dbeac");
}

TEST_F(LayoutLoaderTest, UnknownTypesBecomePlainNodesThatKeepTheirChildren) {
    write("odd.csb", layout(R"({"type": "Node", "children": [
        {"type": "Hologram", "name": "ghost", "position": [5, 6],
         "children": [{"type": "Node", "name": "kept"}]},
        {"name": "untyped"}]})"));
    Node* root = LayoutLoader::createNode("odd.csb");
    ASSERT_NE(root, nullptr);
    Node* ghost = root->getChildByName("ghost");
    ASSERT_NE(ghost, nullptr);
    // An unknown type costs only the special behaviour: position, name and children are still read
    // from the object.
    EXPECT_EQ(ghost->getPosition(), Vec2(5, 6));
    EXPECT_NE(ghost->getChildByName("kept"), nullptr);
    EXPECT_NE(root->getChildByName("untyped"), nullptr);
    EXPECT_TRUE(logs().contains("odd.csb: unknown node type \"Hologram\""));
    EXPECT_TRUE(logs().contains("odd.csb: node \"untyped\" has no type"));
}

TEST_F(LayoutLoaderTest, BadValuesAreIgnoredWithALineNamingTheKey) {
    write("values.csb", layout(R"({"type": "Node", "name": "r", "position": "left",
        "scale": [1], "opacity": 999, "tag": 1.5})"));
    Node* root = LayoutLoader::createNode("values.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPosition(), Vec2(0, 0));
    EXPECT_EQ(root->getScaleX(), 1);
    // A number out of range is pulled to the nearest limit, 999 to 255, whereas a value of the
    // wrong shape leaves the default in place.
    EXPECT_EQ(root->getOpacity(), 255); // clamped
    // 1.5 is not a whole number, so the tag is left unset instead of being rounded.
    EXPECT_EQ(root->getTag(), -1);
    EXPECT_TRUE(logs().contains("values.csb: key \"position\" ignored"));
    EXPECT_TRUE(logs().contains("values.csb: key \"scale\" ignored"));
    EXPECT_TRUE(logs().contains("values.csb: key \"tag\" ignored"));
}

TEST_F(LayoutLoaderTest, EmbedInsertsAnotherFileWithItsTimeline) {
    write("icon.csb", layout(R"({"type": "Node", "name": "icon", "tag": 3,
        "children": [{"type": "Node", "name": "badge"}]})",
                             R"({"fps": 60, "duration": 10,
        "animations": [{"name": "noti_loop", "start": 0, "end": 10}],
        "tracks": [{"node": "badge", "property": "rotation",
                    "keys": [{"frame": 0, "value": 0}, {"frame": 10, "value": 90}]}]})"));
    write("screen.csb", layout(R"({"type": "Node", "children": [
        {"type": "Embed", "file": "icon.csb", "name": "icon_a", "position": [100, 200], "tag": 9},
        {"type": "Embed", "file": "icon.csb"},
        {"type": "Embed", "file": "missing.csb", "name": "hole"}]})"));
    Node* root = LayoutLoader::createNode("screen.csb");
    ASSERT_NE(root, nullptr);
    // The timeline runs as an action on the node, so the tree has to be in the scene before
    // stepping can move it.
    scene()->addChild(root);
    // Keys on the Embed object win over those of the embedded root: the name is "icon_a" instead
    // of "icon", and the tag 9 instead of 3.
    Node* a = root->getChildByName("icon_a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPosition(), Vec2(100, 200));
    EXPECT_NE(a->getChildByName("badge"), nullptr);
    // The second embed gives no keys of its own, so the name and tag from icon.csb remain.
    EXPECT_EQ(root->getChildByName("icon")->getTag(), 3);

    auto* t = dynamic_cast<Timeline*>(a->getActionByTag(9));
    ASSERT_NE(t, nullptr) << "the embedded timeline is found by the node's tag";
    t->play("noti_loop", false);
    // Three steps of 1/30 s are 0.1 s, or 6 frames at 60 fps. The track goes from 0 to 90 degrees
    // over 10 frames, so 6/10 of the way is 54.
    step(3); // 6 frames of 60
    EXPECT_NEAR(a->getChildByName("badge")->getRotation(), 54, 0.01);

    EXPECT_NE(root->getChildByName("hole"), nullptr) << "a missing embed leaves a plain node";
    EXPECT_TRUE(logs().contains("layout file not found: missing.csb"));
}

TEST_F(LayoutLoaderTest, AFileEmbeddingItselfIsCutOff) {
    write("loop.csb", layout(R"({"type": "Node", "children": [
        {"type": "Embed", "file": "loop.csb", "name": "again"}]})"));
    Node* root = LayoutLoader::createNode("loop.csb");
    ASSERT_NE(root, nullptr);
    Node* again = root->getChildByName("again");
    ASSERT_NE(again, nullptr);
    // The inner embed becomes an empty node under its own name: the outer load goes on, and the
    // file is not opened up a second time.
    EXPECT_EQ(again->getChildrenCount(), 0u);
    EXPECT_TRUE(logs().contains("embeds loop.csb within itself"));
}

TEST_F(LayoutLoaderTest, EmbedsWithinEmbedsStopAtANodeBudget) {
    // Each level embeds the next ten times: a million nodes if nothing stopped it.
    for (int level = 0; level < 6; ++level) {
        std::string children;
        // Levels 0 to 4 hold ten embeds each and level 5 none. An embed becomes the embedded root
        // itself, so the whole tree would have 1 + 10 + 100 + 1000 + 10000 + 100000 = 111111
        // nodes, just past the limit of 100000.
        for (int k = 0; k < 10 && level < 5; ++k)
            children += std::string(k ? "," : "") + R"({"type": "Embed", "file": "fan)" +
                        std::to_string(level + 1) + R"(.csb"})";
        write("fan" + std::to_string(level) + ".csb",
              layout(R"({"type": "Node", "children": [)" + children + "]}"));
    }
    Node* root = LayoutLoader::createNode("fan0.csb");
    // Reaching the limit still gives a tree, not null, and the message appears once however many
    // embeds are left over.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(logs().count("more than 100000 nodes"), 1);
    // The next load starts with a fresh budget.
    write("small.csb", layout(R"({"type": "Node", "children": [{"type": "Node", "name": "a"}]})"));
    Node* small = LayoutLoader::createNode("small.csb");
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small->getChildByName("a"), nullptr);
}

// Counts how often the initializer ran, which the loader does not report itself.
int g_initializerRuns = 0;
void registerTestReaders() {
    ++g_initializerRuns;
    LayoutLoader::registerReader("Badge", [](const JsonValue& object) {
        Node* n = Node::create();
        // The count is stored as the tag so the test can read it back through the ordinary node
        // interface. It is set before the common keys are applied; the other way round it would
        // overwrite a tag from the file.
        n->setTag(static_cast<int>(Json::intOr(object, "count", 0)));
        LayoutLoader::applyNodeKeys(n, object); // a "tag" key would win over the count
        return n;
    });
}

TEST_F(LayoutLoaderTest, ReadersFromInitializersBuildTheirTypesOnce) {
    g_initializerRuns = 0; // counted from this test's start, so repeated runs agree
    LayoutLoader::addReaderInitializer(registerTestReaders);
    write("badge.csb", layout(R"({"type": "Node", "children": [
        {"type": "Badge", "name": "b", "count": 4}]})"));
    // Adding an initializer only notes it down; it runs when a layout is loaded.
    EXPECT_EQ(g_initializerRuns, 0);
    ASSERT_NE(LayoutLoader::createNode("badge.csb"), nullptr);
    // The second load is what proves the "once": the counter must still be 1 after it.
    Node* root = LayoutLoader::createNode("badge.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(g_initializerRuns, 1);
    EXPECT_EQ(root->getChildByName("b")->getTag(), 4);
    EXPECT_TRUE(LayoutLoader::hasReader("Badge"));
    EXPECT_FALSE(logs().contains("unknown node type"));
}

// One row of the table. The name serves as file stem and as test name, so it must be unique and
// hold only letters, digits and underscores.
struct BadFileCase {
    const char* name;
    const char* text; // null: no file at all
    const char* expected;
};

class BadLayoutFiles : public LayoutLoaderTest,
                       public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadLayoutFiles, GiveNullAndALineWithTheFileAndPosition) {
    const BadFileCase& c = GetParam();
    const std::string file = std::string(c.name) + ".csb";
    // Null and "" are different cases: null leaves the file out, "" writes one with nothing in it.
    if (c.text)
        write(file, c.text);
    EXPECT_EQ(LayoutLoader::createNode(file), nullptr);
    // Nodes and timelines are separate ways into the loader, and both must refuse the same file.
    EXPECT_EQ(LayoutLoader::createTimeline(file), nullptr);
    // File name and expected text must be in the same line; finding them in two separate lines
    // does not count.
    bool found = false;
    for (const auto& line : logs().lines())
        if (line.find(file) != std::string::npos && line.find(c.expected) != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << "no line with " << file << " and " << c.expected;
}

// Stands before the table because kBadFiles keeps its c_str(), so the string must be built first
// and live as long. Of its 300 opening brackets, the 201st is where the error is expected.
const std::string kDeep = std::string(300, '[') + std::string(300, ']');

// Lines and columns count from 1, and a tab is one column. In "tabs" the two tabs take columns 1
// and 2, the key starts at 3, the bracket is at 11, and the second comma in a row falls on 17.
const BadFileCase kBadFiles[] = {
    {"missing", nullptr, "layout file not found: missing.csb"},
    {"empty", "", "malformed"},
    {"missing_comma",
     "{\"format\": \"moravi-layout\",\n  \"version\": 1\n  \"root\": {\"type\": \"Node\"}}",
     "malformed at line 3 column 3"},
    {"bad_value", "{\"format\": \"moravi-layout\", \"version\": 1,\n\"root\": {\"type\": Node}}",
     "malformed at line 2 column 18"},
    {"tabs", "{\n\t\t\"root\": [1, 2,, 3]}", "malformed at line 2 column 17"},
    {"trailing", "{\"format\": \"moravi-layout\"}\n  x", "malformed at line 2 column 3"},
    {"unclosed", "{\"format\": \"moravi-layout\",\n \"root\": {\"type\": \"Node\"",
     "malformed at line 2"},
    {"too_deep", kDeep.c_str(), "malformed at line 1 column 201"},
    {"wrong_format", R"({"format": "csb", "version": 1, "root": {"type": "Node"}})",
     "not a layout file"},
    {"wrong_version", R"({"format": "moravi-layout", "version": 2, "root": {"type": "Node"}})",
     "not a layout file"},
    {"no_root", R"({"format": "moravi-layout", "version": 1})", "no \"root\" node object"},
    {"array_root", R"({"format": "moravi-layout", "version": 1, "root": []})",
     "no \"root\" node object"},
};

// Names each test after its row instead of its index, so a failure shows which file it was.
INSTANTIATE_TEST_SUITE_P(Files, BadLayoutFiles, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
