#pragma once
// The subcommands of moravi-master. Each takes the arguments after its name, writes its
// output to `out` and its messages to `err`, and returns the exit status (0 success,
// 1 failure or findings, 2 wrong usage).
#include <iosfwd>
#include <string>
#include <vector>

namespace moravi::master {

class MasterCommands final {
public:
    using Args = std::vector<std::string>;

    /// pack [--content DIR] --out DIR: the six scrambled archives.
    static int pack(const Args& args, std::ostream& out, std::ostream& err);
    /// unpack [--pretty] FILE: the document of an archive, as JSON.
    static int unpack(const Args& args, std::ostream& out, std::ostream& err);
    /// lint [--content DIR] [--assets DIR]: one line per finding.
    static int lint(const Args& args, std::ostream& out, std::ostream& err);
    /// assets [--content DIR]: the asset paths the content names (the ASSETS.txt list).
    static int assets(const Args& args, std::ostream& out, std::ostream& err);

    /// content/ of the source tree.
    static std::string defaultContentDir();
};

} // namespace moravi::master
