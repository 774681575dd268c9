/*
 * Runs an FTP session over one control socket: a command goes out as a line, and its reply is read
 * before the next command is sent. Connect logs in and selects binary transfer; List and Get then
 * go through Transfer, which opens a second socket and hands its bytes to a sink. Bytes read
 * beyond a line end wait in received_ for the next ReadLine, so that buffer belongs to the
 * connection and is emptied with it. FailReply leaves the connection open, while FailConnection
 * closes it, because replies could no longer be matched to commands.
 */
#include "platform/ftp/FtpClient.h"

#include "platform/core/AsciiText.h"
#include "platform/core/Exceptions.h"
#include "platform/ftp/FtpPartFile.h"
#include "platform/ftp/FtpReply.h"

#include <algorithm>

namespace {
using Clock = std::chrono::steady_clock;

// How much of a broken reply line an error text shows.
constexpr std::size_t ShownLineLength = 200;

// A CR or LF in an argument would end the command early and let the rest of the text be
// read as a command of its own; a NUL ends it on many servers.
bool SendableArgument(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// The text in what becomes part of the error, so callers mask names before putting them there, and
// for the password pass just the word, not the value.
void RequireSendable(const std::string& what, const std::string& text)
{
    if (!SendableArgument(text))
        throw EFtpError("The " + what + " cannot be sent to the FTP server: it holds a line " +
                        "break or a NUL character.");
}

int MsUntil(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A passed deadline must give 0, because poll takes a negative timeout as no limit at all.
    // With 0, Receive still returns bytes that have already arrived.
    return std::max<long long>(0, left.count());
}
}  // namespace

TFtpClient::~TFtpClient()
{
    Disconnect();
}

int TFtpClient::ConnectLimit() const
{
    // At least 1 ms, so a zero or negative setting gives a very short limit rather than an endless
    // wait.
    return std::max(1, ConnectTimeoutMs);
}
int TFtpClient::ReadLimit() const
{
    return std::max(1, ReadTimeoutMs);
}

std::string TFtpClient::Masked(const std::string& text) const
{
    return MaskSecret(text, Password);
}

void TFtpClient::RequireConnected() const
{
    if (!Connected()) throw EFtpError("Not connected to the FTP server.");
}

void TFtpClient::FailConnection(const std::string& text)
{
    Disconnect();
    throw EFtpError(Masked(text));
}

void TFtpClient::FailReply(const TFtpReply& reply) const
{
    throw EFtpError(Masked(reply.Text()));
}

void TFtpClient::Expect(const TFtpReply& reply, std::initializer_list<int> accepted) const
{
    if (std::find(accepted.begin(), accepted.end(), reply.Code) == accepted.end()) FailReply(reply);
}

void TFtpClient::Disconnect()
{
    control_.Close();
    // Left-over bytes go with the socket, or the next session would take an old line for its
    // greeting.
    received_.clear();
}

void TFtpClient::Connect()
{
    if (Connected()) throw EFtpError("Already connected to the FTP server.");
    if (Host.empty()) throw EFtpError("No FTP server host is configured.");
    if (Port < 1 || Port > 65535)
        throw EFtpError("Invalid FTP server port " + IntToStr(Port) + ".");
    RequireSendable("user name", Username);
    RequireSendable("password", Password);
    control_ = TFtpSocket::Connect(Host, Port, ConnectLimit());
    received_.clear();
    try {
        Expect(ReadReply(), {220});
        const TFtpReply user = Command("user " + Username);
        Expect(user, {230, 331});
        // 331 asks for a password; after 230 the user is already logged in and "pass" is not sent.
        if (user.Code == 331) Expect(Command("pass " + Password), {230});
        Expect(Command("type I"), {200});
        // The answer's content is not used, so 500 from a server that does not know "syst" is no
        // obstacle.
        Expect(Command("syst"), {200, 215, 500});
    } catch (...) {
        // A refused login closes the socket too, so once Connect has returned or thrown,
        // Connected() tells whether the whole login went through.
        Disconnect();
        throw;
    }
}

void TFtpClient::SendLine(const std::string& line)
{
    switch (control_.Send(line + "\r\n", ReadLimit())) {
        case TSocketStatus::Ok:
            return;
        case TSocketStatus::TimedOut:
            FailConnection("The FTP server took no command within " + TimeLimitText(ReadLimit()) +
                           ".");
        case TSocketStatus::Closed:
            FailConnection("The FTP server closed the connection.");
        case TSocketStatus::Failed:
            FailConnection("The connection to the FTP server failed: " + control_.LastErrorText() +
                           ".");
    }
}

std::string TFtpClient::ReadLine(Clock::time_point deadline)
{
    for (;;) {
        // One receive may bring several lines or part of one. From "220-Hi\r\n220 R" this call
        // returns "220-Hi", and "220 R" stays in received_ until its line end arrives.
        const std::size_t end = received_.find('\n');
        if (end != std::string::npos) {
            std::string line = received_.substr(0, end);
            received_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        // Reached only while the buffer holds no line end, so it grows to at most 8192 bytes plus
        // one read of 4096. An overlong line that did end is refused by TFtpReplyAssembler.
        if (received_.size() > MaxFtpReplyLineLength)
            FailConnection("The FTP server sent a reply line longer than " +
                           IntToStr(MaxFtpReplyLineLength) + " characters.");
        char buffer[4096];
        std::size_t got = 0;
        switch (control_.Receive(buffer, sizeof buffer, MsUntil(deadline), got)) {
            case TSocketStatus::Ok:
                received_.append(buffer, got);
                break;
            case TSocketStatus::TimedOut:
                FailConnection("The FTP server did not answer within " +
                               TimeLimitText(ReadLimit()) + ".");
            case TSocketStatus::Closed:
                FailConnection("The FTP server closed the connection.");
            case TSocketStatus::Failed:
                FailConnection(
                    "The connection to the FTP server failed: " + control_.LastErrorText() + ".");
        }
    }
}

TFtpReply TFtpClient::ReadReply()
{
    // One limit for the whole reply, so a server that trickles lines cannot hold the caller.
    const auto deadline = Clock::now() + std::chrono::milliseconds(ReadLimit());
    TFtpReplyAssembler assembler;
    for (;;) {
        const std::string line = ReadLine(deadline);
        switch (assembler.AddLine(line)) {
            case TFtpReplyAssembler::TState::Complete:
                return assembler.Reply();
            case TFtpReplyAssembler::TState::Malformed:
                FailConnection("The FTP server sent a line that is not a valid reply: " +
                               line.substr(0, ShownLineLength));
            case TFtpReplyAssembler::TState::NeedMore:
                break;
        }
    }
}

TFtpReply TFtpClient::Command(const std::string& line)
{
    SendLine(line);
    return ReadReply();
}

std::optional<TFtpReply> TFtpClient::Transfer(const std::string& command, const TDataSink& sink)
{
    if (!Passive) throw EFtpError("Only passive FTP transfers are supported.");
    const TFtpReply pasv = Command("PASV");
    Expect(pasv, {227});
    const auto address = ParsePasvAddress(pasv.Text());
    // No transfer command has been sent yet and the 227 reply is fully read, so the control
    // connection is in step and can stay open.
    if (!address) throw EFtpError(Masked("The FTP server gave no data address: " + pasv.Text()));

    // Sent before the data connection is made, but its first reply is read only afterwards, since
    // a server may hold back 125 or 150 until that connection exists.
    SendLine(command);
    TFtpSocket data;
    try {
        data = TFtpSocket::Connect(address->Host, address->Port, ConnectLimit());
    } catch (const EFtpError& error) {
        // The server now waits for a data connection that will not come.
        FailConnection(std::string("FTP data connection: ") + error.what());
    }
    // A refusal such as 550 ends the exchange here: data closes as it leaves scope, and the
    // control connection can take another command.
    Expect(ReadReply(), {125, 150});

    try {
        char buffer[65536];
        for (;;) {
            std::size_t got = 0;
            // The limit starts anew with each read, so a long transfer may run past ReadLimit() as
            // long as bytes keep coming.
            const TSocketStatus status = data.Receive(buffer, sizeof buffer, ReadLimit(), got);
            // The server marks the end of the data by closing this connection; whether the data
            // are whole shows only in the reply read after the loop.
            if (status == TSocketStatus::Closed) break;
            if (status == TSocketStatus::TimedOut)
                FailConnection("The FTP data connection delivered nothing for " +
                               TimeLimitText(ReadLimit()) + ".");
            if (status == TSocketStatus::Failed)
                FailConnection("The FTP data connection broke off: " + data.LastErrorText() + ".");
            sink(buffer, got);
        }
    } catch (const EFtpError&) {
        throw;
    } catch (...) {
        // The local side failed mid-transfer; the control connection is out of step now.
        Disconnect();
        throw;
    }
    data.Close();

    const TFtpReply end = ReadReply();
    if (end.Code == 426) {
        // The second reply must be read here, or the next command would take it for its own
        // answer.
        Expect(ReadReply(), {226});
        return end;
    }
    Expect(end, {225, 226, 250});
    return std::nullopt;
}

std::vector<std::string> TFtpClient::List(const std::string& mask)
{
    RequireConnected();
    RequireSendable("mask \"" + Masked(mask) + "\"", mask);
    std::string listing;
    Transfer(TrimControlRight("nlst " + mask),
             [&listing](const char* bytes, std::size_t size) { listing.append(bytes, size); });
    return SplitNameListing(listing);
}

void TFtpClient::Get(const std::string& sourceFile, const std::string& destFile)
{
    RequireConnected();
    RequireSendable("file name \"" + Masked(sourceFile) + "\"", sourceFile);
    // Created before any command is sent, so a target that cannot be written fails while the
    // session is still in step. A throw before Commit leaves the clean-up to its destructor.
    TFtpPartFile part(destFile);
    const auto aborted =
        Transfer("retr " + sourceFile,
                 [&part](const char* bytes, std::size_t size) { part.Write(bytes, size); });
    // The server's own word that the transfer broke off: the data are not whole.
    if (aborted) FailReply(*aborted);
    part.Commit();
}

void TFtpClient::ChangeDir(const std::string& folder)
{
    RequireConnected();
    RequireSendable("folder name \"" + Masked(folder) + "\"", folder);
    Expect(Command("CWD " + folder), {250});
}

void TFtpClient::ChangeDirUp()
{
    RequireConnected();
    Expect(Command("CDUP"), {250});
}
