#pragma once
// A copy of the game's content/ in a temporary folder, with helpers to break it.
#include "TempDir.h"

#include <string>

namespace tools_test {

class ContentFixture final {
public:
    ContentFixture();

    /// The copied content folder (no trailing '/').
    const std::string& dir() const { return _dir; }
    /// Sets one cell of a table file: in the row whose `matchColumn` is `matchValue`, the
    /// column `column` becomes `value`. False when the row or a column is not found.
    bool setCell(const std::string& file, const std::string& matchColumn,
                 const std::string& matchValue, const std::string& column,
                 const std::string& value) const;
    /// Replaces the first occurrence of `from` in a file. False when there is none.
    bool replaceText(const std::string& file, const std::string& from, const std::string& to) const;

    static std::string sourceContentDir();

private:
    testing_support::TempDir _temp;
    std::string _dir;
};

} // namespace tools_test
