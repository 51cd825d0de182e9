#pragma once
// The limited-time event banner of the talk scene: the event's title, description and
// the days left, sliding in while the event runs.
#include <functional>
#include <string>

#include <engine/Node.h>

#include "DataModel/DAO/EventInfoEntity.h"

class GameData;

class TalkEvent : public engine::Node {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/talk_event.csb";
    enum kAnimation { kIn = 0, kOut = 1 };
    using Callback = std::function<void()>;

    static TalkEvent* create();
    bool init() override;

    /// Hides the banner, reads the event and, while it runs, fills the texts.
    void initUI();
    /// Whether the event runs at `now`: its end date has not passed and the app version
    /// qualifies. A record without a row (no event in the master) never runs.
    bool isInLimitedPeriod(long now, const EventInfoEntity& event) const;
    /// Whole days from now to the end of the end date's day (0 on the last day).
    static std::string getTimeLeft(long now, const std::string& endDate);
    /// kIn slides the banner in and then loops it; kOut slides it out. The callback runs
    /// at the end of the animation.
    void playAnimation(int kind, Callback callback);

    bool getIsInLimitedPeriod() const { return inLimitedPeriod; }
    void setIsInLimitedPeriod(bool in) { inLimitedPeriod = in; }
    engine::Node* getCsb() const { return csb; }

    /// The days-left text: "残り%s日".
    static constexpr const char* kDateFormat = "残り%s日";

private:
    engine::Node* csb = nullptr; // child
    bool inLimitedPeriod = false;
    GameData* gameData = nullptr;
};
