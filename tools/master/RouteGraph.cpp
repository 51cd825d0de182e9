/*
 * Draws one script as DOT text in a fixed order: graph defaults, a box per route, the arrows and
 * END boxes, and last the note with the findings. faultOf picks the fault of a route, and
 * routeStatement turns route and fault into an HTML-like table label. Boxes and arrows meet only
 * through the ids from routeNode and endNode, so both sides must build them with the same helpers.
 * Script text is shortened or wrapped first and escaped afterwards, just before it enters a label.
 */
#include "RouteGraph.h"

#include "DotText.h"

#include <sstream>

namespace moravi::master {
namespace {

using Route = ScriptModel::Route;
using kExit = ScriptModel::kExit;

const char* const kInk = "#4a4a4a";
const char* const kQuiet = "#8a8a8a";
const char* const kFaultFill = "#fff1f0";

// Widths in characters; a Japanese character is about twice as wide as a Latin one.
constexpr size_t kLineWidth = 20;
constexpr size_t kAnswerWidth = 16;
constexpr size_t kFaultWidth = 44;
constexpr size_t kNoteWidth = 80;
// Findings beyond this number are summed up in a single row of the note.
constexpr size_t kMaxNotes = 15;

// html is pasted in as it stands, here and in font, so plain text must have gone through
// DotText::html before.
std::string row(const std::string& html) {
    return "<TR><TD ALIGN=\"LEFT\">" + html + "</TD></TR>";
}

// A size of 0 writes no POINT-SIZE, which leaves the font size of the surrounding node or graph in
// force.
std::string font(const char* color, const std::string& html, int size = 0) {
    std::string attrs = std::string("COLOR=\"") + color + "\"";
    if (size > 0)
        attrs += " POINT-SIZE=\"" + std::to_string(size) + "\"";
    return "<FONT " + attrs + ">" + html + "</FONT>";
}

std::string faultRows(const std::string& text, size_t width) {
    std::string out;
    // Graphviz does not wrap label text, so each piece gets a row of its own. Escaping comes after
    // wrapping, so that an entity is neither counted as several characters nor cut in two.
    for (const auto& line : DotText::wrap(text, width))
        out += row(font(RouteGraph::kFaultColor, DotText::html(line)));
    return out;
}

std::string speakerTag(int64_t speaker) {
    switch (speaker) {
    case 1:
        return font("#6b6b9a", "narration");
    case 2:
        return font("#2f6fa8", "chara");
    case 3:
        return font("#9a5b2f", "closing");
    default:
        // A number outside 1 to 3 is shown in the fault colour: 7 gives "speaker 7?".
        return font(RouteGraph::kFaultColor, "speaker " + std::to_string(speaker) + "?");
    }
}

// The first line of a route: the speaker, then the first two pieces of its text.
std::string firstLineRows(const ScriptModel::Line& line) {
    if (!line.hasWords())
        return row(font(kQuiet, "(answers only)"));
    const auto pieces = ScriptModel::windowLines(line.word);
    std::string out;
    for (size_t i = 0; i < pieces.size() && i < 2; ++i) {
        std::string text = DotText::shorten(pieces[i], kLineWidth);
        // The bytes are an ellipsis in UTF-8. With three pieces the second one gets it to show
        // that text follows, unless the text already contains one, as it may after shortening.
        if (i == 1 && pieces.size() > 2 && text.rfind("\xE2\x80\xA6") == std::string::npos)
            text += "\xE2\x80\xA6";
        std::string html = DotText::html(text);
        // The tag is markup, so it is added after the escaping; otherwise its FONT element would
        // show as text.
        if (i == 0)
            html = speakerTag(line.speaker) + ": " + html;
        out += row(html);
    }
    return out;
}

// What is wrong with a route, "" when nothing.
std::string faultOf(const ScriptModel& m, const Route& r, size_t index) {
    // The first match wins, so a route with several faults shows one. Being unreachable comes
    // before the state of the route itself. Index 0 is the route the script starts with, which is
    // why a missing line there is worded as a script that ends at once and elsewhere as a target
    // not found.
    if (!r.reachable)
        return "unreachable: " + r.why;
    if (r.missing)
        return index == 0 ? (m.lines().empty() ? "no lines: the script has no line at all"
                                               : "no first line: the script ends at once")
                          : "target not found: no line has this id";
    if (r.lines.empty())
        return "no lines: its line has neither words nor answers";
    if (r.exit == kExit::kStuck)
        return "no way out: " + r.why;
    return "";
}

std::string routeStatement(const ScriptModel& m, const Route& r, size_t index) {
    const std::string fault = faultOf(m, r, index);
    std::string label = "<TABLE BORDER=\"0\" CELLBORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"1\">";
    std::string head = "<B>" + DotText::html(r.id) + "</B>";
    if (r.lines.size() > 1)
        head += "  " + font(kQuiet, std::to_string(r.lines.size()) + " lines", 9);
    label += row(head);
    // r.lines holds indices into m.lines(), and front() is valid only behind this test, since
    // missing routes and routes without lines also get a box.
    if (!r.lines.empty())
        label += firstLineRows(m.lines()[r.lines.front()]);
    // Stories: where the transformation starts and ends.
    if (m.story()) {
        // Starts from the phase the route is entered with, so only a change gives a row. Entered
        // with 0, lines of phases 1, 1 and 2 give a start at the first and an end at the third,
        // provided they have words and their phases play. Skipped lines leave the phase as it was.
        int64_t phase = r.phaseIn;
        for (int li : r.lines) {
            const auto& line = m.lines()[li];
            if (!line.hasWords() || line.phase == phase || !ScriptModel::phasePlays(line.phase))
                continue;
            phase = line.phase;
            label += row(font("#7b4fa0",
                              DotText::html((phase == 1 ? "transformation starts at "
                                                        : "transformation ends at ") +
                                            DotText::shorten(line.id, kLineWidth)),
                              9));
        }
    }
    // The line that asks, when the answers follow a later line.
    if (r.exit == kExit::kChoice && r.lines.size() > 1) {
        // The answers follow the last line of the route, and its last piece stands closest to
        // them, so that piece is shown. With a single line the rows above already present it.
        const auto pieces = ScriptModel::windowLines(m.lines()[r.lines.back()].word);
        if (!pieces.empty())
            label += row(font(kQuiet, DotText::html("\xE2\x80\xA6 " +
                                                    DotText::shorten(pieces.back(), kLineWidth))));
    }
    if (!fault.empty())
        label += faultRows(fault, kFaultWidth);
    label += "</TABLE>";

    std::string attrs = "label=<" + label + ">";
    if (!fault.empty()) {
        attrs += std::string(", color=\"") + RouteGraph::kFaultColor + "\", fillcolor=\"" +
                 kFaultFill + "\", penwidth=2";
        // A style on a node replaces the default style as a whole, so rounded and filled are
        // repeated beside dashed. Routes that are stuck or have no lines keep the solid border.
        if (!r.reachable || r.missing)
            attrs += ", style=\"rounded,dashed,filled\"";
    }
    return "  " + RouteGraph::routeNode(r.id) + " [" + attrs + "];\n";
}

std::string noteStatement(const std::vector<Finding>& findings) {
    std::string label = "<TABLE BORDER=\"0\" CELLBORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"1\">";
    label += row("<B>" + font(RouteGraph::kFaultColor, "moravi-master lint") + "</B>");
    for (size_t i = 0; i < findings.size() && i < kMaxNotes; ++i) {
        const Finding& f = findings[i];
        std::string where = f.table;
        if (!f.key.empty())
            where += " [" + f.key + "]";
        if (!f.column.empty())
            where += " " + f.column;
        if (f.line > 0)
            where = "line " + std::to_string(f.line) + ": " + where;
        label += faultRows(where + ": " + f.message, kNoteWidth);
    }
    // With 18 findings, 15 are listed and this row says "... and 3 more".
    if (findings.size() > kMaxNotes)
        label += faultRows("... and " + std::to_string(findings.size() - kMaxNotes) + " more",
                           kNoteWidth);
    label += "</TABLE>";
    // The group with rank=sink puts the note on the lowest rank, below the routes.
    return std::string("  \"notes\" [shape=note, style=filled, fillcolor=\"") + kFaultFill +
           "\", color=\"" + RouteGraph::kFaultColor + "\", label=<" + label +
           ">];\n  { rank=sink; \"notes\"; }\n";
}

} // namespace

// The prefix here differs from the one in endNode, so that a route and its ending get separate
// nodes although both are named by the same route id.
std::string RouteGraph::routeNode(const std::string& routeId) {
    return DotText::id("route", routeId);
}

std::string RouteGraph::endNode(const std::string& routeId) {
    return DotText::id("end", routeId);
}

std::string RouteGraph::dot(const ScriptModel& model, const std::string& title,
                            const std::vector<Finding>& findings) {
    const auto& routes = model.routes();
    size_t endings = 0;
    // The bool counts as 0 or 1. Only endings that can be reached are counted, while END boxes are
    // also drawn for unreachable routes, so the picture may show more of them than the caption
    // says.
    for (const auto& r : routes)
        endings += r.reachable && !r.missing && !r.lines.empty() && r.exit == kExit::kEnd;

    std::ostringstream o;
    auto count = [](size_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    std::string caption =
        "<B>" + DotText::html(title) + "</B><BR ALIGN=\"LEFT\"/>" +
        font(kQuiet, count(routes.size(), "route") + ", " + count(endings, "ending"));
    if (!findings.empty())
        caption += font(kQuiet, ", ") + font(kFaultColor, count(findings.size(), "fault"));
    caption += "<BR ALIGN=\"LEFT\"/>";
    o << "digraph script {\n";
    o << "  graph [rankdir=TB, bgcolor=\"white\", pad=0.3, nodesep=0.3, ranksep=0.45, "
         "labelloc=t, labeljust=l, fontname=\""
      << kFont << "\", fontsize=14, label=<" << caption << ">];\n";
    o << "  node [shape=box, style=\"rounded,filled\", fillcolor=\"white\", color=\"" << kInk
      << "\", fontname=\"" << kFont << "\", fontsize=11, margin=\"0.14,0.07\"];\n";
    o << "  edge [color=\"" << kInk << "\", fontname=\"" << kFont
      << "\", fontsize=10, arrowsize=0.7];\n";

    // The index is passed on because faultOf words the fault of the first route differently.
    for (size_t i = 0; i < routes.size(); ++i)
        o << routeStatement(model, routes[i], i);

    for (const auto& r : routes) {
        const bool stuck = r.exit == kExit::kStuck;
        if (r.exit == kExit::kChoice || stuck) {
            // Answers of a stuck route are drawn as well, dashed and in the fault colour, so that
            // the loop or dead end can be followed in the picture.
            for (const auto& a : r.answers) {
                if (a.route < 0)
                    continue; // a one-answer choice whose target has no line either
                // Safe as an index only after the test for a negative route above. An arrow is
                // coloured for a fault at either end: a stuck source or a target without a line.
                const bool fault = stuck || routes[a.route].missing;
                std::string attrs =
                    "label=<" + DotText::html(DotText::shorten(a.text, kAnswerWidth)) + ">";
                if (fault)
                    attrs += std::string(", color=\"") + kFaultColor + "\", fontcolor=\"" +
                             kFaultColor + "\"";
                if (stuck || !r.reachable)
                    attrs += ", style=dashed";
                // The target is joined by its id text, which must match the id of a box written
                // above; Graphviz would otherwise add a bare box for it.
                o << "  " << routeNode(r.id) << " -> " << routeNode(a.target) << " [" << attrs
                  << "];\n";
            }
        } else if (!r.missing && !r.lines.empty()) {
            // Each ending route has its own END box, which keeps the arrows short instead of
            // drawing them all to one shared node. Missing routes and routes without lines get
            // none, since their box already shows the fault.
            o << "  " << endNode(r.id) << " [label=\"END\", shape=box, style=\"rounded,filled\", "
              << "fillcolor=\"#eeeeee\", color=\"" << kQuiet << "\", fontsize=9, "
              << "margin=\"0.08,0.03\"];\n";
            o << "  " << routeNode(r.id) << " -> " << endNode(r.id) << " [color=\"" << kQuiet
              << "\"" << (r.reachable ? "" : ", style=dashed") << "];\n";
        }
    }
    if (!findings.empty())
        o << noteStatement(findings);
    o << "}\n";
    return o.str();
}

} // namespace moravi::master
