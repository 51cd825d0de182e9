/*
 * Four subcommands share one course: CommandOptions reads the arguments, wrong use or a help
 * request ends in the usage text, and the content folder is loaded before any work on it starts.
 * Problems in the content travel in one vector of findings, which loading starts and later steps
 * extend. pack turns the tables into documents and writes them as archives, while unpack goes the
 * other way and needs no content folder. lint and assets only read the content and print. Results
 * go to out and messages to err, so redirected output holds nothing but results.
 */
#include "MasterCommands.h"

#include "AssetCatalog.h"
#include "CommandOptions.h"
#include "ContentLinter.h"
#include "ContentSet.h"
#include "MasterArchive.h"
#include "MasterDocument.h"
#include "MasterKind.h"

#include <engine/Json.h>
#include <moravi/BuildSettings.h>

#include <filesystem>
#include <ostream>

namespace moravi::master {
namespace {

bool loadContent(const std::string& dir, ContentSet& content, std::vector<Finding>& findings,
                 std::ostream& err) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the path cannot be examined,
    // so that case takes the same exit as a missing folder.
    if (!std::filesystem::is_directory(dir, ec)) {
        err << "moravi-master: no content folder at " << dir << "\n";
        return false;
    }
    // Problems met while loading are added to findings and do not change the result. True means
    // only that the folder was there, so a caller must look at findings as well.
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
    "  keys, scripts as the talk engine plays them (answers whose target is not found,\n"
    "  unknown speakers, routes without lines, no way out, unreachable lines), date, time,\n"
    "  day and version texts, tuning values, id conventions, and that ASSETS.txt lists\n"
    "  every asset the content names.\n"
    "  Prints one line per finding (file:line: table [key] column: message); the exit\n"
    "  status is 1 when there are findings.\n"
    "  --content DIR  content folder (default: content/ of the source tree)\n"
    "  --assets DIR   the asset package (Resources/): every named asset must exist there\n";
const char* kAssetsUsage =
    "usage: moravi-master assets [--content DIR]\n"
    "  Prints every asset path (below Resources/) that the content names, one per line:\n"
    "  the contents of content/ASSETS.txt.\n";

} // namespace

// The fallback of --content in pack, lint and assets.
std::string MasterCommands::defaultContentDir() {
    return std::string(settings::kSourceDir) + "/content";
}

int MasterCommands::pack(const Args& args, std::ostream& out, std::ostream& err) {
    CommandOptions o(args, {"--content", "--out"}, {});
    // A help request and wrong use share this branch. o.fail is called only when the parser has no
    // error of its own and help was not asked for, so a parser message is kept. A stray argument
    // is named before a missing --out: "pack extra" reports the argument, not the option.
    if (o.help() || !o.error().empty() || !o.positional().empty() || o.value("--out").empty()) {
        if (o.error().empty() && !o.help())
            o.fail(o.positional().empty() ? "--out is required"
                                          : "unexpected argument " + o.positional()[0]);
        return o.usage(err, kPackUsage);
    }
    ContentSet content;
    std::vector<Finding> findings;
    if (!loadContent(o.value("--content", defaultContentDir()), content, findings, err))
        return 1;
    // The pointers refer to elements of the static list behind MasterKind::all(), which is not
    // changed after it is built, so they stay valid through the writing loop.
    std::vector<std::pair<const MasterKind*, std::string>> documents;
    for (const auto& kind : MasterKind::all()) {
        picojson::value doc;
        // The result of build is not needed here, because a failed build has added to findings.
        // Going on to the next kind lets one run report the bad cells of all documents.
        MasterDocument::build(content, kind, doc, findings);
        documents.emplace_back(&kind, MasterDocument::serialize(doc));
    }
    // This also stops on findings from loading, not just from build. It must stay ahead of the
    // writing loop, so that faulty content leaves the archives of an earlier run untouched.
    if (!findings.empty()) {
        for (const auto& f : findings)
            err << f.text() << "\n";
        err << "moravi-master pack: " << findings.size() << " problems, nothing written\n";
        return 1;
    }
    const std::string outDir = o.value("--out");
    std::error_code ec;
    // Creates missing parent folders too, and a folder that already exists is not an error.
    std::filesystem::create_directories(outDir, ec);
    for (const auto& [kind, text] : documents) {
        std::string path = (std::filesystem::path(outDir) / kind->archive).string();
        std::string error;
        // A failed write ends the command at once, and archives written earlier in the loop stay
        // in place. Scrambling keeps the length, so text.size() below is also the size of the zip
        // entry before compression.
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
    CommandOptions o(args, {}, {"--pretty"});
    if (o.help() || !o.error().empty() || o.positional().size() != 1) {
        if (o.error().empty() && !o.help())
            o.fail("give exactly one archive");
        return o.usage(err, kUnpackUsage);
    }
    std::string document, error;
    if (!MasterArchive::readDocument(o.positional()[0], settings::kScrambleByte, document, error)) {
        err << "moravi-master unpack: " << o.positional()[0] << ": " << error << "\n";
        return 1;
    }
    picojson::value doc;
    // The text is parsed even without --pretty, so a wrong scramble byte or a foreign file ends in
    // an error here and not in garbage on out.
    if (!MasterDocument::parse(document, doc, error)) {
        err << "moravi-master unpack: " << o.positional()[0]
            << ": the document is not a master document: " << error << "\n";
        return 1;
    }
    // Without --pretty the descrambled text is printed as stored, not serialized again, so its
    // member order and number forms are those in the archive.
    out << (o.has("--pretty") ? engine::Json::serialize(doc, true) : document);
    if (!document.empty() && document.back() != '\n')
        out << "\n";
    return 0;
}

int MasterCommands::lint(const Args& args, std::ostream& out, std::ostream& err) {
    CommandOptions o(args, {"--content", "--assets"}, {});
    if (o.help() || !o.error().empty() || !o.positional().empty()) {
        if (o.error().empty() && !o.help())
            o.fail("unexpected argument " + o.positional()[0]);
        return o.usage(err, kLintUsage);
    }
    ContentSet content;
    std::vector<Finding> findings;
    if (!loadContent(o.value("--content", defaultContentDir()), content, findings, err))
        return 1;
    const std::string assetsDir = o.value("--assets");
    std::error_code ec;
    // An empty value means that --assets was not given: the folder test is skipped and the linter
    // receives the empty string. A folder that was named but does not exist stops the command
    // before any finding is printed.
    if (!assetsDir.empty() && !std::filesystem::is_directory(assetsDir, ec)) {
        err << "moravi-master lint: no asset folder at " << assetsDir << "\n";
        return 1;
    }
    // The linter's findings follow those from loading, so both kinds are printed, counted and
    // reflected in the exit status.
    for (auto& f : ContentLinter(content).run(assetsDir))
        findings.push_back(std::move(f));
    for (const auto& f : findings)
        out << f.text() << "\n";
    err << "moravi-master lint: " << content.tables().size() << " tables, " << findings.size()
        << (findings.size() == 1 ? " finding\n" : " findings\n");
    return findings.empty() ? 0 : 1;
}

int MasterCommands::assets(const Args& args, std::ostream& out, std::ostream& err) {
    CommandOptions o(args, {"--content"}, {});
    if (o.help() || !o.error().empty() || !o.positional().empty()) {
        if (o.error().empty() && !o.help())
            o.fail("unexpected argument " + o.positional()[0]);
        return o.usage(err, kAssetsUsage);
    }
    ContentSet content;
    std::vector<Finding> findings;
    if (!loadContent(o.value("--content", defaultContentDir()), content, findings, err))
        return 1;
    // Findings do not hold back the list: they go to err, the paths are still printed, and the
    // exit status of 1 tells a script that the list comes from faulty content.
    for (const auto& f : findings)
        err << f.text() << "\n";
    for (const auto& p : AssetCatalog::paths(AssetCatalog::collect(content)))
        out << p << "\n";
    return findings.empty() ? 0 : 1;
}

} // namespace moravi::master
