#include "DataModel/DAO/TalkDetailBaseDAO.h"

#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

const __FieldName TalkDetailBaseDAO::_fieldNames = sqliteDAO::makeFieldNames(
    "talkDetailId, routeId, word, gender, phase, choice_a, choice_b, choice_c, image_talkBG,");

TalkDetailBaseDAO::TalkDetailBaseDAO(const std::string& table, const std::string& keyColumn)
    : sqliteDAO(table) {
    columnNames.push_back(keyColumn);
}

TalkDetailDTO TalkDetailBaseDAO::convertToDTO(const Row& row, TalkDetailDTO::kTalkScene scene,
                                              const std::string& table) {
    RowReader reader(row);
    const __FieldName& f = _fieldNames;
    TalkDetailDTO dto;
    dto.talkDetailId = reader.toInt(f[0]);
    dto.routeId = reader.text(f[1]);
    dto.word = reader.text(f[2]);
    dto.gender = reader.toInt(f[3]);
    dto.phase = reader.toInt(f[4]);
    dto.choice_a = reader.text(f[5]);
    dto.choice_b = reader.text(f[6]);
    dto.choice_c = reader.text(f[7]);
    dto.image_talkBG = reader.text(f[8]);
    dto.scene = scene;
    reader.logFaults(table);
    return dto;
}

void TalkDetailBaseDAO::getTalkDetailDataList(const std::string& routeId,
                                              TalkDetailDTO::kTalkScene scene,
                                              std::vector<TalkDetailDTO>& out) {
    // The route id is bound, not spliced: it is master data. The pattern escapes LIKE's
    // wildcards so that only a point after the whole route id starts a sub-route.
    std::string pattern;
    for (char c : routeId) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    pattern += ".%";
    RowList rows = getDataBySentence("routeId = ? OR routeId LIKE ? ESCAPE '\\'",
                                     {SqlParam(routeId), SqlParam(pattern)}, 0);
    if (rows.empty())
        ENGINE_ASSERT_LINE();
    for (const auto& row : rows)
        out.push_back(convertToDTO(row, scene, tableName));
}
