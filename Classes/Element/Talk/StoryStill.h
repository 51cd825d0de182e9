#pragma once
// A story's still over the whole screen, slowly moving. In the album it takes every touch
// on it, so that the album behind does not react.
#include <functional>
#include <string>

#include <engine/Node.h>

#include "Element/Button/ButtonVaneAdapter.h"

class BaseNode;
namespace engine::ui {
class Layout;
}

class StoryStill : public engine::Node, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/story_still.csb";
    enum kBtnTag { kClose = 0 };
    using AlbumCallback = std::function<void(kBtnTag)>;

    static StoryStill* create();
    bool init() override;

    /// Album mode: a panel over the still takes every touch on it.
    void setAlbumMode(bool albumMode, AlbumCallback callback);
    /// The still keeps its picture; the name is not used.
    void updateImage(const std::string& name);
    /// Whether the still's layout is showing.
    bool isVisible() const;

    BaseNode* getBaseNode() const { return baseNode; }
    void setBaseNode(BaseNode* node) { baseNode = node; }
    engine::ui::Layout* getPanel() const { return panel; }
    void setPanel(engine::ui::Layout* node) { panel = node; }
    bool getAlbumMode() const { return albumMode; }
    engine::Node* getCsb() const { return csb; }

private:
    BaseNode* baseNode = nullptr;        // child
    engine::Node* csb = nullptr;         // child of baseNode
    engine::ui::Layout* panel = nullptr; // child of baseNode
    bool albumMode = false;
    AlbumCallback albumCallback;
};
