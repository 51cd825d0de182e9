#pragma once
// What `moravi --open WHAT` starts the game at, instead of the scene the player's stage
// leads to: a talk, a talk TV scene or a story (from its first line or from one of its
// routes), the album, the settings or the room. Only the form of the text is checked
// here; whether the talk or story exists is known once the boot has imported the content.
#include <iosfwd>
#include <string>

struct OpenTarget {
    enum kKind { kNone, kTalk, kTv, kStory, kAlbum, kSettings, kRoom };

    kKind kind = kNone;
    int id = 0;        ///< talkId (talk, tv) or storyId (story)
    std::string route; ///< the route to start from; empty: the script's first line

    bool isSet() const { return kind != kNone; }
    /// True for the kinds that play a script (talk, tv, story).
    bool playsScript() const { return kind == kTalk || kind == kTv || kind == kStory; }

    /// "talk:ID", "talk:ID:ROUTE", "tv:ID[:ROUTE]", "story:ID[:ROUTE]", "album",
    /// "settings", "room". False with a message naming what is wrong.
    static bool parse(const std::string& text, OpenTarget& out, std::string& error);
    /// For log lines: "talk 3", "talk 3 from route 3.1.1.A", "the album".
    std::string describe() const;
    /// The kind's word in WHAT ("talk", "tv", "story", "album", "settings", "room").
    static const char* nameOf(kKind kind);
    /// The forms of WHAT, one per line, for the help and for errors.
    static void printUsage(std::ostream& out);
};
