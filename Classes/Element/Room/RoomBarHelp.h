#pragma once
// The room's status bar: the care point gauge, the fan count, the chara's grade and
// level, and the ranking button with the player's place.
#include <functional>

#include <engine/Node.h>

#include "Element/Button/ButtonVaneAdapter.h"

namespace engine {
class Label;
namespace ui {
class Button;
}
} // namespace engine

class RoomBarHelp final : public engine::Node, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/room_bar_help.csb";
    static constexpr const char* kFlashCsb = "csb/zuno_UI/res/room_tutorial_flash_01.csb";
    enum kBtnTag { kRanking = 0 };
    /// The gauge's bar slides in its panel: x 27 shows an empty gauge, 27 + 644 a full one.
    static constexpr float kBarEmptyX = 27;
    static constexpr float kBarSpan = 644;
    /// Seconds of the bar's travel per percent point gained.
    static constexpr float kSecondsPerPercent = 0.02f;
    /// Tag of the bar's move.
    static constexpr int kBarMoveTag = 300;

    static RoomBarHelp* create();
    bool init() override;

    virtual engine::Node* getLoadingBar() const { return loadingBar; }
    virtual void setLoadingBar(engine::Node* bar) { loadingBar = bar; }
    virtual engine::Label* getFanCount() const { return fanCount; }
    virtual void setFanCount(engine::Label* label) { fanCount = label; }
    virtual engine::Label* getGradeName() const { return gradeName; }
    virtual void setGradeName(engine::Label* label) { gradeName = label; }
    virtual engine::Label* getLevel() const { return level; }
    virtual void setLevel(engine::Label* label) { level = label; }
    virtual engine::Node* getTutorialFlash() const { return tutorialFlash; }
    virtual void setTutorialFlash(engine::Node* flash) { tutorialFlash = flash; }
    virtual engine::ui::Button* getRankBtn() const { return rankBtn; }
    virtual void setRankBtn(engine::ui::Button* button) { rankBtn = button; }
    void setRankingCallback(std::function<void()> callback) { rankingCB = std::move(callback); }

    /// The gauge at once, the fan count, the grade and level, and no place yet ("---位").
    void initView(float percent);
    /// The gauge moving to its new fill, the fan count, and the count's bump.
    void updateView(float percent);
    /// The bar for a fill of 0 to 100 percent, at once or moving 0.02 s per point gained.
    void setBarPercent(float percent, bool animated);
    /// The player's place ("%d位").
    void updateRank(int rank);
    /// The tutorial's flashing frame around the gauge.
    void showTutorialFlash();
    void hideTutorialFlash();
    void pushRanking();

    engine::Node* getCsb() const { return csb; }
    /// The bar's x for a fill (0 to 100, values outside are clamped).
    static float barX(float percent);

private:
    void showFanCount();
    void setRankText(const std::string& text);

    engine::Node* csb = nullptr; // child
    engine::Node* loadingBar = nullptr;
    engine::Label* fanCount = nullptr;
    engine::Label* gradeName = nullptr;
    engine::Label* level = nullptr;
    engine::Node* tutorialFlash = nullptr; // child of the layout once shown
    engine::ui::Button* rankBtn = nullptr;
    std::function<void()> rankingCB;
};
