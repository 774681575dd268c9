// The commands a download sends, in order, against a scripted server, the names a hostile
// server lists that must never become local files, and the bounds that keep a server from
// holding the window or filling the disk.
#include "platform/ftp/FtpClient.h"
#include "tests/downloads/DownloadsFixture.h"
#include "tests/ftp/ScriptedFtpServer.h"

#include <QApplication>
#include <QMenu>

#include <chrono>

namespace {

using Lines = std::vector<std::string>;
using Names = std::set<std::string>;

const std::string HelpLyrics = "0000100 Help!\r\n";
const std::string YesterdayLyrics = "0000200 Yesterday\r\n";
const std::string Picture = "picture bytes";
const std::string Link = "https://one.example/\r\n";

// A login folder that lists, for "nlst data*.*", the names of a server that wants to write
// outside the bin folder, beside two harmless ones.
const std::string HostileSponsorListing =
    "data1.jpg\r\n../data2.jpg\r\ndata/3.jpg\r\n..\r\n/etc/data4.jpg\r\n"
    "data\\5.jpg\r\ndata\x01"
    "6.jpg\r\ndata1.txt\r\n";

class DownloadCommandsTest : public DownloadsTest {
protected:
    void Serve(std::function<void(TScriptedSession&)> script)
    {
        scripted = std::make_unique<ScriptedFtpServer>(std::move(script));
        PointAtPort(scripted->Port());
    }
    // Shorter limits than the program's, so a test whose script is out of step fails soon.
    void UseQuickLimits()
    {
        MainForm->IdFTP1 = std::make_unique<TIdFTP>();
        MainForm->IdFTP1->Limits.ConnectMs = 5000;
        MainForm->IdFTP1->Limits.ReplyMs = 5000;
    }
    void TearDown() override
    {
        if (MainForm && MainForm->IdFTP1) MainForm->IdFTP1->Disconnect();
        scripted.reset();
        DownloadsTest::TearDown();
    }
    std::unique_ptr<ScriptedFtpServer> scripted;
    std::unique_ptr<TRefusingFtpServer> refusing;
};

TEST_F(DownloadCommandsTest, ListsEachArtistFolderOncePerRunAndFetchesOnlySafeNames)
{
    Serve([](TScriptedSession& s) {
        s.Login();
        s.Transfer("Beatles\r\nband\r\nAC\r\n");  // root listing, matched ignoring case
        s.Respond("250 Directory changed.");      // CWD beatles
        s.Transfer("Beatles - Help!.lyr\r\n../beatles - help!.lyr\r\nbeatles - yesterday.lyr\r\n");
        s.Respond("250 Directory changed.");  // CDUP
        for (const auto* lyrics : {&HelpLyrics, &YesterdayLyrics}) {
            s.Respond("250 Directory changed.");
            s.Transfer(*lyrics);
            s.Respond("250 Directory changed.");
        }
        s.Respond("250 Directory changed.");  // CWD band
        s.Transfer("band - tab\tname.lyr\r\n");
        s.Respond("250 Directory changed.");
        s.Respond("250 Directory changed.");  // CWD beatles: the run of its key was broken
        s.Transfer("Beatles - Help!.lyr\r\n");
        s.Respond("250 Directory changed.");
        s.Transfer(HostileSponsorListing);
        s.Transfer(Picture);
        s.Transfer(Link);
        s.WaitForClose();
    });
    Open();
    UseQuickLimits();
    AddEntry("AC/DC", "Back in Black", "");    // no lyrics file name: not looked up
    AddEntry("The Beatles", "Help!", "");      // folder "Beatles" listed, entered in lower case
    AddEntry("the beatles", "Yesterday", "");  // same key: the listing on hand serves again
    AddEntry("Band", "Tab\tName", "");         // the matching name holds a control character
    AddEntry("Ghost", "Song", "");             // not listed: no commands
    AddEntry("Beatles", "Something", "");      // listed again after another key; no match

    MainForm->LyricsDownload();

    EXPECT_EQ(dialogs->Texts(), Lines{"Downloaded 2 new lyrics files."});
    const Lines login = {"user anna", "pass Tr0ub4dor&3", "type I", "syst"};
    Lines expected = login;
    for (const char* line : {"PASV",
                             "nlst",
                             "CWD beatles",
                             "PASV",
                             "nlst *.lyr",
                             "CDUP",
                             "CWD beatles",
                             "PASV",
                             "retr Beatles - Help!.lyr",
                             "CDUP",
                             "CWD beatles",
                             "PASV",
                             "retr beatles - yesterday.lyr",
                             "CDUP",
                             "CWD band",
                             "PASV",
                             "nlst *.lyr",
                             "CDUP",
                             "CWD beatles",
                             "PASV",
                             "nlst *.lyr",
                             "CDUP",
                             "PASV",
                             "nlst data*.*",
                             "PASV",
                             "retr data1.jpg",
                             "PASV",
                             "retr data1.txt"})
        expected.push_back(line);
    EXPECT_EQ(scripted->Commands(), expected);  // and no QUIT: the connection is just closed

    EXPECT_EQ(FilesIn("lyrics"), (Names{"Beatles - Help!.lyr", "beatles - yesterday.lyr"}));
    EXPECT_EQ(ProgramFile("lyrics/beatles - yesterday.lyr"), YesterdayLyrics);
    EXPECT_EQ(FilesIn("bin"), (Names{"data1.jpg", "data1.txt"}));
    EXPECT_EQ(ProgramFile("bin/data1.jpg"), Picture);
    EXPECT_EQ(FilesIn(""), (Names{"Playlists", "bin", "lyrics", "server.ini"}));
    EXPECT_FALSE(std::filesystem::exists(temp / "data2.jpg"));
}

TEST_F(DownloadCommandsTest, SponsorDownloadFetchesTheSafeNamesOfTheLoginFolder)
{
    Serve([](TScriptedSession& s) {
        s.Login();
        s.Transfer(HostileSponsorListing);
        s.Transfer(Picture);
        s.Transfer(Link);
        s.WaitForClose();
    });
    Open();
    UseQuickLimits();

    MainForm->AdDownload();

    EXPECT_EQ(scripted->Commands(),
              (Lines{"user anna", "pass Tr0ub4dor&3", "type I", "syst", "PASV", "nlst data*.*",
                     "PASV", "retr data1.jpg", "PASV", "retr data1.txt"}));
    EXPECT_EQ(FilesIn("bin"), (Names{"data1.jpg", "data1.txt"}));
    EXPECT_EQ(ProgramFile("bin/data1.txt"), Link);
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_FALSE(MainForm->IdFTP1->Connected());
}

// A sponsor download that breaks off keeps what it fetched before, and says nothing.
TEST_F(DownloadCommandsTest, SponsorDownloadEndsSilentlyWhenTheServerBreaksOff)
{
    Serve([](TScriptedSession& s) {
        s.Login();
        s.Transfer("data1.jpg\r\ndata1.txt\r\n");
        s.Transfer(Picture);
        s.Respond("227 Entering Passive Mode (no address).");
        s.WaitForClose();
    });
    Open();
    UseQuickLimits();
    temp.WriteFile("program/bin/data1.txt", "the earlier link\r\n");

    MainForm->AdDownload();

    EXPECT_EQ(FilesIn("bin"), (Names{"data1.jpg", "data1.txt"}));
    EXPECT_EQ(ProgramFile("bin/data1.jpg"), Picture);
    EXPECT_EQ(ProgramFile("bin/data1.txt"), "the earlier link\r\n");
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_FALSE(MainForm->IdFTP1->Connected());
}

// For "nlst data*.*" a server may list anything: only names of the mask, in any letter case,
// are fetched.
TEST_F(DownloadCommandsTest, SponsorNamesOutsideTheMaskAreNeverWritten)
{
    Serve([](TScriptedSession& s) {
        s.Login();
        s.Transfer(
            "evil.sh\r\nCantovia.ini\r\ncantovia\r\nDATA2.JPG\r\nmydata1.jpg\r\ndata1\r\n"
            "lyrics\r\ndata1.jpg\r\n");
        s.Transfer(Picture);
        s.Transfer(Picture);
        s.WaitForClose();
    });
    Open();
    UseQuickLimits();

    MainForm->AdDownload();

    const Lines commands = scripted->Commands();
    EXPECT_EQ(Lines(commands.begin() + 4, commands.end()),
              (Lines{"PASV", "nlst data*.*", "PASV", "retr DATA2.JPG", "PASV", "retr data1.jpg"}));
    EXPECT_EQ(FilesIn("bin"), (Names{"DATA2.JPG", "data1.jpg"}));
    EXPECT_EQ(FilesIn(""), (Names{"Playlists", "bin", "lyrics", "server.ini"}));
}

// A server that sends a lyrics file without end: the download stops at the bound, says so,
// and the earlier copy stays whole.
TEST_F(DownloadCommandsTest, ALyricsFileOverItsBoundFailsAndKeepsTheEarlierCopy)
{
    Serve([](TScriptedSession& s) {
        s.Login();
        s.Transfer("beatles\r\n");
        s.Respond("250 Directory changed.");
        s.Transfer("beatles - help!.lyr\r\n");
        s.Respond("250 Directory changed.");
        s.Respond("250 Directory changed.");
        s.Passive();
        s.StartTransfer();
        s.FloodData(HelpLyrics);
        s.WaitForClose();
    });
    Open();
    UseQuickLimits();
    temp.WriteFile("program/lyrics/beatles - help!.lyr", "the earlier copy\r\n");
    AddEntry("The Beatles", "Help!", "");

    MainForm->LyricsDownload();

    EXPECT_EQ(dialogs->Texts(),
              Lines{"The file beatles - help!.lyr on the FTP server is larger than 1 MiB."});
    EXPECT_EQ(FilesIn("lyrics"), Names{"beatles - help!.lyr"});
    EXPECT_EQ(ProgramFile("lyrics/beatles - help!.lyr"), "the earlier copy\r\n");
    EXPECT_FALSE(MainForm->IdFTP1->Connected());
}

TEST_F(DownloadCommandsTest, ASponsorFileOverItsBoundFailsSilentlyAndKeepsTheEarlierCopy)
{
    std::uint64_t flooded = 0;
    Serve([&flooded](TScriptedSession& s) {
        s.Login();
        s.Transfer("data1.jpg\r\ndata1.txt\r\n");
        s.Passive();
        s.StartTransfer();
        flooded = s.FloodData(Picture);
        s.WaitForClose();
    });
    Open();
    UseQuickLimits();
    temp.WriteFile("program/bin/data1.jpg", "the earlier picture");

    MainForm->AdDownload();
    scripted->Commands();

    EXPECT_GT(flooded, std::uint64_t{4} << 20);
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(FilesIn("bin"), Names{"data1.jpg"});
    EXPECT_EQ(ProgramFile("bin/data1.jpg"), "the earlier picture");
}

// At a song start the sponsor download has one limit as a whole, far below the client's
// per-step limits (and below the test server's own time-out, 20 s).
TEST_F(DownloadCommandsTest, TheSongStartSponsorDownloadEndsWithinItsLimit)
{
    const std::pair<const char*, std::function<void(TScriptedSession&)>> cases[] = {
        {"a silent server", [](TScriptedSession& s) { s.WaitForClose(); }},
        {"a trickling listing",
         [](TScriptedSession& s) {
             s.Login();
             s.Passive();
             s.StartTransfer();
             s.DripData("data1.jpg\r\n");
         }},
    };
    Open();
    for (const auto& [name, script] : cases) {
        SCOPED_TRACE(name);
        dialogs->shown.clear();
        Serve(script);
        MainForm->IdFTP1 = std::make_unique<TIdFTP>();
        TFtpLimits& limits = MainForm->IdFTP1->Limits;
        limits.ConnectMs = limits.ReplyMs = limits.LoginMs = limits.ListMs = 60000;
        MainForm->SponsorDownloadLimitMs = 300;

        const auto start = std::chrono::steady_clock::now();
        CheckSponsorFiles();
        const auto took = std::chrono::steady_clock::now() - start;

        EXPECT_LT(took, std::chrono::seconds(10));
        EXPECT_EQ(dialogs->Texts(), Lines{"Sponsor files are more than 30 days old. Please "
                                          "connect to the internet to update."});
        EXPECT_FALSE(MainForm->IdFTP1->Connected());
        scripted.reset();
    }
}

// Paints of the main window, each noting whether the menu was closed by then.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QMenu* menu) : menu_(menu) {}
    bool paintedWithMenuClosed = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !menu_->isVisible()) paintedWithMenuClosed = true;
        return false;
    }

private:
    QMenu* menu_;
};

// The File menu that started the download is closed, and the window painted without it,
// before the first call that holds the thread.
TEST_F(DownloadCommandsTest, TheMenuClosesAndTheWindowIsPaintedBeforeTheWait)
{
    Open();
    MainForm->show();
    refusing = std::make_unique<TRefusingFtpServer>();
    PointAtPort(refusing->Port());
    QMenu* menu = MainForm->File1;
    menu->popup(MainForm->mapToGlobal(QPoint(0, 0)));
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    PaintWatch watch(menu);
    MainForm->installEventFilter(&watch);
    bool closedAtTheBox = false;
    bool paintedAtTheBox = false;
    boxes->onBox = [&] {
        closedAtTheBox = !menu->isVisible() && !QApplication::activePopupWidget();
        paintedAtTheBox = watch.paintedWithMenuClosed;
    };

    MainForm->DownloadLyricsMenu->trigger();

    ASSERT_EQ(dialogs->Texts(), Lines{"421 Service not available."});
    EXPECT_EQ(refusing->Connections(), 1);
    EXPECT_TRUE(closedAtTheBox);
    EXPECT_TRUE(paintedAtTheBox);
    MainForm->removeEventFilter(&watch);
}

}  // namespace
