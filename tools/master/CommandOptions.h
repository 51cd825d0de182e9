#pragma once
// The options of a moravi-master subcommand: "--name VALUE" pairs, "--flag" switches and
// positional arguments, read against the lists of names the command knows.
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace moravi::master {

class CommandOptions final {
public:
    /// Reads `args`; an unknown option or a missing value sets error().
    CommandOptions(const std::vector<std::string>& args, const std::vector<std::string>& withValue,
                   const std::vector<std::string>& flags);

    bool help() const { return _help; }
    const std::string& error() const { return _error; }
    /// Sets the error (the first one counts).
    void fail(const std::string& error) {
        if (_error.empty())
            _error = error;
    }
    bool has(const std::string& flag) const;
    /// True when "--name VALUE" was given.
    bool hasValue(const std::string& name) const { return _values.count(name) > 0; }
    std::string value(const std::string& name, const std::string& fallback = "") const;
    const std::vector<std::string>& positional() const { return _positional; }

    /// Writes the error (if any) and the usage text; 0 when help was asked for, else 2.
    int usage(std::ostream& err, const char* text) const;

private:
    std::map<std::string, std::string> _values;
    std::vector<std::string> _flags;
    std::vector<std::string> _positional;
    std::string _error;
    bool _help = false;
};

} // namespace moravi::master
