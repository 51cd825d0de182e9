#pragma once
// The one JSON entry point of the code base. Parsing never throws, never overflows the
// stack and never lets a malformed document through: every failure is a false result and
// a log line. Readers then use the typed accessors below, which never throw either.
#include <cstdint>
#include <string>

#ifndef PICOJSON_USE_INT64
#define PICOJSON_USE_INT64
#endif
#include <picojson.h>

namespace engine {

using JsonValue = picojson::value;
using JsonObject = picojson::object;
using JsonArray = picojson::array;

class Json final {
public:
    /// Deepest nesting of arrays and objects a document may have.
    static constexpr int kMaxDepth = 200;

    /// Parses a whole document. `what` names the document in the log line on failure.
    /// On failure `out` is null and `error` (when given) holds the reason.
    static bool parse(const std::string& text, JsonValue& out, std::string* error = nullptr,
                      const char* what = "JSON");

    /// The member `key` of an object, or null when v is not an object or has no such key.
    static const JsonValue* member(const JsonValue& v, const std::string& key);
    /// Typed reads: true and the value when v has that type (integers: an int64 or a double
    /// with an integral value inside the int64 range).
    static bool getString(const JsonValue& v, std::string& out);
    static bool getInt64(const JsonValue& v, int64_t& out);
    static bool getDouble(const JsonValue& v, double& out);
    static bool getBool(const JsonValue& v, bool& out);
    /// Convenience reads of an object member with a fallback.
    static std::string stringOr(const JsonValue& obj, const std::string& key,
                                const std::string& fallback = std::string());
    static int64_t intOr(const JsonValue& obj, const std::string& key, int64_t fallback = 0);
    static double doubleOr(const JsonValue& obj, const std::string& key, double fallback = 0);
    static bool boolOr(const JsonValue& obj, const std::string& key, bool fallback = false);

    /// A number value that never throws: picojson's own JsonValue(double) throws for NaN
    /// and infinities; here they become null.
    static JsonValue number(double d);

    /// Text of a value; never throws (non-finite numbers are written as null).
    static std::string serialize(const JsonValue& v, bool pretty = false);
};

} // namespace engine
