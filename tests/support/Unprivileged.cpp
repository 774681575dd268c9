/*
 * Runs a piece of a test in a forked child with reduced rights and brings its text back through a
 * pipe. The child drops root, runs the body, writes the result and exits without returning to the
 * caller's code. The parent reads to the end of the pipe, then waits for the child and checks its
 * exit status. Files the child must own are handed over before the fork.
 */
#include "tests/support/Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

void GiveToUnprivilegedUser(const std::string& path)
{
    if (::geteuid() != 0) return;
    // lchown changes a symbolic link itself, so a target outside the tree keeps its owner.
    const auto give = [](const fs::path& p) {
        if (::lchown(p.c_str(), UnprivilegedId, UnprivilegedId) != 0)
            throw std::runtime_error("lchown failed for " + p.string());
    };
    give(path);
    for (const auto& entry : fs::recursive_directory_iterator(path)) give(entry.path());
}

namespace {

void WriteAll(int fd, const std::string& text)
{
    const char* data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

[[noreturn]] void RunChild(int out, const std::function<std::string()>& body)
{
    std::string result;
    int status = 0;
    try {
        // Groups go first and the user last, because without root the process could no longer
        // change its groups.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 ||
                                 ::setresgid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0 ||
                                 ::setresuid(UnprivilegedId, UnprivilegedId, UnprivilegedId) != 0))
            throw std::runtime_error("cannot drop to the unprivileged user");
        result = body();
    } catch (const std::exception& error) {
        result = std::string("raised: ") + error.what();
    } catch (...) {
        result = "raised: something that is no exception";
        // A std::exception leaves the status 0 and comes back as text; this one makes the parent
        // throw.
        status = 1;
    }
    WriteAll(out, result);
    ::close(out);
    ::_exit(status);
}

}  // namespace

std::string RunUnprivileged(const std::function<std::string()>& body)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(pipeFds[0]);
        RunChild(pipeFds[1], body);
    }
    ::close(pipeFds[1]);
    // Reading precedes waitpid because a result larger than the pipe's buffer blocks the child
    // until someone reads it.
    std::string result;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the unprivileged child ended abnormally: " + result);
    return result;
}
