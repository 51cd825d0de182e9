#pragma once
// The album's detail popups: a layout with a "popup_base" panel, a close button ("btn_01")
// and a share button ("btn_00"), scroll icons, and a balloon that advertises a fever
// share. Buttons work from construction and report through the button callback.
#include <functional>
#include <string>

#include <engine/Node.h>

#include "Element/Button/ButtonVaneAdapter.h"

class AlbumPopupBase : public engine::Node, public ButtonVaneAdapter<int> {
public:
    enum kBtn { kClose = 0, kAction = 1, kShare = 4 };
    using BtnCallback = std::function<void(kBtn)>;
    static constexpr const char* kBalloonCsb = "csb/zuno_UI/res/fever_balloon.csb";

    ~AlbumPopupBase() override;

    /// Plays "popup_in" from the start; the callback runs at its last frame.
    virtual void show(std::function<void()> callback);
    /// Plays "popup_out"; the callback runs at its last frame.
    virtual void hide(std::function<void()> callback);
    virtual void pushBtn();
    virtual void pushShareBtn();
    virtual engine::Node* getIconScrollLeft() const { return iconScrollLeft; }
    virtual void setIconScrollLeft(engine::Node* node) { iconScrollLeft = node; }
    virtual engine::Node* getIconScrollRight() const { return iconScrollRight; }
    virtual void setIconScrollRight(engine::Node* node) { iconScrollRight = node; }
    virtual engine::Node* getPopupBase() const { return popupBase; }
    virtual void setPopupBase(engine::Node* node) { popupBase = node; }

    /// Loads the layout as the popup's content and wires the two buttons.
    bool initUI(const std::string& file);
    /// Clears the button gate and registers close (key 0) and share (key 4).
    void initButtonEvent();
    void setScrollIcon(bool left, bool right);
    /// Shows or hides the popup base's "balloon", looping its animation while shown.
    void setBalloonVisible(bool visible);
    void setBtnCallback(BtnCallback callback) { btnCallback = std::move(callback); }

    engine::Node* getCsb() const { return csb; }
    const std::string& getLayoutFile() const { return csbFile; }

protected:
    /// Takes the loaded layout as the popup's root: retained, sized to, added.
    void adoptLayout(engine::Node* layout, const std::string& file);
    /// Registers an ended handler under key for the button found by path below root.
    void registerEnded(int key, engine::Node* root, const std::string& path,
                       std::function<void()> handler);

    engine::Node* csb = nullptr; // retained, and a child
    std::string csbFile;
    engine::Node* popupBase = nullptr;
    engine::Node* iconScrollLeft = nullptr;
    engine::Node* iconScrollRight = nullptr;
    BtnCallback btnCallback;
};
