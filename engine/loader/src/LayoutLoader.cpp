/*
 * Turns JSON layout files into node trees and Timeline objects. createNode gets the readers
 * registered, then loadTree takes the parsed document from a cache and hands its root object to
 * buildNode, which picks a reader by the "type" key and adds the children by recursion. The Embed
 * reader goes back into loadTree, so files nest as nodes do. One shared registry holds the
 * readers, the cache, the stack of files being loaded and the counters that limit a load.
 * Malformed keys are logged and skipped, while a file that can't be read, parsed or recognized
 * gives null.
 */
#include "engine/LayoutLoader.h"

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/UiLayoutReaders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// Counted afresh for each file. The root sits at depth 0, so nodes at depths 0 to 63 are built and
// those at 64 are left out.
constexpr int kMaxNodeDepth = 64;        // nesting of nodes within one file
// Counts open files including the outermost one, so a chain of 15 embeds below the first file
// still loads and the next is refused.
constexpr int kMaxEmbedDepth = 16;       // files within files
// Shared by the outermost file and its embeds. An Embed that loads uses up two, one for its own
// object and one for the root of the file it names.
constexpr int kMaxNodesPerLoad = 100000; // embeds repeated within embeds add up fast
constexpr const char* kFormat = "moravi-layout";
constexpr int64_t kVersion = 1;

// One checked file as kept in the cache. It is stored as const, so several loads and timelines can
// share it.
struct Document {
    JsonValue json;
    // Not null in a cached document, since parseTimeline returns data even for a file without a
    // timeline; loadTree relies on this.
    std::shared_ptr<const Timeline::Data> timeline;
};

// State shared by the whole loader. The readers, initializers and documents last between loads,
// while files, depth and nodesThisLoad describe the load under way.
struct Registry {
    std::unordered_map<std::string, LayoutLoader::Reader> readers;
    std::vector<void (*)()> initializers;
    // Index of the next initializer to run, so those added after a load are picked up by the next
    // ensureReaders.
    size_t initializersRun = 0;
    bool builtinsDone = false;
    bool uiDone = false;
    std::map<std::string, std::shared_ptr<const Document>> documents; // by full path
    // Used as a stack: the last entry is the innermost file, which log messages name, and loadTree
    // searches it for cycles.
    std::vector<std::string> files;                                   // being loaded
    int depth = 0;
    int nodesThisLoad = 0;
};

// A function-local static is built on first use, so code that runs during static initialization
// elsewhere can already add readers or initializers.
Registry& registry() {
    static Registry r;
    return r;
}

// Returns a reference into the files stack, good only until the stack next changes. Outside a load
// it refers to a static string instead.
const std::string& fileForLog() {
    static const std::string none;
    auto& files = registry().files;
    return files.empty() ? none : files.back();
}

void badKey(const std::string& key, const char* expected) {
    log("layout %s: key \"%s\" ignored (expected %s)", fileForLog().c_str(), key.c_str(), expected);
}

// Accepts finite numbers only, so the clamping and rounding after it need not deal with infinity
// or NaN. On failure out may already have been written.
bool number(const JsonValue& v, double& out) {
    if (!Json::getDouble(v, out))
        return false;
    return std::isfinite(out);
}

// The array length must equal count exactly: [1, 2, 3] fails where a pair is wanted. out needs
// room for count values and may be partly filled when the result is false.
bool numbers(const JsonValue& v, size_t count, double* out) {
    if (!v.is<JsonArray>())
        return false;
    const auto& a = v.get<JsonArray>();
    if (a.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!number(a[i], out[i]))
            return false;
    return true;
}

// A finite double can lie outside the float range, and converting such a value is undefined, so it
// is limited first: 1e300 becomes the largest float, about 3.4e38.
float clampFloat(double v) {
    const double m = std::numeric_limits<float>::max();
    return static_cast<float>(std::max(-m, std::min(m, v)));
}

// Limits first and then rounds to nearest, so 127.5 gives 128, 300 gives 255 and -4 gives 0.
uint8_t toByte(double v) {
    return static_cast<uint8_t>(std::lround(std::max(0.0, std::min(255.0, v))));
}

// ---------------------------------------------------------------- built-in readers

Node* readNode(const JsonValue& object) {
    Node* node = Node::create();
    LayoutLoader::applyNodeKeys(node, object);
    return node;
}

// The node keys come last, so a "size" or "color" in the file has the final word over whatever
// setting the image did to the sprite.
Node* readSprite(const JsonValue& object) {
    Sprite* sprite = Sprite::create();
    std::string image;
    if (LayoutLoader::readString(object, "image", image) && !image.empty())
        sprite->setImage(image);
    bool flip = false;
    if (LayoutLoader::readBool(object, "flipX", flip))
        sprite->setFlippedX(flip);
    if (LayoutLoader::readBool(object, "flipY", flip))
        sprite->setFlippedY(flip);
    LayoutLoader::applyNodeKeys(sprite, object);
    return sprite;
}

Node* readText(const JsonValue& object) {
    Label* label = Label::create();
    std::string s;
    if (LayoutLoader::readString(object, "text", s))
        label->setString(s);
    if (LayoutLoader::readString(object, "font", s))
        label->setFontFile(s);
    float size = 32;
    LayoutLoader::readNumber(object, "fontSize", size);
    // Zero and negative sizes fall back to 32, the same size as when the key is missing.
    label->setFontSize(size > 0 ? size : 32);
    bool bold = false;
    if (LayoutLoader::readBool(object, "bold", bold))
        label->setBold(bold);
    Label::kHAlign h = Label::kHAlign::kLeft;
    Label::kVAlign v = Label::kVAlign::kTop;
    // An unknown word is logged and h keeps its starting value, so the label stays left-aligned.
    // The vertical case below works the same way and stays at the top.
    if (LayoutLoader::readString(object, "hAlign", s)) {
        if (s == "center")
            h = Label::kHAlign::kCenter;
        else if (s == "right")
            h = Label::kHAlign::kRight;
        else if (s != "left")
            badKey("hAlign", "\"left\", \"center\" or \"right\"");
    }
    if (LayoutLoader::readString(object, "vAlign", s)) {
        if (s == "center")
            v = Label::kVAlign::kCenter;
        else if (s == "bottom")
            v = Label::kVAlign::kBottom;
        else if (s != "top")
            badKey("vAlign", "\"top\", \"center\" or \"bottom\"");
    }
    label->setAlignment(h, v);
    // The width is limited to 0..64 before the cast, which then drops the fraction: 2.9 gives 2.
    // The outline color is always opaque.
    if (const JsonValue* o = Json::member(object, "outline")) {
        double c[4];
        if (numbers(*o, 4, c))
            label->enableOutline(Color4B(toByte(c[0]), toByte(c[1]), toByte(c[2]), 255),
                                 static_cast<int>(std::max(0.0, std::min(64.0, c[3]))));
        else
            badKey("outline", "[r, g, b, width]");
    }
    Size area;
    // The same "size" key is used twice: here as the text area, and again in applyNodeKeys as the
    // node's content size.
    if (LayoutLoader::readSize(object, "size", area))
        label->setDimensions(area.width, area.height);
    LayoutLoader::applyNodeKeys(label, object);
    return label;
}

Node* readParticle(const JsonValue& object) {
    ParticleSystem* p = ParticleSystem::create();
    std::string image;
    if (LayoutLoader::readString(object, "image", image))
        p->setImage(image);
    float f = 0;
    if (LayoutLoader::readNumber(object, "rate", f))
        p->setEmissionRate(f);
    if (LayoutLoader::readNumber(object, "life", f))
        p->setLife(f);
    if (LayoutLoader::readNumber(object, "speed", f))
        p->setSpeed(f);
    // The "color" key sets an opaque start color here, and applyNodeKeys also passes it to
    // setColor.
    Color3B c;
    if (LayoutLoader::readColor(object, "color", c))
        p->setStartColor(Color4B(c, 255));
    LayoutLoader::applyNodeKeys(p, object);
    return p;
}

Node* loadTree(const std::string& file, bool embedded);

// Builds the named file's tree and returns its root in place of a separate Embed node. buildNode
// then adds the Embed object's own children after those from the file.
Node* readEmbed(const JsonValue& object) {
    std::string file;
    Node* node = nullptr;
    if (!LayoutLoader::readString(object, "file", file) || file.empty())
        log("layout %s: Embed without a \"file\"", fileForLog().c_str());
    else
        node = loadTree(file, true);
    // A file that is missing, malformed or embeds itself ends up as an empty node, which still
    // gets the keys and children of the Embed object.
    if (!node)
        node = Node::create(); // the rest of the layout still loads
    // Remembers the tag from before this object's keys are applied, because the embedded timeline
    // runs under it. With an embedded root tagged 7 and an Embed tagged 12, the timeline is looked
    // up by 7 and retagged 12.
    const int ownTag = node->getTag();
    // These keys override what the embedded root set; keys the Embed object lacks keep the values
    // from the file.
    LayoutLoader::applyNodeKeys(node, object);
    // The embedded file's timeline stays findable by the root's final tag.
    if (node->getTag() != ownTag)
        if (auto* t = dynamic_cast<Timeline*>(node->getActionByTag(ownTag)))
            t->setTag(node->getTag());
    return node;
}

// Writes straight into the map and replaces entries of the same name, so it has to run before
// custom readers are stored.
void registerBuiltins() {
    auto& r = registry();
    r.readers["Node"] = readNode;
    r.readers["Sprite"] = readSprite;
    r.readers["Text"] = readText;
    r.readers["Particle"] = readParticle;
    r.readers["Embed"] = readEmbed;
}

// The order matters, since a later registration replaces an earlier one of the same type:
// built-ins first, then widget readers, then initializers in the order they were added.
void ensureReaders() {
    auto& r = registry();
    if (!r.builtinsDone) {
        r.builtinsDone = true;
        registerBuiltins();
    }
    // The flag is set before the call, so a registration that comes back here through hasReader
    // does not start a second time.
    if (!r.uiDone) {
        // A strong call: a weak reference would not pull the readers' object file out of
        // the static library, and the widgets would silently be missing.
        r.uiDone = true;
        ui::registerUiLayoutReaders();
    }
    // The index moves on before the initializer runs, so one that calls hasReader or createNode
    // continues with the next instead of running itself again. The size is read on each pass, so
    // initializers added by an initializer run too.
    while (r.initializersRun < r.initializers.size())
        r.initializers[r.initializersRun++]();
}

// ---------------------------------------------------------------- timelines

bool parseEase(const std::string& s, Timeline::kEase& out) {
    static const std::pair<const char*, Timeline::kEase> kEases[] = {
        {"linear", Timeline::kEase::kLinear},
        {"in", Timeline::kEase::kIn},
        {"out", Timeline::kEase::kOut},
        {"inout", Timeline::kEase::kInOut},
        {"step", Timeline::kEase::kStep}};
    for (const auto& e : kEases)
        if (s == e.first) {
            out = e.second;
            return true;
        }
    // out is left as it was, so the caller's value stands.
    return false;
}

bool parseProperty(const std::string& s, Timeline::kProperty& out) {
    static const std::pair<const char*, Timeline::kProperty> kProperties[] = {
        {"position", Timeline::kProperty::kPosition}, {"scale", Timeline::kProperty::kScale},
        {"rotation", Timeline::kProperty::kRotation}, {"opacity", Timeline::kProperty::kOpacity},
        {"color", Timeline::kProperty::kColor},       {"visible", Timeline::kProperty::kVisible},
        {"image", Timeline::kProperty::kImage}};
    for (const auto& p : kProperties)
        if (s == p.first) {
            out = p.second;
            return true;
        }
    return false;
}

// The property decides which JSON form is expected and whether the result goes into the key's
// value, flag or image. A false result makes parseTimeline skip this key and keep the others of
// the track.
bool parseKeyValue(Timeline::kProperty property, const JsonValue& v, Timeline::Key& key) {
    double d[3];
    switch (property) {
    case Timeline::kProperty::kPosition:
        if (!numbers(v, 2, d))
            return false;
        key.value[0] = clampFloat(d[0]);
        key.value[1] = clampFloat(d[1]);
        return true;
    case Timeline::kProperty::kScale:
        // A single number scales both axes: 2 is stored the same as [2, 2].
        if (number(v, d[0])) {
            key.value[0] = key.value[1] = clampFloat(d[0]);
            return true;
        }
        if (!numbers(v, 2, d))
            return false;
        key.value[0] = clampFloat(d[0]);
        key.value[1] = clampFloat(d[1]);
        return true;
    case Timeline::kProperty::kRotation:
    case Timeline::kProperty::kOpacity:
        if (!number(v, d[0]))
            return false;
        key.value[0] = clampFloat(d[0]);
        return true;
    case Timeline::kProperty::kColor:
        if (!numbers(v, 3, d))
            return false;
        // Limited but not rounded, so interpolation between keys works on fractions; Timeline
        // rounds when it applies the color.
        for (int i = 0; i < 3; ++i)
            key.value[i] = static_cast<float>(std::max(0.0, std::min(255.0, d[i])));
        return true;
    case Timeline::kProperty::kVisible:
        return Json::getBool(v, key.flag);
    case Timeline::kProperty::kImage:
        return Json::getString(v, key.image);
    }
    return false;
}

// A missing or malformed timeline gives data without animations or tracks, not null. Within a
// valid one, an entry that fails its checks is logged and skipped alone.
std::shared_ptr<const Timeline::Data> parseTimeline(const std::string& file, const JsonValue& doc) {
    auto data = std::make_shared<Timeline::Data>();
    data->file = file;
    // The root's tag is kept because a Timeline created from this data starts out with it; -1
    // stands for a root without one.
    if (const JsonValue* root = Json::member(doc, "root"))
        data->rootTag = static_cast<int>(Json::intOr(*root, "tag", -1));
    const JsonValue* tl = Json::member(doc, "timeline");
    if (!tl)
        return data;
    if (!tl->is<JsonObject>()) {
        log("layout %s: \"timeline\" is not an object; no animations", file.c_str());
        return data;
    }
    double fps = 60;
    // Values above 1000 are refused as well as those at or below 0. fps is set back to 60 because
    // number may have overwritten it.
    if (const JsonValue* f = Json::member(*tl, "fps")) {
        if (!number(*f, fps) || fps <= 0 || fps > 1000) {
            log("layout %s: timeline fps must be a number above 0; using 60", file.c_str());
            fps = 60;
        }
    }
    data->fps = static_cast<float>(fps);
    // Limited to 0..1000000 here, then raised below if a key or animation lies later. Those are
    // held to the same maximum, so the final cast to int fits.
    int64_t duration = Json::intOr(*tl, "duration", 0);
    duration = std::max<int64_t>(0, std::min<int64_t>(duration, 1000000));
    int lastUsed = 0;

    if (const JsonValue* anims = Json::member(*tl, "animations")) {
        if (anims->is<JsonArray>()) {
            for (const auto& a : anims->get<JsonArray>()) {
                Timeline::AnimationInfo info;
                int64_t start = 0, end = 0;
                const JsonValue* s = Json::member(a, "start");
                const JsonValue* e = Json::member(a, "end");
                // A start equal to the end is allowed and gives a one-frame animation.
                if (!Json::getString(Json::member(a, "name") ? *Json::member(a, "name")
                                                             : JsonValue(),
                                     info.name) ||
                    !s || !e || !Json::getInt64(*s, start) || !Json::getInt64(*e, end) ||
                    start < 0 || end < start || end > 1000000) {
                    log("layout %s: animation %s skipped (needs a name and frames 0 <= start <= "
                        "end)",
                        file.c_str(), Json::serialize(a).c_str());
                    continue;
                }
                info.startIndex = static_cast<int>(start);
                info.endIndex = static_cast<int>(end);
                lastUsed = std::max(lastUsed, info.endIndex);
                data->animations.push_back(info);
            }
        } else {
            log("layout %s: \"animations\" is not an array", file.c_str());
        }
    }

    if (const JsonValue* tracks = Json::member(*tl, "tracks")) {
        if (tracks->is<JsonArray>()) {
            for (const auto& t : tracks->get<JsonArray>()) {
                Timeline::Track track;
                // An empty node name is kept, as Timeline::bind takes it to mean the root.
                track.node = Json::stringOr(t, "node");
                const std::string property = Json::stringOr(t, "property");
                if (!parseProperty(property, track.property)) {
                    log("layout %s: track of \"%s\" skipped: unknown property \"%s\"", file.c_str(),
                        track.node.c_str(), property.c_str());
                    continue;
                }
                const JsonValue* keys = Json::member(t, "keys");
                if (!keys || !keys->is<JsonArray>()) {
                    log("layout %s: track %s of \"%s\" has no keys", file.c_str(), property.c_str(),
                        track.node.c_str());
                    continue;
                }
                for (const auto& k : keys->get<JsonArray>()) {
                    Timeline::Key key;
                    int64_t frame = 0;
                    const JsonValue* f = Json::member(k, "frame");
                    const JsonValue* v = Json::member(k, "value");
                    // The frame range is checked on the 64-bit value, before the cast to int.
                    // parseKeyValue comes last because it needs v to exist.
                    if (!f || !Json::getInt64(*f, frame) || frame < 0 || frame > 1000000 || !v ||
                        !parseKeyValue(track.property, *v, key)) {
                        log("layout %s: key %s of track %s of \"%s\" skipped", file.c_str(),
                            Json::serialize(k).c_str(), property.c_str(), track.node.c_str());
                        continue;
                    }
                    key.frame = static_cast<int>(frame);
                    const std::string ease = Json::stringOr(k, "ease", "linear");
                    if (!parseEase(ease, key.ease))
                        log("layout %s: unknown ease \"%s\", using linear", file.c_str(),
                            ease.c_str());
                    lastUsed = std::max(lastUsed, key.frame);
                    track.keys.push_back(std::move(key));
                }
                // Timeline::apply does a binary search by frame, so the keys must be in order. A
                // stable sort keeps file order among keys with the same frame, and the last of
                // them is used once that frame is reached.
                std::stable_sort(track.keys.begin(), track.keys.end(),
                                 [](const Timeline::Key& a, const Timeline::Key& b) {
                                     return a.frame < b.frame;
                                 });
                if (!track.keys.empty())
                    data->tracks.push_back(std::move(track));
            }
        } else {
            log("layout %s: \"tracks\" is not an array", file.c_str());
        }
    }
    // Frames in use win over the declared length: a duration of 30 with a key at 45 becomes 45, so
    // playback can reach that key.
    if (lastUsed > duration) {
        log("layout %s: timeline duration %lld is shorter than its frames; using %d", file.c_str(),
            static_cast<long long>(duration), lastUsed);
        duration = lastUsed;
    }
    data->duration = static_cast<int>(duration);
    return data;
}

// ---------------------------------------------------------------- documents

int lineColumnOfOffset(const std::string& text, size_t offset, int& column) {
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    // An offset past the end of the text is treated as the end.
    column = static_cast<int>(std::min(offset, text.size()) - lineStart) + 1;
    return line;
}

// Returns the cached document, or reads, parses and checks the file. Failures are not cached, so a
// file that was missing or malformed is tried again on the next request.
std::shared_ptr<const Document> loadDocument(const std::string& file) {
    auto* fu = FileUtils::getInstance();
    const std::string path = fu->fullPathForFilename(file);
    if (path.empty()) {
        logError("layout file not found: %s", file.c_str());
        return nullptr;
    }
    auto& r = registry();
    // The key is the resolved path, so two names that resolve to one file share a document.
    auto cached = r.documents.find(path);
    if (cached != r.documents.end())
        return cached->second;

    std::string text;
    if (!fu->getContents(path, text)) {
        logError("layout file unreadable: %s", file.c_str());
        return nullptr;
    }
    auto doc = std::make_shared<Document>();
    std::string error;
    if (!Json::parse(text, doc->json, &error, file.c_str())) {
        int line = 0, column = 0;
        if (LayoutLoader::errorPosition(text, error, line, column))
            logError("layout %s: malformed at line %d column %d: %s", file.c_str(), line, column,
                     error.c_str());
        else
            logError("layout %s: malformed: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    std::string format;
    int64_t version = 0;
    const JsonValue* f = Json::member(doc->json, "format");
    const JsonValue* v = Json::member(doc->json, "version");
    // Both keys must match exactly; a file of another version is refused before anything is built
    // from it.
    if (!f || !Json::getString(*f, format) || format != kFormat || !v ||
        !Json::getInt64(*v, version) || version != kVersion) {
        logError("layout %s: not a layout file (needs \"format\": \"%s\" and \"version\": %lld)",
                 file.c_str(), kFormat, static_cast<long long>(kVersion));
        return nullptr;
    }
    const JsonValue* root = Json::member(doc->json, "root");
    // loadTree dereferences the "root" member without a check, so a document lacking one must not
    // enter the cache.
    if (!root || !root->is<JsonObject>()) {
        logError("layout %s: no \"root\" node object", file.c_str());
        return nullptr;
    }
    doc->timeline = parseTimeline(file, doc->json);
    r.documents[path] = doc;
    return doc;
}

// Keeps the stack of open files balanced on each way out of loadTree.
struct FileScope {
    explicit FileScope(const std::string& file) { registry().files.push_back(file); }
    ~FileScope() { registry().files.pop_back(); }
};

// Builds one file's tree, for the outermost file and for embeds alike. Null means the file was
// refused, failed to load, or its root was not built.
Node* loadTree(const std::string& file, bool embedded) {
    auto& r = registry();
    // Stops endless embedding in two ways: a name already on the stack is refused, and the size
    // limit ends long chains. If a embeds b and b embeds a, the second a is refused. Embedding one
    // file twice side by side is fine, as the first has left the stack by then.
    if (r.files.size() >= static_cast<size_t>(kMaxEmbedDepth) ||
        std::find(r.files.begin(), r.files.end(), file) != r.files.end()) {
        log("layout %s: embeds %s within itself; left out", fileForLog().c_str(), file.c_str());
        return nullptr;
    }
    // The local shared pointer keeps the JSON alive while buildNode walks it, even if a reader
    // purges the cache meanwhile.
    auto doc = loadDocument(file);
    if (!doc)
        return nullptr;
    FileScope scope(file);
    const int savedDepth = r.depth;
    // Nesting is counted per file, so an Embed at depth 60 still leaves 64 levels for the file it
    // brings in. The outer depth is put back afterwards.
    r.depth = 0;
    Node* root = LayoutLoader::buildNode(*Json::member(doc->json, "root"));
    r.depth = savedDepth;
    // Attached once the tree is complete, since the timeline looks up its nodes by name when it
    // starts. The outermost file gets none here; its caller can use createTimeline. An embedded
    // file with tracks but no named animation gets none either.
    if (root && embedded && !doc->timeline->animations.empty()) {
        root->runAction(Timeline::create(doc->timeline));
    }
    return root;
}

} // namespace

// ---------------------------------------------------------------- public

Node* LayoutLoader::createNode(const std::string& file) {
    ensureReaders();
    auto& r = registry();
    // A reader may call createNode itself. The file stack is then not empty and the node count
    // carries on, so the limit covers the whole load.
    const bool outermost = r.files.empty();
    if (outermost)
        r.nodesThisLoad = 0;
    return loadTree(file, false);
}

// Builds no nodes, so it doesn't need the readers. Each successful call gives a new Timeline over
// the shared cached data.
Timeline* LayoutLoader::createTimeline(const std::string& file) {
    auto doc = loadDocument(file);
    if (!doc)
        return nullptr;
    return Timeline::create(doc->timeline);
}

void LayoutLoader::registerReader(const std::string& type, Reader reader) {
    auto& r = registry();
    // The built-ins go in first, so one that is replaced or removed here before the first load is
    // not put back by ensureReaders later.
    if (!r.builtinsDone) {
        r.builtinsDone = true;
        registerBuiltins();
    }
    // An empty reader removes the type, and nodes of that type then load as plain Nodes.
    if (reader)
        r.readers[type] = std::move(reader);
    else
        r.readers.erase(type);
}

// Runs pending registrations first, so the answer covers widget readers and initializers even
// before the first load.
bool LayoutLoader::hasReader(const std::string& type) {
    ensureReaders();
    return registry().readers.count(type) > 0;
}

// The function is only stored here; the next createNode or hasReader runs it, once. Null is
// ignored.
void LayoutLoader::addReaderInitializer(void (*initializer)()) {
    if (initializer)
        registry().initializers.push_back(initializer);
}

// Builds one node and, by recursion, its children. Null means the node was left out, and the loop
// over its siblings carries on.
Node* LayoutLoader::buildNode(const JsonValue& object) {
    auto& r = registry();
    if (!object.is<JsonObject>()) {
        log("layout %s: a child is not a node object; left out", fileForLog().c_str());
        return nullptr;
    }
    if (r.nodesThisLoad >= kMaxNodesPerLoad) {
        // The count passes the limit on the first refusal, so the message appears once however
        // many nodes follow.
        if (r.nodesThisLoad++ == kMaxNodesPerLoad)
            log("layout %s: more than %d nodes; the rest left out", fileForLog().c_str(),
                kMaxNodesPerLoad);
        return nullptr;
    }
    // Counted before the depth check, so nodes refused for their depth use up the total too.
    ++r.nodesThisLoad;
    if (r.depth >= kMaxNodeDepth) {
        log("layout %s: nodes nested deeper than %d; the rest left out", fileForLog().c_str(),
            kMaxNodeDepth);
        return nullptr;
    }
    std::string type;
    const JsonValue* t = Json::member(object, "type");
    if (!t || !Json::getString(*t, type))
        log("layout %s: node \"%s\" has no type; using a plain Node", fileForLog().c_str(),
            Json::stringOr(object, "name").c_str());
    Node* node = nullptr;
    // A reader need not look at "children", as they are added below whatever the type.
    auto it = r.readers.find(type);
    if (it != r.readers.end()) {
        node = it->second(object);
        if (!node)
            log("layout %s: the %s reader built nothing for \"%s\"; using a plain Node",
                fileForLog().c_str(), type.c_str(), Json::stringOr(object, "name").c_str());
    } else if (t) {
        // Reached only when the "type" key exists, since a missing one has been logged above.
        log("layout %s: unknown node type \"%s\" for \"%s\"; using a plain Node",
            fileForLog().c_str(), type.c_str(), Json::stringOr(object, "name").c_str());
    }
    // The fallback still applies the name, position and other common keys, and the children below
    // still load.
    if (!node)
        node = readNode(object);

    if (const JsonValue* children = Json::member(object, "children")) {
        if (!children->is<JsonArray>()) {
            badKey("children", "an array of nodes");
        } else {
            // Raised only around the children, so siblings are built at the same depth.
            ++r.depth;
            for (const auto& c : children->get<JsonArray>())
                if (Node* child = buildNode(c))
                    node->addChild(child);
            --r.depth;
        }
    }
    return node;
}

// Absent or malformed keys leave the node's current value. This lets readers set their own
// defaults first, and lets an Embed object override a loaded root key by key.
void LayoutLoader::applyNodeKeys(Node* node, const JsonValue& object) {
    if (!node)
        return;
    std::string s;
    int i = 0;
    float f = 0;
    bool b = false;
    Vec2 v;
    Size size;
    Color3B c;
    if (readString(object, "name", s))
        node->setName(s);
    if (readInt(object, "tag", i))
        node->setTag(i);
    if (readVec2(object, "anchor", v))
        node->setAnchorPoint(v);
    if (readSize(object, "size", size))
        node->setContentSize(size);
    if (readVec2(object, "position", v))
        node->setPosition(v);
    // The number form is tried first and fails silently, so the message appears only when neither
    // form fits.
    if (const JsonValue* m = Json::member(object, "scale")) {
        double d[2];
        if (number(*m, d[0]))
            node->setScale(clampFloat(d[0]));
        else if (numbers(*m, 2, d))
            node->setScale(clampFloat(d[0]), clampFloat(d[1]));
        else
            badKey("scale", "a number or [x, y]");
    }
    if (readNumber(object, "rotation", f))
        node->setRotation(f);
    // Limited to 0..255 and rounded, so an opacity of 300 is applied as 255, not rejected.
    if (readNumber(object, "opacity", f))
        node->setOpacity(toByte(f));
    if (readColor(object, "color", c))
        node->setColor(c);
    if (readBool(object, "visible", b))
        node->setVisible(b);
    if (readInt(object, "z", i))
        node->setLocalZOrder(i);
}

// Shows the pattern of the read functions: an absent key gives false silently, a malformed one
// gives false with a message. out is written only on success here.
bool LayoutLoader::readVec2(const JsonValue& object, const std::string& key, Vec2& out) {
    const JsonValue* m = Json::member(object, key);
    if (!m)
        return false;
    double d[2];
    if (!numbers(*m, 2, d)) {
        badKey(key, "[x, y]");
        return false;
    }
    out = Vec2(clampFloat(d[0]), clampFloat(d[1]));
    return true;
}

bool LayoutLoader::readSize(const JsonValue& object, const std::string& key, Size& out) {
    const JsonValue* m = Json::member(object, key);
    if (!m)
        return false;
    double d[2];
    // Zero is allowed. One negative side rejects the whole pair, so a size is not half applied.
    if (!numbers(*m, 2, d) || d[0] < 0 || d[1] < 0) {
        badKey(key, "[width, height], not negative");
        return false;
    }
    out = Size(clampFloat(d[0]), clampFloat(d[1]));
    return true;
}

bool LayoutLoader::readColor(const JsonValue& object, const std::string& key, Color3B& out) {
    const JsonValue* m = Json::member(object, key);
    if (!m)
        return false;
    double d[3];
    if (!numbers(*m, 3, d)) {
        badKey(key, "[r, g, b]");
        return false;
    }
    // Channels out of range are limited, not rejected: [300, 127.5, -4] gives 255, 128, 0.
    out = Color3B(toByte(d[0]), toByte(d[1]), toByte(d[2]));
    return true;
}

// Unlike readSize, this takes negative values, for width and height as well.
bool LayoutLoader::readRect(const JsonValue& object, const std::string& key, Rect& out) {
    const JsonValue* m = Json::member(object, key);
    if (!m)
        return false;
    double d[4];
    if (!numbers(*m, 4, d)) {
        badKey(key, "[x, y, width, height]");
        return false;
    }
    out = Rect(clampFloat(d[0]), clampFloat(d[1]), clampFloat(d[2]), clampFloat(d[3]));
    return true;
}

// On failure out keeps the caller's value, which readText relies on for its default font size.
bool LayoutLoader::readNumber(const JsonValue& object, const std::string& key, float& out) {
    const JsonValue* m = Json::member(object, key);
    if (!m)
        return false;
    double d = 0;
    if (!number(*m, d)) {
        badKey(key, "a number");
        return false;
    }
    out = clampFloat(d);
    return true;
}

bool LayoutLoader::readInt(const JsonValue& object, const std::string& key, int& out) {
    const JsonValue* m = Json::member(object, key);
    if (!m)
        return false;
    int64_t i = 0;
    // Compared as 64-bit before the cast, so 3000000000 is refused where int has 32 bits, not
    // wrapped.
    if (!Json::getInt64(*m, i) || i < std::numeric_limits<int>::min() ||
        i > std::numeric_limits<int>::max()) {
        badKey(key, "an integer");
        return false;
    }
    out = static_cast<int>(i);
    return true;
}

bool LayoutLoader::readBool(const JsonValue& object, const std::string& key, bool& out) {
    const JsonValue* m = Json::member(object, key);
    if (!m)
        return false;
    // out goes straight to Json::getBool, so callers should use it only when the result is true.
    if (!Json::getBool(*m, out)) {
        badKey(key, "true or false");
        return false;
    }
    return true;
}

bool LayoutLoader::readString(const JsonValue& object, const std::string& key, std::string& out) {
    const JsonValue* m = Json::member(object, key);
    if (!m)
        return false;
    if (!Json::getString(*m, out)) {
        badKey(key, "text");
        return false;
    }
    return true;
}

// Lets readers name the file in their own messages. Copy the string if it is needed after another
// load starts, because the reference points into the file stack.
const std::string& LayoutLoader::currentFile() {
    return fileForLog();
}

// Drops only the cache's own references. Timelines share their data and a load in progress holds
// its document, so both carry on; the next load reads the file again.
void LayoutLoader::purgeCache() {
    registry().documents.clear();
}

// Finds line and column, both from 1, in a parser message, trying the offset form before the line
// form. False means neither form gave a position, though line may have been changed by then.
bool LayoutLoader::errorPosition(const std::string& text, const std::string& message, int& line,
                                 int& column) {
    // "... at offset N" (nesting, trailing text)
    const std::string offsetMark = "at offset ";
    auto at = message.find(offsetMark);
    if (at != std::string::npos) {
        const size_t offset = std::strtoull(message.c_str() + at + offsetMark.size(), nullptr, 10);
        line = lineColumnOfOffset(text, offset, column);
        return true;
    }
    // "syntax error at line N near: REST-OF-LINE" (the parser's own form): the column is
    // where the rest of that line begins.
    const std::string lineMark = "at line ";
    at = message.find(lineMark);
    if (at == std::string::npos)
        return false;
    // atoi gives 0 when no digits follow, and the check below then rejects the message.
    line = std::atoi(message.c_str() + at + lineMark.size());
    if (line < 1)
        return false;
    const std::string nearMark = " near: ";
    const auto nearAt = message.find(nearMark, at);
    const std::string rest =
        nearAt == std::string::npos ? "" : message.substr(nearAt + nearMark.size());
    size_t start = 0;
    // Moves start to the first character of the wanted line. If the text has fewer lines than
    // that, the reported line is kept with column 1.
    for (int l = 1; l < line; ++l) {
        start = text.find('\n', start);
        if (start == std::string::npos) {
            column = 1;
            return true;
        }
        ++start;
    }
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
        end = text.size();
    // The parser drops control characters from the rest it quotes: match it from the end.
    size_t pos = end;
    // Steps back from the end of the line once for each quoted character. In the line {"a" 5} with
    // the rest 5} the walk goes from 7 back to 5, giving column 6, where the 5 stands. With
    // nothing quoted, the column is one past the end of the line.
    size_t r = rest.size();
    while (r > 0 && pos > start) {
        const char ch = text[pos - 1];
        --pos;
        // Skipped without using up a character of rest. The unsigned cast matters where char is
        // signed: bytes above 127 would be negative and be taken for control characters.
        if (static_cast<unsigned char>(ch) < ' ')
            continue;
        --r;
    }
    column = static_cast<int>(pos - start) + 1;
    return true;
}

} // namespace engine
