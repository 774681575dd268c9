#pragma once
// The program's FTP client: a small RFC 959 client that sends exactly the commands the
// lyrics and sponsor downloads rely on, in their order, and accepts only their replies.
// Every call blocks the calling thread (the user-interface thread) until it ends, but never
// longer than its time limits (Limits): each step has one, each operation as a whole has one,
// and so may the session from Connect on. Listings and fetched files have size limits. Nothing
// is logged, and the password never appears in an error text: where a server echoes it, it
// reads "****".
//
// Failures raise EFtpError (a refused reply, whose text is the server's reply; a connection
// that cannot be made, breaks or falls silent) or EInOutError (the local file of Get).
// After a refused reply the connection stays usable; after a broken or silent connection it
// is closed (Connected() is false).
#include "platform/ftp/FtpLimits.h"
#include "platform/ftp/FtpListing.h"
#include "platform/ftp/FtpSocket.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TFtpReply;

class TFtpClient {
public:
    TFtpClient() = default;
    ~TFtpClient();  // closes the connection, sending nothing
    TFtpClient(const TFtpClient&) = delete;
    TFtpClient& operator=(const TFtpClient&) = delete;

    std::string Host;
    int Port = 21;
    bool Passive = true;  // transfers are passive only; false makes them fail at once
    std::string Username;
    std::string Password;
    TFtpLimits Limits;

    // Connects and logs in: greeting 220; "user" 230 or 331, then "pass" 230; "type I" 200;
    // "syst" 200, 215 or 500. On failure the connection is closed again. Starts the session
    // that Limits.SessionMs bounds.
    void Connect();
    bool Connected() const { return control_.IsOpen(); }
    // Closes the control connection; no QUIT is sent.
    void Disconnect();

    // Names in the current folder: "PASV", then "nlst" or "nlst <mask>". The names are the
    // server's, untrusted: check them with IsSafeLocalFileName before naming a local file.
    // A listing over Limits.ListBytes or Limits.ListNames fails.
    std::vector<std::string> List(const std::string& mask = "");
    // Fetches sourceFile ("retr <name>") into destFile, overwriting it. The data go into a
    // temporary file beside destFile that replaces it only when the transfer completed, so a
    // failed fetch keeps the earlier file and leaves no temporary file behind. A file larger
    // than maxBytes (Limits.FileBytes where none is given) fails as soon as it passes it.
    void Get(const std::string& sourceFile, const std::string& destFile);
    void Get(const std::string& sourceFile, const std::string& destFile, std::uint64_t maxBytes);
    // "CWD <folder>" and "CDUP", each answered by 250.
    void ChangeDir(const std::string& folder);
    void ChangeDirUp();

private:
    using TDataSink = std::function<void(const char*, std::size_t)>;
    using TTime = std::chrono::steady_clock::time_point;

    // A moment a wait must end by, and the failure text for when it comes.
    struct TDeadline {
        TTime At;
        std::string Failure;
    };
    // Bounds the operation running while it lives.
    class TOperation;

    // The earliest of a step's own deadline (stepMs from now) and those of the running
    // operation and of the session.
    TDeadline Within(int stepMs, std::string stepFailure) const;
    // A connection to host:port within the connect limit; failures read prefix + the reason.
    TFtpSocket Open(const std::string& host, int port, const std::string& prefix);

    void RequireConnected() const;
    int ConnectLimit() const;
    int ReplyLimit() const;
    [[noreturn]] void FailConnection(const std::string& text);
    [[noreturn]] void FailReply(const TFtpReply& reply) const;
    void Expect(const TFtpReply& reply, std::initializer_list<int> accepted) const;
    std::string Masked(const std::string& text) const;

    void SendLine(const std::string& line);
    std::string ReadLine(const TDeadline& deadline);
    TFtpReply ReadReply();
    TFtpReply Command(const std::string& line);
    // A transfer over a passive data connection. Of the PASV reply only the port is used: the
    // data connection goes to the address the control connection reached, so a server cannot
    // send the client to another host. Returns the server's 426 reply when it reported the
    // transfer aborted (and then confirmed with 226), else nothing.
    std::optional<TFtpReply> Transfer(const std::string& command, const TDataSink& sink);

    TFtpSocket control_;
    std::string received_;  // control bytes read but not yet taken as lines
    std::optional<TDeadline> operation_;
    std::optional<TDeadline> session_;
};

// The name the program's main window knows its FTP component by.
using TIdFTP = TFtpClient;
