// The sponsor download and the age check that calls it at every song start.
#include "platform/core/FileSystem.h"
#include "platform/ftp/FtpClient.h"
#include "tests/downloads/DownloadsFixture.h"

namespace {

using Names = std::set<std::string>;

// The same text is expected when the set is missing altogether, not just when it is old.
const std::string OldFilesText =
    "Sponsor files are more than 30 days old. Please connect to the internet to update.";

class SponsorFilesTest : public DownloadsTest {
public:
    // The age check rests on this one file; the other sponsor files have no say in it.
    std::string FirstImage() const { return programDir + "/bin/data1.jpg"; }
    std::unique_ptr<TRefusingFtpServer> refusing;

    // Points server.ini at a server that counts the download attempts.
    void CountAttempts()
    {
        // The new server is built before the old one is destroyed, so it gets its port while the
        // old one still holds its own, and its count starts at zero.
        refusing = std::make_unique<TRefusingFtpServer>();
        PointAtPort(refusing->Port());
    }
};

TEST_F(SponsorFilesTest, SponsorDownloadFetchesTheDataFilesOfTheLoginFolder)
{
    ServerFile("data1.jpg", JpegBytes(20, 10));
    ServerFile("data1.txt", "https://one.example/\r\n");
    // Matched in spite of its capitals and stored under the server's spelling, while the lyrics in
    // the subfolder and readme.txt are left alone.
    ServerFile("DATA2.JPG", JpegBytes(30, 10));
    ServerFile("beatles/beatles - help!.lyr", "0000100 Help!\r\n");
    ServerFile("readme.txt", "not a sponsor file\r\n");
    Serve();
    Open();
    // An older copy under a name the server also has; the download must replace it.
    temp.WriteFile("program/bin/data1.txt", "the old link\r\n");

    MainForm->AdDownload();

    EXPECT_EQ(FilesIn("bin"), (Names{"data1.jpg", "data1.txt", "DATA2.JPG"}));
    EXPECT_EQ(ProgramFile("bin/data1.txt"), "https://one.example/\r\n");
    EXPECT_EQ(FilesIn("lyrics"), Names{});
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_FALSE(MainForm->IdFTP1->Connected());
}

// Whatever goes wrong, the sponsor download says nothing and leaves the bin folder as it was.
TEST_F(SponsorFilesTest, SponsorDownloadFailuresAreSilent)
{
    struct Case {
        const char* name;
        std::function<void(SponsorFilesTest&)> arrange;
    };
    const Case cases[] = {
        {"no server.ini", [](SponsorFilesTest&) {}},
        {"no host", [](SponsorFilesTest& t) { t.WriteServerIni({"FtpUser=anna"}); }},
        {"nothing listens", [](SponsorFilesTest& t) { t.PointAtPort(ClosedLoopbackPort()); }},
        {"refused", [](SponsorFilesTest& t) { t.CountAttempts(); }},
        {"error reply for an unmatched mask",
         [](SponsorFilesTest& t) { t.Serve({"--nomatch-550"}); }},
        {"a folder where the picture goes",
         [](SponsorFilesTest& t) {
             t.ServerFile("data1.jpg", JpegBytes(20, 10));
             t.Serve();
         }},
    };
    Open();
    temp.MakeFolder("program/bin/data1.jpg/");  // a fetch into it fails
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stopping the last server and removing its server.ini gives each case a fresh start; the
        // first case arranges nothing and relies on this.
        server.reset();
        std::filesystem::remove(programDir + "/server.ini");
        c.arrange(*this);

        MainForm->AdDownload();

        EXPECT_TRUE(dialogs->shown.empty());
        EXPECT_FALSE(MainForm->IdFTP1->Connected());
        // The one name is the folder made above, which the listing includes; the next line shows
        // that no picture took its place.
        EXPECT_EQ(FilesIn("bin"), Names{"data1.jpg"});
        EXPECT_TRUE(DirectoryExists(FirstImage()));
    }
}

// The age of data1.jpg, in whole days from the start of today, decides: over 7 one download,
// over 30 a download, the message and a second download.
TEST_F(SponsorFilesTest, AgeOfTheFirstImageDecidesOnDownloadsAndTheMessage)
{
    struct Case {
        int ageDays;  // negative: a time in the future
        int downloads;
        bool message;
    };
    // The ages lie on both sides of each limit: 7 and 8 for the first download, 30 and 31 for the
    // message. A time 8 days ahead counts like 8 days back and gives one download.
    const Case cases[] = {{0, 0, false}, {7, 0, false},  {8, 1, false}, {30, 1, false},
                          {31, 2, true}, {400, 2, true}, {-8, 1, false}};
    Open();
    temp.WriteFile("program/bin/data1.jpg", JpegBytes(20, 10));
    int attemptsAtMessage = -1;
    // Looks up the server through the fixture when the box opens, so it reads the count of the
    // current case although each round replaces the server.
    boxes->onBox = [&] { attemptsAtMessage = refusing->Connections(); };
    for (const auto& c : cases) {
        SCOPED_TRACE("age " + std::to_string(c.ageDays));
        // A refused download cannot renew the picture, so the file keeps the age set below and the
        // connections tell how often a download was tried.
        CountAttempts();
        boxes->boxes.clear();
        attemptsAtMessage = -1;
        SetAgeInDays(FirstImage(), c.ageDays);

        CheckSponsorFiles();

        // For 31 days the count is 1 when the message opens and 2 at the end; for 8 days it is 1
        // and no message comes.
        EXPECT_EQ(refusing->Connections(), c.downloads);
        if (c.message) {
            ASSERT_EQ(boxes->boxes.size(), 1u);
            EXPECT_EQ(boxes->boxes[0].text, OldFilesText);
            EXPECT_EQ(boxes->boxes[0].type, TMsgDlgType::mtError);
            EXPECT_EQ(attemptsAtMessage, 1);  // between the two downloads
        } else {
            EXPECT_TRUE(boxes->boxes.empty());
        }
    }
}

// A set older than 30 days gets the message even when the first download renewed it.
TEST_F(SponsorFilesTest, TheDecisionRestsOnTheTimeReadBeforeTheFirstDownload)
{
    ServerFile("data1.jpg", JpegBytes(20, 10));
    Serve();
    Open();
    temp.WriteFile("program/bin/data1.jpg", "an old picture");
    // Must follow the writing of the file, which would set the time to now.
    SetAgeInDays(FirstImage(), 31);

    CheckSponsorFiles();

    // The message comes although the picture on disk is new by then, as the next check proves.
    EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{OldFilesText});
    EXPECT_EQ(ProgramFile("bin/data1.jpg"), TempFolder::ReadFile(serverRoot + "/data1.jpg"));
}

TEST_F(SponsorFilesTest, AMissingSetIsFetchedAndReportedWhenItStaysMissing)
{
    struct Case {
        const char* name;
        std::function<void(SponsorFilesTest&)> arrange;
        // Tells whether data1.jpg is there afterwards, and with it whether the message must stay
        // away.
        bool fetched;
    };
    // The case that brings the set has to come last: the loop does not remove data1.jpg, so a case
    // after it would not start with a missing set.
    const Case cases[] = {
        {"no host", [](SponsorFilesTest& t) { t.WriteServerIni({"FtpUser=anna"}); }, false},
        {"nothing listens", [](SponsorFilesTest& t) { t.PointAtPort(ClosedLoopbackPort()); },
         false},
        {"server without sponsor files", [](SponsorFilesTest& t) { t.Serve(); }, false},
        {"server with the set",
         [](SponsorFilesTest& t) {
             t.ServerFile("data1.jpg", JpegBytes(20, 10));
             t.Serve();
         },
         true},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reset();
        boxes->boxes.clear();
        c.arrange(*this);

        CheckSponsorFiles();

        EXPECT_EQ(FileExists(FirstImage()), c.fetched);
        if (c.fetched) {
            EXPECT_TRUE(boxes->boxes.empty());
        } else {
            ASSERT_EQ(boxes->boxes.size(), 1u);
            EXPECT_EQ(boxes->boxes[0].text, OldFilesText);
        }
    }
}

// A missing set is tried once per song start, never twice.
TEST_F(SponsorFilesTest, AMissingSetIsTriedOnceAtEverySongStart)
{
    Open();
    CountAttempts();
    int attemptsAtMessage = -1;
    boxes->onBox = [&] { attemptsAtMessage = refusing->Connections(); };

    CheckSponsorFiles();
    // The attempt comes before the message, so a set that arrives in time would not be reported.
    EXPECT_EQ(attemptsAtMessage, 1);
    CheckSponsorFiles();
    // One attempt for each of the two calls. If a missing set were handled like one over 30 days
    // old, with a second try after the message, this would be 4.
    EXPECT_EQ(refusing->Connections(), 2);
    EXPECT_EQ(dialogs->Texts(), (std::vector<std::string>{OldFilesText, OldFilesText}));
}

}  // namespace
