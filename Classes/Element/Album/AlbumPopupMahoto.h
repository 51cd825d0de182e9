#pragma once
// The story's result card after a release: the new form's name and number, the fans, the
// time and the talks it took, and the fever balloon. Its buttons work once it is shown.
#include <cstdint>
#include <functional>
#include <string>

#include "DataModel/DAO/StoryEntity.h"
#include "Element/Album/AlbumPopupBase.h"

class AlbumPopupMahoto final : public AlbumPopupBase {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/lvup_popup.csb";
    /// Its hide animation is the talk stand-by's "popup_out".
    static constexpr const char* kHideCsb = "csb/zuno_UI/res/talk_standby.csb";

    static AlbumPopupMahoto* create();
    bool init() override;

    const std::string& getCsbName() const { return csbFile; }
    void setCsbName(const std::string& name) { csbFile = name; }
    const std::string& getInAnimName() const { return inAnimName; }
    void setInAnimName(const std::string& name) { inAnimName = name; }

    void setShowPopupCB(std::function<void()> cb) { showPopupCB = std::move(cb); }
    void setPressShareBtnCB(std::function<void()> cb) { pressShareBtnCB = std::move(cb); }
    void setPressCloseBtnCB(std::function<void()> cb) { pressCloseBtnCB = std::move(cb); }

    /// Plays the in-animation; at its end the buttons are registered and the shown
    /// callback runs.
    void show();
    using AlbumPopupBase::show;
    void hide(std::function<void()> callback) override;
    void pushShare();
    void pushClose();
    void setNewState(bool isNew);
    void setRareState(bool isRare);
    void setData(const StoryEntity& story, long elapsedSeconds, int64_t fanCount,
                 int64_t talkCount);

private:
    std::string inAnimName = "popup_in";
    std::function<void()> showPopupCB;
    std::function<void()> pressShareBtnCB;
    std::function<void()> pressCloseBtnCB;
};
