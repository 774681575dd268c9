// The real boxes: a long path without blanks wraps, so the whole text can be read.
#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// U+200B has no width but allows a line break. The first test strips it to compare the text with
// its input, yet leaves it in the label's text for the layout, where it is what lets a name
// without blanks wrap.
const QChar ZeroWidthSpace(0x200B);

// Finds the box's main text by the object name Qt gives that label, since a message box may hold
// other labels, such as the one for its icon. The result is null when no label has that name.
QLabel* TextLabel(QMessageBox& box)
{
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->objectName() == "qt_msgbox_label") return label;
    return nullptr;
}

TEST(MessageBoxTest, ALongPathWrapsAndIsShownWhole)
{
    // The loop counts bytes, not characters: each folder adds 35 bytes, the ö taking two of them.
    // From 6 bytes, eleven folders give 391, so a twelfth is added and the path leaves the loop at
    // 426.
    std::string path = "/music";
    while (path.size() < 400) path += "/Bj\xc3\xb6rkAndAnUnusuallyLongFolderName";
    // One name of 150 equal letters has no blank, slash or capital inside it, so a break chance at
    // such places alone would not be enough.
    path += "/" + std::string(150, 'x');
    path += "/j\xc3\xb3ga.mp3";
    const TBoxText text = TBoxText("The file does not exist: ").Path(path);
    auto box = MakeMessageBox(QMessageBox::NoIcon, "Cantovia", text, QMessageBox::Ok);
    box->show();
    // Lets the pending show and layout events run, because the sizes read below are those of the
    // laid-out box.
    QApplication::processEvents();
    QLabel* label = TextLabel(*box);
    ASSERT_NE(label, nullptr);

    // This is a copy: remove() changes it in place, while the label keeps its break chances for
    // the layout below.
    QString shown = label->text();
    EXPECT_EQ(shown.remove(ZeroWidthSpace), QString::fromUtf8("The file does not exist: " + path))
        << "only break chances are added";
    const int screenWidth = QApplication::primaryScreen()->availableGeometry().width();
    EXPECT_LE(box->width(), screenWidth);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LE(label->geometry().right(), box->rect().right());
    // Laid out as the label lays it out, no line is wider than the label: nothing is cut off.
    const int width = label->contentsRect().width();
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal widest = 0;
    int lines = 0;
    // An invalid line means that the text is used up. A stretch that cannot be broken makes
    // naturalTextWidth() larger than the width set for its line, so the widest line tells whether
    // something would be cut off.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        widest = std::max(widest, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    EXPECT_LE(widest, width);
    EXPECT_GT(lines, 3);
    EXPECT_GE(label->height(), lines * label->fontMetrics().height()) << "every line is shown";
}

TEST(MessageBoxTest, ShortTextsAndProgramTextsAreShownAsTheyAre)
{
    auto box = MakeMessageBox(QMessageBox::Critical, "Cantovia", TBoxText("File I/O error."),
                              QMessageBox::Ok);
    EXPECT_EQ(TextLabel(*box)->text(), "File I/O error.");
    // A program text is single-byte Windows-1252, a path the file system's spelling.
    const TBoxText mixed = TBoxText("Lyrics saved for Bj\xf6rk: ").Path("/a/Bj\xc3\xb6rk");
    // Each part is decoded in its own encoding: the single byte F6 of the program text and the
    // pair C3 B6 of the path both become ö. Bytes() joins the two parts without converting either.
    EXPECT_EQ(mixed.Shown(), QString::fromUtf8("Lyrics saved for Björk: /a/Björk"));
    EXPECT_EQ(mixed.Bytes(), "Lyrics saved for Bj\xf6rk: /a/Bj\xc3\xb6rk");
}

TEST(MessageBoxTest, TheStandardErrorBoxShowsTheFailedFileAsTheFileSystemSpellsIt)
{
    // The plain pointer is kept because ownership moves into SetDialogs(). It may be used only
    // while these dialogs are installed, so all checks come before the previous ones are put back.
    auto scripted = std::make_unique<TScriptedDialogs>();
    TScriptedDialogs* dialogs = scripted.get();
    auto previous = SetDialogs(std::move(scripted));
    // A path as the file system has it, and one made from single-byte tag texts.
    Application->ShowException(
        EInOutError("Cannot create file /m/Bj\xc3\xb6rk/a.lyr: No such file"));
    // F6 followed by an r, and F3 followed by a g, are not valid UTF-8, so this message has to be
    // read as single-byte text, unlike the one before it.
    Application->ShowException(EInOutError("Cannot create file /l/bj\xf6rk - j\xf3ga.lyr: Denied"));
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].kind, "error");
    EXPECT_EQ(dialogs->shown[0].shownText,
              QString::fromUtf8("Cannot create file /m/Björk/a.lyr: No such file"));
    EXPECT_EQ(dialogs->shown[1].shownText,
              QString::fromUtf8("Cannot create file /l/björk - jóga.lyr: Denied"));
    // Only the shown text is converted; the recorded text keeps the bytes of the exception.
    EXPECT_EQ(dialogs->shown[1].text, "Cannot create file /l/bj\xf6rk - j\xf3ga.lyr: Denied");
    SetDialogs(std::move(previous));
}

}  // namespace
