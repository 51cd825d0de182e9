#pragma once
// Plays one talk or story script: owns the pieces of a conversation on screen (the
// background, the chara, the help bar, the talk window, the stand-by panel, the title
// card, the result card, the curtain, the rare frame, the transformation and the hint
// arrow) and walks the lines of one route as a chain of steps (Root, then Words or
// Choices per line, then End). The scene hands it the lines and starts it; the end
// callback runs when the script has ended.
//
// Script format: a route's first line has the route id itself ("1"); the line after X is
// X + ".1"; the answers of X lead to X + ".A", ".B", ".C". The script ends where the next
// id has no line. A line has words when its talkDetailId is 0 or more and its word is not
// empty, and answers when its talkDetailId is 0 or more and choice_a is neither empty nor
// "0". image_talkBG "0" means the chara's own talk background.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <engine/Node.h>

#include "DataModel/DAO/CharaEntity.h"
#include "DataModel/DAO/TalkDetailDTO.h"
#include "Element/Talk/TalkAnswer.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Sprite;
} // namespace engine

class BaseNode;
class GameData;
class IconArrow;
class PopupResult;
class RoomBarHelp;
class RoomDustBox;
class SoundManager;
class StoryEffect;
class TalkComponent;
class TalkCurtain;
class TalkEffect;
class TalkFrame;
class TalkStandBy;
class TalkWindow;

class TalkBase : public engine::Node {
public:
    enum kScene { kTalk = 1, kStory = 2 };
    enum kSequence { kSeqEnd = 1, kSeqStillChange = 2 };
    /// Tags and z-orders of the pieces on the base node.
    enum kTag { kTagBg = 1, kTagCurtain = 3, kTagAnswer = 4 };
    using Callback = std::function<void()>;

    static constexpr const char* kEventEnd = "EVENT_TALK_BASE_SEQ_END";
    static constexpr const char* kEventStillChange = "EVENT_TALK_BASE_SEQ_STILL_CHANGE";
    static constexpr const char* kBgCsb = "csb/zuno_UI/res/talk_bg.csb";
    static constexpr const char* kBgSpriteName = "bg_talk_02";
    static constexpr const char* kTalkBgDir = "csb/material/bg_talk/";
    static constexpr const char* kRoomBgDir = "csb/material/bg_room/";
    static constexpr const char* kStandByBg = "bg_talk_00.jpg";
    static constexpr const char* kSeTheater = "se_theater.mp3";
    static constexpr const char* kSeTheaterLoop = "se_theater_loop.wav";
    static constexpr const char* kSeStill = "se_gacha_result_n.mp3";
    static constexpr const char* kSeEvolution = "se_evolution.mp3";
    static constexpr const char* kSeEvolutionLoop = "se_evolution_loop.mp3";
    static constexpr const char* kSeEvolutionLoopEnd = "se_evolution_loop_end.mp3";
    static constexpr const char* kSeEvolutionB = "se_evolution_b.mp3";
    static constexpr const char* kScheduleTheaterLoop = "theaterLoopDelay";
    static constexpr const char* kScheduleCurtainInSe = "curtainInSe";
    static constexpr const char* kScheduleCurtainLoopEnd = "curtainLoopEndDelay";
    static constexpr const char* kScheduleCurtainOutSe = "curtainOutSe";
    static constexpr float kTheaterLoopDelay = 2.0f;
    static constexpr float kFigureDrop = 200;

    static TalkBase* create();
    bool init() override;
    ~TalkBase() override;

    /// Builds every piece for a scene kind and a chara.
    void initUI(kScene scene, const CharaEntity& chara);
    /// Loads a script: its lines (the route and its sub-routes) and its route id.
    void setTalkDetailData(const std::vector<TalkDetailDTO>& rows, const std::string& routeId);
    /// Starts the loaded script; the route id is only logged. A TV talk has no rare frame
    /// and no theatre sounds.
    void startTalk(const std::string& routeId, bool isTv);
    /// Jumps to the next line with answers, or to the end.
    void skipTalk();
    /// Runs the current step again (after a curtain).
    void continueTalk();
    /// The curtain closes over the talk, the stand-by look comes back behind it, and the
    /// callback runs when it has opened.
    void talkSceneReset(Callback callback);
    /// The stand-by look: no window, no words, the plain background, the chara, no card.
    void resetUI();
    /// Shows the result card on the next action step.
    void showResultPopup();
    void initTalkFrame(bool rare);
    void showIconArrow();
    void hideIconArrow();
    void showTalkCurtain(Callback atClosed, Callback atDone);
    void whiteOut(Callback callback);
    void whiteIn(Callback callback);
    void pressedBackBtn();

    /// A copy of the first loaded line with the route id, or an empty line (id -1).
    TalkDetailDTO getRecord(const std::string& routeId) const;
    static bool hasWords(const TalkDetailDTO& row);
    static bool hasChoices(const TalkDetailDTO& row);
    /// Shows the line's background (the chara's for "0") unless it shows already.
    void updateTalkView(const TalkDetailDTO& row);

    void dispatchEvent(kSequence sequence);
    void eventHandler(engine::EventCustom* event);

    void onEnter() override;
    void onExit() override;

    // The current step (retained).
    TalkComponent* getTalkComponent() const { return talkComponent; }
    TalkComponent* getLastTalkComponent() const { return talkComponent; }
    void setTalkComponent(TalkComponent* component);

    void setEndCallback(Callback cb) { endCallback = std::move(cb); }
    void setResetCallback(Callback cb) { resetCallback = std::move(cb); }
    void setBackCallback(Callback cb) { backCallback = std::move(cb); }

    kScene getSceneType() const { return sceneType; }
    void setSceneType(kScene scene) { sceneType = scene; }
    BaseNode* getBaseNode() const { return baseNode; }
    void setBaseNode(BaseNode* node) { baseNode = node; }
    engine::Node* getTalkBG() const { return talkBG; }
    void setTalkBG(engine::Node* node) { talkBG = node; }
    engine::Sprite* getTalkBgSprite() const { return talkBgSprite; }
    void setTalkBgSprite(engine::Sprite* sprite) { talkBgSprite = sprite; }
    TalkWindow* getTalkWindow() const { return talkWindow; }
    void setTalkWindow(TalkWindow* window) { talkWindow = window; }
    TalkStandBy* getTalkStandBy() const { return talkStandBy; }
    void setTalkStandBy(TalkStandBy* node) { talkStandBy = node; }
    TalkEffect* getTalkEffect() const { return talkEffect; }
    void setTalkEffect(TalkEffect* node) { talkEffect = node; }
    TalkCurtain* getTalkCurtain() const { return talkCurtain; }
    void setTalkCurtain(TalkCurtain* node) { talkCurtain = node; }
    TalkFrame* getTalkFrame() const { return talkFrame; }
    void setTalkFrame(TalkFrame* node) { talkFrame = node; }
    StoryEffect* getStoryEffect() const { return storyEffect; }
    void setStoryEffect(StoryEffect* node) { storyEffect = node; }
    PopupResult* getPopupResult() const { return popupResult; }
    void setPopupResult(PopupResult* node) { popupResult = node; }
    IconArrow* getIconArrow() const { return iconArrow; }
    void setIconArrow(IconArrow* node) { iconArrow = node; }
    RoomDustBox* getRoomDustBox() const { return roomDustBox; }
    void setRoomDustBox(RoomDustBox* node) { roomDustBox = node; }
    RoomBarHelp* getRoomBarHelp() const { return roomBarHelp; }
    void setRoomBarHelp(RoomBarHelp* node) { roomBarHelp = node; }

    const std::string& getCurrTalkBG() const { return currTalkBG; }
    void setCurrTalkBG(const std::string& s) { currTalkBG = s; }
    const std::string& getBgBaseDir() const { return bgBaseDir; }
    void setBgBaseDir(const std::string& s) { bgBaseDir = s; }
    const std::string& getPrevBGImg() const { return prevBGImg; }
    void setPrevBGImg(const std::string& s) { prevBGImg = s; }
    int getPrevPhase() const { return prevPhase; }
    void setPrevPhase(int p) { prevPhase = p; }
    int getPrevRole() const { return prevRole; }
    void setPrevRole(int r) { prevRole = r; }
    unsigned getSeTheaterLoop() const { return seTheaterLoop; }
    void setSeTheaterLoop(unsigned id) { seTheaterLoop = id; }
    unsigned getSeEvolutionLoop() const { return seEvolutionLoop; }
    void setSeEvolutionLoop(unsigned id) { seEvolutionLoop = id; }
    TalkAnswer::kBtnTag getAnswerBtn() const { return answerBtn; }
    void setAnswerBtn(TalkAnswer::kBtnTag tag) { answerBtn = tag; }
    bool getIsSkipping() const { return isSkipping; }
    void setIsSkipping(bool skipping) { isSkipping = skipping; }

    const std::vector<TalkDetailDTO>& getRows() const { return rows; }
    const CharaEntity& getChara() const { return chara; }
    GameData* getGameData() const { return gameData; }
    SoundManager* getSoundManager() const { return soundManager; }
    /// The route of the loaded script, for log lines.
    const std::string& getTalkRouteId() const { return talkRouteId; }
    /// Events sent so far, by sequence (tests and the scenario dump read them).
    int getSentCount(kSequence sequence) const;

private:
    TalkCurtain* makeCurtain(int kind, bool anchorBottom);
    /// The background timeline (started on first use).
    void playBg(const std::string& animation, Callback onEnd);

    kScene sceneType = kTalk;
    BaseNode* baseNode = nullptr;   // child
    engine::Node* talkBG = nullptr; // on baseNode
    engine::Sprite* talkBgSprite = nullptr;
    TalkWindow* talkWindow = nullptr;   // on baseNode
    TalkStandBy* talkStandBy = nullptr; // on baseNode
    TalkEffect* talkEffect = nullptr;   // on baseNode
    TalkCurtain* talkCurtain = nullptr; // on baseNode while it plays
    TalkFrame* talkFrame = nullptr;     // on baseNode
    StoryEffect* storyEffect = nullptr; // on baseNode
    PopupResult* popupResult = nullptr; // on baseNode
    IconArrow* iconArrow = nullptr;     // on baseNode
    RoomDustBox* roomDustBox = nullptr; // on baseNode
    RoomBarHelp* roomBarHelp = nullptr; // on baseNode

    std::string currTalkBG;
    std::string bgBaseDir;
    std::string prevBGImg;
    int prevPhase = 0;
    int prevRole = 2;
    unsigned seTheaterLoop = 0;
    unsigned seEvolutionLoop = 0;
    TalkAnswer::kBtnTag answerBtn = TalkAnswer::kTop;

    std::vector<TalkDetailDTO> rows;
    std::string talkRouteId;
    TalkComponent* talkComponent = nullptr; // retained
    CharaEntity chara;
    GameData* gameData = nullptr;
    SoundManager* soundManager = nullptr;
    bool isSkipping = false;
    std::map<kSequence, std::string> sequenceNames;
    std::vector<engine::EventListenerCustom*> listeners; // this node's own
    std::map<kSequence, int> sent;
    Callback endCallback;
    Callback resetCallback;
    Callback backCallback;
};
