/*
 * Draws one script picked by its id. The options choose a ScriptKind, which names the owner table
 * and the detail table to look up in the loaded inputs; the owner row gives the route from which
 * the ScriptModel is built. The linter's findings are narrowed down to this script and drawn into
 * the DOT text together with the model. That text goes to out, to a .dot file or through Graphviz,
 * while messages go to err, so out carries nothing but the graph.
 */
#include "GraphCommand.h"

#include "CommandOptions.h"
#include "GraphvizProgram.h"
#include "MasterCommands.h"
#include "RouteGraph.h"
#include "ScriptKind.h"
#include "ScriptLinter.h"
#include "ScriptModel.h"
#include "TableInputs.h"

#include <fstream>
#include <ostream>
#include <set>

namespace moravi::master {
namespace {

const char* kUsage =
    "usage: moravi-master graph [FILE...] (--talk ID | --tv ID | --story ID)\n"
    "                           [--out FILE.svg|FILE.dot]\n"
    "  Draws the route tree of one script: a box per route (from the first line or an\n"
    "  answer to the next choice or ending) with its first line, an arrow per answer,\n"
    "  the endings, and in red what lint finds wrong with the script (a target not\n"
    "  found, no way out, an unreachable route, a route without lines).\n"
    "  FILE       a content folder, table files (.tsv) or master archives (.zip as the\n"
    "             game downloads them); default: content/ of the source tree\n"
    "  --talk ID  the talk with this talkId (talk, talk_detail)\n"
    "  --tv ID    the talk TV scene with this talkId (talkTv, talkTv_detail)\n"
    "  --story ID the story with this storyId (story, story_talkDetail)\n"
    "  --out FILE an .svg picture (drawn by Graphviz's dot) or the .dot graph; without it\n"
    "             the DOT text goes to the standard output\n";

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the start position would wrap around for a text shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

int GraphCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandOptions o(args, {"--talk", "--tv", "--story", "--out"}, {});
    const ScriptKind* kind = nullptr;
    std::string id;
    for (auto [option, k] :
         {std::pair<const char*, const ScriptKind*>{"--talk", &ScriptKind::talk()},
          {"--tv", &ScriptKind::talkTv()},
          {"--story", &ScriptKind::story()}}) {
        if (!o.hasValue(option))
            continue;
        // A kind left from an earlier turn means that two script options were given.
        if (kind)
            o.fail("give one of --talk, --tv and --story");
        kind = k;
        id = o.value(option);
    }
    const std::string outPath = o.value("--out");
    // A call for help needs no script option, so it must not be answered with this error.
    if (!kind && !o.help())
        o.fail("give --talk ID, --tv ID or --story ID");
    if (!outPath.empty() && !endsWith(outPath, ".svg") && !endsWith(outPath, ".dot"))
        o.fail("--out names an .svg or a .dot file");
    // Stands after the option checks and before any file is read. The code below dereferences kind
    // and relies on this return for the case that no script option was given.
    if (o.help() || !o.error().empty())
        return o.usage(err, kUsage);

    TableInputs inputs;
    std::vector<Finding> problems;
    std::vector<std::string> files = o.positional();
    if (files.empty())
        files.push_back(MasterCommands::defaultContentDir());
    for (const auto& file : files) {
        std::string error;
        // A file that cannot be added ends the run, whereas problems found inside the files are
        // only printed below and the drawing goes on.
        if (!inputs.add(file, problems, error)) {
            err << "moravi-master graph: " << file << ": " << error << "\n";
            return 1;
        }
    }
    for (const auto& p : problems)
        err << p.text() << "\n";

    const ContentTable* owner = inputs.find(kind->owner);
    const ContentTable* detail = inputs.find(kind->detail);
    for (const ContentTable* t : {owner, detail}) {
        if (!t) {
            // When t is null, it equals owner only if the owner table is the missing one;
            // otherwise the detail table is. With both missing, the first turn reports the owner.
            err << "moravi-master graph: no table " << (t == owner ? kind->owner : kind->detail)
                << " in the files given\n";
            return 1;
        }
    }
    size_t row = 0;
    // Ids are compared as text, so "05" does not find the row "5".
    while (row < owner->rows.size() && owner->key(row) != id)
        ++row;
    // The ids that do exist are listed, so a mistyped one can be corrected without opening the
    // table.
    if (row == owner->rows.size()) {
        err << "moravi-master graph: " << owner->name << " has no row " << id << " (ids:";
        for (size_t r = 0; r < owner->rows.size(); ++r)
            err << " " << owner->key(r);
        err << ")\n";
        return 1;
    }

    const std::string route = owner->cell(row, kind->routeColumn);
    const ScriptModel model = ScriptModel::build(*detail, route, kind->storyScene);
    // The lint findings about this script: its own row and its lines.
    std::set<std::string> keys;
    // line.row is a row of the detail table; the keys are collected because findings name rows by
    // key and not by index.
    for (const auto& line : model.lines())
        keys.insert(detail->key(line.row));
    std::vector<Finding> faults;
    // The linter runs over the whole tables, so its findings have to be filtered: for talk 5, a
    // finding on the talk row 6 is dropped, and so is one on a detail row that is not among the
    // model's lines.
    for (auto& f : ScriptLinter(*kind, *owner, *detail, inputs.find("chara")).run())
        if ((f.table == owner->name && f.key == id) ||
            (f.table == detail->name && keys.count(f.key)))
            faults.push_back(std::move(f));

    std::string title = kind->name + " " + id;
    if (!owner->cell(row, "title").empty())
        title += "  " + owner->cell(row, "title");
    title += "  (route " + route + ")";
    const std::string dot = RouteGraph::dot(model, title, faults);

    if (outPath.empty()) {
        out << dot;
    } else if (endsWith(outPath, ".dot")) {
        std::ofstream file(outPath, std::ios::binary | std::ios::trunc);
        file << dot;
        // The flush brings buffered write errors to light before success is reported. A file that
        // could not be opened fails here too, so one test covers both.
        if (!file.flush()) {
            err << "moravi-master graph: cannot write " << outPath << "\n";
            return 1;
        }
    } else {
        std::string error;
        if (!GraphvizProgram::render(dot, "svg", outPath, error)) {
            err << "moravi-master graph: " << error << "\n";
            return 1;
        }
    }
    // The summary goes to err to keep it out of a DOT text sent to the standard output. Faults are
    // counted but do not change the exit status, which tells only whether the graph was written.
    err << "moravi-master graph: " << title << ": " << model.routes().size() << " routes, "
        << faults.size() << (faults.size() == 1 ? " fault" : " faults")
        << (outPath.empty() ? "" : ", written to " + outPath) << "\n";
    return 0;
}

} // namespace moravi::master
