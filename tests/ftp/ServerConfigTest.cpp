// The lyrics server's configuration file server.ini in the program folder.
#include "platform/core/Exceptions.h"
#include "platform/ftp/ServerConfig.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The file text is written byte for byte as server.ini, and name labels a failed comparison.
struct ConfigCase {
    const char* name;
    std::string file;
    TServerConfig expected;
};

// Four of the five values are strings, so two swapped here would still compile; keep them in the
// order TServerConfig takes them.
TServerConfig Config(std::string host, int port, std::string user, std::string password,
                     std::string url)
{
    return {std::move(host), port, std::move(user), std::move(password), std::move(url)};
}

void ExpectSame(const TServerConfig& got, const TServerConfig& expected, const char* name)
{
    EXPECT_EQ(got.FtpHost, expected.FtpHost) << name;
    EXPECT_EQ(got.FtpPort, expected.FtpPort) << name;
    EXPECT_EQ(got.FtpUser, expected.FtpUser) << name;
    EXPECT_EQ(got.FtpPassword, expected.FtpPassword) << name;
    EXPECT_EQ(got.UserGuideUrl, expected.UserGuideUrl) << name;
    // HasHost must agree with the host text, so "FtpHost=" with nothing after it counts as no
    // host.
    EXPECT_EQ(got.HasHost(), !expected.FtpHost.empty()) << name;
}

TEST(ServerConfig, ReadsKeyValueLines)
{
    // A line splits at its first "=", so "FtpPassword=pa=ss word" gives "pa=ss word". In the last
    // case the lone CR vanishes ("h\rx" reads "hx") and the text ends at Ctrl-Z, which leaves the
    // user empty. Its literal is split because "\x1aF" would be read as one longer hex escape.
    const ConfigCase cases[] = {
        {"all keys",
         "FtpHost=lyrics.example.org\r\nFtpPort=2121\r\nFtpUser=cantovia\r\n"
         "FtpPassword=pa=ss word\r\nUserGuideUrl=https://example.org/guide.html?a=1\r\n",
         Config("lyrics.example.org", 2121, "cantovia", "pa=ss word",
                "https://example.org/guide.html?a=1")},
        {"port defaults to 21", "FtpHost=h\n", Config("h", 21, "", "", "")},
        {"empty file", "", Config("", 21, "", "", "")},
        {"keys ignore case, blanks around dropped", "  ftphost = h \r\nFTPUSER=\tu\r\n",
         Config("h", 21, "u", "", "")},
        {"broken lines skipped", "just text\r\n=value\r\nFtpHost=h\r\nUnknown=1\r\n",
         Config("h", 21, "", "", "")},
        {"bad ports skipped", "FtpPort=abc\nFtpPort=0\nFtpPort=70000\nFtpPort=-21\n",
         Config("", 21, "", "", "")},
        {"a later good port counts", "FtpPort=x\nFtpPort=990\n", Config("", 990, "", "", "")},
        {"a later line wins", "FtpHost=a\nFtpHost=b\n", Config("b", 21, "", "", "")},
        {"empty host means none", "FtpHost=\nFtpUser=u\n", Config("", 21, "u", "", "")},
        {"lone CR and Ctrl-Z as in every text file",
         "FtpHost=h\rx\r\n\x1a"
         "FtpUser=u\r\n",
         Config("hx", 21, "", "", "")},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps one case's server.ini from reaching the next.
        TempFolder program;
        program.WriteFile("server.ini", c.file);
        ExpectSame(ReadServerConfig(program.Path()), c.expected, c.name);
    }
}

TEST(ServerConfig, AMissingFileGivesTheEmptyConfiguration)
{
    TempFolder program;
    ExpectSame(ReadServerConfig(program.Path()), TServerConfig{}, "no file");
    // The first read has to come before this, while nothing bears the name; now the path exists
    // but can't be read as a file.
    program.MakeFolder("server.ini");
    ExpectSame(ReadServerConfig(program.Path()), TServerConfig{}, "a folder in its place");
}

}  // namespace
