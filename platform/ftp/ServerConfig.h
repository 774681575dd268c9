#pragma once
// The lyrics server and the user-guide address, kept apart from the settings file in
// "server.ini" in the program folder. One setting per line, Key=Value, no sections:
//   FtpHost=lyrics.example.org
//   FtpPort=21
//   FtpUser=cantovia
//   FtpPassword=...
//   UserGuideUrl=https://example.org/guide.html
// Keys are matched ignoring ASCII case; blanks and control characters around the key and the
// value are dropped; a later line for the same key wins. A line without "=", with an unknown
// key, or with a port that is not a number from 1 to 65535 is skipped. No value is built in.
#include <string>

struct TServerConfig {
    std::string FtpHost;
    int FtpPort = 21;
    std::string FtpUser;
    std::string FtpPassword;
    std::string UserGuideUrl;

    bool HasHost() const { return !FtpHost.empty(); }
};

// The name of the file in the program folder.
inline constexpr const char* ServerConfigFileName = "server.ini";

// Reads programDir + "/server.ini"; a missing file gives the empty configuration. A file that
// exists but cannot be read raises EInOutError.
TServerConfig ReadServerConfig(const std::string& programDir);
