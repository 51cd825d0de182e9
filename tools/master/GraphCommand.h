#pragma once
// moravi-master graph: the route tree of one talk, talk TV scene or story as a picture.
#include <iosfwd>
#include <string>
#include <vector>

namespace moravi::master {

class GraphCommand final {
public:
    /// graph [FILE...] (--talk ID | --tv ID | --story ID) [--out FILE.svg|FILE.dot]; the
    /// exit status is 0 when the graph was written, 1 on a failure, 2 on wrong usage.
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace moravi::master
