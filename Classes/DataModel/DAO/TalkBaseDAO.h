#pragma once
// What "talk" and "talkTv" share: the row conversion and the talk queries.
#include "DataModel/DAO/TalkEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <string>
#include <vector>

class TalkBaseDAO : public sqliteDAO {
public:
    /// Columns read into TalkEntity ("stage" is listed but not read).
    static const __FieldName _fieldNames;

    /// `table` names the table in the fault log (this class reads talk and talkTv).
    static TalkEntity convertToEntity(const Row& row, const std::string& table = "talk");
    /// The rows matching "(stageId = 3 AND charaId <= first)", in table order; the second
    /// argument does not enter the query. An empty result writes an assertion line.
    std::vector<TalkEntity> getEntityDataById(int first, int second);
    /// Every row in table order; an empty table writes an assertion line.
    std::vector<TalkEntity> getAllEntityDataList();

protected:
    explicit TalkBaseDAO(const std::string& table);
};
