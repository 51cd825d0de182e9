#pragma once
// One row of "imobileId": the identifiers handed to the i-mobile ad SDK.
#include <string>

struct ImobileIdEntity {
    int id = -1;
    std::string mediaId;
    std::string interstitialSpotId;
    std::string feverInterstitialSpotId;
    std::string bannerSpotId;
    std::string nativeSpotId;
};
