#pragma once
// One script line of "talk_detail", "talkTv_detail" or "story_talkDetail".
#include <string>

struct TalkDetailDTO {
    /// The kind of scene the line is read for, carried through for the answer widget.
    enum class kTalkScene : int {
        kTalk = 0,  // talks and TV talks
        kStory = 1, // stories
        kOther = 2, // the scene kind whose answers are enabled by the player's earlier choices
    };

    int talkDetailId = -1;
    std::string routeId; // dotted route id of the line
    std::string word;    // the line
    int gender = 0;
    int phase = 0;
    std::string choice_a; // answer texts, empty when the line offers no choice
    std::string choice_b;
    std::string choice_c;
    std::string image_talkBG;
    kTalkScene scene = kTalkScene::kTalk;
    bool isSelect_a = false;
    bool isSelect_b = false;
    bool isSelect_c = false;
};
