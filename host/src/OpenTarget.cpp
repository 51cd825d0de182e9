/*
 * Turns the text given to --open, a word with an optional id and route, into a target, and turns a
 * target back into words for messages. One table of names serves both directions, so a new kind
 * needs its row there. parse() fills a local target and copies it out only on success, so the
 * caller's target stays unchanged when the text is refused.
 */
#include "OpenTarget.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ostream>

namespace {

const std::pair<OpenTarget::kKind, const char*> kNames[] = {
    {OpenTarget::kTalk, "talk"},         {OpenTarget::kTv, "tv"},
    {OpenTarget::kStory, "story"},       {OpenTarget::kAlbum, "album"},
    {OpenTarget::kSettings, "settings"}, {OpenTarget::kRoom, "room"},
};

// Nine digits are the limit so that atoi cannot overflow: 999999999 still fits a 32-bit int. Signs
// and spaces are refused, "007" gives 7, and "0" fails the last test.
bool toId(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    out = std::atoi(text.c_str());
    return out > 0;
}

// A route id: dot-separated parts of digits or capital letters, none empty ("3.1.1.A").
bool isRouteText(const std::string& text) {
    if (text.empty() || text.size() > 200 || text.front() == '.' || text.back() == '.')
        return false;
    // Holds the previous character, so that "3..1" is refused at its second dot.
    char last = '.';
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '.';
        if (!ok || (c == '.' && last == '.'))
            return false;
        last = c;
    }
    return true;
}

} // namespace

const char* OpenTarget::nameOf(kKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind)
            return name;
    return "";
}

// For "talk:12:3.1.1.A" the first colon splits off "talk", the second splits the rest into the id
// 12 and the route 3.1.1.A. Without a colon, substr() takes the whole text as the word.
bool OpenTarget::parse(const std::string& text, OpenTarget& out, std::string& error) {
    const std::string::size_type colon = text.find(':');
    const std::string word = text.substr(0, colon);
    OpenTarget t;
    for (const auto& [k, name] : kNames)
        if (word == name)
            t.kind = k;
    if (t.kind == kNone) {
        error = "--open does not know \"" + text + "\"";
        return false;
    }
    if (!t.playsScript()) {
        // Even a bare colon is refused for these kinds, so "album:" is an error and not a loose
        // spelling of "album".
        if (colon != std::string::npos) {
            error = std::string("--open ") + nameOf(t.kind) + " takes nothing after it, not \"" +
                    text + "\"";
            return false;
        }
        out = t;
        return true;
    }
    const std::string what = t.kind == kStory ? "storyId" : "talkId";
    if (colon == std::string::npos) {
        error = "--open " + word + " needs a " + what + ": " + word + ":ID";
        return false;
    }
    const std::string rest = text.substr(colon + 1);
    const std::string::size_type second = rest.find(':');
    const std::string id = rest.substr(0, second);
    if (!toId(id, t.id)) {
        error = "--open " + word + ":ID takes a " + what + " (a whole number from 1), not \"" + id +
                "\"";
        return false;
    }
    // A second colon promises a route: "talk:12" is complete, while "talk:12:" has an empty route
    // and fails.
    if (second != std::string::npos) {
        t.route = rest.substr(second + 1);
        if (!isRouteText(t.route)) {
            error = "--open " + word + ":" + id +
                    ":ROUTE takes a route id such as 3.1.1.A, not \"" + t.route + "\"";
            return false;
        }
    }
    out = t;
    return true;
}

std::string OpenTarget::describe() const {
    switch (kind) {
    case kTalk:
    case kTv:
    case kStory: {
        std::string s =
            std::string(kind == kTv ? "talk TV scene" : nameOf(kind)) + " " + std::to_string(id);
        if (!route.empty())
            s += " from route " + route;
        return s;
    }
    case kAlbum:
    case kSettings:
    case kRoom:
        return std::string("the ") + nameOf(kind);
    default:
        return "nothing";
    }
}

void OpenTarget::printUsage(std::ostream& out) {
    out << "  --open WHAT         start the game directly at WHAT (after the boot's downloads\n"
           "                      and imports), on a throw-away copy of the player's data\n"
           "                      unless --data-dir is given:\n"
           "                        talk:ID[:ROUTE]   the talk with that talkId, from its\n"
           "                                          first line or from the route (3.1.1.A)\n"
           "                        tv:ID[:ROUTE]     the talk TV scene with that talkId\n"
           "                        story:ID[:ROUTE]  the story with that storyId\n"
           "                        album, settings, room\n";
}
