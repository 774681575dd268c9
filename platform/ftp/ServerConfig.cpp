/*
 * Reads the server settings from a text file of key=value lines in the program's folder.
 * ReadServerConfig starts from the defaults of TServerConfig and lets ApplyLine overwrite them
 * line by line, so a missing file or key keeps its default and a repeated key takes its last
 * accepted value.
 */
#include "platform/ftp/ServerConfig.h"

#include "platform/core/AsciiText.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextFile.h"

namespace {
void ApplyLine(TServerConfig& config, const std::string& line)
{
    // Only the first "=" divides the line, so "FtpPassword=a=b" gives the value "a=b".
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    const std::string key = TrimControl(std::string_view(line).substr(0, equals));
    const std::string value = TrimControl(std::string_view(line).substr(equals + 1));
    if (SameTextAscii(key, "FtpHost")) {
        config.FtpHost = value;
    } else if (SameTextAscii(key, "FtpPort")) {
        const auto port = TryStrToInt(value);
        // "FtpPort=70000" or a value that is no number leaves the port as it was.
        if (port && *port >= 1 && *port <= 65535) config.FtpPort = *port;
    } else if (SameTextAscii(key, "FtpUser")) {
        config.FtpUser = value;
    } else if (SameTextAscii(key, "FtpPassword")) {
        config.FtpPassword = value;
    } else if (SameTextAscii(key, "UserGuideUrl")) {
        config.UserGuideUrl = value;
    }
}
}  // namespace

TServerConfig ReadServerConfig(const std::string& programDir)
{
    TServerConfig config;
    const std::string fileName = programDir + PathDelim + ServerConfigFileName;
    if (!FileExists(fileName)) return config;
    for (const auto& line : ReadTextLines(fileName)) ApplyLine(config, line);
    return config;
}
