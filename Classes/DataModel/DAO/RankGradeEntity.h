#pragma once
// One row of "rankGrade".
#include <string>

struct RankGradeEntity {
    int id = -1;
    int rank = 0;
    std::string title;
    std::string image;
    std::string light;
    std::string description;
};
