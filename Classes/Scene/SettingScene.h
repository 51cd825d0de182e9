#pragma once
// The settings screen: music, sound effects and the two local notifications switched on
// or off (each switch is an ON and an OFF button; the one showing the current state is
// dimmed and untouchable), the privacy policy and licence pages, the cross-promotion
// entry and a random event banner. Every switch is written to the player's settings at
// once; the screen returns to the room (or to the tutorial room while the tutorial runs).
#include <functional>
#include <map>
#include <string>

#include "DataModel/DAO/Player/PlayerSettingEntity.h"
#include "Element/Button/ButtonVaneAdapter.h"
#include "Scene/SceneVane.h"

namespace engine {
class Image;
class SpriteFrame;
class Texture2D;
namespace ui {
class Button;
}
} // namespace engine

class SettingScene final : public SceneVane, public ButtonVaneAdapter<std::string> {
public:
    enum kBtnTag {
        kBack = 1,
        kBrisvane = 2,
        kBgmOn = 3,
        kBgmOff = 4,
        kSeOn = 5,
        kSeOff = 6,
        kNoticeTalkOn = 7,
        kNoticeTalkOff = 8,
        kNoticeTvOn = 9,
        kNoticeTvOff = 10,
        kPolicy = 11,
        kLicense = 12,
    };
    /// Builds a cross-promotion wall of a category, or null.
    using WallMaker = std::function<engine::Node*(int category)>;

    static constexpr const char* kCsb = "csb/zuno_UI/res/setting_scene.csb";
    static constexpr const char* kFooterCsb = "csb/zuno_UI/res/footer.csb";
    static constexpr const char* kBannerFrame = "eventBanner.png";
    static constexpr const char* kWallName = "wallScene";
    static constexpr int kCsbTag = 1;
    /// The width the layout gives the event banner (its 320-point pictures at 2.6).
    static constexpr float kBannerWidth = 832;
    static constexpr int kWordLicense = 23;
    static constexpr int kWordPolicy = 24;
    static constexpr int kWordPromotion = 26;

    static SettingScene* create();
    static SettingScene* createScene() { return create(); }
    ~SettingScene() override;

    void initUI();
    void registerBtn(const std::string& name, engine::Node* parent);
    void setBtnState(kBtnTag tag, bool enabled);
    void updateBtnView(const PlayerSettingEntity& setting);
    void pushBtn(engine::Ref* sender, ButtonVane::TouchType type);
    void showEventBanner();

    void onEnter() override;
    /// 4: back to the room, or to the tutorial room while the tutorial runs on stage 2.
    void onMoveScene(long arg) override;
    void rankingInfoCB(int, const std::string&) override {}

    const std::map<kBtnTag, std::string>& getButtonNames() const { return btnNames; }
    /// The widget of a tag, or null.
    engine::ui::Button* getBtn(kBtnTag tag) const;
    /// The page the event banner opens (empty without a banner).
    const std::string& getBannerUrl() const { return bannerUrl; }
    engine::SpriteFrame* getBannerFrame() const { return bannerFrame; }
    /// Retains the banner's frame and releases the one before.
    void setBannerFrame(engine::SpriteFrame* frame);

    /// Where the cross-promotion wall comes from instead of the house wall (tests); a maker
    /// that gives none leaves the promotion button to open the promotion page.
    static void setWallMaker(WallMaker maker);

private:
    SettingScene() : SceneVane(kSetting) {}
    bool initSetting();
    /// The label of a switch button ("text_on_01" for "btn_01_on"); empty for the others.
    static std::string labelNameOf(kBtnTag tag);

    std::map<kBtnTag, std::string> btnNames;
    engine::Image* bannerImage = nullptr;       // retained
    engine::Texture2D* bannerTexture = nullptr; // retained
    engine::SpriteFrame* bannerFrame = nullptr; // retained
    std::string bannerUrl;

    static WallMaker _wallMaker;
};
