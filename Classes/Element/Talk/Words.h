#pragma once
// A line in the talk window: a new background behind a curtain when the line names one,
// the window's look by speaker, the chara's little reaction, and the tap that goes on
// (straight on while skipping). In a story a change of phase runs the transformation.
#include "Element/Talk/TalkComponent.h"

class Words final : public TalkComponent {
public:
    static Words* create(bool skipChain);
    bool init(bool chain) { return TalkComponent::init(chain); }
    void operation(TalkBase& talk) override;
    /// A line with answers goes on with its answers; otherwise with the line at `id`.
    void next(TalkBase& talk, const std::string& id, bool skipChain) override;
    /// The window's look from the speaker role (1, 2 or 3; any other keeps it).
    void setWindowFrame(TalkBase& talk);
    /// The story's transformation by the line's phase (1 starts it, 2 ends it).
    void doStoryEffect(TalkBase& talk);

private:
    /// Writes the line once the window shows: in place for the same speaker, or after the
    /// window has slid out and in again for another.
    void showWords(TalkBase& talk, bool sameSpeaker);
};
