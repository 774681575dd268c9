// The client against a real FTP server (pyftpdlib) laid out as the lyrics server is: one
// folder per artist key with its lyrics files, and the sponsor files in the login folder.
#include "platform/core/Exceptions.h"
#include "platform/ftp/FtpClient.h"
#include "tests/ftp/FtpClientFixture.h"
#include "tests/ftp/PyFtpServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Bytes a text-mode transfer would damage: CR LF, lone LF, NUL, 0xFF, and enough of them to
// take many reads.
std::string PictureBytes()
{
    std::string bytes;
    // 7 and 256 have no common factor, so the values run through all 256 bytes before they repeat:
    // 252 at i = 36 is followed by 3 at i = 37. NUL, CR, LF and 0xFF therefore turn up again and
    // again.
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>((i * 7) % 256);
    return bytes + "\r\n\n\r\0\xff";
}

// One server and its folder serve the whole suite, while each test gets its own connected client
// and an empty local folder. Tests must leave the server's folder as it is, because the others
// compare exact listings of it.
class RealFtpServerTest : public testing::Test {
protected:
    static constexpr const char* User = "cantovia";
    static constexpr const char* Password = "s3cret-pw";

    static void SetUpTestSuite()
    {
        home_ = new TempFolder;
        // The upper-case extension and the text file beside it show what the "*.lyr" mask takes
        // and leaves.
        home_->WriteFile("beatles/Beatles - Yesterday.LYR", "0001000 Yesterday\r\n");
        home_->WriteFile("beatles/beatles - help!.lyr", "0002000 Help!\r\n");
        home_->WriteFile("beatles/notes.txt", "not lyrics");
        home_->WriteFile("abba/abba - sos.lyr", "0003000 SOS\r\n");
        home_->WriteFile("data1.jpg", PictureBytes());
        home_->WriteFile("data1.txt", "http://example.org/\r\n");
        home_->WriteFile("data2.jpg", "second picture");
        home_->WriteFile("readme.txt", "hello");
        try {
            server_ = new TPyFtpServer(home_->Path(), User, Password);
        } catch (const std::exception& error) {
            // Keeps the reason for SetUp to print; server_ stays null.
            startError_ = error.what();
        }
    }

    static void TearDownTestSuite()
    {
        // The server goes before the folder it serves. If it never started, deleting the null
        // pointer does nothing.
        delete server_;
        delete home_;
        server_ = nullptr;
        home_ = nullptr;
    }

    // Only fills in the address and the login; the caller can still change a field before it
    // connects.
    void PointAt(TFtpClient& ftp, const TPyFtpServer& server) const
    {
        ftp.Host = "127.0.0.1";
        ftp.Port = server.Port();
        ftp.Username = User;
        ftp.Password = Password;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a null
        // server.
        ASSERT_NE(server_, nullptr) << startError_;
        PointAt(client, *server_);
        client.Connect();
    }

    static TempFolder* home_;
    static TPyFtpServer* server_;
    static std::string startError_;
    TempFolder local;
    TFtpClient client;
};

TempFolder* RealFtpServerTest::home_ = nullptr;
TPyFtpServer* RealFtpServerTest::server_ = nullptr;
std::string RealFtpServerTest::startError_;

TEST_F(RealFtpServerTest, ListsTheLoginFolderArtistFoldersAndMasks)
{
    const Lines root = {"abba", "beatles", "data1.jpg", "data1.txt", "data2.jpg", "readme.txt"};
    EXPECT_EQ(client.List(), root);
    EXPECT_EQ(client.List("data*.*"), (Lines{"data1.jpg", "data1.txt", "data2.jpg"}));
    client.ChangeDir("beatles");
    EXPECT_EQ(client.List("*.lyr"), (Lines{"Beatles - Yesterday.LYR", "beatles - help!.lyr"}));
    // Back to the login folder; the full listing after it shows that the change of folder was
    // undone.
    client.ChangeDirUp();
    EXPECT_EQ(client.List(), root);
}

TEST_F(RealFtpServerTest, FetchesByteForByteOverAnEarlierCopy)
{
    // The earlier copy must be replaced as a whole by the fetched bytes.
    local.WriteFile("data1.jpg", "earlier copy");
    client.Get("data1.jpg", local / "data1.jpg");
    EXPECT_EQ(TempFolder::ReadFile(local / "data1.jpg"), PictureBytes());
    client.ChangeDir("beatles");
    client.Get("Beatles - Yesterday.LYR", local / "Beatles - Yesterday.LYR");
    client.ChangeDirUp();
    EXPECT_EQ(TempFolder::ReadFile(local / "Beatles - Yesterday.LYR"), "0001000 Yesterday\r\n");
    // Exactly the two fetched names: no temporary file is left.
    EXPECT_EQ(FilesIn(local.Path()),
              (std::set<std::string>{"Beatles - Yesterday.LYR", "data1.jpg"}));
}

TEST_F(RealFtpServerTest, AWrongPasswordIsRefusedWithoutShowingIt)
{
    TFtpClient other;
    PointAt(other, *server_);
    other.Password = "wrong-pw";
    const std::string error = FtpErrorOf([&] { other.Connect(); });
    // 530 is the FTP reply for a login that was not accepted.
    EXPECT_EQ(error.substr(0, 4), "530 ") << error;
    EXPECT_EQ(error.find("wrong-pw"), std::string::npos) << error;
    EXPECT_FALSE(other.Connected());
}

TEST_F(RealFtpServerTest, RefusedRequestsFailWithTheServersReplyAndLoseNothing)
{
    EXPECT_EQ(FtpErrorOf([this] { client.ChangeDir("queen"); }).substr(0, 4), "550 ");
    local.WriteFile("gone.lyr", "earlier copy");
    EXPECT_EQ(FtpErrorOf([this] { client.Get("gone.lyr", local / "gone.lyr"); }).substr(0, 4),
              "550 ");
    // A refused fetch must not empty or remove the copy that is already there.
    EXPECT_EQ(TempFolder::ReadFile(local / "gone.lyr"), "earlier copy");
    EXPECT_EQ(FilesIn(local.Path()), std::set<std::string>{"gone.lyr"});
    EXPECT_TRUE(client.Connected());
    // A listing that still works shows that commands and replies are in step after the two
    // refusals.
    EXPECT_EQ(client.List("data2.*"), Lines{"data2.jpg"});
}

TEST_F(RealFtpServerTest, AMissingLocalFolderFailsBeforeTheTransfer)
{
    // The local folder has no "bin", so the error is a file error and not an EFtpError.
    EXPECT_THROW(client.Get("data2.jpg", local / "bin/data2.jpg"), EInOutError);
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.List("data2.*"), Lines{"data2.jpg"});
}

TEST_F(RealFtpServerTest, AMaskThatMatchesNothingListsNothingOrIsRefused)
{
    EXPECT_EQ(client.List("*.png"), Lines{});

    // A second server on the same folder, started so that it answers an unmatched mask with an
    // error instead of an empty list.
    TPyFtpServer refusing(home_->Path(), User, Password, {"--nomatch-550"});
    TFtpClient other;
    PointAt(other, refusing);
    other.Connect();
    EXPECT_EQ(FtpErrorOf([&] { other.List("*.png"); }), "550 No files found.");
    // After that refusal the same connection still lists a mask that matches.
    EXPECT_EQ(other.List("data1.*"), (Lines{"data1.jpg", "data1.txt"}));
}

}  // namespace
