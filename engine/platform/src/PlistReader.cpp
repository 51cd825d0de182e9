/*
 * Turns XML or binary property lists into the engine's Value tree, using libplist for the parsing.
 * Data from a file or from memory goes through parse(), which checks size and ending, lets
 * libplist build its node tree, and has convert() copy that tree recursively. Failures are logged
 * and come back as a null Value, which the two map getters turn into an empty ValueMap. A caller
 * of those getters therefore cannot tell a failed read from an empty dictionary except by the log.
 */
#include "engine/PlistReader.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

namespace engine {
namespace {

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Frees text that libplist allocated.
struct CharFree {
    void operator()(char* p) const { std::free(p); }
};
using CharPtr = std::unique_ptr<char, CharFree>;

// Copies one node and everything below it into out. A false result from any depth abandons the
// whole conversion, so no partly filled tree reaches the caller of parse().
bool convert(plist_t node, int depth, Value& out) {
    // Each level of nesting costs a stack frame, so the limit bounds the recursion. The root has
    // depth 0, and nodes at exactly kMaxDepth are still converted.
    if (depth > PlistReader::kMaxDepth)
        return false;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        out = Value(b != 0);
        return true;
    }
    case PLIST_UINT: {
        // libplist keeps integers as 64-bit patterns; negative ones come back wrapped.
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        // The pattern 0xFFFFFFFFFFFFFFFF, for instance, becomes -1.
        out = Value(static_cast<long long>(static_cast<int64_t>(u)));
        return true;
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        out = Value(d);
        return true;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t len = 0;
        const char* p = plist_get_string_ptr(node, &len);
        // Built with the explicit length, so zero bytes inside the text do not cut it short.
        out = Value(p ? std::string(p, static_cast<size_t>(len)) : std::string());
        return true;
    }
    case PLIST_DATA: {
        uint64_t len = 0;
        const char* p = plist_get_data_ptr(node, &len);
        // Binary data is carried in a string Value, so its type no longer tells it from text.
        out = Value(p ? std::string(p, static_cast<size_t>(len)) : std::string());
        return true;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Whole seconds and microseconds joined in one number: 10 s and 500000 us give 10.5.
        out = Value(static_cast<double>(sec) + usec / 1e6);
        return true;
    }
    case PLIST_UID: {
        uint64_t u = 0;
        plist_get_uid_val(node, &u);
        out = Value(static_cast<long long>(static_cast<int64_t>(u)));
        return true;
    }
    case PLIST_ARRAY: {
        ValueVector vec;
        uint32_t n = plist_array_get_size(node);
        vec.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            Value item;
            if (!convert(plist_array_get_item(node, i), depth + 1, item))
                return false;
            vec.push_back(std::move(item));
        }
        out = Value(std::move(vec));
        return true;
    }
    case PLIST_DICT: {
        ValueMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it)
            return false;
        bool ok = true;
        for (;;) {
            char* rawKey = nullptr;
            plist_t val = nullptr;
            plist_dict_next_item(node, it, &rawKey, &val);
            // libplist allocates the key for the caller to free; the owner here does so on each
            // way out of the loop body.
            CharPtr key(rawKey);
            // A null value is how the iterator reports that no entries are left.
            if (!val)
                break;
            Value item;
            if (!convert(val, depth + 1, item)) {
                // Leaves the loop rather than the function, because the iterator below must still
                // be freed.
                ok = false;
                break;
            }
            map[key ? key.get() : ""] = std::move(item);
        }
        std::free(it);
        if (!ok)
            return false;
        out = Value(std::move(map));
        return true;
    }
    default:
        // A node type not handled above becomes a null Value and does not fail the rest of the
        // list.
        out = Value();
        return true;
    }
}

// libplist accepts an XML list whose closing </plist> is missing, so a file cut off after
// its last complete element would pass as whole; and it ignores text after the end.
bool xmlEndsProperly(const std::string& data) {
    static const std::string kEnd = "</plist>";
    // Trailing blanks and zero bytes are allowed: for "</plist>" plus a newline, end goes from 9
    // to 8 and the comparison starts at 0. With other text after the tag the comparison fails.
    size_t end = data.size();
    while (end > 0 && (data[end - 1] == ' ' || data[end - 1] == '\n' || data[end - 1] == '\r' ||
                       data[end - 1] == '\t' || data[end - 1] == '\0'))
        --end;
    return end >= kEnd.size() && data.compare(end - kEnd.size(), kEnd.size(), kEnd) == 0;
}

} // namespace

// The text in what only names the source in log messages.
Value PlistReader::parse(const std::string& data, const char* what) {
    if (data.empty()) {
        logError("%s: empty property list", what);
        return Value();
    }
    // libplist takes a 32-bit length; without this check the casts below would turn 2^32 + 10
    // bytes into 10.
    if (data.size() > std::numeric_limits<uint32_t>::max()) {
        logError("%s: property list too large (%zu bytes)", what, data.size());
        return Value();
    }
    const bool binary = plist_is_binary(data.data(), static_cast<uint32_t>(data.size())) != 0;
    // The binary format has no closing tag, so only text is checked for one.
    if (!binary && !xmlEndsProperly(data)) {
        logError("%s: not a well-formed property list (no closing </plist>)", what);
        return Value();
    }
    plist_t raw = nullptr;
    plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &raw);
    PlistPtr root(raw);
    if (!root) {
        logError("%s: not a well-formed property list", what);
        return Value();
    }
    Value out;
    if (!convert(raw, 0, out)) {
        logError("%s: property list nested deeper than %d levels", what, kMaxDepth);
        return Value();
    }
    return out;
}

Value PlistReader::readFile(const std::string& filename) {
    std::string data;
    if (!FileUtils::getInstance()->getContents(filename, data)) {
        logError("plist: cannot read %s", filename.c_str());
        return Value();
    }
    return parse(data, filename.c_str());
}

ValueMap PlistReader::getValueMapFromFile(const std::string& filename) {
    Value v = readFile(filename);
    // parse() or readFile() has already logged a failure, so nothing is added here.
    if (v.isNull())
        return ValueMap();
    if (v.getType() != Value::kType::kMap) {
        logError("%s: the root of the property list is not a dictionary", filename.c_str());
        return ValueMap();
    }
    return std::move(v.asValueMap());
}

ValueMap PlistReader::getValueMapFromData(const std::string& data, const char* what) {
    Value v = parse(data, what);
    if (v.isNull())
        return ValueMap();
    if (v.getType() != Value::kType::kMap) {
        logError("%s: the root of the property list is not a dictionary", what);
        return ValueMap();
    }
    return std::move(v.asValueMap());
}

} // namespace engine
