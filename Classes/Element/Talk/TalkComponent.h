#pragma once
// One step of a playing script: the line it stands for and its id. The script engine
// keeps the current step; each step, when run, decides the next one (a line, the answers
// of a line, or the end) and hands over to it.
#include <string>

#include <engine/Ref.h>

#include "DataModel/DAO/TalkDetailDTO.h"

class TalkBase;

class TalkComponent : public engine::Ref {
public:
    ~TalkComponent() override = default;
    /// Takes the line; the id becomes the line's route id.
    virtual void setParam(const TalkDetailDTO& row);
    /// Runs the step.
    virtual void operation(TalkBase& talk) = 0;
    /// The step after this one: the line with `id` (its words, or its answers), or the end
    /// when the script has no line there. `skipChain` goes on without waiting for taps.
    virtual void next(TalkBase& talk, const std::string& id, bool skipChain);
    virtual const std::string& getId() const { return id; }
    virtual void setId(const std::string& text) { id = text; }

    bool init(bool chain = false) {
        skipChain = chain;
        return true;
    }
    const TalkDetailDTO& getRow() const { return row; }
    bool getSkipChain() const { return skipChain; }

protected:
    TalkComponent() = default;
    /// Makes `step` the current step, gives it `line` and runs it.
    static void runStep(TalkBase& talk, TalkComponent* step, const TalkDetailDTO& line);

    TalkDetailDTO row;
    std::string id;
    bool skipChain = false;
};
