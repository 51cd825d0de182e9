#pragma once
// What every album cell and detail popup knows about its entry: whether it may be opened
// (unlocked, played or collected) and its position in the album's list.
class AlbumElementBase {
public:
    virtual int getIdx() const { return index; }
    virtual void setIdx(int idx) { index = idx; }
    virtual ~AlbumElementBase() = default;

    /// False for a locked entry: the album ignores taps on it.
    bool isEnabled() const { return enabled; }
    void setEnabled(bool isEnabled) { enabled = isEnabled; }

protected:
    bool enabled = false;
    int index = 0;
};
