// The sponsor image rotation, its link and hint, how the picture is drawn, and the browser.
#include "platform/ui/QtText.h"
#include "tests/downloads/DownloadsFixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using Urls = std::vector<std::string>;

class SponsorImageTest : public DownloadsTest {
public:
    // data<N>.jpg is 10 * N pixels wide, so the picture on show tells its number.
    void WriteImage(int n)
    {
        temp.WriteFile("program/bin/data" + std::to_string(n) + ".jpg", JpegBytes(10 * n, 10));
    }
    // Takes the raw bytes, so that each test chooses its own line ends, or none.
    void WriteLink(int n, const std::string& bytes)
    {
        temp.WriteFile("program/bin/data" + std::to_string(n) + ".txt", bytes);
    }
    // Deletes the folder as a whole and makes it again, so that no image or link of an earlier
    // case is left to be found.
    void EmptyBinFolder()
    {
        std::filesystem::remove_all(programDir + "/bin");
        temp.MakeFolder("program/bin");
    }
    // Gives 0 when nothing is shown, which fits the rule of 10 pixels per number with number 0.
    int ShownWidth() const
    {
        const QPixmap picture = MainForm->AdImage->pixmap();
        return picture.isNull() ? 0 : picture.width();
    }
    std::string Hint() const { return FromQt(MainForm->AdImage->toolTip()); }
};

TEST_F(SponsorImageTest, RotationRunsFromOneToTheFirstMissingImage)
{
    struct Case {
        const char* name;
        std::vector<int> images;
        std::vector<int> shown;  // SponsorIndex after each call; 0: nothing shown
    };
    // With 1, 2 and 4 the step after 2 finds no 3 and goes back to 1, so 4 is never shown. With
    // only 2 present the first step looks for 1, finds nothing and leaves the index at 0.
    const Case cases[] = {
        {"three images", {1, 2, 3}, {1, 2, 3, 1, 2, 3, 1}},
        {"a gap before 4", {1, 2, 4}, {1, 2, 1, 2}},
        {"no image 1", {2}, {0, 0}},
        {"none", {}, {0}},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyBinFolder();
        for (int n : c.images) WriteImage(n);
        // Index and picture are cleared by hand, because a call that finds no image leaves the
        // last picture standing and would carry it over from the case before.
        MainForm->SponsorIndex = 0;
        MainForm->AdImage->SetPicture(QPixmap());
        for (int expected : c.shown) {
            ShowNextSponsorImage();
            EXPECT_EQ(MainForm->SponsorIndex, expected);
            EXPECT_EQ(ShownWidth(), 10 * expected);
        }
    }
}

TEST_F(SponsorImageTest, StartUpShowsTheFirstImageWithItsLink)
{
    // The files must lie there before the start, since it is the start itself that shows the first
    // image; no rotation call follows.
    temp.WriteFile("program/bin/data1.jpg", JpegBytes(10, 10));
    temp.WriteFile("program/bin/data1.txt", "https://one.example/\r\nnot read\r\n");
    CreateAndStart();
    EXPECT_EQ(MainForm->SponsorIndex, 1);
    EXPECT_EQ(ShownWidth(), 10);
    EXPECT_EQ(MainForm->SponsorLink, "https://one.example/");
    EXPECT_EQ(Hint(), "https://one.example/");
}

TEST_F(SponsorImageTest, TheLinkIsTheFirstLineOfTheLinkFile)
{
    struct Case {
        const char* name;
        std::optional<std::string> linkFile;  // nullopt: no data1.txt
        std::string link;
    };
    // An empty first line means no link, even when an address follows on the second line.
    const Case cases[] = {
        {"no link file", std::nullopt, ""},
        {"empty file", "", ""},
        {"empty first line", "\r\nhttps://second.example/\r\n", ""},
        {"first of two lines", "https://one.example/a?b=1\r\nhttps://two.example/\r\n",
         "https://one.example/a?b=1"},
        {"no line end", "https://one.example/", "https://one.example/"},
    };
    Open();
    WriteImage(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Does nothing when the file is not there, as in the first round.
        std::filesystem::remove(programDir + "/bin/data1.txt");
        if (c.linkFile) WriteLink(1, *c.linkFile);
        MainForm->SponsorIndex = 0;
        // Leftover values in link and hint, so that an empty result proves they were cleared and
        // not merely never set.
        MainForm->SponsorLink = "https://stale.example/";
        MainForm->AdImage->SetHint("https://stale.example/");
        boxes->shown.clear();

        ShowNextSponsorImage();
        MainForm->AdImage->ClickFully();

        EXPECT_EQ(MainForm->SponsorLink, c.link);
        EXPECT_EQ(Hint(), c.link);
        // With an empty link a click opens nothing and also gives no message, unlike a link that
        // is not a web address.
        EXPECT_EQ(boxes->Urls(), c.link.empty() ? Urls{} : Urls{c.link});
        EXPECT_TRUE(dialogs->Texts().empty());
    }
}

TEST_F(SponsorImageTest, AnUnreadablePictureShowsNothingButKeepsItsLink)
{
    Open();
    WriteImage(1);
    temp.WriteFile("program/bin/data2.jpg", "this is no JPEG picture");
    WriteLink(2, "https://two.example/\r\n");

    ShowNextSponsorImage();
    // A good picture has to be on show first; only then does the width of 0 below prove that the
    // old one was taken away.
    ASSERT_EQ(ShownWidth(), 10);
    ShowNextSponsorImage();

    // The unreadable file still counts as present, so the rotation moves on to it instead of going
    // back to 1.
    EXPECT_EQ(MainForm->SponsorIndex, 2);
    EXPECT_EQ(ShownWidth(), 0);
    EXPECT_EQ(Hint(), "https://two.example/");
    MainForm->AdImageClick();
    EXPECT_EQ(boxes->Urls(), Urls{"https://two.example/"});
    EXPECT_TRUE(dialogs->Texts().empty());
}

TEST_F(SponsorImageTest, ASetThatVanishesLeavesTheLastPictureAndLink)
{
    Open();
    WriteImage(1);
    WriteLink(1, "https://one.example/\r\n");
    ShowNextSponsorImage();
    EmptyBinFolder();

    ShowNextSponsorImage();

    // From index 1 the step finds neither image 2 nor image 1 and ends at 0, so a set that comes
    // back starts again with image 1.
    EXPECT_EQ(MainForm->SponsorIndex, 0);
    EXPECT_EQ(ShownWidth(), 10);
    EXPECT_EQ(MainForm->SponsorLink, "https://one.example/");
    EXPECT_EQ(Hint(), "https://one.example/");
}

// The limits are loose because JPEG does not keep colours exactly; the alpha check keeps a
// transparent pixel from passing.
bool IsGreen(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.alpha() == 255 && c.green() > 200 && c.red() < 60 && c.blue() < 60;
}

// The picture keeps its own size, centred in the 180 x 60 area; a larger one is cut evenly.
TEST_F(SponsorImageTest, ThePictureIsDrawnCentredAtItsOwnSize)
{
    Open();
    temp.WriteFile("program/bin/data1.jpg", JpegBytes(40, 20));
    // 16 px of red around a green 180 x 60 middle: only the middle shows. (Edges on whole
    // JPEG blocks, so the colours stay clean.)
    QImage large(212, 92, QImage::Format_RGB32);
    large.fill(Qt::red);
    // Green fills x from 16 to 195 and y from 16 to 75, which is what remains of 212 x 92 when 16
    // pixels are cut from each side.
    for (int y = 16; y < 76; ++y)
        for (int x = 16; x < 196; ++x) large.setPixelColor(x, y, Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    large.save(&buffer, "JPG", 100);
    temp.WriteFile("program/bin/data2.jpg", bytes.toStdString());

    ShowNextSponsorImage();
    QImage shown = MainForm->AdImage->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(180, 60));
    // A 40 x 20 picture centred in 180 x 60 covers x from 70 to 109 and y from 20 to 39. The
    // points at 71,21 and 108,38 lie one pixel inside two opposite corners, and the four outside
    // points a few pixels beyond each edge, so a shifted or stretched picture fails.
    EXPECT_TRUE(IsGreen(shown, 90, 30));
    EXPECT_TRUE(IsGreen(shown, 71, 21));
    EXPECT_TRUE(IsGreen(shown, 108, 38));
    for (const QPoint outside : {QPoint(67, 30), QPoint(113, 30), QPoint(90, 17), QPoint(90, 43)})
        EXPECT_FALSE(IsGreen(shown, outside.x(), outside.y())) << outside.x() << "," << outside.y();

    ShowNextSponsorImage();
    shown = MainForm->AdImage->grab().toImage();
    // The corner points lie one pixel inside the area; a cut that was off by more than a pixel to
    // any side would bring red into at least one of them.
    for (const QPoint inside :
         {QPoint(1, 1), QPoint(178, 1), QPoint(1, 58), QPoint(178, 58), QPoint(90, 30)})
        EXPECT_TRUE(IsGreen(shown, inside.x(), inside.y())) << inside.x() << "," << inside.y();
}

// Links come from the server: only web addresses are handed to the browser.
TEST_F(SponsorImageTest, OnlyWebAddressesGoToTheBrowser)
{
    struct Case {
        std::string link;
        bool opens;
    };
    // The scheme is accepted in capitals too. The refused ones are a local file, a bare path, a
    // script and a text that a program would take for an option.
    const Case cases[] = {
        {"https://one.example/", true}, {"HTTP://ONE.EXAMPLE/", true},
        {"file:///etc/passwd", false},  {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false}, {"--help", false},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        boxes->shown.clear();
        // Set directly, so the check at the click is tested apart from the reading of link files.
        MainForm->SponsorLink = c.link;

        MainForm->AdImageClick();

        if (c.opens) {
            EXPECT_EQ(boxes->Urls(), Urls{c.link});
            EXPECT_TRUE(dialogs->Texts().empty());
        } else {
            EXPECT_EQ(boxes->Urls(), Urls{});
            EXPECT_EQ(dialogs->Texts(),
                      std::vector<std::string>{"The sponsor's link is not a web address."});
        }
    }
}

TEST_F(SponsorImageTest, OnlineGuideOpensTheConfiguredAddress)
{
    Open();
    // Written after the windows were opened, and changed again below, so the address has to be
    // read when the menu item is used and not once at the start.
    WriteServerIni({"UserGuideUrl=https://guide.example/cantovia.html"});
    MainForm->OnlineHelp1->trigger();
    EXPECT_EQ(boxes->Urls(), Urls{"https://guide.example/cantovia.html"});
    EXPECT_TRUE(dialogs->Texts().empty());

    boxes->shown.clear();
    // The file is there but lacks the address, so the message must name the setting to add.
    WriteServerIni({"FtpHost=127.0.0.1"});
    MainForm->OnlineHelp1->trigger();
    EXPECT_EQ(boxes->Urls(), Urls{});
    ASSERT_EQ(dialogs->Texts().size(), 1u);
    EXPECT_NE(dialogs->Texts()[0].find("set UserGuideUrl in server.ini"), std::string::npos);
}

TEST_F(SponsorImageTest, ABrowserThatCannotStartIsReported)
{
    Open();
    // The address itself is a proper web address, so the only thing left to fail is the start of
    // the browser.
    dialogs->urlOpens = false;
    MainForm->BrowseTo("https://one.example/", "", "");
    EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{"The web browser could not be started."});
}

// The desktop's opener gets the address as its one argument, with no shell in between.
class DesktopOpenerTest : public SponsorImageTest {
public:
    void SetUp() override
    {
        SponsorImageTest::SetUp();
        const std::string folder = temp.MakeFolder("opener");
        log = folder + "/arguments";
        // The script stands in for the desktop's opener: it writes the number of its arguments and
        // then each one in brackets. It fills a .part file and renames it at the end, so once the
        // log exists under its own name it is complete.
        const std::string script =
            temp.WriteFile("opener/xdg-open",
                           "#!/bin/sh\n{ printf '%s\\n' \"$#\"; for a in \"$@\"; do "
                           "printf '[%s]\\n' \"$a\"; done; } > '" +
                               log + ".part'\nmv '" + log + ".part' '" + log + "'\n");
        // The script must be executable, or the search through PATH would pass it over.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        // getenv gives null when PATH is not set, and a string must not be built from null.
        oldPath = path ? path : "";
        // Put in front of the old value, so that this xdg-open is found before an installed one.
        setenv("PATH", (folder + ":" + oldPath).c_str(), 1);
        boxes->realOpener = true;
    }
    void TearDown() override
    {
        // PATH belongs to the whole process; left as it is, later tests would still find the
        // script.
        setenv("PATH", oldPath.c_str(), 1);
        SponsorImageTest::TearDown();
    }
    // What the opener recorded, once it has run (a generous bound on a process start).
    std::string Arguments() const
    {
        // The opener runs as a process of its own and may finish after the click has returned, so
        // the log is awaited in steps of 5 ms for up to 20 seconds.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(log) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return TempFolder::ReadFile(log);
    }
    std::string log, oldPath;
};

TEST_F(DesktopOpenerTest, TheSponsorLinkIsOneArgumentOfTheOpener)
{
    Open();
    // A shell would split this link at the blank, the ampersand and the semicolon and run the
    // parts in $( ) and backquotes; the recorded text must hold all of it unchanged.
    const std::string link = "https://one.example/a b?x=1&y=$(touch pwned);echo `id` 'q'";
    WriteImage(1);
    WriteLink(1, link + "\r\n");
    ShowNextSponsorImage();

    MainForm->AdImageClick();

    // The leading 1 is the number of arguments, so the blank inside the link did not divide it.
    EXPECT_EQ(Arguments(), "1\n[" + link + "]\n");
    EXPECT_TRUE(dialogs->Texts().empty());
}

}  // namespace
