/*
 * Shows the settings layout and turns presses into saved player settings. One table, kButtons,
 * ties tags to node names: initUI registers the buttons from it, pushBtn turns a pressed node's
 * name back into its tag, and updateBtnView redraws each on/off pair from the setting. A toggle
 * changes a copy of the setting, stores it in gameData, applies any sound change and then
 * refreshes the buttons. The promotion wall is a hidden-or-shown child of the scene, added in
 * onEnter and looked up by name.
 */
#include "Scene/SettingScene.h"

#include "Brisvane/HouseWall.h"
#include "Data/GameData.h"
#include "Data/WordData.h"
#include "Element/Common/BaseNode.h"
#include "Element/Common/CsbUtil.h"
#include "Manager/SoundManager.h"
#include "NativeExt/CommonNativeBridge.h"
#include "Scene/SceneFactory.h"
#include "Utils/Util.h"

#include <engine/Button.h>
#include <engine/Director.h>
#include <engine/Image.h>
#include <engine/Label.h>
#include <engine/Log.h>
#include <engine/Scene.h>
#include <engine/SpriteFrame.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Texture2D.h>

#include <new>

// Static, so one maker serves every settings scene; onEnter reads it, and it has to be set before
// then to have an effect.
SettingScene::WallMaker SettingScene::_wallMaker;

namespace {

const engine::Color3B kLabelEnabled(255, 255, 255);
const engine::Color3B kLabelDisabled(255, 250, 216);

// The buttons, their node names and the node of the layout they are looked up under.
struct ButtonPlace {
    SettingScene::kBtnTag tag;
    const char* name;
    const char* parent; // a path under the layout root
};
// A row pairs a tag with the exact node name in the layout. A wrong name or parent leaves that
// button without a handler, while the others keep working.
const ButtonPlace kButtons[] = {
    {SettingScene::kBack, "btn_back", "header/back"},
    {SettingScene::kBrisvane, "btn_brisvane", "header"},
    {SettingScene::kBgmOn, "btn_01_on", "sound"},
    {SettingScene::kBgmOff, "btn_01_off", "sound"},
    {SettingScene::kSeOn, "btn_02_on", "sound"},
    {SettingScene::kSeOff, "btn_02_off", "sound"},
    {SettingScene::kNoticeTalkOn, "btn_04_on", "notification"},
    {SettingScene::kNoticeTalkOff, "btn_04_off", "notification"},
    {SettingScene::kNoticeTvOn, "btn_05_on", "notification"},
    {SettingScene::kNoticeTvOff, "btn_05_off", "notification"},
    {SettingScene::kPolicy, "btn_policy", "others"},
    {SettingScene::kLicense, "btn_license", "others"},
};

// For "header/back" the first pass takes "header" and moves from to 7, and the second finds no
// further slash, takes "back" and stops. A part that is not found ends the walk with null.
engine::Node* childAtPath(engine::Node* root, const std::string& path) {
    engine::Node* node = root;
    size_t from = 0;
    while (node && from <= path.size()) {
        size_t slash = path.find('/', from);
        std::string part =
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        node = node->getChildByName(part);
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    return node;
}

// The addresses are kept as words in WordData, so callers pass only the word's number.
void openWord(int word) {
    NativeExt::CommonNativeBridge::launchBrowser(WordData::getInstance()->getWord(word));
}

} // namespace

SettingScene* SettingScene::create() {
    auto* scene = new (std::nothrow) SettingScene();
    if (scene && scene->initSetting()) {
        scene->autorelease();
        return scene;
    }
    // The destructor also releases the banner image and texture, which initSetting makes before
    // anything can fail.
    delete scene;
    return nullptr;
}

SettingScene::~SettingScene() {
    setBannerFrame(nullptr);
    if (bannerImage)
        bannerImage->release();
    if (bannerTexture)
        bannerTexture->release();
}

bool SettingScene::initSetting() {
    // Made before initUI, whose last step, showEventBanner, fills them. If either allocation
    // fails, the screen still opens, without the banner picture.
    bannerImage = new (std::nothrow) engine::Image();
    bannerTexture = new (std::nothrow) engine::Texture2D();
    if (!SceneVane::init())
        return false;
    initUI();
    return true;
}

void SettingScene::setBannerFrame(engine::SpriteFrame* frame) {
    // The new frame is retained before the old one is released: if both are the same object, the
    // reverse order could destroy it in between. Passing null just lets go of the current frame.
    if (frame)
        frame->retain();
    if (bannerFrame)
        bannerFrame->release();
    bannerFrame = frame;
}

void SettingScene::setWallMaker(WallMaker maker) {
    _wallMaker = std::move(maker);
}

void SettingScene::initUI() {
    BaseNode* base = getBaseNode();
    const engine::Rect rect = base->getRect();
    engine::Node* csb = CsbUtil::load(kCsb);
    if (!csb) {
        // Nothing to press: the screen cannot hold the player, so it goes back at once.
        engine::log("SettingScene: %s is missing; back to the room", kCsb);
        scheduleOnce([this](float) { moveScene(kMain); }, 0.0f, "SCHEDULE_ONCE_SETTING_BACK");
        return;
    }
    // The layout hangs from the top left corner of the visible area and the footer stands on the
    // bottom left one, so a taller screen only widens the gap between them.
    csb->setAnchorPoint(engine::Vec2(0, 1));
    csb->setPosition(rect.getMinX(), rect.getMaxY());
    csb->setTag(kCsbTag);
    base->addChild(csb, 1);
    if (engine::Node* footer = CsbUtil::load(kFooterCsb)) {
        footer->setAnchorPoint(engine::Vec2(0, 0));
        footer->setPosition(rect.getMinX(), rect.getMinY());
        base->addChild(footer, 2);
    }

    // Filled before the buttons are registered, because getBtn and pushBtn both translate through
    // this map.
    for (const ButtonPlace& b : kButtons)
        btnNames[b.tag] = b.name;
    initBtn();

    if (engine::Node* header = csb->getChildByName("header"))
        if (auto* title = dynamic_cast<engine::Label*>(header->getChildByName("page_title")))
            title->setString("設定");

    for (const ButtonPlace& b : kButtons) {
        engine::Node* parent = childAtPath(csb, b.parent);
        if (!parent) {
            engine::log("SettingScene: %s has no \"%s\" for %s", kCsb, b.parent, b.name);
            continue;
        }
        registerBtn(b.name, parent);
    }
    // Hidden when the wall is switched off in the settings data, but still registered like the
    // others.
    if (engine::ui::Button* promotion = getBtn(kBrisvane))
        promotion->setVisible(gameData->setting.enable_wall);

    // Comes after the registration: setBtnState finds its buttons through getBtn and skips those
    // that are not registered.
    updateBtnView(gameData->getPlayerSettingInfo());
    showEventBanner();
}

// The node name is also the key under which the button is registered, which is what lets getBtn
// and pushBtn work from the same map.
void SettingScene::registerBtn(const std::string& name, engine::Node* parent) {
    addBtnDefaultInfo(name, parent, "//" + name);
    registerBtnFuncEnded(
        name, [this](engine::Ref* sender, ButtonVane::TouchType type) { pushBtn(sender, type); });
    if (engine::ui::Button* button = getButton(name))
        button->setScale9Enabled(false);
}

// Null for a tag without a name as well as for a button that was never registered, so callers must
// test the result.
engine::ui::Button* SettingScene::getBtn(kBtnTag tag) const {
    auto it = btnNames.find(tag);
    return it == btnNames.end() ? nullptr : getButton(it->second);
}

// The number in the label matches the one in the button's name: btn_01_on carries text_on_01.
// Buttons that are not part of an on/off pair get an empty name, and setBtnState then leaves their
// text alone.
std::string SettingScene::labelNameOf(kBtnTag tag) {
    switch (tag) {
    case kBgmOn:
        return "text_on_01";
    case kBgmOff:
        return "text_off_01";
    case kSeOn:
        return "text_on_02";
    case kSeOff:
        return "text_off_02";
    case kNoticeTalkOn:
        return "text_on_04";
    case kNoticeTalkOff:
        return "text_off_04";
    case kNoticeTvOn:
        return "text_on_05";
    case kNoticeTvOff:
        return "text_off_05";
    default:
        return "";
    }
}

void SettingScene::setBtnState(kBtnTag tag, bool enabled) {
    engine::ui::Button* button = getBtn(tag);
    if (!button)
        return;
    button->setBright(enabled);
    button->setTouchEnabled(enabled);
    const std::string label = labelNameOf(tag);
    if (label.empty())
        return;
    if (engine::Node* text = button->getChildByName(label))
        text->setColor(enabled ? kLabelEnabled : kLabelDisabled);
}

void SettingScene::updateBtnView(const PlayerSettingEntity& setting) {
    // In each pair only the button that would change something can be pressed. With bgm true,
    // kBgmOn is disabled and kBgmOff enabled; with bgm false it is the other way round.
    setBtnState(kBgmOn, !setting.bgm);
    setBtnState(kBgmOff, setting.bgm);
    setBtnState(kSeOn, !setting.se);
    setBtnState(kSeOff, setting.se);
    setBtnState(kNoticeTalkOn, !setting.noticeTalkCout);
    setBtnState(kNoticeTalkOff, setting.noticeTalkCout);
    setBtnState(kNoticeTvOn, !setting.noticeTvCount);
    setBtnState(kNoticeTvOff, setting.noticeTvCount);
}

void SettingScene::pushBtn(engine::Ref* sender, ButtonVane::TouchType type) {
    if (type != ButtonVane::TouchType::kEnded)
        return;
    auto* widget = dynamic_cast<engine::Node*>(sender);
    if (!widget)
        return;
    engine::log("%s", widget->getName().c_str());
    // kBack is only a starting value; found decides whether the press belongs to a known button.
    kBtnTag tag = kBack;
    bool found = false;
    for (const auto& [t, name] : btnNames) {
        if (name == widget->getName()) {
            tag = t;
            found = true;
            break;
        }
    }
    if (!found)
        return;

    // A copy: nothing changes for the game until it goes back through setPlayerSettingInfo.
    PlayerSettingEntity setting = gameData->getPlayerSettingInfo();
    switch (tag) {
    case kBack:
        moveScene(kMain);
        return;
    case kBrisvane:
        if (gameData->setting.enable_wall) {
            // A wall built by the game's own class has a show method. One from a plugged-in maker
            // may be any node, and the next test just makes it visible.
            if (auto* wall = dynamic_cast<Brisvane::HouseWall*>(getChildByName(kWallName))) {
                wall->show();
                return;
            }
            if (engine::Node* wall = getChildByName(kWallName)) {
                wall->setVisible(true);
                return;
            }
        }
        // No wall to show (it could not be built): the promotion page in the browser.
        openWord(kWordPromotion);
        return;
    case kBgmOn:
    case kBgmOff:
        // Both buttons of a pair share this flip, which works because updateBtnView leaves only
        // the one opposite to the current state pressable.
        setting.bgm = !setting.bgm;
        gameData->setPlayerSettingInfo(setting);
        // The setting is stored first, since getBGMVolume reads the switch from gameData and not
        // from this copy.
        soundManager->setBackgroundMusicVolume(setting.bgm ? getBGMVolume() : 0.0f);
        soundManager->playBackgroundMusic(kRoomMusic, true);
        break;
    case kSeOn:
    case kSeOff:
        setting.se = !setting.se;
        gameData->setPlayerSettingInfo(setting);
        soundManager->setVolumeSE(setting.se ? gameData->setting.volume_se : 0.0f);
        break;
    case kNoticeTalkOn:
    case kNoticeTalkOff:
        setting.noticeTalkCout = !setting.noticeTalkCout;
        gameData->setPlayerSettingInfo(setting);
        break;
    case kNoticeTvOn:
    case kNoticeTvOff:
        setting.noticeTvCount = !setting.noticeTvCount;
        gameData->setPlayerSettingInfo(setting);
        break;
    case kPolicy:
        openWord(kWordPolicy);
        return;
    case kLicense:
        openWord(kWordLicense);
        return;
    }
    // Only the four toggles get here; the other buttons return from the switch because they change
    // no setting.
    updateBtnView(setting);
}

void SettingScene::showEventBanner() {
    engine::Node* csb = getBaseNode()->getChildByTag(kCsbTag);
    auto* button = csb ? dynamic_cast<engine::ui::Button*>(csb->findNode("//btn_banner")) : nullptr;
    if (!button)
        return;
    BannerRandomImageEntity banner;
    gameData->getEventBannerData(banner);
    // Kept even when the picture cannot be made, so the button of the layout still opens the page.
    bannerUrl = banner.url;
    if (!banner.image.empty() && bannerImage && bannerTexture &&
        BVUtils::Util::createImgFromBase64(button, bannerImage, bannerTexture, banner.image,
                                           kBannerFrame)) {
        // The button names its frame only; held here, the frame outlives the clearing of
        // unused frames when the screen has come in.
        setBannerFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kBannerFrame));
        // A banner of another size takes the width the layout gives the banner.
        const float width = button->getContentSize().width;
        // A picture twice as wide as kBannerWidth gets a scale of 0.5, and its height shrinks with
        // it, so the proportions hold. A width of 0 is skipped to avoid dividing by it.
        if (width > 0)
            button->setScale(kBannerWidth / width);
    }
    // Reads bannerUrl at the moment of the touch; without an address the banner is only a picture.
    button->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::kTouchEventType type) {
        if (type != engine::ui::Widget::kTouchEventType::kEnded || bannerUrl.empty())
            return;
        NativeExt::CommonNativeBridge::launchBrowser(bannerUrl);
    });
}

void SettingScene::onEnter() {
    SceneVane::onEnter();
    // The search by name keeps a scene that is entered again from getting a second wall.
    if (!gameData->setting.enable_wall || getChildByName(kWallName))
        return;
    if (!_wallMaker) {
        Brisvane::HouseWall::create(this, Brisvane::HouseWall::kGirl);
        return;
    }
    if (engine::Node* wall = _wallMaker(Brisvane::HouseWall::kGirl)) {
        // The name is what the test above and pushBtn look for; without it the button would open
        // the browser although a wall exists.
        wall->setName(kWallName);
        addChild(wall);
    }
}

void SettingScene::onMoveScene(long arg) {
    if (arg != kMain) {
        ENGINE_ASSERT_LINE();
        return;
    }
    // A player at stage 2 with an unfinished tutorial goes back to the tutorial room; any other
    // combination leads to the normal room.
    const bool tutorial = gameData->player.stageId == 2 && !gameData->isTutorialFinish();
    SceneVane* next = SceneFactory::create(tutorial ? kTutorialRoom : kMain);
    if (!next) {
        // moveScene has already marked the move as under way. Without this reset the back button
        // would stay dead after a failed build.
        cancelMoveScene();
        return;
    }
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.5f, next));
}
