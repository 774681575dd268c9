// The record panel: opening and closing with the window's heights, the layout of its
// controls, import from a text file, and the box's displayed lines.
#include "platform/core/FileSystem.h"
#include "platform/core/TextFile.h"
#include "tests/recorder/RecorderFixture.h"

#include <QFontMetricsF>
#include <QPushButton>

namespace {

using RecordPanelTest = RecorderTest;

TEST_F(RecordPanelTest, ControlsSitWhereTheLayoutPutsThem)
{
    TMainForm& f = *MainForm;
    // isHidden reads the widget's own hide flag, so the check does not depend on whether the main
    // window itself is on screen.
    EXPECT_TRUE(f.RecordPanel->isHidden());
    EXPECT_EQ(f.RecordPanel->height(), 159);
    EXPECT_EQ(f.RecordPanel->Align(), TAlign::alBottom);
    struct Case {
        QWidget* widget;
        QRect place;
        // Null for the text box: captions are compared only after the cast to QPushButton
        // succeeds, so the null pointer never reaches a string comparison.
        const char* caption;
        const char* hint;
        // The state before any recording: Undo and Stop start disabled, the rest can be used at
        // once.
        bool enabled;
    } cases[] = {
        {f.OpenButton, {8, 2, 92, 25}, "Import Lyrics", "", true},
        {f.RecordButton, {100, 2, 92, 25}, "Record Line", "", true},
        {f.EraseLineButton, {192, 2, 92, 25}, "Undo", "Undo", false},
        {f.StopButton, {284, 2, 92, 25}, "Stop", "", false},
        {f.ClearButton, {377, 2, 66, 25}, "Clear", "Clear lyrics", true},
        {f.CloseRecordButton, {443, 2, 92, 25}, "Close", "Close Record Window", true},
        {f.LyricSourceLines, {8, 32, 529, 121}, nullptr, "", true},
    };
    // The rows carry no name, so a failure prints the control's x instead; the caption can't
    // serve, being null for the text box.
    for (const auto& c : cases) {
        EXPECT_EQ(c.widget->parentWidget(), f.RecordPanel);
        EXPECT_EQ(c.widget->geometry(), c.place) << c.widget->geometry().x();
        EXPECT_EQ(c.widget->isEnabled(), c.enabled) << c.place.x();
        EXPECT_EQ(c.widget->toolTip().toStdString(), c.hint) << c.place.x();
        if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
            EXPECT_EQ(button->text().toStdString(), c.caption);
            EXPECT_FALSE(button->icon().isNull()) << c.caption;
        }
    }
    EXPECT_FALSE(f.LyricSourceLines->isReadOnly());
    // Wrapping at the box's width is what splits a long line into displayed pieces, and those
    // pieces are what gets stamped. The permanent scroll bar keeps that width from changing as
    // text grows.
    EXPECT_EQ(f.LyricSourceLines->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(f.LyricSourceLines->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(f.OpenDialog1.Title, "Open Lyric Source File");
    EXPECT_TRUE(f.OpenDialog1.Filter.empty());
}

// Each way in and out, from each state of the lyrics panel and "Lyrics Small Window".
TEST_F(RecordPanelTest, OpeningAndClosingMoveTheLowerEdgeByThePanelsShownOrHidden)
{
    struct Case {
        const char* name;
        bool lyricsShownBefore;
        bool smallWindowTicked;
        bool closeWithButton;
        // The record panel is 159 high and the lyrics panel adds 90, so opening both gives 249.
        // With the lyrics panel already shown only the 159 is added.
        int growth;             // on opening
        // Listed apart from lyricsShownAfter because one doesn't follow from the other: the first
        // row gives back 159 with the lyrics panel hidden, while the Close button gives back 249
        // in each of its rows.
        int shrink;             // on closing
        bool lyricsShownAfter;  // after closing
    } cases[] = {
        {"menu, ticked", false, true, false, 249, 159, false},
        {"menu, unticked", false, false, false, 249, 159, true},
        {"Close, ticked", false, true, true, 249, 249, false},
        {"Close, unticked", false, false, true, 249, 249, false},
        {"lyrics panel already shown", true, true, true, 159, 249, false},
    };
    for (const auto& c : cases) {
        TMainForm& f = *MainForm;
        // All rows share one window, so the lyrics panel is first hidden whatever the last row
        // left, then shown if this row wants it. The record panel is already closed by the end of
        // each round.
        f.HideBottomPanel(f.LyricsPanel);
        if (c.lyricsShownBefore) f.ShowBottomPanel(f.LyricsPanel);
        f.PanelView->setChecked(c.smallWindowTicked);
        // Taken after the panels are set up, since a row may end at another height than it began;
        // growth and shrink are differences, not fixed heights.
        const int before = f.Height();

        // The same menu action opens and closes, so the check mark has to follow the panel for the
        // second trigger to close it.
        f.RecordLyrics1->trigger();
        EXPECT_FALSE(f.RecordPanel->isHidden()) << c.name;
        EXPECT_FALSE(f.LyricsPanel->isHidden()) << c.name;
        EXPECT_TRUE(f.RecordLyrics1->isChecked()) << c.name;
        EXPECT_EQ(f.Height(), before + c.growth) << c.name;
        EXPECT_LT(f.LyricsPanel->y(), f.RecordPanel->y()) << c.name;

        const int open = f.Height();
        if (c.closeWithButton)
            f.CloseRecordButton->click();
        else
            f.RecordLyrics1->trigger();
        EXPECT_TRUE(f.RecordPanel->isHidden()) << c.name;
        EXPECT_FALSE(f.RecordLyrics1->isChecked()) << c.name;
        EXPECT_EQ(f.Height(), open - c.shrink) << c.name;
        EXPECT_EQ(!f.LyricsPanel->isHidden(), c.lyricsShownAfter) << c.name;
    }
}

TEST_F(RecordPanelTest, OpeningIsCutBackToTheWorkArea)
{
    MainForm->SetTop(300);  // 352 + 249 px would end at 901, below the work area's 738
    OpenPanel();
    // Only the lower edge is pinned down; whether the window moves up or gets shorter is left
    // open.
    EXPECT_EQ(MainForm->Top() + MainForm->Height(), 738);
}

TEST_F(RecordPanelTest, OpeningStopsTheLyricsAndEmptiesTheSixLines)
{
    // Switched on first, and the labels filled, so that the stopped timer and the empty lines can
    // only come from opening the panel.
    MainForm->SongTimer->SetEnabled(true);
    for (TLabel* label :
         {MainForm->Line1, MainForm->Line2, MainForm->Line3, LyricsFullscreen->Line1Full,
          LyricsFullscreen->Line2Full, LyricsFullscreen->Line3Full})
        label->SetCaption("old line");
    OpenPanel();
    EXPECT_FALSE(MainForm->SongTimer->Enabled());
    ExpectLines({"", "", ""}, "after opening");
}

TEST_F(RecordPanelTest, ClosingKeepsTheRecordingAndReopeningGoesOn)
{
    SetRows({{"Artist", "Title"}});
    OpenPanel();
    SetText("one\ntwo\nthree\n");
    StampAt(100);
    StampAt(200);
    MainForm->CloseRecordButton->click();
    OpenPanel();
    ExpectLines({"", "", ""}, "reopened");
    // The index counts the lines stamped so far. It survives closing, so the next stamp takes
    // "three" and not "one" again.
    EXPECT_EQ(MainForm->RecordIndex, 2);
    EXPECT_TRUE(MainForm->EraseLineButton->isEnabled());
    StampAt(300);
    EXPECT_EQ(MainForm->RecordedLines,
              (std::vector<std::string>{"0000100 one", "0000200 two", "0000300 three"}));
}

TEST_F(RecordPanelTest, ImportFillsTheBoxLineByLine)
{
    OpenPanel();
    // Values an import would not produce by itself, so a reset of the recording would show up
    // below.
    MainForm->RecordIndex = 3;
    MainForm->RecordedLines = {"kept"};
    // Mixed line ends, an empty line and no final line break: in the box each line ends in a
    // single \n, "Last" included.
    const std::string file = temp.WriteFile("words.txt", "First line\r\nSecond\n\r\nLast");
    dialogs->files.push_back(file);
    MainForm->OpenButton->click();

    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "open");
    EXPECT_EQ(dialogs->shown[0].text, "Open Lyric Source File");
    EXPECT_EQ(MainForm->LyricSourceLines->toPlainText().toStdString(),
              "First line\nSecond\n\nLast\n");
    EXPECT_EQ(MainForm->RecordIndex, 3);
    EXPECT_EQ(MainForm->RecordedLines, std::vector<std::string>{"kept"});

    // A cancelled dialog changes nothing.
    MainForm->OpenButtonClick();
    // No second file name was queued, and the text is neither emptied nor added twice.
    EXPECT_EQ(MainForm->LyricSourceLines->toPlainText().toStdString(),
              "First line\nSecond\n\nLast\n");
}

TEST_F(RecordPanelTest, ImportOfAnUnreadableFileSaysSoAndKeepsWhatWasRead)
{
    OpenPanel();
    const struct {
        std::string file;
        const char* boxAfter;
    } cases[] = {
        // Cannot be opened: the box keeps its text.
        {temp.Path() + "/missing.txt", "typed words\n"},
        {temp.WriteFile("plain", "x") + "/under a file.txt", "typed words\n"},
        // Opens, but reading fails at once: the emptied box holds the nothing read so far.
        {temp.MakeFolder("a folder"), ""},
    };
    for (const auto& c : cases) {
        // Refilled each round, because the folder case leaves the box empty.
        SetText("typed words\n");
        dialogs->shown.clear();
        dialogs->files.push_back(c.file);
        MainForm->OpenButton->click();
        // The file dialog is recorded in shown as well, but only the message is expected among the
        // texts. Stopping here on a mismatch also keeps back() off an empty list.
        ASSERT_EQ(dialogs->Texts(), std::vector<std::string>{"File I/O error."}) << c.file;
        EXPECT_EQ(dialogs->shown.back().kind, "dialog");
        EXPECT_EQ(dialogs->shown.back().type, TMsgDlgType::mtError);
        EXPECT_EQ(MainForm->LyricSourceLines->toPlainText().toStdString(), c.boxAfter) << c.file;
    }
}

TEST_F(RecordPanelTest, ImportedBytesKeepTheirSingleByteCharacters)
{
    OpenPanel();
    // The byte e9 alone is not valid UTF-8, so it must survive the way into the Qt box and back
    // out unchanged. The space after it ends the hex escape.
    const std::string file = temp.WriteFile("accents.txt", "Caf\xe9 au lait\r\n");
    dialogs->files.push_back(file);
    MainForm->OpenButtonClick();
    StampAt(5);
    EXPECT_EQ(MainForm->RecordedLines, std::vector<std::string>{"0000005 Caf\xe9 au lait"});
}

TEST_F(RecordPanelTest, ClearEmptiesTheBoxOnly)
{
    OpenPanel();
    SetText("one\ntwo\n");
    StampAt(10);
    MainForm->ClearButton->click();
    EXPECT_TRUE(MainForm->LyricSourceLines->toPlainText().isEmpty());
    EXPECT_EQ(MainForm->RecordIndex, 1);
    EXPECT_EQ(MainForm->RecordedLines, std::vector<std::string>{"0000010 one"});
    // The displayed lines stay as the stamp left them, "one" in the middle and "two" next,
    // although the box no longer holds either.
    ExpectLines({"", "one", "two"}, "after Clear");
}

// A line wider than the box is stamped piece by piece, as the box shows it.
TEST_F(RecordPanelTest, AWrappedLineIsStampedOncePerDisplayedPiece)
{
    OpenPanel();
    std::string longLine;
    // The running number makes the pieces differ, so a repeated or skipped one would spoil the
    // joined text.
    for (int i = 0; i < 12; ++i) longLine += "wandering words " + std::to_string(i) + " ";
    longLine += "end";
    SetText(longLine + "\nshort\n");

    QPlainTextEdit* box = MainForm->LyricSourceLines;
    const QFontMetricsF metrics(box->font());
    const int viewportWidth = box->viewport()->width();
    // If the text fitted on one row, nothing would wrap and the test would prove nothing.
    ASSERT_LT(viewportWidth, metrics.horizontalAdvance(ToQt(longLine)));

    std::string joined;
    int presses = 0;
    // Ends once the pieces add up to the whole line; the limit of 50 stops the loop if they never
    // do.
    while (joined.size() < longLine.size() && presses < 50) {
        StampAt(1000 + presses);
        // Skips the seven digits and the space of the stamp: "0001000 wandering" gives
        // "wandering".
        const std::string piece = MainForm->RecordedLines.back().substr(8);
        ASSERT_FALSE(piece.empty());
        // A space at the wrap point may hang past the edge, so it is trimmed for measuring but
        // kept in the joined text.
        EXPECT_LE(metrics.horizontalAdvance(ToQt(piece).trimmed()), viewportWidth) << piece;
        joined += piece;
        ++presses;
    }
    EXPECT_GT(presses, 1);
    EXPECT_EQ(joined, longLine);
    EXPECT_EQ(PanelLines()[2], "short");  // the next piece is the next text line
    StampAt(9000);
    EXPECT_EQ(MainForm->RecordedLines.back(), "0009000 short");
}

}  // namespace
