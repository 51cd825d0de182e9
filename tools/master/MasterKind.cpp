#include "MasterKind.h"

namespace moravi::master {

const std::vector<MasterKind>& MasterKind::all() {
    static const std::vector<MasterKind> kinds = {
        {0, "base", "master.json.encrypted.zip", "master.json"},
        {1, "install_app", "app.json.encrypted.zip", "app.json"},
        {2, "setting", "setting.json.encrypted.zip", "setting.json"},
        {3, "word", "word.json.encrypted.zip", "word.json"},
        {4, "talk", "talk.json.encrypted.zip", "talk.json"},
        {5, "story", "story.json.encrypted.zip", "story.json"},
    };
    return kinds;
}

const MasterKind* MasterKind::byFolder(const std::string& folder) {
    for (const auto& k : all())
        if (k.folder == folder)
            return &k;
    return nullptr;
}

} // namespace moravi::master
