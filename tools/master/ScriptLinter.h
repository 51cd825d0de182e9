#pragma once
// Checks the scripts of one kind (talks, talk TV scenes or stories) against what the
// game's talk script engine does with them: answers that lead to no line ("target not
// found"), unknown speakers, scripts without lines, places where the script can go no
// further ("no way out"), lines nothing leads to ("unreachable"), and the line texts,
// answers and story phases the engine cannot show.
#include "ContentTable.h"
#include "Finding.h"
#include "ScriptKind.h"

#include <string>
#include <vector>

namespace moravi::master {

class ScriptLinter final {
public:
    /// `owner` is the kind's table of scripts, `detail` its table of lines; `charas` (may
    /// be null) lets stories be checked for a transformation of the last chara.
    ScriptLinter(const ScriptKind& kind, const ContentTable& owner, const ContentTable& detail,
                 const ContentTable* charas = nullptr)
        : _kind(kind), _owner(owner), _detail(detail), _charas(charas) {}

    /// Every finding, in the order of the tables; each one once.
    std::vector<Finding> run();

private:
    void checkLines();
    void checkScripts();
    void checkLinesOutsideScripts();
    void add(const ContentTable& t, size_t row, const std::string& column,
             const std::string& message);

    const ScriptKind& _kind;
    const ContentTable& _owner;
    const ContentTable& _detail;
    const ContentTable* _charas;
    std::vector<std::string> _routes; // the route ids of the owner rows, checked ones
    std::vector<Finding> _findings;
};

} // namespace moravi::master
