#pragma once
// What the three script tables share: the script query by route.
#include "DataModel/DAO/TalkDetailDTO.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <string>
#include <vector>

class TalkDetailBaseDAO : public sqliteDAO {
public:
    /// Columns read into TalkDetailDTO.
    static const __FieldName _fieldNames;

    /// `table` names the table in the fault log (this class reads talk_detail,
    /// talkTv_detail and story_talkDetail).
    static TalkDetailDTO convertToDTO(const Row& row, TalkDetailDTO::kTalkScene scene,
                                      const std::string& table = "talk_detail");
    /// Appends to out every line of the route and its sub-routes (routeId equal to
    /// routeId, or starting with it and a point), in table order, with scene set and the
    /// three flags false. An empty result writes an assertion line.
    void getTalkDetailDataList(const std::string& routeId, TalkDetailDTO::kTalkScene scene,
                               std::vector<TalkDetailDTO>& out);

protected:
    TalkDetailBaseDAO(const std::string& table, const std::string& keyColumn);
};
