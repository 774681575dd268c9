// Sponsor images, their links and the browser. The sponsor files lie in the bin folder:
// data<N>.jpg with an optional link file data<N>.txt, N from 1 up to the first missing image.
#include "player/Cantoviamain.h"

#include "platform/core/AsciiText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextFile.h"
#include "platform/ftp/ServerConfig.h"
#include "platform/ui/QtText.h"

#include <QImageReader>
#include <QPixmap>

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

constexpr const char* OldSponsorFilesText =
    "Sponsor files are more than 30 days old. Please connect to the internet to update.";
constexpr int DownloadAgeDays = 7;
constexpr int WarningAgeDays = 30;

std::string SponsorFile(int n, const char* extension)
{
    return MainForm->ProgramDir + PathDelim + "bin" + PathDelim + "data" + IntToStr(n) + extension;
}

// A moment as a local calendar day number with the time of day as its fraction, so that day
// differences follow the wall clock across daylight-saving changes.
double LocalDayNumber(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    using namespace std::chrono;
    const year_month_day date{year(local.tm_year + 1900), month(local.tm_mon + 1),
                              day(local.tm_mday)};
    const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return sys_days(date).time_since_epoch().count() + seconds / 86400.0;
}

// Whole days between the start of today and the moment, either way.
int AgeInDays(std::time_t moment)
{
    const double startOfToday = std::floor(LocalDayNumber(std::time(nullptr)));
    return static_cast<int>(std::fabs(startOfToday - LocalDayNumber(moment)));
}

void ShowOldSponsorFilesMessage()
{
    Dialogs().MessageDlg(OldSponsorFilesText, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
}

// Decodes a picture file; raises EInvalidGraphic when its contents are no picture and
// EInOutError when it cannot be read at all.
QPixmap LoadPicture(const std::string& fileName)
{
    QImageReader reader(PathToQt(fileName));
    const QImage image = reader.read();
    if (!image.isNull()) return QPixmap::fromImage(image);
    if (reader.error() == QImageReader::FileNotFoundError ||
        reader.error() == QImageReader::DeviceError)
        throw EInOutError("Can not read the file: " + fileName);
    throw EInvalidGraphic("Not a valid picture: " + fileName);
}

// The first line of a text file; "" for an empty file.
std::string FirstLine(const std::string& fileName)
{
    TTextReader reader(fileName);
    std::string line;
    if (!reader.ReadLine(line)) return "";
    return line;
}

// Sponsor links come from the lyrics server: only web addresses go to the desktop's opener,
// which would otherwise start local files and programs as well.
bool IsWebAddress(const std::string& link)
{
    const std::string lower = LowerCaseAscii(link);
    return lower.starts_with("http://") || lower.starts_with("https://");
}

}  // namespace

void CheckSponsorFiles()
{
    const std::string first = SponsorFile(1, ".jpg");
    if (FileExists(first)) {
        // Read once: a download below changes the file's time, not the decision.
        const auto written = FileModificationTime(first);
        const int age = written ? AgeInDays(*written) : 0;
        if (age > DownloadAgeDays) MainForm->AdDownload();
        if (age > WarningAgeDays) {
            ShowOldSponsorFilesMessage();
            MainForm->AdDownload();
        }
        return;
    }
    MainForm->AdDownload();
    if (!FileExists(first)) ShowOldSponsorFilesMessage();
}

void ShowNextSponsorImage()
{
    TMainForm& form = *MainForm;
    ++form.SponsorIndex;
    if (!FileExists(SponsorFile(form.SponsorIndex, ".jpg"))) form.SponsorIndex = 1;
    const std::string picture = SponsorFile(form.SponsorIndex, ".jpg");
    if (!FileExists(picture)) {
        form.SponsorIndex = 0;  // no set at all: what is on show stays
        return;
    }
    try {
        form.AdImage->SetPicture(LoadPicture(picture));
    } catch (const EInvalidGraphic&) {
        form.AdImage->SetPicture(QPixmap());
    }
    const std::string linkFile = SponsorFile(form.SponsorIndex, ".txt");
    form.SponsorLink = FileExists(linkFile) ? FirstLine(linkFile) : "";
    form.AdImage->SetHint(form.SponsorLink);
}

// The Windows way looks the browser up in the registry and hands it the link; here the
// desktop's default browser opens it, so no browser program or folder is looked up.
void TMainForm::AdImageClick()
{
    if (SponsorLink.empty()) return;
    if (!IsWebAddress(SponsorLink)) {
        Dialogs().MessageDlg("The sponsor's link is not a web address.", TMsgDlgType::mtError,
                             TMsgDlgButtons::mbOK);
        return;
    }
    BrowseTo(SponsorLink, "", "");
}

void TMainForm::OnlineHelp1Click()
{
    const std::string url = ReadServerConfig(ProgramDir).UserGuideUrl;
    if (url.empty()) {
        Dialogs().MessageDlg(std::string("No address of the online user's guide is configured: "
                                         "set UserGuideUrl in ") +
                                 ServerConfigFileName + " in the program folder.",
                             TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return;
    }
    BrowseTo(url, "", "");
}

// Browser and Directory serve only the Windows shell; the desktop's opener gets the address
// as one argument, with no shell in between.
void TMainForm::BrowseTo(const std::string& url, const std::string&, const std::string&)
{
    if (!Dialogs().OpenUrl(url))
        Dialogs().MessageDlg("The web browser could not be started.", TMsgDlgType::mtError,
                             TMsgDlgButtons::mbOK);
}
