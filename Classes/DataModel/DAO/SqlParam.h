#pragma once
// A value bound to a "?" of a statement. Values that come from outside the code (master
// data, saved text, ids) always travel this way, never spliced into the statement text.
#include <cstdint>
#include <string>
#include <vector>

class SqlParam final {
public:
    enum class kKind { kNull, kInteger, kReal, kText };

    SqlParam() = default;
    SqlParam(const std::string& text) : _kind(kKind::kText), _text(text) {}
    SqlParam(const char* text) : _kind(kKind::kText), _text(text ? text : "") {}
    SqlParam(int value) : _kind(kKind::kInteger), _integer(value) {}
    SqlParam(long value) : _kind(kKind::kInteger), _integer(value) {}
    SqlParam(long long value) : _kind(kKind::kInteger), _integer(value) {}
    SqlParam(double value) : _kind(kKind::kReal), _real(value) {}

    kKind kind() const { return _kind; }
    const std::string& text() const { return _text; }
    int64_t integer() const { return _integer; }
    double real() const { return _real; }

    /// The value as an SQL literal, for log lines: text in single quotes (quotes doubled),
    /// numbers in decimal, NULL.
    std::string literal() const;

    /// `sql` with every "?" outside quoted text replaced by the literal of the matching
    /// value, so that a log line shows the statement as it runs.
    static std::string render(const std::string& sql, const std::vector<SqlParam>& params);

private:
    kKind _kind = kKind::kNull;
    int64_t _integer = 0;
    double _real = 0;
    std::string _text;
};

using SqlParams = std::vector<SqlParam>;
