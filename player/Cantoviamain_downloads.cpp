// Lyrics and sponsor downloads from the lyrics server. Both run on the user-interface thread
// and hold it until they end; the FTP client's own time and size limits bound every call.
#include "player/Cantoviamain.h"

#include "platform/core/AsciiText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileSystem.h"
#include "platform/ftp/FtpClient.h"
#include "platform/ftp/FtpListing.h"
#include "platform/ftp/ServerConfig.h"
#include "platform/ui/Application.h"
#include "player/rules/LyricsFile.h"

#include <QApplication>
#include <QWidget>

namespace {

constexpr const char* SponsorMask = "data*.*";
constexpr const char* LyricsMask = "*.lyr";
// Far above any real file of the kind (a lyrics file of a long song is a few KB, a sponsor
// picture some tens of KB), far below what would fill a disk.
constexpr std::uint64_t LyricsFileBytes = std::uint64_t{1} << 20;
constexpr std::uint64_t SponsorFileBytes = std::uint64_t{4} << 20;

// Sets the server of server.ini on the client and logs in. Without a host nothing is tried.
void ConnectToLyricsServer(TFtpClient& ftp, const std::string& programDir)
{
    const TServerConfig config = ReadServerConfig(programDir);
    if (!config.HasHost())
        throw EFtpError(std::string("No lyrics server is configured: set FtpHost in ") +
                        ServerConfigFileName + " in the program folder.");
    ftp.Host = config.FtpHost;
    ftp.Port = config.FtpPort;
    ftp.Passive = true;
    ftp.Username = config.FtpUser;
    ftp.Password = config.FtpPassword;
    ftp.Connect();
}

// Fetches every sponsor file the login folder lists into programDir/bin. Listed names are the
// server's: one outside the sponsor mask (the server may ignore it), or one that could leave
// the bin folder or hide a control character, is passed over.
void FetchSponsorFiles(TFtpClient& ftp, const std::string& programDir)
{
    for (const std::string& name : ftp.List(SponsorMask)) {
        if (!MatchesMask(name, SponsorMask) || !IsSafeLocalFileName(name)) continue;
        ftp.Get(name, programDir + PathDelim + "bin" + PathDelim + name, SponsorFileBytes);
    }
}

// Closes open menus and paints the window: the calls that follow hold the thread, and a menu
// left open, or the window part it covered, would stay on the screen until they end.
void ClearTheWindowForTheWait(TMainForm& form)
{
    for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        popup = next == popup ? nullptr : next;  // one that refuses to close stays
    }
    // Lets the window system take the closing and ask for the uncovered parts; no input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    form.repaint();
}

bool HoldsPathSeparator(const std::string& text)
{
    return text.find_first_of("\\/") != std::string::npos;
}

bool ListsName(const std::vector<std::string>& listing, const std::string& name)
{
    for (const auto& listed : listing)
        if (SameTextAscii(listed, name)) return true;
    return false;
}

// One lyrics search over the library: the listings and the count of one run.
class TLyricsSearch {
public:
    TLyricsSearch(TMainForm& form, TFtpClient& ftp) : form_(form), ftp_(ftp) {}

    // On a connected client: lists the login folder, fetches the missing lyrics of the library
    // and then the sponsor files; gives the number of lyrics files fetched.
    int Run()
    {
        ShowStatus("Searching..");
        rootListing_ = ftp_.List();
        const TLibrary& library = form_.Library;
        for (int i = 1; i <= library.SongCount; ++i)
            Examine(library.Artists[i], library.Titles[i], library.HasLyrics[i]);
        FetchSponsorFiles(ftp_, form_.ProgramDir);
        return found_;
    }

private:
    void Examine(const std::string& artist, const std::string& title, const std::string& mark)
    {
        if (mark == "Yes") return;
        const std::string key = ArtistKey(artist);
        // Such a song has no lyrics file name: nothing is fetched for it.
        if (HoldsPathSeparator(key) || HoldsPathSeparator(title)) return;
        if (!ListsName(rootListing_, key)) {
            rememberedKey_ = key;
            return;
        }
        if (key != rememberedKey_) {
            // Songs of one artist follow each other in the library: the folder is listed once.
            ftp_.ChangeDir(key);
            artistListing_ = ftp_.List(LyricsMask);
            ftp_.ChangeDirUp();
        }
        const std::string target = LowerCaseAscii(key + " - " + title + ".lyr");
        for (const std::string& name : artistListing_) {
            if (LowerCaseAscii(name) != target || !IsSafeLocalFileName(name)) continue;
            ftp_.ChangeDir(key);
            ftp_.Get(name, form_.ProgramDir + PathDelim + "lyrics" + PathDelim + name,
                     LyricsFileBytes);
            ftp_.ChangeDirUp();
            ++found_;
            ShowStatus("Lyrics found: " + IntToStr(found_));
        }
        rememberedKey_ = key;
    }

    void ShowStatus(const std::string& text)
    {
        form_.InternetStatusLabel->SetCaption(text);
        form_.repaint();  // the thread stays busy, so paint now
    }

    TMainForm& form_;
    TFtpClient& ftp_;
    std::vector<std::string> rootListing_;
    std::vector<std::string> artistListing_;
    std::string rememberedKey_;
    int found_ = 0;
};

TFtpClient& FtpComponent(TMainForm& form)
{
    if (!form.IdFTP1) form.IdFTP1 = std::make_unique<TIdFTP>();
    return *form.IdFTP1;
}

}  // namespace

void TMainForm::DownloadLyricsMenuClick()
{
    LyricsDownload();
}

void TMainForm::DownloadLyrics1Click()
{
    LyricsDownload();
}

void TMainForm::LyricsDownload()
{
    TFtpClient& ftp = FtpComponent(*this);
    Screen->SetCursor(TCursor::crHourGlass);
    InternetStatusLabel->SetCaption("Connecting..");
    ClearTheWindowForTheWait(*this);

    int found = 0;
    try {
        ftp.Limits.SessionMs = 0;  // asked for by the user: each operation has its own bound
        ConnectToLyricsServer(ftp, ProgramDir);
        found = TLyricsSearch(*this, ftp).Run();
        ftp.Disconnect();
    } catch (const std::exception& error) {
        ftp.Disconnect();
        Dialogs().MessageDlg(error.what(), TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        InternetStatusLabel->SetCaption("");
        Screen->SetCursor(TCursor::crDefault);
        return;
    }

    // The status and the cursor come back even when the rebuild below fails.
    struct TRestore {
        TMainForm& form;
        ~TRestore()
        {
            form.InternetStatusLabel->SetCaption("");
            Screen->SetCursor(TCursor::crDefault);
        }
    } restore{*this};
    if (found == 0) {
        Dialogs().MessageDlg("No new lyrics files found.", TMsgDlgType::mtInformation,
                             TMsgDlgButtons::mbOK);
    } else {
        Dialogs().MessageDlg("Downloaded " + IntToStr(found) + " new lyrics files.",
                             TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
        RefreshMusicList();
    }
}

void TMainForm::AdDownload()
{
    TFtpClient& ftp = FtpComponent(*this);
    try {
        ftp.Limits.SessionMs = SponsorDownloadLimitMs;
        ConnectToLyricsServer(ftp, ProgramDir);
        FetchSponsorFiles(ftp, ProgramDir);
    } catch (const std::exception&) {
        // Silent by design: the age check sees the outcome in the bin folder.
    }
    ftp.Disconnect();
}
