// The event banner: whether an event runs (end date, app version, no event at all), the
// days left counted to the end of the last day in the device's time zone, the texts, and
// its animations.
#include "Element/Talk/TalkEvent.h"

#include "GameStateFixture.h"
#include "TalkPiecesFixture.h"

#include <engine/Clock.h>
#include <engine/Label.h>

#include <cstdlib>
#include <string>

namespace {

class TalkEventTest : public talk_test::TalkPiecesFixture {
protected:
    static EventInfoEntity event(const std::string& endDate, const std::string& version = "0") {
        EventInfoEntity e;
        e.id = 1;
        e.title = "冬のリスナー祭り";
        e.description = "冬だけのトークが登場中！";
        e.endDate = endDate;
        e.androidVersion = version;
        return e;
    }
};

const char* const kZones[] = {"Asia/Tokyo", "America/Los_Angeles"};

} // namespace

TEST_F(TalkEventTest, DaysLeftCountToTheEndOfTheLastDayInTheLocalZone) {
    struct Case {
        int hour, minute;
        const char* endDate;
        const char* left;
    } cases[] = {
        {0, 0, "2027/01/07", "0"},                                // the last day, just begun
        {12, 0, "2027/01/07", "0"},                               // the last day
        {23, 59, "2027/01/07", "0"},                              // its last minute
        {23, 59, "2027/01/08", "1"},                              // a day and a minute
        {0, 0, "2027/01/08", "1"},                                // still under two days
        {9, 30, "2027/01/14", "7"},  {9, 30, "2027/02/01", "25"}, // across the month's end
    };
    for (const char* zone : kZones) {
        game_fixture::setTimeZone(zone);
        for (const auto& c : cases) {
            const long now = game_fixture::localTime(2027, 1, 7, c.hour, c.minute, 0);
            EXPECT_EQ(TalkEvent::getTimeLeft(now, c.endDate), c.left)
                << zone << " " << c.hour << ":" << c.minute << " to " << c.endDate;
        }
    }
}

TEST_F(TalkEventTest, DaysLeftSurviveAChangeOfDaylightSaving) {
    // Los Angeles moves its clocks forward on 2027/03/14: that day has 23 hours.
    game_fixture::setTimeZone("America/Los_Angeles");
    const long now = game_fixture::localTime(2027, 3, 13, 22, 0, 0);
    EXPECT_EQ(TalkEvent::getTimeLeft(now, "2027/03/13"), "0");
    EXPECT_EQ(TalkEvent::getTimeLeft(now, "2027/03/14"), "1");
    EXPECT_EQ(TalkEvent::getTimeLeft(now, "2027/03/15"), "2");
}

TEST_F(TalkEventTest, AnEventRunsUntilTheEndOfItsLastDayForQualifyingVersions) {
    TalkEvent* banner = TalkEvent::create();
    ASSERT_NE(banner, nullptr);
    struct Case {
        EventInfoEntity event;
        int hour;
        bool runs;
    } cases[] = {
        {event("2027/01/07"), 23, true},          {event("2027/01/06"), 0, false},
        {event("2027/01/08"), 0, true},           {event("2027/01/08", "1.2.0"), 12, true},
        {event("2027/01/08", "1.1.9"), 12, true}, {event("2027/01/08", "1.3.0"), 12, false},
        {EventInfoEntity(), 12, false}, // no event row at all
    };
    for (const char* zone : kZones) {
        game_fixture::setTimeZone(zone);
        for (const auto& c : cases) {
            const long now = game_fixture::localTime(2027, 1, 7, c.hour, 0, 0);
            EXPECT_EQ(banner->isInLimitedPeriod(now, c.event), c.runs)
                << zone << " " << c.event.endDate << " v" << c.event.androidVersion;
        }
    }
}

TEST_F(TalkEventTest, BannerFillsItsTextsWhileTheEventRunsAndAnimates) {
    game_fixture::setTimeZone("Asia/Tokyo");
    // The fixture master's event ends on 2030/04/30.
    engine::Clock::getInstance()->setEpochSeconds(game_fixture::localTime(2030, 4, 20, 10, 0, 0));
    loadMaster();
    TalkEvent* banner = TalkEvent::create();
    ASSERT_NE(banner, nullptr);
    scene()->addChild(banner, 2);
    EXPECT_FALSE(banner->isVisible());
    ASSERT_TRUE(banner->getIsInLimitedPeriod());
    auto text = [&](const char* name) {
        auto* t =
            dynamic_cast<engine::Label*>(banner->getCsb()->findNode(std::string("//") + name));
        return t ? t->getString() : std::string("<missing>");
    };
    EXPECT_EQ(text("text_title"), "春のイベント");
    EXPECT_EQ(text("text_description"), "説明");
    EXPECT_EQ(text("text_date"), "残り10日");

    int ended = 0;
    banner->playAnimation(TalkEvent::kIn, [&] { ++ended; });
    EXPECT_TRUE(banner->isVisible());
    advance(5.0);
    EXPECT_EQ(ended, 1); // the loop that follows does not call back again
    engine::Timeline* t = timelineOf(banner->getCsb());
    EXPECT_TRUE(t->isLooping());
    EXPECT_EQ(t->getStartFrame(), t->getAnimationInfo("talk_event_loop").startIndex);
    banner->playAnimation(TalkEvent::kOut, [&] { ++ended; });
    advance(1.0);
    EXPECT_EQ(ended, 2);

    // After the end date the banner stays hidden and empty.
    engine::Clock::getInstance()->setEpochSeconds(game_fixture::localTime(2030, 5, 1, 0, 0, 1));
    TalkEvent* late = TalkEvent::create();
    EXPECT_FALSE(late->getIsInLimitedPeriod());
    EXPECT_EQ(dynamic_cast<engine::Label*>(late->getCsb()->findNode("//text_date"))->getString(),
              "");
}
