#pragma once
// One row of "itemGrade".
#include <string>

struct ItemGradeEntity {
    int id = -1;
    int type = 0;
    int count = 0;
    std::string title;
};
