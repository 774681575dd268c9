// The lyrics recorder: the record panel, its six buttons and the text box of lyric lines.
// The system records while RecordPanel is visible; each "Record Line" stamps the next line
// of the text box, as the box displays it, with the player's position.
#include "player/Cantoviamain.h"

#include "platform/core/Exceptions.h"
#include "platform/core/TextFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/QtText.h"
#include "player/Colors.h"
#include "player/FullScreen.h"
#include "player/rules/LyricsFile.h"
#include "resources/Artwork.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr int RecordPanelHeight = 159;
constexpr int DesignClientWidth = 594;
constexpr int StampDigits = 7;
// The largest position a seven-digit stamp can hold. A longer stamp would be read back with
// its eighth digit as part of the text, so later positions are written as this one.
constexpr int LargestStamp = 9'999'999;

// The position in milliseconds as a stamp of seven digits, zero-padded on the left.
std::string TimeStamp(int positionMs)
{
    const int stamp = std::clamp(positionMs, 0, LargestStamp);
    std::string digits = std::to_string(stamp);
    return std::string(StampDigits - digits.size(), '0') + digits;
}

// The lines of the box as it displays them: a text line that the box wraps counts once per
// displayed piece, and an empty last line is not counted. Each piece keeps its characters as
// the box holds them (a blank at a wrap point stays at the end of its piece).
std::vector<std::string> DisplayedLines(QPlainTextEdit* box)
{
    QTextDocument* document = box->document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    std::vector<std::string> lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);  // lays out a block that is not laid out yet
        const QString text = block.text();
        const QTextLayout* textLayout = block.layout();
        if (!textLayout || textLayout->lineCount() == 0) {
            lines.push_back(FromQt(text));
            continue;
        }
        for (int i = 0; i < textLayout->lineCount(); ++i) {
            const QTextLine piece = textLayout->lineAt(i);
            QString shown = text.mid(piece.textStart(), piece.textLength());
            shown.remove(QChar::LineSeparator);  // a forced break inside a block ends its piece
            lines.push_back(FromQt(shown));
        }
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Line `index` of the displayed lines; empty before the first and past the last.
std::string LineAt(const std::vector<std::string>& lines, int index)
{
    if (index < 0 || index >= static_cast<int>(lines.size())) return {};
    return lines[index];
}

struct LyricLabels {
    TLabel* previous;
    TLabel* current;
    TLabel* coming;
};

// The lyrics panel's three lines and, when the full-screen window exists, its three.
std::vector<LyricLabels> LyricSurfaces(TMainForm& form)
{
    std::vector<LyricLabels> surfaces{{form.Line1, form.Line2, form.Line3}};
    if (LyricsFullscreen)
        surfaces.push_back({LyricsFullscreen->Line1Full, LyricsFullscreen->Line2Full,
                            LyricsFullscreen->Line3Full});
    return surfaces;
}

void EmptyLyricLabels(TMainForm& form)
{
    for (const auto& s : LyricSurfaces(form))
        for (TLabel* label : {s.previous, s.current, s.coming}) label->SetCaption("");
}

QPushButton* SpeedButton(QWidget* parent, int left, int top, int width, const char* caption,
                         const char* hint, Artwork::RecordGlyph glyph)
{
    auto* button = new QPushButton(QIcon(Artwork::RecordButtonGlyph(glyph)), caption, parent);
    SetBounds(button, left, top, width, 25);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);  // pressing it leaves the typing place in the text box
    if (hint) button->setToolTip(hint);
    return button;
}

}  // namespace

void TMainForm::CreateRecordPanel()
{
    RecordPanel = new TPanel(this);
    RecordPanel->resize(DesignClientWidth, RecordPanelHeight);
    RecordPanel->hide();
    RecordPanel->SetAlign(TAlign::alBottom);
    QWidget* p = RecordPanel;

    using Artwork::RecordGlyph;
    OpenButton = SpeedButton(p, 8, 2, 92, "Import Lyrics", nullptr, RecordGlyph::Open);
    RecordButton = SpeedButton(p, 100, 2, 92, "Record Line", nullptr, RecordGlyph::Record);
    EraseLineButton = SpeedButton(p, 192, 2, 92, "Undo", "Undo", RecordGlyph::Undo);
    StopButton = SpeedButton(p, 284, 2, 92, "Stop", nullptr, RecordGlyph::Stop);
    ClearButton = SpeedButton(p, 377, 2, 66, "Clear", "Clear lyrics", RecordGlyph::Clear);
    CloseRecordButton =
        SpeedButton(p, 443, 2, 92, "Close", "Close Record Window", RecordGlyph::Close);
    EraseLineButton->setEnabled(false);
    StopButton->setEnabled(false);

    LyricSourceLines = new QPlainTextEdit(p);
    SetBounds(LyricSourceLines, 8, 32, 529, 121);
    LyricSourceLines->setFont(ArialBold(16));
    QPalette palette = LyricSourceLines->palette();
    palette.setColor(QPalette::Base, Colors::Black);
    palette.setColor(QPalette::Text, Colors::SongGreen);
    LyricSourceLines->setPalette(palette);
    LyricSourceLines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LyricSourceLines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A word wider than the box is broken too, so no line ever runs past the box.
    LyricSourceLines->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    const struct {
        QPushButton* button;
        void (TMainForm::*handler)();
    } wiring[] = {
        {OpenButton, &TMainForm::OpenButtonClick},
        {RecordButton, &TMainForm::RecordButtonClick},
        {EraseLineButton, &TMainForm::EraseLineButtonClick},
        {StopButton, &TMainForm::StopButtonClick},
        {ClearButton, &TMainForm::ClearButtonClick},
        {CloseRecordButton, &TMainForm::CloseRecordButtonClick},
    };
    for (const auto& w : wiring) {
        auto handler = w.handler;
        connect(w.button, &QPushButton::clicked, this,
                [this, handler] { CallHandler([this, handler] { (this->*handler)(); }); });
    }
}

void TMainForm::RecordLyrics1Click()
{
    if (!RecordPanel->isHidden()) {
        HideBottomPanel(RecordPanel);
        // With "Lyrics Small Window" ticked the lyrics panel goes too, its height given to the
        // music list; unticked, it stays with the recording's lines.
        if (PanelView->isChecked()) LyricsPanel->hide();
        return;
    }
    ShowBottomPanel(LyricsPanel);  // shown first, so it lies above the record panel
    ShowBottomPanel(RecordPanel);
    FitToWorkArea();
    SongTimer->SetEnabled(false);
    EmptyLyricLabels(*this);
}

void TMainForm::CloseRecordButtonClick()
{
    HideBottomPanel(RecordPanel);
    RecordLyrics1->setChecked(false);
    HideBottomPanel(LyricsPanel);
}

void TMainForm::OpenButtonClick()
{
    if (!OpenDialog1.Execute()) return;
    std::optional<TTextReader> reader;
    try {
        reader.emplace(OpenDialog1.FileName);
    } catch (const EInOutError&) {
        // A file that cannot be opened leaves the box's text as it was.
        Dialogs().MessageDlg("File I/O error.", TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return;
    }
    // The box is emptied and takes the lines read, all at once when reading ends: after a
    // read error it holds the lines read before the error.
    std::string text;
    std::string line;
    bool failed = false;
    try {
        while (reader->ReadLine(line)) text += line + "\n";
    } catch (const EInOutError&) {
        failed = true;
    }
    LyricSourceLines->setPlainText(ToQt(text));
    if (failed) Dialogs().MessageDlg("File I/O error.", TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
}

void TMainForm::RecordButtonClick()
{
    const int i = RecordIndex;
    const std::vector<std::string> lines = DisplayedLines(LyricSourceLines);
    const int n = static_cast<int>(lines.size());
    if (i == 0) RecordedLines.clear();  // a new recording begins

    for (const auto& s : LyricSurfaces(*this)) {
        s.previous->SetCaption(s.current->Caption());
        s.current->SetCaption(LineAt(lines, i));
        s.coming->SetCaption(i < n - 1 ? LineAt(lines, i + 1) : "");
    }
    CenterLyrics();

    RecordedLines.push_back(TimeStamp(mp3player->Position()) + " " + LineAt(lines, i));
    RecordIndex = i + 1;
    StopButton->setEnabled(true);
    if (RecordIndex > 1) EraseLineButton->setEnabled(true);
}

void TMainForm::EraseLineButtonClick()
{
    const int i = RecordIndex;
    if (i == 0) return;
    const std::vector<std::string> lines = DisplayedLines(LyricSourceLines);

    for (const auto& s : LyricSurfaces(*this)) {
        s.coming->SetCaption(s.current->Caption());
        s.current->SetCaption(s.previous->Caption());
        s.previous->SetCaption(LineAt(lines, i - 3));
    }
    CenterLyrics();

    if (!RecordedLines.empty()) RecordedLines.pop_back();
    RecordIndex = i - 1;
}

void TMainForm::StopButtonClick()
{
    // With an empty music list the current row is the header row: there is no song to name
    // the file after, so nothing is saved and the recording stays as it is.
    const int row = SongGrid->Row();
    if (SongGrid->RowCount() <= 1 || row < 1) return;
    const std::string artist = SongGrid->Cells(0, row);
    const std::string title = SongGrid->Cells(1, row);
    const auto madeName = LyricsFileName(ProgramDir, artist, title);
    if (!madeName) return;

    // A file whose name differs only in case (a fetched one keeps the server's spelling) is
    // the song's lyrics file too: replace that one rather than leave two files for one song.
    const auto existing = FindLyricsFile(ProgramDir, artist, title);
    WriteTextLines(existing.value_or(*madeName), RecordedLines);

    RecordIndex = 0;
    ::SetWidth(Progress, 0);  // the control helper, not the form's own SetWidth
    EmptyLyricLabels(*this);
    Application->SetTitle("Cantovia");
    Dialogs().MessageDlg("Lyrics saved for " + artist + " - " + title, TMsgDlgType::mtInformation,
                         TMsgDlgButtons::mbOK);
    RefreshMusicList();
}

void TMainForm::ClearButtonClick()
{
    LyricSourceLines->clear();
}
