#pragma once
// A temporary folder for one test, removed with everything in it when the test ends.
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Helpers for laying out fixtures: parent folders are made as needed.
    std::string MakeFolder(const std::string& relative) const;
    std::string WriteFile(const std::string& relative, const std::string& bytes) const;
    static std::string ReadFile(const std::string& path);

private:
    std::string path_;
};
