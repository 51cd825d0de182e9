#pragma once
// The six master kinds the game downloads, as the tools use them: the content folder of
// each, and the archive and entry names it is published under. Read from the game's own
// table of kinds (Data/MasterKinds.h).
#include <string>
#include <vector>

namespace moravi::master {

struct MasterKind {
    int type;            ///< the game's master type number (0 base ... 5 story)
    std::string folder;  ///< folder below content/ holding the kind's tables
    std::string archive; ///< file name on the master-data server
    std::string entry;   ///< name of the document inside the archive

    /// The six kinds, in master type order.
    static const std::vector<MasterKind>& all();
};

} // namespace moravi::master
