#include "AssetCatalog.h"

#include <algorithm>

namespace moravi::master {
namespace {

struct AssetRule {
    const char* table;
    const char* column;
    // "{}" is the cell's text, "{name}" the text of another column of the same row.
    const char* pathTemplate;
    // For layouts: the node names and animation names the game needs, space-separated.
    const char* nodes = "";
    const char* animations = "";
};

std::vector<std::string> words(const char* list) {
    std::vector<std::string> out;
    std::string w;
    for (const char* c = list; *c; ++c) {
        if (*c == ' ') {
            if (!w.empty())
                out.push_back(w);
            w.clear();
        } else {
            w += *c;
        }
    }
    if (!w.empty())
        out.push_back(w);
    return out;
}

// The folders the game builds these paths with.
const AssetRule kRules[] = {
    {"chara", "folder_name", "csb/zuno_UI/res/chara/{}/chara_0.png"},
    {"chara", "plist_name", "csb/zuno_UI/res/chara/{folder_name}/{}"},
    // The chara in its dust box (the room, the talk scene and the album cells).
    {"chara", "image_sd", "csb/zuno_UI/res/chara/{}", "chara_0 collision",
     "chara_tap chara_wait chara_action chara_ad on off"},
    {"chara", "image_off", "csb/material/chara_lock/{}"},
    {"chara", "image_BG", "csb/material/bg_room/{}"},
    {"chara", "image_talkBG", "csb/material/bg_talk/{}"},
    {"chara", "tap_se", "material/sound/se/{}"},
    {"chara", "landing_se", "material/sound/se/{}"},
    // A listener's figure, a layout found through the search paths like "people.csb"; it
    // plays the timelines of people.csb.
    {"item", "image", "csb/zuno_UI/res/{}", "body_0 body_1 collision"},
    {"item", "thumbnail", "csb/material/listener/{}"},
    {"rankGrade", "image", "csb/material/trophy/{}"},
    {"rankGrade", "light", "csb/material/trophy/{}"},
    {"talk", "thumbnail", "csb/material/bg_talk_thumb/{}"},
    {"talkTv", "thumbnail", "csb/material/bg_talk_thumb/{}"},
    {"talk_detail", "image_talkBG", "csb/material/bg_talk/{}"},
    {"talkTv_detail", "image_talkBG", "csb/material/bg_talk/{}"},
    // Stories draw their backgrounds from the room folder.
    {"story_talkDetail", "image_talkBG", "csb/material/bg_room/{}"},
};

std::string expand(const ContentTable& table, size_t row, const std::string& tmpl,
                   const std::string& value) {
    std::string out;
    size_t i = 0;
    while (i < tmpl.size()) {
        if (tmpl[i] == '{') {
            size_t close = tmpl.find('}', i);
            std::string name = tmpl.substr(i + 1, close - i - 1);
            out += name.empty() ? value : table.cell(row, name);
            i = close + 1;
        } else {
            out += tmpl[i++];
        }
    }
    return out;
}

} // namespace

std::vector<AssetReference> AssetCatalog::collect(const ContentSet& content) {
    std::vector<AssetReference> refs;
    for (const auto& rule : kRules) {
        const ContentTable* table = content.find(rule.table);
        if (!table || !table->hasColumn(rule.column))
            continue;
        for (size_t r = 0; r < table->rows.size(); ++r) {
            const std::string& value = table->cell(r, rule.column);
            if (value.empty() || value == "0")
                continue;
            AssetReference ref;
            ref.path = expand(*table, r, rule.pathTemplate, value);
            ref.where =
                Finding{table->file, table->line(r), table->name, table->key(r), rule.column, ""};
            ref.nodes = words(rule.nodes);
            ref.animations = words(rule.animations);
            refs.push_back(ref);
        }
    }
    return refs;
}

std::vector<std::string> AssetCatalog::paths(const std::vector<AssetReference>& refs) {
    std::vector<std::string> out;
    for (const auto& r : refs)
        out.push_back(r.path);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace moravi::master
