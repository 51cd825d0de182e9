#pragma once
// The room's round buttons (settings, share, TV): a layout with one button (key 0) and a
// notice badge in its "noti" node; a release of the button calls the owner's callback.
#include <functional>
#include <string>

#include <engine/Node.h>

#include "Element/Button/ButtonVaneAdapter.h"

class IconNoti;

class RoomButton : public engine::Node, public ButtonVaneAdapter<int> {
public:
    enum kBtnTag { kButton = 0 };
    using PressCallback = std::function<void()>;

    virtual IconNoti* getIconNoti() const { return iconNoti; }
    virtual void setIconNoti(IconNoti* icon) { iconNoti = icon; }
    void setPressCallback(PressCallback callback) { pressCallback = std::move(callback); }
    engine::Node* getCsb() const { return csb; }

protected:
    /// Loads the layout, puts a badge into "noti" and wires key 0 to `pressed`.
    bool initWith(const std::string& file, const std::string& buttonPath);
    /// The release of key 0.
    virtual void pressed();

    std::string csbFile;
    engine::Node* csb = nullptr;
    IconNoti* iconNoti = nullptr;
    PressCallback pressCallback;
};
