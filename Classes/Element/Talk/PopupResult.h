#pragma once
// The card shown when a talk or a story ends: the album's talk card after a talk, the
// release card after a story. It has no layout of its own; it holds one of the two album
// popups and passes the data, the marks and the callbacks on to it. Each show takes one
// close press: later presses are ignored until the card is shown again.
#include <cstdint>
#include <functional>
#include <string>

#include <engine/Node.h>

#include "Element/Button/ButtonVaneAdapter.h"

class AlbumPopupMahoto;
class AlbumPopupTalk;

namespace engine {
class ParticleSystem;
}

class PopupResult : public engine::Node, public ButtonVaneAdapter<int> {
public:
    using Callback = std::function<void()>;

    /// A talk's card (isTalk) or a story's.
    static PopupResult* create(bool isTalk);
    bool init(bool isTalk);
    ~PopupResult() override;

    /// The talk's card shows the talk of the route id (TalkData::getTalkInfo).
    void setRouteId(const std::string& id) { routeId = id; }
    const std::string& getRouteId() const { return routeId; }
    /// A talk's card: the talk of the route id, counted as played once more.
    void setData();
    /// A story's card: the story of the player's chara and stage, with the time, the care
    /// points and the talks its stage took.
    void setData(long elapsedSeconds, int64_t carePoint, int64_t talkCount);
    void setNewState(bool isNew);
    void setRareState(bool isRare);
    /// Runs when the card's in animation has ended.
    void setShowPopupCB(Callback callback);
    void setPressShareBtnCB(Callback callback);
    /// Runs on the first close press after each show.
    void setPressCloseBtnCB(Callback callback);
    /// Plays the card's in animation.
    void show();

    bool getIsTalk() const { return isTalk; }
    bool isPressed() const { return pressed; }
    AlbumPopupTalk* getPopupTalk() const { return popupTalk; }
    void setPopupTalk(AlbumPopupTalk* popup) { popupTalk = popup; }
    AlbumPopupMahoto* getPopupMahoto() const { return popupMahoto; }
    void setPopupMahoto(AlbumPopupMahoto* popup) { popupMahoto = popup; }
    const std::string& getCsbName() const { return csbName; }
    void setCsbName(const std::string& name) { csbName = name; }
    const std::string& getInAnimName() const { return inAnimName; }
    void setInAnimName(const std::string& name) { inAnimName = name; }
    engine::ParticleSystem* getParticleStar() const { return particleStar; }
    void setParticleStar(engine::ParticleSystem* star) { particleStar = star; }

private:
    bool isTalk = false;
    AlbumPopupTalk* popupTalk = nullptr;     // child, when isTalk
    AlbumPopupMahoto* popupMahoto = nullptr; // child, otherwise
    std::string routeId;
    std::string csbName;
    std::string inAnimName;
    engine::ParticleSystem* particleStar = nullptr; // the talk card's star burst
    bool pressed = false;
};
