#pragma once
// Root passes every permission test, and CI runs the tests as root: these run one piece of a
// test in a forked child process under an unprivileged user, on files handed to that user.
#include <functional>
#include <string>

// The user (and group) that the child runs as when the test runs as root.
constexpr unsigned UnprivilegedId = 65534;

// Makes the whole tree at path that user's (when the test runs as root; else nothing).
void GiveToUnprivilegedUser(const std::string& path);

// Runs body in a forked child, as the unprivileged user when the test runs as root and as
// the test's own user otherwise, and returns what body returned, or "raised: " and the
// message when it threw. The child leaves by _exit, so nothing the parent owns (windows,
// temp folders) is torn down twice. GoogleTest checks belong in the parent: the child's are
// not reported.
std::string RunUnprivileged(const std::function<std::string()>& body);
