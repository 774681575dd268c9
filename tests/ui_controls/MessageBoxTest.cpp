// The real boxes: a long path without blanks wraps, so the whole text can be read.
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const QChar ZeroWidthSpace(0x200B);

QLabel* TextLabel(QMessageBox& box)
{
    for (QLabel* label : box.findChildren<QLabel*>())
        if (label->objectName() == "qt_msgbox_label") return label;
    return nullptr;
}

TEST(MessageBoxTest, ALongPathWrapsAndIsShownWhole)
{
    std::string path = "/music";
    while (path.size() < 400) path += "/Bj\xc3\xb6rkAndAnUnusuallyLongFolderName";
    path += "/" + std::string(150, 'x');
    path += "/j\xc3\xb3ga.mp3";
    const TBoxText text = TBoxText("The file does not exist: ").Path(path);
    auto box = MakeMessageBox(QMessageBox::NoIcon, "Cantovia", text, QMessageBox::Ok);
    box->show();
    QApplication::processEvents();
    QLabel* label = TextLabel(*box);
    ASSERT_NE(label, nullptr);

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
    EXPECT_EQ(mixed.Shown(), QString::fromUtf8("Lyrics saved for Björk: /a/Björk"));
    EXPECT_EQ(mixed.Bytes(), "Lyrics saved for Bj\xf6rk: /a/Bj\xc3\xb6rk");
}

}  // namespace
