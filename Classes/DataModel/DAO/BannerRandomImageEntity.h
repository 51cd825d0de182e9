#pragma once
// One row of "bannerRandomImage".
#include <string>

struct BannerRandomImageEntity {
    int id = -1;
    std::string image;
    std::string url;
};
