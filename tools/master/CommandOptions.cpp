/*
 * Sorts the arguments of a subcommand into values, flags and positionals by exact match with the
 * given name lists. Reading stops at the first error, which is kept for usage() to print, so later
 * arguments stay unread.
 */
#include "CommandOptions.h"

#include <algorithm>
#include <ostream>

namespace moravi::master {

CommandOptions::CommandOptions(const std::vector<std::string>& args,
                               const std::vector<std::string>& withValue,
                               const std::vector<std::string>& flags) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            _help = true;
        } else if (std::find(withValue.begin(), withValue.end(), a) != withValue.end()) {
            if (i + 1 >= args.size()) {
                _error = a + " needs a value";
                return;
            }
            // Takes the next argument as it is, even one that starts with a dash, and steps over
            // it. A repeated option keeps its last value.
            _values[a] = args[++i];
        } else if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
            _flags.push_back(a);
        } else if (a.size() > 1 && a[0] == '-') {
            _error = "unknown option " + a;
            return;
        } else {
            // A lone "-" also counts as positional.
            _positional.push_back(a);
        }
    }
}

bool CommandOptions::has(const std::string& flag) const {
    return std::find(_flags.begin(), _flags.end(), flag) != _flags.end();
}

std::string CommandOptions::value(const std::string& name, const std::string& fallback) const {
    auto it = _values.find(name);
    return it == _values.end() ? fallback : it->second;
}

int CommandOptions::usage(std::ostream& err, const char* text) const {
    if (!_error.empty())
        err << "moravi-master: " << _error << "\n";
    err << text;
    // An error outweighs --help, so the exit code is then 2.
    return _help && _error.empty() ? 0 : 2;
}

} // namespace moravi::master
