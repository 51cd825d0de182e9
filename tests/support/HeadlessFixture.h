#pragma once
// A director without a window: a view of a chosen size with the 960 x 1704 design
// resolution fitted to the width, a frame interval of 1/30 s, a fresh writable directory,
// a running scene, and log lines captured. Frames are stepped by hand; taps and swipes go
// to the event dispatcher at design coordinates.
#include <engine/Director.h>
#include <engine/Scene.h>
#include <engine/Types.h>
#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "TempDir.h"

namespace testing_support {

class HeadlessFixture : public ::testing::Test {
public:
    static constexpr float kFrameInterval = 1.0f / 30;
    static constexpr float kDesignWidth = 960;
    static constexpr float kDesignHeight = 1704;

protected:
    /// The window size in pixels used by SetUp (override to choose another).
    virtual engine::Size windowSize() const { return engine::Size(1080, 1920); }

    void SetUp() override;
    void TearDown() override;

    engine::Director* director() const { return engine::Director::getInstance(); }
    /// The scene SetUp started.
    engine::Scene* scene() const { return _scene; }
    /// Replaces the running scene at once (no transition) and returns it.
    engine::Scene* runScene(engine::Scene* scene);
    /// Sets a new window size, keeping the design resolution and policy.
    void resizeWindow(float width, float height);

    /// Runs n frames of the frame interval.
    void step(int frames = 1);
    /// Runs as many frames as fit in `seconds` (rounded to the nearest frame).
    void advance(double seconds);

    /// Touch down and up at a design point, with `framesHeld` frames in between.
    void tap(const engine::Vec2& point, int framesHeld = 0);
    /// Touch down at `from`, moves in `frames` steps (one frame each) to `to`, then up.
    void swipe(const engine::Vec2& from, const engine::Vec2& to, int frames = 6);
    /// Single touch phases, for tests that need them apart.
    void touchDown(int id, const engine::Vec2& point);
    void touchMove(int id, const engine::Vec2& point);
    void touchUp(int id, const engine::Vec2& point);
    void touchCancel(int id, const engine::Vec2& point);

    LogCapture& logs() { return *_log; }
    TempDir& tempDir() { return *_temp; }

private:
    std::unique_ptr<LogCapture> _log;
    std::unique_ptr<TempDir> _temp;
    engine::Scene* _scene = nullptr; // retained
    int _nextTouchId = 1;
};

} // namespace testing_support
