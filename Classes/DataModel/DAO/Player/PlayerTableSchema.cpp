#include "DataModel/DAO/Player/PlayerTableSchema.h"

#include "Utils/TimeUtil.h"

namespace PlayerTableSchema {

std::string timeDefault() {
    return "INTEGER DEFAULT " + std::to_string(BVUtils::TimeUtil::getNow());
}

} // namespace PlayerTableSchema
