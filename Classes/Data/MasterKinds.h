#pragma once
// The one table of the six master kinds, used by the game's download and import and by the
// content tools: each kind's name (its row in "subMaster" and its content folder), the
// archive it is published under and the document inside it, the key its downloaded version
// is stored under, and the tables it rebuilds.
#include <vector>

#include "Data/MasterType.h"
#include "DataModel/DAO/sqliteDAO.h"

struct MasterKindInfo {
    kMasterType type;
    const char* name;        ///< "subMaster" name and content folder ("install_app")
    const char* archivePath; ///< path on the master-data server ("/prd/app.json.encrypted.zip")
    const char* entry;       ///< the document's name inside the archive ("app.json")
    const char* versionKey;  ///< key-value key of the stored version ("" for base)
    const char* logName;     ///< name in the version log line ("app")
    std::vector<sqliteDAO::kTable> tables;
};

namespace MasterKinds {

/// The six kinds, in master type order.
const std::vector<MasterKindInfo>& all();
/// The row of one kind.
const MasterKindInfo& of(kMasterType type);

} // namespace MasterKinds
