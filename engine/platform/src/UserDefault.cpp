/*
 * Keeps settings as key and value pairs in memory, backed by one JSON file. The file is loaded
 * when the instance is first asked for; getters then read memory alone, while a setter or deletion
 * that changes something rewrites the whole file at once. `_dirty` means memory is ahead of the
 * disk: it is set before a write and cleared only when the write succeeds, so a later change,
 * flush or destroyInstance tries again.
 */
#include "engine/UserDefault.h"

#include "engine/FileUtils.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace engine {
namespace {

// Returns the pointer by reference, so getInstance can fill it and destroyInstance can empty it.
UserDefault*& instanceSlot() {
    static UserDefault* instance = nullptr;
    return instance;
}

// On disk: {"format": 1, "values": {"key": value, ...}} with numbers, texts and booleans.
constexpr int64_t kFormat = 1;

JsonValue toJson(const Value& v) {
    switch (v.getType()) {
    case Value::kType::kBool:
        return JsonValue(v.asBool());
    case Value::kType::kInteger:
        return JsonValue(static_cast<int64_t>(v.asInt64()));
    case Value::kType::kFloat:
        return Json::number(v.asDouble());
    // Strings end up here; the setters create no other remaining type.
    default:
        return JsonValue(v.asString());
    }
}

bool fromJson(const JsonValue& j, Value& out) {
    int64_t i = 0;
    double d = 0;
    std::string s;
    bool b = false;
    // Integers are tried before doubles: 9007199254740993 read as a double would become
    // 9007199254740992. `out` is left alone when no type fits.
    if (j.is<int64_t>() && Json::getInt64(j, i))
        out = Value(static_cast<long long>(i));
    else if (Json::getDouble(j, d))
        out = Value(d);
    else if (Json::getString(j, s))
        out = Value(std::move(s));
    else if (Json::getBool(j, b))
        out = Value(b);
    else
        return false;
    return true;
}

} // namespace

UserDefault* UserDefault::getInstance() {
    UserDefault*& slot = instanceSlot();
    if (!slot) {
        slot = new UserDefault(FileUtils::getInstance()->getWritablePath() + kFileName);
        slot->load();
    }
    return slot;
}

void UserDefault::destroyInstance() {
    UserDefault*& slot = instanceSlot();
    // Last chance to save a change whose write failed. Pointers from getInstance are invalid after
    // the delete; the next getInstance builds a new store from the file.
    if (slot)
        slot->flush();
    delete slot;
    slot = nullptr;
}

UserDefault::UserDefault(std::string path) : _path(std::move(path)) {}

void UserDefault::load() {
    _values.clear();
    struct stat st;
    // Checked apart from reading, so that an absent file passes silently while one that exists but
    // cannot be read is reported.
    if (::stat(_path.c_str(), &st) != 0)
        return; // first run: no store yet
    std::string text;
    // Stays empty as long as the file is good; each later step runs only in that case.
    std::string reason;
    if (!FileUtils::readFile(_path, text))
        reason = std::string("cannot read it: ") + std::strerror(errno);
    JsonValue root;
    if (reason.empty()) {
        std::string error;
        if (!Json::parse(text, root, &error, "UserDefault"))
            reason = "not JSON: " + error;
        else if (!root.is<JsonObject>() || !Json::member(root, "values") ||
                 !Json::member(root, "values")->is<JsonObject>())
            reason = "no \"values\" object";
    }
    if (!reason.empty()) {
        // Moved away because the next write would replace the file and its contents would be lost.
        // The time in seconds keeps the names of separate incidents apart.
        std::string aside =
            _path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        if (std::rename(_path.c_str(), aside.c_str()) == 0)
            logError("UserDefault: %s is unreadable (%s); set aside as %s, starting empty",
                     _path.c_str(), reason.c_str(), aside.c_str());
        else
            logError("UserDefault: %s is unreadable (%s) and cannot be set aside (%s); "
                     "starting empty",
                     _path.c_str(), reason.c_str(), std::strerror(errno));
        return;
    }
    for (const auto& kv : Json::member(root, "values")->get<JsonObject>()) {
        // One unusable value costs only its own key. It also vanishes from the file at the next
        // write, which is built from `_values` alone.
        Value v;
        if (fromJson(kv.second, v))
            _values[kv.first] = std::move(v);
        else
            logError("UserDefault: ignoring the value of \"%s\" (not a number, text or bool)",
                     kv.first.c_str());
    }
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    // The default serves a missing key only; a value of another type is converted. A stored
    // 5000000000 is clamped to 2147483647, and the text "12" gives 12.
    return it == _values.end() ? defaultValue : it->second.asInt();
}

int64_t UserDefault::getInt64ForKey(const std::string& key, int64_t defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second.asInt64();
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    auto it = _values.find(key);
    // Numbers and booleans come back as text: 2.0 as "2", true as "true".
    return it == _values.end() ? defaultValue : it->second.asString();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = _values.find(key);
    // A number is true unless zero; a text is false if empty, "0", "false", "NO" or "no".
    return it == _values.end() ? defaultValue : it->second.asBool();
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second.asFloat();
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second.asDouble();
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, Value(value));
}
void UserDefault::setInt64ForKey(const std::string& key, int64_t value) {
    set(key, Value(static_cast<long long>(value)));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Value(value));
}
void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, Value(value));
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    // Widening loses nothing, and the finite check there covers floats as well.
    setDoubleForKey(key, static_cast<double>(value));
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    // JSON has no form for NaN or infinity. The key keeps its earlier value, if it had one.
    if (!std::isfinite(value)) {
        logError("UserDefault: \"%s\" not stored: %g is not a finite number", key.c_str(), value);
        return;
    }
    set(key, Value(value));
}

bool UserDefault::hasKey(const std::string& key) const {
    return _values.count(key) > 0;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    // Removing an absent key causes no write.
    if (_values.erase(key) == 0)
        return;
    _dirty = true;
    write();
}

void UserDefault::set(const std::string& key, Value value) {
    auto it = _values.find(key);
    // An equal value is not written again, unless an earlier write is still owed: then even a
    // repeated value retries it. Equality includes the type, so replacing integer 1 with 1.0
    // counts as a change.
    if (it != _values.end() && it->second == value && !_dirty)
        return;
    _values[key] = std::move(value);
    _dirty = true;
    write();
}

bool UserDefault::flush() {
    // True means the disk is up to date, also when there was nothing to write.
    return !_dirty || write();
}

bool UserDefault::write() {
    JsonObject values;
    for (const auto& kv : _values)
        values[kv.first] = toJson(kv.second);
    JsonObject root;
    root["format"] = JsonValue(kFormat);
    root["values"] = JsonValue(std::move(values));
    // `_dirty` stays set on failure, which is what makes the next flush write again.
    if (!FileUtils::writeFileAtomically(_path, Json::serialize(JsonValue(std::move(root)), true))) {
        logError("UserDefault: the change is kept in memory; the next flush tries again");
        return false;
    }
    _dirty = false;
    return true;
}

} // namespace engine
