// The client's time and size bounds against servers that trickle, flood or point the data
// connection elsewhere: each operation ends within its limit, memory and disk stay bounded,
// and the earlier copy of a file survives.
#include "tests/ftp/FtpClientFixture.h"

#include <algorithm>
#include <fstream>

namespace {

using Lines = std::vector<std::string>;

// A line "Vm...:   1234 kB" of the process's status, in bytes.
std::uint64_t ProcessMemory(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key + ":") {
            std::uint64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    ADD_FAILURE() << "no " << key << " in /proc/self/status";
    return 0;
}

// Starts the peak of the process's memory afresh from what it holds now.
void ResetMemoryPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct DripCase {
    const char* name;
    std::function<void(TScriptedSession&)> script;
    std::function<void(TFtpLimits&)> limit;
    std::string error;  // "" when the operation completes
};

void LoggedInToATransfer(TScriptedSession& s)
{
    s.Login();
    s.Passive();
    s.StartTransfer();
}

void TricklingFetch(TScriptedSession& s)
{
    LoggedInToATransfer(s);
    s.DripData("x");
}

TEST_F(ScriptedFtpTest, ATricklingServerIsStoppedByTheLimitOfTheWholeOperation)
{
    // Each byte comes well within the reply limit (5 s here); only the whole-operation limit,
    // or the session's, can end these.
    const DripCase cases[] = {
        {"a slow but steady fetch completes",
         [](TScriptedSession& s) {
             LoggedInToATransfer(s);
             s.DripData("new picture", false);
             s.CloseData();
             s.Reply("226 Done.");
             s.WaitForClose();
         },
         [](TFtpLimits& l) { l.GetMs = 10000; }, ""},
        {"greeting", [](TScriptedSession& s) { s.DripControl("220-Welcome, please wait\r\n"); },
         [](TFtpLimits& l) { l.LoginMs = 300; },
         "The FTP server did not complete the login within 300 ms."},
        {"fetch", TricklingFetch, [](TFtpLimits& l) { l.GetMs = 300; },
         "The FTP server did not send the file data1.jpg within 300 ms."},
        {"session over a fetch", TricklingFetch, [](TFtpLimits& l) { l.SessionMs = 400; },
         "The FTP session ran past its time limit of 400 ms."},
    };
    const std::string target = temp / "data1.jpg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp.WriteFile("data1.jpg", "earlier copy");
        Serve(c.script);
        client.Limits.LoginMs = client.Limits.GetMs = 60000;
        client.Limits.SessionMs = 0;
        c.limit(client.Limits);

        const std::string error = FtpErrorOf([&] {
            client.Connect();
            client.Get("data1.jpg", target);
        });

        EXPECT_EQ(error, c.error.empty() ? "no EFtpError" : c.error);
        EXPECT_EQ(client.Connected(), c.error.empty());
        EXPECT_EQ(TempFolder::ReadFile(target), c.error.empty() ? "new picture" : "earlier copy");
        EXPECT_EQ(FilesIn(temp.Path()), std::set<std::string>{"data1.jpg"});
        Commands();
    }
}

TEST_F(ScriptedFtpTest, ATricklingListingIsStoppedByTheListingLimit)
{
    Serve([](TScriptedSession& s) {
        LoggedInToATransfer(s);
        s.DripData("data1.jpg\r\n");
    });
    client.Limits.ListMs = 300;
    client.Connect();
    EXPECT_EQ(FtpErrorOf([this] { client.List("data*.*"); }),
              "The FTP server did not send the listing within 300 ms.");
    EXPECT_FALSE(client.Connected());
}

struct FloodCase {
    const char* name;
    std::string repeated;  // what the server sends again and again
    std::function<void(TFtpClient&, const std::string& target)> action;
    std::uint64_t bound;  // what the client may take at most
    std::string error;
};

// A listing at the client's own bounds, and a file at a bound of its fetch: the client stops
// the flood, and its memory grows by little more than what the bounds let in.
TEST_F(ScriptedFtpTest, AFloodStopsAtTheSizeBoundsAndMemoryStaysLow)
{
    const TFtpLimits defaults;
    const FloodCase cases[] = {
        {"listing of short names", "data1.jpg\r\n",
         [](TFtpClient& client, const std::string&) { client.List("data*.*"); },
         defaults.ListNames * 11, "The FTP server's listing holds more than 100000 names."},
        {"listing of long names", std::string(250, 'n') + "\r\n",
         [](TFtpClient& client, const std::string&) { client.List(); }, defaults.ListBytes,
         "The FTP server's listing is larger than 8 MiB."},
        {"file", std::string(1000, 'x'),
         [](TFtpClient& client, const std::string& target) {
             client.Get("data1.jpg", target, std::uint64_t{4} << 20);
         },
         std::uint64_t{4} << 20, "The file data1.jpg on the FTP server is larger than 4 MiB."},
    };
    const std::string target = temp / "data1.jpg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp.WriteFile("data1.jpg", "earlier copy");
        std::uint64_t flooded = 0;
        Serve([&](TScriptedSession& s) {
            LoggedInToATransfer(s);
            flooded = s.FloodData(c.repeated);
            s.WaitForClose();
        });
        client.Connect();
        ResetMemoryPeak();
        const std::uint64_t before = ProcessMemory("VmRSS");

        EXPECT_EQ(FtpErrorOf([&] { c.action(client, target); }), c.error);

        const std::uint64_t growth =
            ProcessMemory("VmHWM") - std::min(before, ProcessMemory("VmHWM"));
        EXPECT_LT(growth, std::uint64_t{48} << 20);
        std::string key = std::string("peak_growth_bytes_") + c.name;
        std::replace(key.begin(), key.end(), ' ', '_');
        RecordProperty(key, std::to_string(growth));
        EXPECT_FALSE(client.Connected());
        Commands();                   // the server has ended
        EXPECT_GT(flooded, c.bound);  // the client, not the server, ended the transfer
        EXPECT_EQ(TempFolder::ReadFile(target), "earlier copy");
        EXPECT_EQ(FilesIn(temp.Path()), std::set<std::string>{"data1.jpg"});
    }
}

TEST_F(ScriptedFtpTest, TheDataConnectionGoesToTheControlConnectionsHostWhateverPasvNames)
{
    // Only 127.0.0.1 listens; the first address is one that no packet reaches.
    for (const char* host : {"10,255,255,1", "127,0,0,2"}) {
        SCOPED_TRACE(host);
        Serve([host](TScriptedSession& s) {
            s.Login();
            s.Passive("227 Entering Passive Mode (" + std::string(host) + ",%p).");
            s.StartTransfer();
            s.SendData("data1.jpg\r\n");
            s.CloseData();
            s.Reply("226 Done.");
            s.WaitForClose();
        });
        client.Connect();
        EXPECT_EQ(client.List("data*.*"), Lines{"data1.jpg"});
        Commands();
    }
}

}  // namespace
