#pragma once
// Reads the columns of one row map into record fields with the conversions the master
// records use. A column missing from the row, or text that a strict conversion cannot
// read, gives the neutral value (0, empty text) and is remembered, so the table class can
// log the fault of the master data once per row.
#include "DataModel/DAO/CommonUnlockEntity.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class RowReader final {
public:
    explicit RowReader(const std::map<std::string, std::string>& row) : _row(row) {}

    /// The text unchanged.
    std::string text(const std::string& column);
    /// Leading decimal digits (atoi), 0 without them; clamped to the int range.
    int toInt(const std::string& column);
    /// A decimal number that must be there: text without one counts as a fault.
    int toIntStrict(const std::string& column);
    /// Leading decimal digits as a 64-bit integer (atoll), clamped.
    int64_t toInt64(const std::string& column);
    /// A double narrowed to single precision (0 for text without a number).
    float toFloat(const std::string& column);
    /// A double; empty text gives 0.
    double toDouble(const std::string& column);
    /// The integer reading of the text is non-zero.
    bool toBool(const std::string& column);

    /// The ten unlock and version columns shared by items, talks and stories.
    void readUnlock(CommonUnlockEntity& out);

    /// Columns that were missing or could not be read, in the order met.
    const std::vector<std::string>& faults() const { return _faults; }
    /// Logs the faults (if any) of a row of `table` with an assertion line.
    void logFaults(const std::string& table) const;

private:
    const std::string* find(const std::string& column);

    const std::map<std::string, std::string>& _row;
    std::vector<std::string> _faults;
};
