#pragma once
// The state of a running game as one JSON object, for scenarios (dump FILE, expect):
// scene, requestedScene, player, playerSetting, talkRemain, tvRemain, gaugePercent,
// isFever, feverRequest, tutorialPhase, roomItems, listenerQueue, popups, messages,
// notifications, masterVersions, downloads, userDefault (the key-value store), activity
// (what the desktop activity was handed: text field, ads, shares, analytics) and saved
// (the player tables as the database holds them).
#include <string>

#include <engine/Json.h>

class BuiltInServer;
class DesktopActivity;
class MessageBoxDialog;

class StateDump final {
public:
    /// Where the parts outside the game come from; any may be missing (empty lists).
    struct Sources {
        const MessageBoxDialog* messages = nullptr;
        const DesktopActivity* activity = nullptr;
        const BuiltInServer* server = nullptr;
        /// Reads the player tables from the database for "saved" (left out when false).
        bool withSaved = true;
    };

    static engine::JsonValue build(const Sources& sources);
    /// The value at a path ("player.charaId", "roomItems[0].x", "messages[-1]",
    /// "roomItems.length"); false when the dump has nothing there.
    static bool lookup(const engine::JsonValue& root, const std::string& path,
                       engine::JsonValue& out);
    /// Sets one column of the player ("player.COLUMN") or player setting row
    /// ("playerSetting.COLUMN") to a text and saves it; false with the reason.
    static bool setColumn(const std::string& path, const std::string& text, std::string& error);
};
