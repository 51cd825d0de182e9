/*
 * Looks columns up by name and converts their text to numbers, flags or strings. Each conversion
 * goes through find, which notes a missing column in _faults and lets the caller fall back to a
 * neutral value. The notes pile up over one row until logFaults writes them as one line, so it
 * belongs after the last read.
 */
#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

#include <boost/algorithm/string/join.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>

const std::string* RowReader::find(const std::string& column) {
    auto it = _row.find(column);
    if (it == _row.end()) {
        _faults.push_back(column + " (missing)");
        return nullptr;
    }
    // Points into the caller's map, which must outlive the reader.
    return &it->second;
}

std::string RowReader::text(const std::string& column) {
    const std::string* v = find(column);
    return v ? *v : std::string();
}

int RowReader::toInt(const std::string& column) {
    const std::string* v = find(column);
    if (!v)
        return 0;
    // strtoll stops at the first character that is not part of the number and saturates on
    // overflow, so "12abc" gives 12 and "3000000000" is clamped to 2147483647.
    long long n = std::strtoll(v->c_str(), nullptr, 10);
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}

int RowReader::toIntStrict(const std::string& column) {
    const std::string* v = find(column);
    if (!v)
        return 0;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would look like a
    // fault of this column.
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(v->c_str(), &end, 10);
    // An unmoved end means no digits were found. Empty text, "abc" and "3000000000" are faults,
    // while "12abc" still passes as 12.
    if (end == v->c_str() || errno == ERANGE || n > INT_MAX || n < INT_MIN) {
        _faults.push_back(column + " (not a number: \"" + *v + "\")");
        return 0;
    }
    return static_cast<int>(n);
}

int64_t RowReader::toInt64(const std::string& column) {
    const std::string* v = find(column);
    return v ? static_cast<int64_t>(std::strtoll(v->c_str(), nullptr, 10)) : 0;
}

float RowReader::toFloat(const std::string& column) {
    const std::string* v = find(column);
    return v ? static_cast<float>(std::strtod(v->c_str(), nullptr)) : 0.0f;
}

double RowReader::toDouble(const std::string& column) {
    const std::string* v = find(column);
    if (!v || v->empty())
        return 0.0;
    return std::strtod(v->c_str(), nullptr);
}

void RowReader::readUnlock(CommonUnlockEntity& out) {
    out.unlock_totalCarePoint = toInt64("unlock_totalCarePoint");
    out.unlock_totalCareCount = toInt64("unlock_totalCareCount");
    out.unlock_STime = text("unlock_STime");
    out.unlock_ETime = text("unlock_ETime");
    out.unlock_SDate = text("unlock_SDate");
    out.unlock_EDate = text("unlock_EDate");
    out.unlock_DOW = text("unlock_DOW");
    out.unlock_appId = text("unlock_appId");
    out.ios_ver = text("ios_ver");
    out.android_ver = text("android_ver");
}

bool RowReader::toBool(const std::string& column) {
    // Words are not understood: "true" has no digits and reads as false.
    return toInt(column) != 0;
}

void RowReader::logFaults(const std::string& table) const {
    if (_faults.empty())
        return;
    engine::log("%s: columns not readable: %s", table.c_str(),
                boost::algorithm::join(_faults, ", ").c_str());
    ENGINE_ASSERT_LINE();
}
