/*
 * Carries one event as plain values; id is -1 until a row fills it.
 */
#pragma once
// One row of "eventInfo".
#include <string>

struct EventInfoEntity {
    int id = -1;
    std::string title;
    std::string description;
    std::string endDate;
    std::string iOSVersion;
    std::string androidVersion;
};
