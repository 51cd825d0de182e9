#pragma once
// The hand-over of `moravi --open`: when the boot has imported the content it builds the
// scene named (through the scene factory's boot target) in place of the one the player's
// stage leads to. A talk, talk TV scene or story is looked up in the imported tables first;
// an id they do not have, or a scene the game does not have yet, is logged and the boot
// hands over as usual. A route the script does not have plays from the first line.
#include "OpenTarget.h"

#include "DataModel/DAO/TalkDetailDTO.h"
#include "Scene/SceneVane.h"

#include <string>
#include <vector>

class ScenePreview final {
public:
    enum kState { kWaiting, kOpened, kFellBack };

    explicit ScenePreview(OpenTarget target) : target(std::move(target)) {}

    /// Sets the scene factory's boot target.
    void install();
    /// kWaiting until the boot has handed over, then whether the target was opened.
    kState getState() const { return state; }
    /// The type of the scene built (kOpened).
    SceneVane::kSceneType getOpenedType() const { return openedType; }
    /// The opened scene (or, after a fall-back, the usual one) is on screen, its fade over.
    bool isOnScreen() const;
    const OpenTarget& getTarget() const { return target; }

private:
    /// Builds the target's scene, or null (logged) to let the boot go on as usual.
    SceneVane* build();
    SceneVane* buildScript();
    SceneVane* buildStory();
    /// The target's route when the script has a line with it; "" (logged when one was
    /// asked for) to start from the first line.
    std::string routeToStart(const std::vector<TalkDetailDTO>& rows, const std::string& root) const;

    OpenTarget target;
    kState state = kWaiting;
    SceneVane::kSceneType openedType = SceneVane::kLogo;
};
