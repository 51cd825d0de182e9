/*
 * Puts picojson behind calls that report failure by return value instead of throwing. parse
 * measures the nesting, parses, refuses trailing text and gives one cleaned-up reason for whatever
 * went wrong. The getters leave their output alone and return false when the type does not fit;
 * the readers with a fallback combine them with a member lookup. serialize tries the value as it
 * is and repairs a copy only if that throws.
 */
#include "engine/Json.h"

#include "engine/Log.h"
#include "engine/Utf8.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// picojson recurses once per nesting level of objects without any limit, so a document
// is measured before it is handed over.
bool nestingWithin(const std::string& text, int limit, size_t& where) {
    // Brackets inside strings do not count. With a limit of 1, "[[1]]" fails at offset 1, and
    // "[\"[[\"]" passes.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                where = i;
                return false;
            }
        } else if (c == ']' || c == '}') {
            // A surplus closing bracket must not take the depth below zero, or later openings
            // would be undercounted; the parser reports the bracket itself.
            if (depth > 0)
                --depth;
        }
    }
    return true;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Replaces non-finite numbers so serialising cannot throw.
void sanitise(JsonValue& v) {
    // picojson answers yes to is<double> for integers as well, and reading one as a double can
    // turn the stored value into a double; integers are finite anyway and are left alone.
    if (v.is<double>() && !v.is<int64_t>()) {
        if (!std::isfinite(v.get<double>()))
            v = JsonValue();
    } else if (v.is<JsonArray>()) {
        for (auto& e : v.get<JsonArray>())
            sanitise(e);
    } else if (v.is<JsonObject>()) {
        for (auto& kv : v.get<JsonObject>())
            sanitise(kv.second);
    }
}

} // namespace

// On failure out is null, the reason is logged under the name in what, and it is copied to error
// if that is given. On success error is not touched.
bool Json::parse(const std::string& text, JsonValue& out, std::string* error, const char* what) {
    out = JsonValue();
    std::string reason;
    size_t where = 0;
    if (!nestingWithin(text, kMaxDepth, where)) {
        reason = stringFormat("nesting deeper than %d at offset %zu", kMaxDepth, where);
    } else {
        try {
            auto it = text.begin();
            std::string err;
            it = picojson::parse(out, it, text.end(), &err);
            if (!err.empty()) {
                reason = err;
            } else {
                // Only blanks may follow the document: "{} ]" is refused at offset 3.
                while (it != text.end() && isSpace(*it))
                    ++it;
                if (it != text.end())
                    reason = stringFormat("unexpected text after the document at offset %zu",
                                          static_cast<size_t>(it - text.begin()));
            }
        } catch (const std::exception& e) {
            // A number such as 1e999 becomes infinity when read, and picojson throws when a value
            // is built from it.
            reason = std::string("number out of range: ") + e.what();
        } catch (...) {
            reason = "unreadable document";
        }
    }
    if (reason.empty())
        return true;
    // Strip the trailing newline picojson puts in its messages.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    // picojson quotes the text near the fault as it stands: it may hold anything.
    reason = Utf8::printable(reason);
    // The parser may have filled part of the value before it failed, so it is reset once more.
    out = JsonValue();
    if (error)
        *error = reason;
    logError("%s parse error: %s", what, reason.c_str());
    return false;
}

// The pointer leads into v and holds only while v is alive and unchanged. A key whose value is
// null still gives a pointer; nullptr means no such key or not an object.
const JsonValue* Json::member(const JsonValue& v, const std::string& key) {
    if (!v.is<JsonObject>())
        return nullptr;
    const auto& obj = v.get<JsonObject>();
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &it->second;
}

bool Json::getString(const JsonValue& v, std::string& out) {
    if (!v.is<std::string>())
        return false;
    out = v.get<std::string>();
    return true;
}

bool Json::getInt64(const JsonValue& v, int64_t& out) {
    // Integers are taken first and directly, because a detour through double would lose digits:
    // 9007199254740993 would come back as 9007199254740992.
    if (v.is<int64_t>()) {
        out = v.get<int64_t>();
        return true;
    }
    if (v.is<double>()) {
        double d = v.get<double>();
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (!std::isfinite(d) || std::floor(d) != d || d < -9223372036854775808.0 ||
            d >= 9223372036854775808.0)
            return false;
        // The checks above make this cast well defined: 3.0 gives 3, while 3.5, NaN and 1e19 have
        // been refused.
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

// Integers pass too, and beyond 2^53 they may be rounded.
bool Json::getDouble(const JsonValue& v, double& out) {
    if (!v.is<double>())
        return false;
    out = v.get<double>();
    return true;
}

bool Json::getBool(const JsonValue& v, bool& out) {
    if (!v.is<bool>())
        return false;
    out = v.get<bool>();
    return true;
}

// The fallback stands in for a missing key, a value of another type, and an obj that is not an
// object. Nothing is converted, so the number 5 does not become "5".
std::string Json::stringOr(const JsonValue& obj, const std::string& key,
                           const std::string& fallback) {
    std::string s;
    const JsonValue* m = member(obj, key);
    return m && getString(*m, s) ? s : fallback;
}

int64_t Json::intOr(const JsonValue& obj, const std::string& key, int64_t fallback) {
    int64_t i = 0;
    const JsonValue* m = member(obj, key);
    // A member of 2.0 gives 2, whereas 2.5 gives the fallback rather than a rounded value.
    return m && getInt64(*m, i) ? i : fallback;
}

double Json::doubleOr(const JsonValue& obj, const std::string& key, double fallback) {
    double d = 0;
    const JsonValue* m = member(obj, key);
    return m && getDouble(*m, d) ? d : fallback;
}

bool Json::boolOr(const JsonValue& obj, const std::string& key, bool fallback) {
    bool b = false;
    const JsonValue* m = member(obj, key);
    return m && getBool(*m, b) ? b : fallback;
}

// picojson's constructor throws on NaN and infinity, so these become null instead.
JsonValue Json::number(double d) {
    return std::isfinite(d) ? JsonValue(d) : JsonValue();
}

std::string Json::serialize(const JsonValue& v, bool pretty) {
    try {
        return v.serialize(pretty);
    } catch (...) {
        // v is const and belongs to the caller, so the repair is made on a copy, at a cost paid
        // only after a failure.
        JsonValue copy = v;
        sanitise(copy);
        try {
            return copy.serialize(pretty);
        } catch (...) {
            // Still a valid JSON document, so the caller gets parseable text even when the
            // repaired copy fails.
            return "null";
        }
    }
}

} // namespace engine
