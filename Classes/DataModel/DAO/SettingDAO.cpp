/*
 * Reads the tuning row and converts its text columns to typed fields. getEntityData asks the base
 * class for id 1 and passes convertToEntity as the callback, which runs a RowReader over the row
 * and takes the column names from _fieldNames by index.
 */
#include "DataModel/DAO/SettingDAO.h"

#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

#include <new>

SettingDAO* SettingDAO::m_mySingleton = nullptr;
// The literals are joined into one string, so each piece needs its closing comma; without it the
// last name of one line would fuse with the first of the next.
const __FieldName SettingDAO::_fieldNames = sqliteDAO::makeFieldNames(
    "settingId, fever_time, fever_carePointRate, fever_itemInterval, event_fever, "
    "interstitial_ad_rate, interstitial_ad_rate_talk, interstitial_ad_rate_fever, "
    "interstitial_ad_inerval_sec, interstitial_ad_inerval_num, volume_bgm, volume_se, enable_wall, "
    "infeed_wait_time, infeed_interval, reviewGrade,");

SettingDAO* SettingDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) SettingDAO(); });
}

SettingDAO::SettingDAO() : sqliteDAO("setting") {
    columnNames.push_back("settingId");
}

SettingEntity SettingDAO::convertToEntity(const Row& row) {
    RowReader reader(row);
    const __FieldName& f = _fieldNames;
    SettingEntity entity;
    // The index is the position in _fieldNames: f[4] is event_fever and f[15] is reviewGrade. A
    // name inserted in the middle shifts all indexes after it.
    entity.settingId = reader.toInt(f[0]);
    entity.fever_time = reader.toInt(f[1]);
    entity.fever_carePointRate = reader.toFloat(f[2]);
    entity.fever_itemInterval = reader.toFloat(f[3]);
    entity.event_fever = reader.toInt(f[4]);
    entity.interstitial_ad_rate = reader.toFloat(f[5]);
    entity.interstitial_ad_rate_talk = reader.toInt(f[6]);
    entity.interstitial_ad_rate_fever = reader.toInt(f[7]);
    entity.interstitial_ad_inerval_sec = reader.toInt(f[8]);
    entity.interstitial_ad_inerval_num = reader.toInt(f[9]);
    entity.volume_bgm = reader.toFloat(f[10]);
    entity.volume_se = reader.toFloat(f[11]);
    entity.enable_wall = reader.toBool(f[12]);
    entity.infeed_wait_time = reader.toInt(f[13]);
    entity.infeed_interval = reader.toInt(f[14]);
    entity.reviewGrade = reader.toInt(f[15]);
    // Comes after the last read so that one line names every missing column. Text without digits
    // is not reported here, as these conversions simply give 0.
    reader.logFaults("setting");
    return entity;
}

bool SettingDAO::getEntityData(SettingEntity& out) {
    return readEntityById(1, out, convertToEntity);
}
