#pragma once
// Chooses the talk offered after a rewarded video (talk TV) and loads its script. Holds
// no state: every call reads the talk TV tables.
#include "DataModel/DAO/TalkDetailDTO.h"
#include "DataModel/DAO/TalkEntity.h"

#include <string>
#include <vector>

class TalkTvData final {
public:
    static TalkTvData* getInstance();

    /// Route id of a TV talk drawn from the chara's candidates, "0" when none.
    virtual std::string getRouteId(int charaId, int stageId);
    /// The same, preferring routes not in played (all candidates when every one was played).
    virtual std::string getRouteId(int charaId, int stageId,
                                   const std::vector<std::string>& played);
    virtual ~TalkTvData() = default;

    /// Draw weighted by rarity over the unlocked candidates; "0" for an empty list or a
    /// draw that falls through.
    std::string getRouteIdFromTalkEntityList(const std::vector<TalkEntity>& list);
    /// Appends the script lines of the route and its sub-routes, in table order.
    void getTalkDetail(const std::string& routeId, std::vector<TalkDetailDTO>& out);

private:
    TalkTvData() = default;
    static TalkTvData* _instance;
};
