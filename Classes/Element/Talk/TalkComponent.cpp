#include "Element/Talk/TalkComponent.h"

#include "Element/Talk/Choices.h"
#include "Element/Talk/End.h"
#include "Element/Talk/TalkBase.h"
#include "Element/Talk/Words.h"

#include <engine/Log.h>

void TalkComponent::setParam(const TalkDetailDTO& line) {
    row = line;
    id = line.routeId;
}

void TalkComponent::runStep(TalkBase& talk, TalkComponent* step, const TalkDetailDTO& line) {
    if (!step)
        return;
    engine::RefPtr<TalkComponent> keep(step);
    talk.setTalkComponent(step);
    step->setParam(line);
    step->operation(talk);
}

void TalkComponent::next(TalkBase& talk, const std::string& nextId, bool chain) {
    const TalkDetailDTO line = talk.getRecord(nextId);
    if (TalkBase::hasWords(line)) {
        runStep(talk, Words::create(chain), line);
    } else if (TalkBase::hasChoices(line)) {
        runStep(talk, Choices::create(), line);
    } else {
        // The script ends here. A line that exists but shows nothing is a fault of the
        // script; the end of a route (no line with the next id) is the usual way out.
        if (line.talkDetailId >= 0)
            engine::logError("TalkBase: talk[%s] route[%s] line[%s]: the line has neither words "
                             "nor answers; the talk ends here",
                             talk.getTalkRouteId().c_str(), nextId.c_str(), line.routeId.c_str());
        // The end keeps the line before it, as the last one shown.
        const TalkDetailDTO last = row;
        runStep(talk, End::create(), last);
    }
}
