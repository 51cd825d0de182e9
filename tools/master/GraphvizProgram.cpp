/*
 * Runs the layout program as a child process and waits for it. The graph is first written to a
 * temporary file whose name becomes the last argument; the file belongs to a local object, so it
 * is removed on every return from render(). Each failing step fills error with its own message.
 */
#include "GraphvizProgram.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace moravi::master {
namespace {

// A temporary file that is removed again.
class TempFile final {
public:
    TempFile() {
        std::error_code ec;
        std::string dir = std::filesystem::temp_directory_path(ec).string();
        if (ec || dir.empty())
            dir = "/tmp";
        // mkstemp overwrites the six X in place, so _path holds the real name afterwards. When it
        // fails, the path is emptied, which render() tests and which keeps the destructor from
        // unlinking anything.
        _path = dir + "/moravi-graph-XXXXXX";
        _fd = mkstemp(&_path[0]);
        if (_fd < 0)
            _path.clear();
    }
    ~TempFile() {
        if (_fd >= 0)
            close(_fd);
        if (!_path.empty())
            unlink(_path.c_str());
    }
    // A copy would close the same descriptor and unlink the same path a second time.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool write(const std::string& data) {
        size_t done = 0;
        while (_fd >= 0 && done < data.size()) {
            // write() may take only part of the data or be interrupted by a signal, so the loop
            // continues from what is done. Empty data succeeds without a write if the file is
            // open.
            ssize_t n = ::write(_fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return _fd >= 0;
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
    int _fd = -1;
};

} // namespace

bool GraphvizProgram::render(const std::string& dot, const std::string& format,
                             const std::string& outPath, std::string& error,
                             const std::string& program) {
    TempFile input;
    if (input.path().empty() || !input.write(dot)) {
        error = std::string("cannot write a temporary file: ") + std::strerror(errno);
        return false;
    }
    // The graph goes in as a file and the picture out through -o: no text of ours is ever
    // read by a shell.
    std::vector<std::string> words = {program, "-T" + format, "-o", outPath, input.path()};
    // These pointers lead into the strings of words, which must stay unchanged until the program
    // is started. The array has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an empty standard input the program cannot sit waiting for the terminal. The other
    // streams are inherited, so its own messages still reach the user.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number instead of setting errno, hence strerror(rc).
    if (rc != 0) {
        error = "cannot run " + program + ": " + std::strerror(rc) +
                (rc == ENOENT ? " (install Graphviz, the Debian package graphviz, or write a "
                                ".dot file)"
                              : "");
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait; trying again makes sure that the child is reaped and its
    // status is known.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = std::string("waiting for ") + program + ": " + std::strerror(errno);
            return false;
        }
    }
    // The exit status has a meaning only after a normal exit, so WIFEXITED is asked first here and
    // in the message.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = program + " failed" +
                (WIFEXITED(status) ? " with status " + std::to_string(WEXITSTATUS(status))
                                   : std::string(" (killed by a signal)"));
        return false;
    }
    return true;
}

} // namespace moravi::master
