#pragma once
// A player table that counts how often something happened, one row per key
// ("playerItem" by item id, "playerTalk" by talk id).
#include <string>

#include "DataModel/DAO/sqliteDAO.h"

class PlayerCountDAO : public sqliteDAO {
public:
    /// No row: insert the key (the declared default makes count 1); else count + 1.
    int add(int key);
    /// The row's count, 0 without a row.
    int getCount(int key);
    bool hasRecord(int key);

protected:
    PlayerCountDAO() = default;
    /// Declares the key column and "count".
    void declare(const std::string& table, const std::string& keyColumn);
};
