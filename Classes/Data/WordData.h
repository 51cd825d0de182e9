#pragma once
// The game's texts outside talks: numbered messages from the word master, the boot
// messages of the app's "plist/info.plist", and the lines a chara says when tapped or
// after a number of removals.
#include <string>
#include <vector>

class sqliteDAO;

class WordData {
public:
    /// A numbered message: 0..33 are rows of "word_message" (row id = value + 1), 34..38
    /// the boot messages of the resource file.
    enum kWord : int {
        kTvReward = 9,
        kTvRewardInTalk = 10,
        kReviewStore = 15,
        kReviewText = 17,
        kNoticeTalk = 21,
        kNoticeTv = 22,
        kVideoUnavailable = 28,
        kVideoUnrewarded = 29,
        kInfeed = 31,
        kEventFever = 33,
        kHttpError = 34,
        kMasterOld = 35,
        kSuggestUpdate = 36,
        kMustUpdate = 37,
        kEnforceUpdate = 38,
    };
    /// Which chara lines: 0 when tapped, 2 after a number of removals.
    enum kCharaWord : int { kTap = 0, kCare = 2 };

    static WordData* getInstance();
    /// Deletes the instance; the next getInstance makes a fresh one (tests).
    static void destroyInstance();
    virtual ~WordData() = default;

    virtual sqliteDAO* getMsgDAO() const { return msgDAO; }
    virtual void setMsgDAO(sqliteDAO* dao) { msgDAO = dao; }
    virtual sqliteDAO* getItemDAO() const { return itemDAO; }
    virtual void setItemDAO(sqliteDAO* dao) { itemDAO = dao; }
    virtual sqliteDAO* getWordTapDAO() const { return wordTapDAO; }
    virtual void setWordTapDAO(sqliteDAO* dao) { wordTapDAO = dao; }
    virtual sqliteDAO* getWordCareDAO() const { return wordCareDAO; }
    virtual void setWordCareDAO(sqliteDAO* dao) { wordCareDAO = dao; }

    /// The text of a message; empty when there is none.
    std::string getWord(int word);
    /// The chara's lines of a kind for a stage (rows of stage 0 apply to every stage).
    std::vector<std::string> getCharaWordList(int kind, int charaId, int stageId);

private:
    WordData();
    std::string bootMessage(int index);

    sqliteDAO* msgDAO = nullptr;
    sqliteDAO* itemDAO = nullptr;
    sqliteDAO* wordTapDAO = nullptr;
    sqliteDAO* wordCareDAO = nullptr;
    static WordData* _instance;
};
