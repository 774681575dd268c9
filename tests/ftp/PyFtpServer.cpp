/*
 * Runs a Python FTP server as a child process and learns its port from the first line the child
 * prints. The constructor ties the child's standard output to a pipe, waits for that line and
 * converts it; without a positive port it ends the child and throws. pid_ is positive only while
 * there is a child to end, which lets Stop be called more than once.
 */
#include "tests/ftp/PyFtpServer.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace {
// Bound on the server's start-up (Python and pyftpdlib loading), not a wait for time to pass.
constexpr int StartLimitMs = 30000;

// On a time-out, an error or the end of the data it returns what has come so far, possibly
// nothing.
std::string ReadFirstLine(int fd)
{
    std::string line;
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, StartLimitMs) <= 0) return line;
        char c;
        if (::read(fd, &c, 1) != 1 || c == '\n') return line;
        line += c;
    }
}
}  // namespace

TPyFtpServer::TPyFtpServer(const std::string& root, const std::string& user,
                           const std::string& password, const std::vector<std::string>& options)
{
    const std::string python = CANTOVIA_DEBIAN_PYTHON;
    const std::string script = std::string(CANTOVIA_SOURCE_DIR) + "/tests/ftp/ftp_server.py";
    std::vector<std::string> args = {python, script, root, user, password};
    args.insert(args.end(), options.begin(), options.end());
    // The pointers lead into the strings of args, so args must not change until the child is
    // spawned.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    if (python.empty() || ::pipe(out) != 0)
        throw std::runtime_error("cannot start the test FTP server (Debian python3 not found)");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const int spawned =
        ::posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        pid_ = -1;
        throw std::runtime_error("cannot start " + python);
    }
    // The parent's write end is closed by now, so a child that dies early ends the read at once.
    const std::string line = ReadFirstLine(out[0]);
    ::close(out[0]);
    try {
        port_ = std::stoi(line);
    } catch (const std::exception&) {
        port_ = 0;
    }
    if (port_ <= 0) {
        // A constructor that throws gets no destructor call, so the child must be ended here.
        Stop();
        throw std::runtime_error(
            "the test FTP server did not start (is python3-pyftpdlib "
            "installed for " +
            python + "?)");
    }
}

TPyFtpServer::~TPyFtpServer()
{
    Stop();
}

void TPyFtpServer::Stop()
{
    // Needed because kill with -1 would signal every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}
