/*
 * Gives a test its own uniquely named directory under the system's temporary folder, lets it lay
 * out files there by relative path and deletes the whole tree in the destructor. A failed creation
 * or write throws, so a broken fixture stops the test early.
 */
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    // mkdtemp overwrites the six X characters in place, so it needs this writable string, and
    // path_ is set only afterwards.
    std::string pattern = (fs::temp_directory_path() / "cantovia-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Root ignores permissions, but a test may have made something read-only as another user.
    for (auto& entry : fs::recursive_directory_iterator(path_, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempFolder::MakeFolder(const std::string& relative) const
{
    const std::string full = *this / relative;
    fs::create_directories(full);
    return full;
}

std::string TempFolder::WriteFile(const std::string& relative, const std::string& bytes) const
{
    const std::string full = *this / relative;
    fs::create_directories(fs::path(full).parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write fixture " + full);
    return full;
}

std::string TempFolder::ReadFile(const std::string& path)
{
    // A path that cannot be opened reads as an empty string, without an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
