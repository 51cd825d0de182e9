/*
 * Converts the game's table of kinds on first use into one list that later calls share.
 */
#include "MasterKind.h"

#include "Data/MasterKinds.h"

namespace moravi::master {

const std::vector<MasterKind>& MasterKind::all() {
    static const std::vector<MasterKind> kinds = [] {
        std::vector<MasterKind> list;
        for (const auto& k : MasterKinds::all()) {
            // "a/b.zip" gives "b.zip"; without a slash, npos + 1 wraps to 0 and the whole path is
            // kept.
            const std::string path = k.archivePath;
            list.push_back({static_cast<int>(k.type), k.name,
                            path.substr(path.find_last_of('/') + 1), k.entry});
        }
        return list;
    }();
    return kinds;
}

} // namespace moravi::master
