/*
 * Implements a value that is nothing, a bool, an integer, a double, a string, a vector or a map,
 * with `_type` saying which member counts. Bools and integers share `_int`; vectors and maps sit
 * behind owning pointers and are copied in depth. The scalar and string getters convert between
 * types and fall back to zero, false or an empty string where no conversion exists. `_vector` and
 * `_map` must be set whenever the type names them, since they are dereferenced without a check;
 * for that reason a moved-from value is marked kNone.
 */
#include "engine/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

const ValueVector& emptyVector() {
    // Never deleted, so references to it stay good even while other statics are being destroyed.
    static const ValueVector* v = new ValueVector();
    return *v;
}
const ValueMap& emptyMap() {
    static const ValueMap* m = new ValueMap();
    return *m;
}

// Converting a double outside the int64_t range is undefined in C++, so the ends are clamped. NaN
// goes first because it fails both comparisons.
int64_t clampToInt64(double d) {
    if (std::isnan(d))
        return 0;
    // This literal rounds up to 2^63, one past the largest int64_t, hence `>=`. The next double
    // below it, 9223372036854774784, still fits.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

// Reads the leading number and ignores what follows: "12abc" gives 12, "abc" gives 0, "1.5e3"
// gives 1500. Too many digits give the nearest int64_t limit, as strtoll returns it.
int64_t parseInteger(const std::string& s) {
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    if (end == begin)
        return 0;
    // "1.5e3" reads as a number rather than stopping at the point.
    if (*end == '.' || *end == 'e' || *end == 'E')
        return clampToInt64(std::strtod(begin, nullptr));
    return v;
}

// Whole numbers below 1e15 print without a point or exponent, so 3.0 gives "3"; others get nine
// significant digits, so 1234567.891 gives "1234567.89".
std::string formatDouble(double d) {
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return std::to_string(static_cast<long long>(d));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}

} // namespace

const Value Value::Null;

// A null pointer becomes an empty string, still of type kString.
Value::Value(const char* v) : _type(kType::kString), _string(v ? v : "") {}
Value::Value(std::string v) : _type(kType::kString), _string(std::move(v)) {}
Value::Value(ValueVector v)
    : _type(kType::kVector), _vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(kType::kMap), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) {
    copyFrom(other);
}

Value::Value(Value&& other) noexcept
    : _type(other._type), _int(other._int), _double(other._double),
      _string(std::move(other._string)), _vector(std::move(other._vector)),
      _map(std::move(other._map)) {
    // The pointers are gone from `other`; with the old type left in place, its next container
    // access would dereference null.
    other._type = kType::kNone;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is complete before the old content goes, so `other` may be a child of this
        // value, and a failed allocation leaves this value unchanged.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // `other` may live inside this value's own tree: take it before dropping ours.
        Value taken;
        taken._type = other._type;
        taken._int = other._int;
        taken._double = other._double;
        taken._string = std::move(other._string);
        taken._vector = std::move(other._vector);
        taken._map = std::move(other._map);
        other._type = kType::kNone;
        // May destroy `other` itself, as in `v = std::move(v.asValueVector()[0])`; from here on
        // only `taken` may be read.
        reset();
        _type = taken._type;
        _int = taken._int;
        _double = taken._double;
        _string = std::move(taken._string);
        _vector = std::move(taken._vector);
        _map = std::move(taken._map);
        taken._type = kType::kNone;
    }
    return *this;
}

Value::~Value() = default;

void Value::reset() {
    _type = kType::kNone;
    _int = 0;
    _double = 0;
    _string.clear();
    _vector.reset();
    _map.reset();
}

// Meant for a freshly built value: it does not clear a `_vector` or `_map` that `other` lacks.
void Value::copyFrom(const Value& other) {
    _type = other._type;
    _int = other._int;
    _double = other._double;
    _string = other._string;
    if (other._vector)
        _vector = std::make_unique<ValueVector>(*other._vector);
    if (other._map)
        _map = std::make_unique<ValueMap>(*other._map);
}

bool Value::asBool() const {
    switch (_type) {
    case kType::kBool:
    case kType::kInteger:
        return _int != 0;
    case kType::kFloat:
        return _double != 0;
    case kType::kString:
        // The comparison is exact, so "False" and "0.0" count as true.
        return !(_string.empty() || _string == "0" || _string == "false" || _string == "NO" ||
                 _string == "no");
    default:
        return false;
    }
}

int Value::asInt() const {
    int64_t v = asInt64();
    // Clamps instead of cutting off high bits: 5000000000 becomes 2147483647.
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int64_t Value::asInt64() const {
    switch (_type) {
    case kType::kBool:
    case kType::kInteger:
        return _int;
    case kType::kFloat:
        return clampToInt64(_double);
    case kType::kString:
        return parseInteger(_string);
    default:
        return 0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    switch (_type) {
    case kType::kBool:
    case kType::kInteger:
        return static_cast<double>(_int);
    case kType::kFloat:
        return _double;
    case kType::kString:
        // Takes the leading number, so "2.5kg" gives 2.5, and text without one gives 0.
        return std::strtod(_string.c_str(), nullptr);
    default:
        return 0;
    }
}

std::string Value::asString() const {
    switch (_type) {
    case kType::kBool:
        return _int ? "true" : "false";
    case kType::kInteger:
        return std::to_string(_int);
    case kType::kFloat:
        return formatDouble(_double);
    case kType::kString:
        return _string;
    default:
        return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    // Reading another type as a vector yields the shared empty one and leaves this value alone.
    return _type == kType::kVector ? *_vector : emptyVector();
}

const ValueMap& Value::asValueMap() const {
    return _type == kType::kMap ? *_map : emptyMap();
}

ValueVector& Value::asValueVector() {
    // Unlike the const overload, this turns any other type into an empty vector and discards what
    // was there, so calling it on a non-const string just to look loses the string.
    if (_type != kType::kVector) {
        reset();
        _type = kType::kVector;
        _vector = std::make_unique<ValueVector>();
    }
    return *_vector;
}

ValueMap& Value::asValueMap() {
    // Converts and discards in the same way as the vector form.
    if (_type != kType::kMap) {
        reset();
        _type = kType::kMap;
        _map = std::make_unique<ValueMap>();
    }
    return *_map;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: integer 1, 1.0 and true are three different values.
    if (_type != other._type)
        return false;
    switch (_type) {
    case kType::kNone:
        return true;
    case kType::kBool:
    case kType::kInteger:
        return _int == other._int;
    case kType::kFloat:
        // A NaN is unequal even to itself.
        return _double == other._double;
    case kType::kString:
        return _string == other._string;
    case kType::kVector:
        return *_vector == *other._vector;
    case kType::kMap:
        return *_map == *other._map;
    }
    return false;
}

// Builds text recursively, so a vector of 1 and "a" reads [1, "a"]. Quotes inside strings are not
// escaped, which makes this a display form and not one to parse back.
std::string Value::getDescription() const {
    switch (_type) {
    case kType::kNone:
        return "null";
    case kType::kString:
        return "\"" + _string + "\"";
    case kType::kVector: {
        std::string s = "[";
        for (size_t i = 0; i < _vector->size(); ++i)
            s += (i ? ", " : "") + (*_vector)[i].getDescription();
        return s + "]";
    }
    case kType::kMap: {
        std::string s = "{";
        bool first = true;
        for (const auto& kv : *_map) {
            s += (first ? "" : ", ") + kv.first + ": " + kv.second.getDescription();
            first = false;
        }
        return s + "}";
    }
    default:
        return asString();
    }
}

} // namespace engine
