#pragma once
// Where every scene change finds the scene to build: one maker per scene type. The scenes
// of the game are listed in SceneFactory.cpp (builtInMaker); tests and tools may plug in
// their own with setMaker. A type that has no scene gets the stand-in, when one is
// set (the desktop program shows the room), and the hand-over is logged with the
// scene that was asked for.
#include <functional>
#include <string>

#include "Scene/SceneVane.h"

class SceneFactory final {
public:
    using Maker = std::function<SceneVane*()>;
    /// Builds a scene in place of one that does not exist yet; gets the type asked for.
    using StandIn = std::function<SceneVane*(SceneVane::kSceneType asked)>;

    /// A new scene of the type (auto-released), the stand-in for a type without a scene,
    /// or null (logged) when there is neither.
    static SceneVane* create(SceneVane::kSceneType type);
    /// Replaces the maker of a type; an empty maker goes back to the game's own.
    static void setMaker(SceneVane::kSceneType type, Maker maker);
    static void setStandIn(StandIn standIn);
    /// The boot's hand-over builds its scene with this maker, once, in place of the scene
    /// the player's stage leads to (the desktop program's --open). A maker that gives null
    /// (and logs why) lets the boot hand over as usual; an empty one clears it.
    static void setBootTarget(Maker maker);
    /// The scene the boot hands over to: the boot target's when one is set (taken once),
    /// else a new scene of the type the player's stage leads to (as create).
    static SceneVane* createBootScene(SceneVane::kSceneType chosen);
    /// True when the game (or setMaker) has a scene of the type.
    static bool hasScene(SceneVane::kSceneType type);

    /// The type most recently asked of create (kLogo before any).
    static SceneVane::kSceneType lastRequested();

    /// "boot", "prologue", "tutorial-room", "tutorial-talk", "room", "talk", "story",
    /// "album", "settings"; "" for other values.
    static const char* nameOf(SceneVane::kSceneType type);
    /// The type of one of those names; false for any other text.
    static bool typeOfName(const std::string& name, SceneVane::kSceneType& out);

private:
    static Maker builtInMaker(SceneVane::kSceneType type);
};
