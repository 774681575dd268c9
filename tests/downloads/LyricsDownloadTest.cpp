// The lyrics download against a real FTP server (pyftpdlib on 127.0.0.1): what it fetches
// for which library entries, what it tells the user, and how it ends when something fails.
#include "platform/ftp/FtpClient.h"
#include "player/rules/LyricsFile.h"
#include "tests/downloads/DownloadsFixture.h"

#include <map>

namespace {

using Names = std::set<std::string>;

// The lone \xe9 byte, the CRLF line ends and the closing \x1a make this a strict sample: a
// transfer that converted text or line ends, or stopped at the control byte, would fail the
// comparison byte for byte.
const std::string YesterdayLyrics = "0001200 Yesterday\r\n0004100 all my \xe9 troubles\r\n\x1a";

// Its members are public because the arrange functions of FailureCase are plain lambdas that set
// up the fixture from outside.
class LyricsDownloadTest : public DownloadsTest {
public:
    // The server's files: one folder per artist key, sponsor files in the login folder.
    void LayOutServer()
    {
        // The folder is in lower case but the file name is not, so finding this song takes a match
        // that ignores letter case.
        ServerFile("beatles/Beatles - Yesterday.LYR", YesterdayLyrics);
        ServerFile("beatles/beatles - help!.lyr", "0000100 Help!\r\n");
        ServerFile("queen/queen - mustang.lyr", "lower\r\n");
        // Two files in one folder whose names differ only in case; this needs a case-sensitive
        // file system, and their contents tell them apart after the fetch.
        ServerFile("queen/Queen - Mustang.lyr", "mixed\r\n");
        ServerFile("queen/queen - bicycle.txt", "not a lyrics file\r\n");
        ServerFile("<unknown>/<unknown> - <unknown>.lyr", "untagged\r\n");
        // The library entry for this song is already marked "Yes", so its absence from the lyrics
        // folder proves that marked songs are skipped.
        ServerFile("abba/abba - waterloo.lyr", "0000000 Waterloo\r\n");
        // The artist's folder exists but holds another song, which must not be taken for the one
        // asked for.
        ServerFile("emptyband/emptyband - other song.lyr", "other\r\n");
        ServerFile("data1.jpg", JpegBytes(20, 10));
        ServerFile("data1.txt", "https://one.example/\r\n");
        ServerFile("data2.jpg", JpegBytes(30, 10));
        ServerFile("readme.txt", "not a sponsor file\r\n");
    }

    // Gives an empty text when no box came up, because the ASSERT that prints it runs in just that
    // situation and back() on an empty vector is undefined.
    std::string LastBoxText() const { return boxes->boxes.empty() ? "" : boxes->boxes.back().text; }

    // Owned by the fixture so that a server made inside an arrange function lives on until the
    // test ends; it stays null in tests that don't need it.
    std::unique_ptr<TRefusingFtpServer> refusing;
};

TEST_F(LyricsDownloadTest, FetchesTheMissingLyricsOfTheLibraryAndTheSponsorFiles)
{
    LayOutServer();
    Serve();
    Open();
    // Both older copies carry names the server also has, so the checks below show that a fetch
    // replaces an existing file.
    temp.WriteFile("program/lyrics/Beatles - Yesterday.LYR", "an older copy\r\n");
    temp.WriteFile("program/bin/data1.jpg", "an older picture");
    AddEntry("ABBA", "Waterloo", "Yes");       // has lyrics: never looked up
    AddEntry("Emptyband", "Song", "");         // folder without its file
    AddEntry("Nobody", "Nothing", "");         // no folder on the server
    AddEntry("Queen", "Mustang", "");          // two listed names differ in case only
    AddEntry("The Beatles", "Yesterday", "");  // key "beatles", listed name in capitals
    AddEntry("The Beatles", "Yesterday", "");  // the same song again: fetched again
    // The mark is a blank rather than an empty string, and the song is fetched all the same.
    AddEntry("<unknown>", "<unknown>", " ");   // a file without a tag

    MainForm->LyricsDownload();

    // Stops the test here if the count is wrong, since the next lines read the first box.
    ASSERT_EQ(boxes->boxes.size(), 1u) << LastBoxText();
    const auto& box = boxes->boxes[0];
    // The number counts fetches, not distinct files: Mustang in two spellings, Yesterday for each
    // of its two entries and the untagged file make 2 + 2 + 1 = 5, while only four files lie in
    // the folder.
    EXPECT_EQ(box.text, "Downloaded 5 new lyrics files.");
    EXPECT_EQ(box.type, TMsgDlgType::mtInformation);
    // Status and cursor are kept with the box as they were while it was open; the label and the
    // screen cursor checked below must be reset by the time the call returns.
    EXPECT_EQ(box.status, "Lyrics found: 5");
    EXPECT_EQ(box.cursor, TCursor::crHourGlass);
    EXPECT_EQ(MainForm->InternetStatusLabel->Caption(), "");
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
    EXPECT_FALSE(MainForm->IdFTP1->Connected());

    EXPECT_EQ(FilesIn("lyrics"), (Names{"Beatles - Yesterday.LYR", "queen - mustang.lyr",
                                        "Queen - Mustang.lyr", "<unknown> - <unknown>.lyr"}));
    EXPECT_EQ(ProgramFile("lyrics/Beatles - Yesterday.LYR"), YesterdayLyrics);  // byte for byte
    EXPECT_EQ(ProgramFile("lyrics/Queen - Mustang.lyr"), "mixed\r\n");
    // readme.txt lies in the same login folder and is left there, so the sponsor files are picked
    // by name.
    EXPECT_EQ(FilesIn("bin"), (Names{"data1.jpg", "data1.txt", "data2.jpg"}));
    // Comparing with the server's own file shows that the older picture is gone.
    EXPECT_EQ(ProgramFile("bin/data1.jpg"), TempFolder::ReadFile(serverRoot + "/data1.jpg"));
    // The lyrics lookup finds a fetched file under the server's spelling.
    EXPECT_EQ(FindLyricsFile(programDir, "The Beatles", "Yesterday"),
              programDir + "/lyrics/Beatles - Yesterday.LYR");
}

TEST_F(LyricsDownloadTest, AnEmptyLibraryStillListsTheServerAndFetchesTheSponsorFiles)
{
    LayOutServer();
    Serve();
    Open();

    MainForm->LyricsDownload();

    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].text, "No new lyrics files found.");
    EXPECT_EQ(boxes->boxes[0].type, TMsgDlgType::mtInformation);
    // With no find, no count ever replaces the search text, so it is still there when the result
    // box opens.
    EXPECT_EQ(boxes->boxes[0].status, "Searching..");
    EXPECT_EQ(MainForm->InternetStatusLabel->Caption(), "");
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
    EXPECT_EQ(FilesIn("lyrics"), Names{});
    EXPECT_EQ(FilesIn("bin"), (Names{"data1.jpg", "data1.txt", "data2.jpg"}));
}

// One entry is skipped for its mark and the other has a folder without its file, so both ways of
// finding nothing are covered; the count of 2 shows that the library is not rebuilt then.
TEST_F(LyricsDownloadTest, NothingFoundLeavesTheLibraryAsItIs)
{
    LayOutServer();
    Serve();
    Open();
    AddEntry("ABBA", "Waterloo", "Yes");
    AddEntry("Emptyband", "Song", "");

    MainForm->LyricsDownload();

    EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{"No new lyrics files found."});
    EXPECT_EQ(MainForm->SongCount, 2);
    EXPECT_EQ(FilesIn("lyrics"), Names{});
}

// After a download the library is rebuilt, and the fetched files mark their songs, whatever
// the letter case of the names the server gave them.
TEST_F(LyricsDownloadTest, TheRebuiltLibraryMarksTheSongsWhoseLyricsCame)
{
    LayOutServer();
    Serve();
    Open();
    AddSong("yesterday.mp3", "The Beatles", "Yesterday");
    AddSong("mustang.mp3", "Queen", "Mustang");
    AddSong("peaches.mp3", "Zappa", "Peaches");
    MainForm->MusicPath = MusicPathOfMusicFolder();
    RefreshMusicList();
    // Checked before the download, so that a library that was never filled is not mistaken for a
    // failed rebuild.
    ASSERT_EQ(MainForm->SongCount, 3);

    MainForm->LyricsDownload();

    // Three files for two songs: Yesterday once and both spellings of Mustang. Zappa has no folder
    // on the server.
    EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{"Downloaded 3 new lyrics files."});
    // Keyed by title, so the comparison does not depend on the order in which the rebuild sorts
    // the songs.
    std::map<std::string, std::string> marks;
    // Library entries are numbered from 1 up to and including SongCount.
    for (int i = 1; i <= MainForm->SongCount; ++i)
        marks[MainForm->Library.Titles[i]] = MainForm->Library.HasLyrics[i];
    EXPECT_EQ(marks, (std::map<std::string, std::string>{
                         {"Mustang", "Yes"}, {"Peaches", ""}, {"Yesterday", "Yes"}}));
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
}

// Every failure ends the download with the failure's text in an error box, the status
// cleared, the cursor back and no result message; what came before stays.
struct FailureCase {
    // Becomes part of the test's name through the last argument of the instantiation, so it must
    // be unique and made of letters, digits or underscores.
    const char* name;
    std::function<void(LyricsDownloadTest&)> arrange;  // before the windows are created
    // An empty string is found in any text, so cases that leave it empty check only that the box
    // says something.
    std::string errorPart;                             // the box's text holds this
    Names lyrics, bin;                                 // what lies there afterwards
};

// A class of its own for the parameter, so that the plain tests above can run without one.
class LyricsDownloadFailureTest : public LyricsDownloadTest,
                                  public testing::WithParamInterface<FailureCase> {};

TEST_P(LyricsDownloadFailureTest, EndsWithTheFailuresTextInAnErrorBox)
{
    LayOutServer();
    GetParam().arrange(*this);
    Open();
    AddEntry("The Beatles", "Yesterday", "");
    // Comes after a song the server has, so a failure at this entry shows that the file fetched
    // before it stays.
    AddEntry("Zappa", "Peaches", "");

    MainForm->LyricsDownload();

    ASSERT_EQ(boxes->boxes.size(), 1u);
    const auto& box = boxes->boxes[0];
    EXPECT_EQ(box.type, TMsgDlgType::mtError);
    EXPECT_FALSE(box.text.empty());
    EXPECT_NE(box.text.find(GetParam().errorPart), std::string::npos) << box.text;
    // Neither the wrong password nor the right one may show up in the error text.
    EXPECT_EQ(box.text.find("wrong-secret"), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find(Password), std::string::npos) << box.text;
    EXPECT_EQ(MainForm->InternetStatusLabel->Caption(), "");
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
    EXPECT_FALSE(MainForm->IdFTP1->Connected());
    EXPECT_EQ(MainForm->SongCount, 2);  // not rebuilt
    EXPECT_EQ(FilesIn("lyrics"), GetParam().lyrics);
    EXPECT_EQ(FilesIn("bin"), GetParam().bin);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LyricsDownloadFailureTest,
    testing::Values(
        FailureCase{"NoServerIni", [](LyricsDownloadTest&) {}, "set FtpHost in server.ini", {}, {}},
        FailureCase{"NoHost",
                    [](LyricsDownloadTest& t) {
                        // The file exists but names no host, which must give a message of its own
                        // kind rather than an attempt to connect.
                        t.WriteServerIni({"FtpUser=anna", "FtpPassword=x"});
                    },
                    "No lyrics server is configured",
                    {},
                    {}},
        FailureCase{"NothingListens",
                    [](LyricsDownloadTest& t) { t.PointAtPort(ClosedLoopbackPort()); },
                    "",
                    {},
                    {}},
        FailureCase{"ConnectionRefusedByTheServer",
                    [](LyricsDownloadTest& t) {
                        t.refusing = std::make_unique<TRefusingFtpServer>();
                        t.PointAtPort(t.refusing->Port());
                    },
                    "421 Service not available.",
                    {},
                    {}},
        FailureCase{"WrongPassword",
                    [](LyricsDownloadTest& t) {
                        t.Serve();
                        // Written after Serve because the port is known only once the server runs.
                        // Host and port are right, so the connection succeeds and the login is
                        // what fails.
                        t.WriteServerIni({"FtpHost=127.0.0.1",
                                          "FtpPort=" + std::to_string(t.server->Port()),
                                          "FtpUser=anna", "FtpPassword=wrong-secret"});
                    },
                    "530",
                    {},
                    {}},
        FailureCase{"NoLyricsFolder",
                    [](LyricsDownloadTest& t) {
                        // Nothing reaches the bin folder either: the failure at the first song
                        // ends the run before the sponsor files.
                        t.withLyricsFolder = false;
                        t.Serve();
                    },
                    "",
                    {},
                    {}},
        FailureCase{"NoBinFolder",
                    [](LyricsDownloadTest& t) {
                        // Lyrics are fetched before the sponsor files, so the song is already in
                        // place when the missing folder ends the run.
                        t.withBinFolder = false;
                        t.Serve();
                    },
                    "",
                    {"Beatles - Yesterday.LYR"},
                    {}},
        FailureCase{"ErrorReplyForAnUnmatchedMask",
                    [](LyricsDownloadTest& t) {
                        // Gives Zappa a folder without any lyrics file. With the option below the
                        // server answers an unmatched mask with an error instead of an empty list;
                        // Beatles comes first and is kept, and the sponsor files are never
                        // reached.
                        t.ServerFile("zappa/notes.txt", "no lyrics here\r\n");
                        t.Serve({"--nomatch-550"});
                    },
                    "550 No files found.",
                    {"Beatles - Yesterday.LYR"},
                    {}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Both menu items run the download over the whole library.
TEST_F(LyricsDownloadTest, BothMenuItemsRunTheDownload)
{
    LayOutServer();
    Serve();
    Open();
    AddEntry("The Beatles", "Yesterday", "");
    MainForm->DownloadLyricsMenu->trigger();
    EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{"Downloaded 1 new lyrics files."});

    // Without this the last check would pass on the copy from the first download, even if the
    // second menu item did nothing.
    std::filesystem::remove(programDir + "/lyrics/Beatles - Yesterday.LYR");
    ClearLibrary(MainForm->Library);  // whatever the rebuild after the first download made
    AddEntry("The Beatles", "Yesterday", "");
    MainForm->DownloadLyrics1->trigger();
    // The texts add up over the whole test, so the second download shows as a second, equal line.
    EXPECT_EQ(dialogs->Texts(), (std::vector<std::string>{"Downloaded 1 new lyrics files.",
                                                          "Downloaded 1 new lyrics files."}));
    EXPECT_EQ(FilesIn("lyrics"), Names{"Beatles - Yesterday.LYR"});
}

}  // namespace
