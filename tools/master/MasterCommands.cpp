#include "MasterCommands.h"

#include "AssetCatalog.h"
#include "ContentLinter.h"
#include "ContentSet.h"
#include "MasterArchive.h"
#include "MasterDocument.h"
#include "MasterKind.h"

#include <engine/Json.h>
#include <moravi/BuildSettings.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>

namespace moravi::master {
namespace {

// Options of the form "--name VALUE" or "--flag", plus positional arguments.
struct Options {
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
    std::vector<std::string> positional;
    std::string error;
    bool help = false;

    bool has(const std::string& flag) const {
        for (const auto& f : flags)
            if (f == flag)
                return true;
        return false;
    }
    std::string value(const std::string& name, const std::string& fallback = "") const {
        auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
};

Options parseOptions(const MasterCommands::Args& args, const std::vector<std::string>& withValue,
                     const std::vector<std::string>& flags) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (std::find(withValue.begin(), withValue.end(), a) != withValue.end()) {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return o;
            }
            o.values[a] = args[++i];
        } else if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
            o.flags.push_back(a);
        } else if (a.size() > 1 && a[0] == '-') {
            o.error = "unknown option " + a;
            return o;
        } else {
            o.positional.push_back(a);
        }
    }
    return o;
}

int usage(std::ostream& err, const Options& o, const char* text) {
    if (!o.error.empty())
        err << "moravi-master: " << o.error << "\n";
    err << text;
    return o.help && o.error.empty() ? 0 : 2;
}

bool loadContent(const std::string& dir, ContentSet& content, std::vector<Finding>& findings,
                 std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        err << "moravi-master: no content folder at " << dir << "\n";
        return false;
    }
    content.load(dir, findings);
    return true;
}

const char* kPackUsage =
    "usage: moravi-master pack [--content DIR] --out DIR\n"
    "  Builds the six master documents from the content tables and writes them as the\n"
    "  archives the game downloads (master.json.encrypted.zip, app.json.encrypted.zip,\n"
    "  setting.json.encrypted.zip, word.json.encrypted.zip, talk.json.encrypted.zip,\n"
    "  story.json.encrypted.zip): a zip whose first entry is the scrambled document.\n"
    "  --content DIR  content folder (default: content/ of the source tree)\n"
    "  --out DIR      folder for the archives (created when missing)\n";
const char* kUnpackUsage = "usage: moravi-master unpack [--pretty] FILE\n"
                           "  Prints the master document held in an archive as JSON.\n"
                           "  --pretty  indent the JSON\n";
const char* kLintUsage =
    "usage: moravi-master lint [--content DIR] [--assets DIR]\n"
    "  Checks the content against what the game reads: tables, columns and types, unique\n"
    "  keys, script routes and answers, date, time, day and version texts, tuning values,\n"
    "  id conventions, and that ASSETS.txt lists every asset the content names.\n"
    "  Prints one line per finding (file:line: table [key] column: message); the exit\n"
    "  status is 1 when there are findings.\n"
    "  --content DIR  content folder (default: content/ of the source tree)\n"
    "  --assets DIR   the asset package (Resources/): every named asset must exist there\n";
const char* kAssetsUsage =
    "usage: moravi-master assets [--content DIR]\n"
    "  Prints every asset path (below Resources/) that the content names, one per line:\n"
    "  the contents of content/ASSETS.txt.\n";

} // namespace

std::string MasterCommands::defaultContentDir() {
    return std::string(settings::kSourceDir) + "/content";
}

int MasterCommands::pack(const Args& args, std::ostream& out, std::ostream& err) {
    Options o = parseOptions(args, {"--content", "--out"}, {});
    if (o.help || !o.error.empty() || !o.positional.empty() || o.value("--out").empty()) {
        if (o.error.empty() && !o.help)
            o.error = o.positional.empty() ? "--out is required"
                                           : "unexpected argument " + o.positional[0];
        return usage(err, o, kPackUsage);
    }
    ContentSet content;
    std::vector<Finding> findings;
    if (!loadContent(o.value("--content", defaultContentDir()), content, findings, err))
        return 1;
    std::vector<std::pair<const MasterKind*, std::string>> documents;
    for (const auto& kind : MasterKind::all()) {
        picojson::value doc;
        MasterDocument::build(content, kind, doc, findings);
        documents.emplace_back(&kind, MasterDocument::serialize(doc));
    }
    if (!findings.empty()) {
        for (const auto& f : findings)
            err << f.text() << "\n";
        err << "moravi-master pack: " << findings.size() << " problems, nothing written\n";
        return 1;
    }
    const std::string outDir = o.value("--out");
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (const auto& [kind, text] : documents) {
        std::string path = (std::filesystem::path(outDir) / kind->archive).string();
        std::string error;
        if (!MasterArchive::writeZip(
                path, kind->entry, MasterArchive::scramble(text, settings::kScrambleByte), error)) {
            err << "moravi-master pack: " << error << "\n";
            return 1;
        }
        out << "wrote " << path << " (" << content.tablesOf(*kind).size() << " tables, document "
            << text.size() << " bytes)\n";
    }
    return 0;
}

int MasterCommands::unpack(const Args& args, std::ostream& out, std::ostream& err) {
    Options o = parseOptions(args, {}, {"--pretty"});
    if (o.help || !o.error.empty() || o.positional.size() != 1) {
        if (o.error.empty() && !o.help)
            o.error = "give exactly one archive";
        return usage(err, o, kUnpackUsage);
    }
    std::string document, error;
    if (!MasterArchive::readDocument(o.positional[0], settings::kScrambleByte, document, error)) {
        err << "moravi-master unpack: " << o.positional[0] << ": " << error << "\n";
        return 1;
    }
    picojson::value doc;
    if (!MasterDocument::parse(document, doc, error)) {
        err << "moravi-master unpack: " << o.positional[0]
            << ": the document is not a master document: " << error << "\n";
        return 1;
    }
    out << (o.has("--pretty") ? engine::Json::serialize(doc, true) : document);
    if (!document.empty() && document.back() != '\n')
        out << "\n";
    return 0;
}

int MasterCommands::lint(const Args& args, std::ostream& out, std::ostream& err) {
    Options o = parseOptions(args, {"--content", "--assets"}, {});
    if (o.help || !o.error.empty() || !o.positional.empty()) {
        if (o.error.empty() && !o.help)
            o.error = "unexpected argument " + o.positional[0];
        return usage(err, o, kLintUsage);
    }
    ContentSet content;
    std::vector<Finding> findings;
    if (!loadContent(o.value("--content", defaultContentDir()), content, findings, err))
        return 1;
    const std::string assetsDir = o.value("--assets");
    std::error_code ec;
    if (!assetsDir.empty() && !std::filesystem::is_directory(assetsDir, ec)) {
        err << "moravi-master lint: no asset folder at " << assetsDir << "\n";
        return 1;
    }
    for (auto& f : ContentLinter(content).run(assetsDir))
        findings.push_back(std::move(f));
    for (const auto& f : findings)
        out << f.text() << "\n";
    err << "moravi-master lint: " << content.tables().size() << " tables, " << findings.size()
        << (findings.size() == 1 ? " finding\n" : " findings\n");
    return findings.empty() ? 0 : 1;
}

int MasterCommands::assets(const Args& args, std::ostream& out, std::ostream& err) {
    Options o = parseOptions(args, {"--content"}, {});
    if (o.help || !o.error.empty() || !o.positional.empty()) {
        if (o.error.empty() && !o.help)
            o.error = "unexpected argument " + o.positional[0];
        return usage(err, o, kAssetsUsage);
    }
    ContentSet content;
    std::vector<Finding> findings;
    if (!loadContent(o.value("--content", defaultContentDir()), content, findings, err))
        return 1;
    for (const auto& f : findings)
        err << f.text() << "\n";
    for (const auto& p : AssetCatalog::paths(AssetCatalog::collect(content)))
        out << p << "\n";
    return findings.empty() ? 0 : 1;
}

} // namespace moravi::master
