#pragma once
// A small variant value: nothing, bool, integer, floating point, text, a list of values or
// a map from text to values. Property-list dictionaries, sprite sheets and the key-value
// store hand data out in this form.
//
// The as... conversions never fail: a value of another type is converted the obvious way
// (text "12" gives 12, a number gives its decimal text, a list or map gives 0 / "").
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value final {
public:
    enum class kType { kNone, kBool, kInteger, kFloat, kString, kVector, kMap };

    Value() = default;
    Value(bool v) : _type(kType::kBool), _int(v ? 1 : 0) {}
    Value(int v) : _type(kType::kInteger), _int(v) {}
    Value(long v) : _type(kType::kInteger), _int(v) {}
    Value(long long v) : _type(kType::kInteger), _int(v) {}
    Value(unsigned v) : _type(kType::kInteger), _int(v) {}
    Value(unsigned long v) : _type(kType::kInteger), _int(static_cast<int64_t>(v)) {}
    Value(float v) : _type(kType::kFloat), _double(v) {}
    Value(double v) : _type(kType::kFloat), _double(v) {}
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    kType getType() const { return _type; }
    bool isNull() const { return _type == kType::kNone; }

    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    /// The list / map held; an empty one when the value is of another type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    /// Mutable access; a value of another type first becomes an empty list / map.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    /// Short readable text of the whole tree (for log lines and test failures).
    std::string getDescription() const;

    static const Value Null;

private:
    void reset();
    void copyFrom(const Value& other);

    kType _type = kType::kNone;
    int64_t _int = 0;
    double _double = 0;
    std::string _string;
    std::unique_ptr<ValueVector> _vector;
    std::unique_ptr<ValueMap> _map;
};

} // namespace engine
