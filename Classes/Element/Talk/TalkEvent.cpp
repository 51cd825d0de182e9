/*
 * Decides once, at init, whether an event is running, and if so fills a banner with its texts and
 * days left. The node starts hidden, and only playAnimation makes it visible. The owner can ask
 * getIsInLimitedPeriod before playing it.
 */
#include "Element/Talk/TalkEvent.h"

#include "Data/GameData.h"
#include "Element/Common/CsbUtil.h"
#include "Utils/MasterUtil.h"
#include "Utils/TimeUtil.h"

#include <engine/Label.h>
#include <engine/Log.h>

#include <ctime>

TalkEvent* TalkEvent::create() {
    return engine::createAutoreleased<TalkEvent>();
}

bool TalkEvent::init() {
    if (!engine::Node::init())
        return false;
    gameData = GameData::getInstance();
    csb = CsbUtil::load(kCsb);
    if (csb) {
        setContentSize(csb->getContentSize());
        addChild(csb);
    }
    initUI();
    return true;
}

void TalkEvent::initUI() {
    setVisible(false);
    const EventInfoEntity event = gameData ? gameData->getEventInfo() : EventInfoEntity();
    const long now = BVUtils::TimeUtil::getNow();
    // Set before the layout check, so the flag tells of the event even when the banner could not
    // be loaded.
    inLimitedPeriod = isInLimitedPeriod(now, event);
    if (!inLimitedPeriod || !csb)
        return;
    engine::Node* bg = csb->findNode("//talk_event_bg");
    if (!bg)
        return;
    auto setText = [bg](const char* name, const std::string& text) {
        if (auto* label = dynamic_cast<engine::Label*>(bg->getChildByName(name)))
            label->setString(text);
    };
    setText("text_title", event.title);
    setText("text_description", event.description);
    setText("text_date",
            engine::stringFormat(kDateFormat, getTimeLeft(now, event.endDate).c_str()));
}

bool TalkEvent::isInLimitedPeriod(long now, const EventInfoEntity& event) const {
    if (event.id < 0)
        return false;
    return GameData::isUnlockEDateTime(now, event.endDate, "0") && gameData &&
           gameData->isUnlockTargetAppVer(event.androidVersion);
}

std::string TalkEvent::getTimeLeft(long now, const std::string& endDate) {
    const time_t t = static_cast<time_t>(now);
    struct tm tm {};
    localtime_r(&t, &tm);
    // The fields start as today's date at 23:59:59, so whatever parseTime leaves alone keeps the
    // last second of the day.
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 59;
    BVUtils::MasterUtil::parseTime(tm, endDate, "0");
    tm.tm_isdst = -1; // as the calendar decides for the end date
    const long end = static_cast<long>(mktime(&tm));
    // Integer division drops the part of a day: 216000 seconds left, two and a half days, give
    // "2", and anything under 86400 gives "0".
    return std::to_string((end - now) / 86400);
}

void TalkEvent::playAnimation(int kind, Callback callback) {
    setVisible(true);
    if (!csb) {
        if (callback)
            callback();
        return;
    }
    const char* name = kind == kIn ? "talk_event_in" : kind == kOut ? "talk_event_out" : nullptr;
    if (!name)
        return; // nothing by that name: no end either
    const bool in = kind == kIn;
    CsbUtil::play(csb, kCsb, name, false, [this, in, callback] {
        engine::RefPtr<TalkEvent> self(this);
        // The loop starts before the callback runs, so an animation that the callback starts, such
        // as kOut, comes after it and is not replaced by the loop.
        if (in)
            CsbUtil::play(csb, kCsb, "talk_event_loop", true);
        if (callback)
            callback();
    });
}
