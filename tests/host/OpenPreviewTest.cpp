// moravi --open: the forms of WHAT it takes and refuses; a preview plays on a throw-away copy
// of the player's data directory (or a new player's, which leaves no directory behind),
// so whatever it changes, the player's own save stays as it was; a bad WHAT is exit 2 with
// the forms; an id the content does not have is logged and the boot hands over as usual.
#include "DataDirectory.h"
#include "OpenTarget.h"
#include "ProgramOptions.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

using testing_support::readFile;
using testing_support::TempDir;

// Outcome of one run of the program. The status stays at -1 unless the command exits normally, so
// it cannot be mistaken for the 0 or 2 that the tests expect.
struct ProgramRun {
    int status = -1;
    std::string all;
};

// The program with its default data directory below home/ and its temporary folder tmp/.
ProgramRun runMoravi(const TempDir& work, const std::string& args) {
    // The log lies beside tmp/, not in it, so that a test can ask afterwards whether tmp/ is empty
    // and see only what the program left there.
    const std::string log = work.path() + "run.log";
    // The leading assignments hold for this one command and keep the run away from the data
    // directory of whoever runs the tests. Nothing is quoted, so the work path must hold no spaces
    // or shell characters, and args is split into words by the shell. The paths are joined by
    // plain concatenation and rely on the slash that ends work.path().
    const std::string command =
        "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen XDG_DATA_HOME=" + work.path() +
        "home TMPDIR=" + work.path() + "tmp " + std::string(MORAVI_BINARY_DIR) +
        "/bin/moravi --port 0 --seed 7 --start-time 2024-04-01T10:00:00 " + args + " > " + log +
        " 2>&1";
    // TMPDIR has to exist before the program starts. An existing folder is no error, so several
    // runs of one test can share the same home/ and tmp/.
    std::filesystem::create_directories(work.path() + "tmp");
    ProgramRun r;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS turns it back into 2.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.all = readFile(log);
    return r;
}

// The error_code overload keeps a missing directory from throwing. It yields false here, so a true
// result also proves that the directory exists.
bool isEmptyDir(const std::string& dir) {
    std::error_code ec;
    return std::filesystem::is_empty(dir, ec) && !ec;
}

} // namespace

// Table test of the parser alone; no program is started. A missing part and an empty one get
// different reasons: "talk" needs a talkId, while "talk:" has an id that is not a whole number.
TEST(OpenTarget, TakesEveryFormAndRefusesOthersWithTheReason) {
    struct Case {
        const char* text;
        bool ok;
        // Kind, id and route are compared for accepted rows only; in refused rows they are
        // fillers.
        OpenTarget::kKind kind;
        int id;
        const char* route;
        // A fragment the reason must contain, so the rest of the wording can change without
        // breaking the row.
        const char* errorPart;
    } cases[] = {
        {"talk:3", true, OpenTarget::kTalk, 3, "", ""},
        {"talk:3:3.1.1.A", true, OpenTarget::kTalk, 3, "3.1.1.A", ""},
        {"tv:2", true, OpenTarget::kTv, 2, "", ""},
        {"story:4", true, OpenTarget::kStory, 4, "", ""},
        {"story:4:4.1.B", true, OpenTarget::kStory, 4, "4.1.B", ""},
        {"album", true, OpenTarget::kAlbum, 0, "", ""},
        {"settings", true, OpenTarget::kSettings, 0, "", ""},
        {"room", true, OpenTarget::kRoom, 0, "", ""},
        {"", false, OpenTarget::kNone, 0, "", "does not know"},
        {"shop", false, OpenTarget::kNone, 0, "", "does not know \"shop\""},
        {"Talk:3", false, OpenTarget::kNone, 0, "", "does not know"},
        {"talk", false, OpenTarget::kNone, 0, "", "needs a talkId"},
        {"story", false, OpenTarget::kNone, 0, "", "needs a storyId"},
        {"talk:", false, OpenTarget::kNone, 0, "", "whole number"},
        {"talk:0", false, OpenTarget::kNone, 0, "", "whole number"},
        {"talk:-3", false, OpenTarget::kNone, 0, "", "whole number"},
        {"talk:3x", false, OpenTarget::kNone, 0, "", "whole number"},
        {"talk:99999999999", false, OpenTarget::kNone, 0, "", "whole number"},
        {"talk:3:", false, OpenTarget::kNone, 0, "", "route id"},
        {"talk:3:3..1", false, OpenTarget::kNone, 0, "", "route id"},
        {"talk:3:.3", false, OpenTarget::kNone, 0, "", "route id"},
        {"talk:3:3.1;drop", false, OpenTarget::kNone, 0, "", "route id"},
        {"talk:3:3.1:4", false, OpenTarget::kNone, 0, "", "route id"},
        {"album:1", false, OpenTarget::kNone, 0, "", "takes nothing after it"},
        {"room:", false, OpenTarget::kNone, 0, "", "takes nothing after it"},
    };
    // Target and error are new for each row, so nothing left from an earlier row can satisfy a
    // check. The row with 99999999999 guards against overflow: cut to 32 bits it would become
    // 1215752191, which looks like a valid id.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        OpenTarget t;
        std::string error;
        ASSERT_EQ(OpenTarget::parse(c.text, t, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(t.kind, c.kind);
            EXPECT_EQ(t.id, c.id);
            EXPECT_EQ(t.route, c.route);
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
            // A refused text must also leave the target unset, not half filled with the part that
            // was readable.
            EXPECT_FALSE(t.isSet());
        }
    }
    // Both texts are parsed into the same target, so the second description also shows that the
    // route of the first does not reappear.
    OpenTarget t;
    std::string error;
    ASSERT_TRUE(OpenTarget::parse("talk:3:3.1.1.A", t, error));
    EXPECT_EQ(t.describe(), "talk 3 from route 3.1.1.A");
    ASSERT_TRUE(OpenTarget::parse("tv:1", t, error));
    EXPECT_EQ(t.describe(), "talk TV scene 1");
}

// The four rows are the four combinations of --open and --data-dir being given or not.
TEST(OpenTarget, OnlyOpenWithoutDataDirPlaysOnACopy) {
    struct Case {
        std::vector<const char*> args;
        bool copy;
    } cases[] = {
        {{"--open", "room"}, true},
        {{"--open", "talk:1", "--data-dir", "/tmp/x"}, false},
        {{"--data-dir", "/tmp/x"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        // The program name takes slot 0, as in main. The casts only satisfy the char** parameter:
        // the strings are literals, so parse must not write to them. No null pointer ends the
        // array, so parse has to go by the count.
        std::vector<char*> argv{const_cast<char*>("moravi")};
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        ProgramOptions o;
        std::string error;
        ASSERT_TRUE(ProgramOptions::parse(static_cast<int>(argv.size()), argv.data(), o, error));
        EXPECT_EQ(o.usesDataCopy(), c.copy);
    }
}

// The inner blocks matter: a copy lives as long as its DataDirectory object, so what remains is
// checked after the closing brace.
TEST(DataDirectoryCopy, CopiesTheFilesLeavesTheOriginalAndIsGoneAfterwards) {
    TempDir work;
    const std::string source = work.path() + "real/";
    work.write("real/moravi.db", "database bytes");
    work.write("real/pictures/shot.png", "png");
    work.write(std::string("real/") + DataDirectory::kLockFile, "");
    // Declared outside the block because the path is still needed once the copy object is gone.
    std::string copyPath;
    {
        DataDirectory copy;
        std::string error;
        ASSERT_TRUE(copy.openCopy(source, error)) << error;
        copyPath = copy.path();
        EXPECT_TRUE(copy.isCopy());
        EXPECT_EQ(copy.copiedFrom(), source);
        EXPECT_NE(copyPath, source);
        EXPECT_EQ(readFile(copyPath + "moravi.db"), "database bytes");
        EXPECT_EQ(readFile(copyPath + "pictures/shot.png"), "png");
        // A change in the copy stays there.
        std::filesystem::remove(copyPath + "moravi.db");
        // This would fail if the copy's path merely led back to the source directory.
        EXPECT_EQ(readFile(source + "moravi.db"), "database bytes");
        // The copy is a data directory of its own: it has its own lock.
        DataDirectory again;
        // Opening the source while the copy is still open succeeds only if openCopy keeps no lock
        // on the source.
        EXPECT_TRUE(again.open(source, error)) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(copyPath));
    EXPECT_EQ(readFile(source + "moravi.db"), "database bytes");

    // No directory to copy: a new player's, and the missing one is not made.
    {
        DataDirectory fresh;
        std::string error;
        ASSERT_TRUE(fresh.openCopy(work.path() + "none", error)) << error;
        // An empty copiedFrom tells a new player's directory from a real copy; openCopy returns
        // true for both.
        EXPECT_TRUE(fresh.copiedFrom().empty());
        // Either state will do: nothing in the directory yet, or the lock file already made.
        EXPECT_TRUE(isEmptyDir(fresh.path()) ||
                    std::filesystem::exists(fresh.path() + DataDirectory::kLockFile));
    }
    EXPECT_FALSE(std::filesystem::exists(work.path() + "none"));

    // A file where the directory should be is refused.
    DataDirectory bad;
    std::string error;
    work.write("plain", "x");
    EXPECT_FALSE(bad.openCopy(work.path() + "plain", error));
    EXPECT_NE(error.find("not a directory"), std::string::npos) << error;
}

// Five runs share one home/, and their order matters. carePoint is saved as 1234, set to 1 in the
// preview's copy, found to be 1234 still, set to 77 through --data-dir, and read back as 77. A
// failed expect inside a script shows up as a nonzero exit status.
TEST(OpenPreviewTest, APreviewChangesOnlyItsCopyOfThePlayersData) {
    TempDir work;
    const std::string real = work.path() + "home/moravi";
    // A player past the tutorial, in the program's own data directory.
    const std::string setUp = work.write("setup.txt", "while-scene boot\n  wait 0.5\nend\n"
                                                      "set player.stageId 3\n"
                                                      "set player.tutorialPhase 5\n"
                                                      "set player.carePoint 1234\n");
    // Without --open this run plays on the default directory and so creates the save that the
    // later runs start from.
    ProgramRun r = runMoravi(work, "--script " + setUp);
    ASSERT_EQ(r.status, 0) << r.all;
    ASSERT_TRUE(std::filesystem::exists(real + "/moravi.db"));

    // The preview sees that player, and what it changes stays in its copy.
    const std::string preview = work.write("preview.txt", "while-scene boot\n  wait 0.5\nend\n"
                                                          "expect player.carePoint == 1234\n"
                                                          "set player.carePoint 1\n"
                                                          "set player.stageId 1\n");
    r = runMoravi(work, "--open room --script " + preview);
    ASSERT_EQ(r.status, 0) << r.all;
    EXPECT_NE(r.all.find("moravi: --open plays on a throw-away copy of " + real + "/"),
              std::string::npos)
        << r.all;
    // TMPDIR points the copy into tmp/, so an empty folder after the exit means the program
    // removed it.
    EXPECT_TRUE(isEmptyDir(work.path() + "tmp")) << "the copy is left behind";

    const std::string check = work.write("check.txt", "while-scene boot\n  wait 0.5\nend\n"
                                                      "expect player.carePoint == 1234\n"
                                                      "expect player.stageId == 3\n");
    r = runMoravi(work, "--script " + check);
    EXPECT_EQ(r.status, 0) << r.all;

    // With --data-dir the directory itself is played on.
    const std::string change = work.write("change.txt", "while-scene boot\n  wait 0.5\nend\n"
                                                        "set player.carePoint 77\n");
    r = runMoravi(work, "--open room --data-dir " + real + " --script " + change);
    ASSERT_EQ(r.status, 0) << r.all;
    const std::string changed = work.write("changed.txt", "while-scene boot\n  wait 0.5\nend\n"
                                                          "expect player.carePoint == 77\n");
    // No --data-dir here: the default directory is the one named before, so finding 77 proves that
    // the change was saved there.
    r = runMoravi(work, "--script " + changed);
    EXPECT_EQ(r.status, 0) << r.all;
}

TEST(OpenPreviewTest, ANewPlayersPreviewLeavesNoDataDirectory) {
    TempDir work;
    // No run has come before this one, so home/moravi does not exist and there is no save to copy.
    const ProgramRun r = runMoravi(work, "--open room --headless --frames 30");
    EXPECT_EQ(r.status, 0) << r.all;
    EXPECT_NE(r.all.find("moravi: --open plays as a new player on a throw-away data directory"),
              std::string::npos)
        << r.all;
    EXPECT_FALSE(std::filesystem::exists(work.path() + "home/moravi"));
    EXPECT_TRUE(isEmptyDir(work.path() + "tmp"));
}

TEST(OpenPreviewTest, ABadWhatIsExit2WithTheFormsAndAnUnknownIdFallsBack) {
    TempDir work;
    // These texts are refused for different reasons, yet each must end in the same exit status and
    // list of forms. No --frames is passed, so the loop counts on the refusal coming before play
    // starts.
    for (const char* what : {"shop", "talk", "talk:x", "talk:1:1..2", "album:2"}) {
        SCOPED_TRACE(what);
        const ProgramRun r = runMoravi(work, std::string("--open ") + what);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.all.find("moravi: --open"), std::string::npos) << r.all;
        EXPECT_NE(r.all.find("talk:ID[:ROUTE]"), std::string::npos) << r.all;
    }
    // An id the content does not have: a line that names it, and the usual hand-over.
    const ProgramRun r =
        runMoravi(work, "--open talk:9999 --headless --frames 400 --data-dir " + work.path() + "d");
    // talk:9999 is well formed, so parsing accepts it and the run still ends with 0. The 400
    // frames must be enough for the boot to reach its hand-over, or the last check finds no such
    // line.
    EXPECT_EQ(r.status, 0) << r.all;
    EXPECT_NE(r.all.find("9999"), std::string::npos) << r.all;
    EXPECT_NE(r.all.find("the boot hands over as usual"), std::string::npos) << r.all;
    EXPECT_NE(r.all.find("scene: the boot hands over to the prologue scene"), std::string::npos)
        << r.all;
}
