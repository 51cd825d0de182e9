#pragma once
// A talk's card: the album's detail page of a talk, and the talk scene's result card
// (title, thumbnail, the points it pays, how often it was played, its honor title). With
// its default in-animation a star burst and a coin sound follow the entrance.
#include <functional>
#include <string>

#include "Data/AlbumTalkDTO.h"
#include "DataModel/DAO/TalkEntity.h"
#include "Element/Album/AlbumPopupBase.h"

namespace engine {
class ParticleSystem;
}

class AlbumPopupTalk final : public AlbumPopupBase {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/album_popup_chara.csb";
    static constexpr const char* kTalkInAnim = "popup_talk";
    /// Seconds from the start of "popup_talk" to the star burst.
    static constexpr float kStarDelay = 0.28333333f;
    using Callback = std::function<void(AlbumPopupTalk*, kBtn)>;

    static AlbumPopupTalk* create();
    bool init() override;

    const std::string& getCsbName() const { return csbFile; }
    void setCsbName(const std::string& name) { csbFile = name; }
    const std::string& getInAnimName() const { return inAnimName; }
    void setInAnimName(const std::string& name) { inAnimName = name; }
    const std::string& getRouteId() const { return routeId; }
    void setRouteId(const std::string& id) { routeId = id; }
    engine::ParticleSystem* getParticleStar() const { return particleStar; }

    void setShowPopupCB(std::function<void()> cb) { showPopupCB = std::move(cb); }
    void setPressShareBtnCB(std::function<void()> cb) { pressShareBtnCB = std::move(cb); }
    void setPressCloseBtnCB(std::function<void()> cb) { pressCloseBtnCB = std::move(cb); }
    void setCallback(Callback callback) { talkCallback = std::move(callback); }

    /// The talk scene's buttons: close and share go to the pressed callbacks.
    void initBtnInTalk();
    void pushShare();
    /// Runs the close callback, which is then gone (with the share callback).
    void pushClose();

    /// Plays the in-animation and shows the card; the shown callback runs at its end.
    void show();
    using AlbumPopupBase::show;
    void hide(std::function<void()> callback) override;
    void setNewState(bool isNew);
    void setRareState(bool isRare);

    /// The result card of a talk about to be counted as played once more.
    void setData(const TalkEntity& talk);
    /// The album's page of a talk.
    void setData(const AlbumTalkDTO& dto);

private:
    std::string inAnimName = kTalkInAnim;
    std::string routeId;
    engine::ParticleSystem* particleStar = nullptr; // in the layout
    std::function<void()> showPopupCB;
    std::function<void()> pressShareBtnCB;
    std::function<void()> pressCloseBtnCB;
    Callback talkCallback;
};
