#pragma once
// A keyed registry of button controllers that screens, popups and widgets mix in: keyed
// by an int (the owner's own button enumeration) or by a text.
//
// Owners call initBtn() when they build their buttons (so a gate left closed by the
// previous screen cannot block them), addBtnDefaultInfo once per button with the loaded
// layout as root and a "//name" path, then registerBtnFuncEnded per button.
#include <map>
#include <string>

#include <engine/Ref.h>

#include "Element/Button/ButtonVane.h"

template <typename K> class ButtonVaneAdapter {
public:
    using Handler = ButtonVane::Handler;

    virtual ~ButtonVaneAdapter() {
        ButtonVane::openGate();
        buttons.clear();
    }

    void initBtn() { ButtonVane::openGate(); }
    bool hasButton(const K& key) const { return buttons.count(key) > 0; }

    /// Registers (or rebinds) the controller of key: pressed look, no sound, no handler,
    /// a release interval of 0.5 s.
    void addBtnDefaultInfo(const K& key, engine::Node* root, const std::string& name) {
        ButtonVane* vane = getButtonVane(key);
        if (!vane) {
            vane = ButtonVane::create();
            if (!vane)
                return;
            buttons[key] = engine::RefPtr<ButtonVane>(vane);
        }
        vane->setBaseProc(root, name, "", "", "", true, true);
        vane->setPushSE("");
        vane->setCallFunc(nullptr, nullptr, nullptr, nullptr);
        vane->setReleaseInterval(0.5f);
    }

    void registerBtnFuncBegan(const K& key, Handler h) {
        registerPhase(key, ButtonVane::TouchType::kBegan, std::move(h));
    }
    void registerBtnFuncMoved(const K& key, Handler h) {
        registerPhase(key, ButtonVane::TouchType::kMoved, std::move(h));
    }
    void registerBtnFuncEnded(const K& key, Handler h) {
        registerPhase(key, ButtonVane::TouchType::kEnded, std::move(h));
    }
    void registerBtnFuncCanceld(const K& key, Handler h) {
        registerPhase(key, ButtonVane::TouchType::kCanceled, std::move(h));
    }
    /// The same handler for all four phases.
    void registerBtnFunc(const K& key, Handler h) {
        if (ButtonVane* vane = getButtonVane(key)) {
            vane->setPushSE(kTapSound);
            vane->setCallFunc(h, h, h, h);
        }
    }

    engine::ui::Button* getButton(const K& key) const {
        ButtonVane* vane = getButtonVane(key);
        return vane ? vane->getButton() : nullptr;
    }
    ButtonVane* getButtonVane(const K& key) const {
        auto it = buttons.find(key);
        return it == buttons.end() ? nullptr : it->second.get();
    }
    /// Drops every controller (a popup clears its buttons when it closes).
    void clearButtons() { buttons.clear(); }

    static constexpr const char* kTapSound = "se_tap.mp3";

private:
    void registerPhase(const K& key, ButtonVane::TouchType phase, Handler h) {
        if (ButtonVane* vane = getButtonVane(key)) {
            vane->attachCallafunc(phase, std::move(h));
            vane->setPushSE(kTapSound);
        }
    }

    std::map<K, engine::RefPtr<ButtonVane>> buttons;
};
