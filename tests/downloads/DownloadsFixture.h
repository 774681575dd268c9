#pragma once
// Shared set-up of the download, sponsor and browser tests: the main window over a program
// folder, a server folder laid out as the lyrics server holds its files, the server.ini that
// points the program at a test server, and dialogs that also record what the window showed
// while each box was open.
#include "platform/core/TextFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "player/Cantoviamain.h"
#include "player/rules/Library.h"
#include "tests/downloads/RefusingFtpServer.h"
#include "tests/ftp/PyFtpServer.h"
#include "tests/support_ui/MainWindowFixture.h"

#include <QBuffer>
#include <QImage>

#include <utime.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Scripted dialogs that note the status text and the cursor at every box, and can hand
// addresses to the real desktop opener.
class RecordingDialogs : public TScriptedDialogs {
public:
    struct Box {
        std::string text;
        TMsgDlgType type;
        std::string status;  // InternetStatusLabel while the box was open
        TCursor cursor;
    };
    std::vector<Box> boxes;
    std::function<void()> onBox;  // runs while a box is "open"
    bool realOpener = false;

    TModalResult MessageDlg(const TBoxText& text, TMsgDlgType type, TMsgDlgButtons buttons) override
    {
        boxes.push_back({text.Bytes(), type,
                         MainForm ? MainForm->InternetStatusLabel->Caption() : "",
                         Screen->Cursor()});
        if (onBox) onBox();
        return TScriptedDialogs::MessageDlg(text, type, buttons);
    }
    bool OpenUrl(const std::string& url) override
    {
        if (realOpener) return TQtDialogs().OpenUrl(url);
        return TScriptedDialogs::OpenUrl(url);
    }
    std::vector<std::string> Urls() const
    {
        std::vector<std::string> urls;
        for (const auto& s : shown)
            if (s.kind == "url") urls.push_back(s.text);
        return urls;
    }
};

class DownloadsTest : public MainWindowTest {
public:
    static constexpr const char* User = "anna";
    static constexpr const char* Password = "Tr0ub4dor&3";

    void SetUp() override
    {
        MainWindowTest::SetUp();
        auto recording = std::make_unique<RecordingDialogs>();
        boxes = recording.get();
        dialogs = recording.get();
        SetDialogs(std::move(recording));  // the fixture's scripted set is dropped
        serverRoot = temp.MakeFolder("server");
    }
    void TearDown() override
    {
        server.reset();
        MainWindowTest::TearDown();
    }

    // Creates the windows over the program folder (start-up is not run).
    void Open()
    {
        CreateWindows();
        MainForm->ProgramDir = programDir;
    }

    // A file in the server's login folder ("beatles/Beatles - Help!.lyr", "data1.jpg").
    std::string ServerFile(const std::string& relative, const std::string& bytes)
    {
        return temp.WriteFile("server/" + relative, bytes);
    }

    void WriteServerIni(const std::vector<std::string>& lines)
    {
        WriteTextLines(programDir + "/server.ini", lines);
    }
    void PointAtPort(int port)
    {
        WriteServerIni({"FtpHost=127.0.0.1", "FtpPort=" + std::to_string(port),
                        "FtpUser=" + std::string(User), "FtpPassword=" + std::string(Password)});
    }
    // Starts pyftpdlib on the server folder and points server.ini at it.
    void Serve(const std::vector<std::string>& options = {})
    {
        server = std::make_unique<TPyFtpServer>(serverRoot, User, Password, options);
        PointAtPort(server->Port());
    }

    void AddEntry(const std::string& artist, const std::string& title, const std::string& mark)
    {
        AppendLibraryEntry(MainForm->Library, {artist, title, "<unknown>", "  00",
                                               musicDir + "/" + title + ".mp3", mark});
    }

    // The names in a folder of the program folder ("lyrics", "bin").
    std::set<std::string> FilesIn(const std::string& relative) const
    {
        std::set<std::string> names;
        std::error_code missing;
        for (const auto& entry :
             std::filesystem::directory_iterator(programDir + "/" + relative, missing))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string ProgramFile(const std::string& relative) const
    {
        return TempFolder::ReadFile(programDir + "/" + relative);
    }

    std::string serverRoot;
    std::unique_ptr<TPyFtpServer> server;
    RecordingDialogs* boxes = nullptr;
};

// A JPEG of width x height in one colour, as its file bytes.
inline std::string JpegBytes(int width, int height, QColor color = Qt::green)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 100);
    return bytes.toStdString();
}

// Sets the file's last-write time so that it is `days` whole days from the start of today:
// six hours into the day before that many days back (negative: that many days ahead).
inline void SetAgeInDays(const std::string& path, int days)
{
    const std::time_t now = std::time(nullptr);
    std::tm moment{};
    localtime_r(&now, &moment);
    moment.tm_min = moment.tm_sec = 0;
    if (days >= 0) {
        moment.tm_mday -= days + 1;
        moment.tm_hour = 18;
    } else {
        moment.tm_mday += -days;
        moment.tm_hour = 6;
    }
    moment.tm_isdst = -1;
    const std::time_t written = std::mktime(&moment);
    const utimbuf times{written, written};
    if (::utime(path.c_str(), &times) != 0) ADD_FAILURE() << "cannot date " << path;
}
