/*
 * Runs FTP operations over one control connection, opening a second connection for the data of
 * each transfer. Public calls check their arguments, set a TOperation and go through Command,
 * which sends one line and reads one whole reply; Transfer adds the data phase and hands the bytes
 * to a sink. Waits take their deadline from Within, which weighs the step against operation_ and
 * session_. Replies must be read strictly in step with commands: a refused reply leaves the
 * connection open, while FailConnection closes it before raising, because later replies could no
 * longer be matched to their commands.
 */
#include "platform/ftp/FtpClient.h"

#include "platform/core/AsciiText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileReplace.h"
#include "platform/ftp/FtpReply.h"

#include <algorithm>
#include <climits>

namespace {
using Clock = std::chrono::steady_clock;

// How much of a broken reply line an error text shows.
constexpr std::size_t ShownLineLength = 200;

// A CR or LF in an argument would end the command early and let the rest of the text be
// read as a command of its own; a NUL ends it on many servers.
bool SendableArgument(const std::string& text)
{
    // The explicit length 3 keeps the NUL in the set; as a plain C string the set would end before
    // it.
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

void RequireSendable(const std::string& what, const std::string& text)
{
    if (!SendableArgument(text))
        throw EFtpError("The " + what + " cannot be sent to the FTP server: it holds a line " +
                        "break or a NUL character.");
}

// Rounded up, so that a wait never ends before its deadline.
int MsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline already past gives 0 rather than a negative wait, and a distant one is held to
    // what an int can carry.
    return static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
}

Clock::time_point After(int ms)
{
    return Clock::now() + std::chrono::milliseconds(ms);
}

// Meant for a state other than Ok: whatever is not TooManyNames reads as the byte limit.
std::string ListingTooLarge(TNameListingParser::TState state, const TFtpLimits& limits)
{
    if (state == TNameListingParser::TState::TooManyNames)
        return "The FTP server's listing holds more than " + std::to_string(limits.ListNames) +
               " names.";
    return "The FTP server's listing is larger than " + SizeLimitText(limits.ListBytes) + ".";
}
}  // namespace

// Sets operation_ for its own lifetime, so Within sees the bound however the operation ends, by
// return or by exception. There is one slot and the destructor empties it, so two of these must
// not overlap on one client.
class TFtpClient::TOperation {
public:
    // what: the operation as "The FTP server did not <what> within ..." names it.
    TOperation(TFtpClient& client, int limitMs, const std::string& what) : client_(client)
    {
        const int limit = std::max(1, limitMs);
        client_.operation_ = TDeadline{After(limit), "The FTP server did not " + what + " within " +
                                                         TimeLimitText(limit) + "."};
    }
    ~TOperation() { client_.operation_.reset(); }
    TOperation(const TOperation&) = delete;
    TOperation& operator=(const TOperation&) = delete;

private:
    TFtpClient& client_;
};

TFtpClient::~TFtpClient()
{
    Disconnect();
}

int TFtpClient::ConnectLimit() const
{
    return std::max(1, Limits.ConnectMs);
}
int TFtpClient::ReplyLimit() const
{
    return std::max(1, Limits.ReplyMs);
}

// The failure text travels with the deadline that won, so the error names the limit that really
// ran out. With a 30000 ms step and 5000 ms left to the operation, the operation's moment and text
// come back; on a tie the step's own stay.
TFtpClient::TDeadline TFtpClient::Within(int stepMs, std::string stepFailure) const
{
    TDeadline earliest{After(stepMs), std::move(stepFailure)};
    for (const auto* bound : {&operation_, &session_})
        if (*bound && (*bound)->At < earliest.At) earliest = **bound;
    return earliest;
}

TFtpSocket TFtpClient::Open(const std::string& host, int port, const std::string& prefix)
{
    const TDeadline deadline = Within(ConnectLimit(), "");
    // The step was given an empty text, so an empty text here means that neither the operation nor
    // the session ends sooner.
    const bool ownLimit = deadline.Failure.empty();
    try {
        if (ownLimit) return TFtpSocket::Connect(host, port, ConnectLimit());
        return TFtpSocket::Connect(host, port, MsUntil(deadline.At), deadline.Failure);
    } catch (const EFtpError& error) {
        const std::string reason = error.what();
        // An operation or session timeout is a full sentence already and goes out as it is; other
        // reasons get the prefix that tells a data connection from the control connection.
        FailConnection(!ownLimit && reason == deadline.Failure ? reason : prefix + reason);
    }
}

std::string TFtpClient::Masked(const std::string& text) const
{
    return MaskSecret(text, Password);
}

void TFtpClient::RequireConnected() const
{
    if (!Connected()) throw EFtpError("Not connected to the FTP server.");
}

// Callers rely on this not returning: their switch cases have no break after it. Text that may
// quote the server is masked here, so callers pass it raw.
void TFtpClient::FailConnection(const std::string& text)
{
    Disconnect();
    throw EFtpError(Masked(text));
}

// Leaves the connection open, since a complete reply was read and the next command can follow.
void TFtpClient::FailReply(const TFtpReply& reply) const
{
    throw EFtpError(Masked(reply.Text()));
}

void TFtpClient::Expect(const TFtpReply& reply, std::initializer_list<int> accepted) const
{
    if (std::find(accepted.begin(), accepted.end(), reply.Code) == accepted.end()) FailReply(reply);
}

// Unread control bytes go too, or a later connection would take them for its own replies.
// operation_ stays, as it belongs to the TOperation that set it.
void TFtpClient::Disconnect()
{
    control_.Close();
    received_.clear();
    session_.reset();
}

void TFtpClient::Connect()
{
    if (Connected()) throw EFtpError("Already connected to the FTP server.");
    if (Host.empty()) throw EFtpError("No FTP server host is configured.");
    if (Port < 1 || Port > 65535)
        throw EFtpError("Invalid FTP server port " + IntToStr(Port) + ".");
    RequireSendable("user name", Username);
    RequireSendable("password", Password);
    // Set after the argument checks, so a refused call starts no session, and before Open, so that
    // connecting already counts against it.
    if (Limits.SessionMs > 0)
        session_ =
            TDeadline{After(Limits.SessionMs), "The FTP session ran past its time limit of " +
                                                   TimeLimitText(Limits.SessionMs) + "."};
    TOperation operation(*this, Limits.LoginMs, "complete the login");
    // Outside the try block because Open disconnects by itself when it fails with EFtpError.
    control_ = Open(Host, Port, "");
    received_.clear();
    try {
        Expect(ReadReply(), {220});
        const TFtpReply user = Command("user " + Username);
        Expect(user, {230, 331});
        // A 230 to the user name means the login is complete, so the password is sent only after
        // 331.
        if (user.Code == 331) Expect(Command("pass " + Password), {230});
        Expect(Command("type I"), {200});
        Expect(Command("syst"), {200, 215, 500});
    } catch (...) {
        // Expect leaves the connection open on a refusal; closing here keeps Connected() from
        // being true for a half-finished login.
        Disconnect();
        throw;
    }
}

void TFtpClient::SendLine(const std::string& line)
{
    const TDeadline deadline = Within(
        ReplyLimit(), "The FTP server took no command within " + TimeLimitText(ReplyLimit()) + ".");
    switch (control_.Send(line + "\r\n", MsUntil(deadline.At))) {
        case TSocketStatus::Ok:
            return;
        case TSocketStatus::TimedOut:
            FailConnection(deadline.Failure);
        case TSocketStatus::Closed:
            FailConnection("The FTP server closed the connection.");
        case TSocketStatus::Failed:
            FailConnection("The connection to the FTP server failed: " + control_.LastErrorText() +
                           ".");
    }
}

// One receive may bring several lines or part of one. The rest stays in received_ for the next
// call, and the deadline is the caller's, so it does not restart with each receive.
std::string TFtpClient::ReadLine(const TDeadline& deadline)
{
    for (;;) {
        const std::size_t end = received_.find('\n');
        if (end != std::string::npos) {
            std::string line = received_.substr(0, end);
            received_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        // Checked only while no line end is held and before more is read, which bounds received_
        // at 8192 bytes plus one buffer of 4096.
        if (received_.size() > MaxFtpReplyLineLength)
            FailConnection("The FTP server sent a reply line longer than " +
                           IntToStr(MaxFtpReplyLineLength) + " characters.");
        char buffer[4096];
        std::size_t got = 0;
        switch (control_.Receive(buffer, sizeof buffer, MsUntil(deadline.At), got)) {
            case TSocketStatus::Ok:
                received_.append(buffer, got);
                break;
            case TSocketStatus::TimedOut:
                FailConnection(deadline.Failure);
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
    const TDeadline deadline = Within(
        ReplyLimit(), "The FTP server did not answer within " + TimeLimitText(ReplyLimit()) + ".");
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

// Sending and reading are paired here; only Transfer separates them, to open the data connection
// in between.
TFtpReply TFtpClient::Command(const std::string& line)
{
    SendLine(line);
    return ReadReply();
}

// The order is fixed: PASV for the port, the command, the data connection, the opening reply, the
// data up to their close, the closing reply. Each reply must be consumed before the next command,
// or that command would read an answer meant for this one.
std::optional<TFtpReply> TFtpClient::Transfer(const std::string& command, const TDataSink& sink)
{
    if (!Passive) throw EFtpError("Only passive FTP transfers are supported.");
    const TFtpReply pasv = Command("PASV");
    Expect(pasv, {227});
    const auto address = ParsePasvAddress(pasv.Text());
    // No transfer command has gone out yet, so the control connection is still in step and stays
    // open.
    if (!address) throw EFtpError(Masked("The FTP server gave no data address: " + pasv.Text()));
    const std::string host = control_.PeerAddress();
    if (host.empty()) FailConnection("The address of the FTP server is not known.");

    SendLine(command);
    // On a failure the server waits for a data connection that will not come: Open closes.
    TFtpSocket data = Open(host, address->Port, "FTP data connection: ");
    // Read only after Open, since a server may hold this reply back until the data connection
    // stands.
    Expect(ReadReply(), {125, 150});

    try {
        char buffer[65536];
        for (;;) {
            std::size_t got = 0;
            // Made anew for each receive, so the reply limit bounds silence, not the whole
            // transfer; the operation and session deadlines inside it do not move.
            const TDeadline deadline =
                Within(ReplyLimit(), "The FTP data connection delivered nothing for " +
                                         TimeLimitText(ReplyLimit()) + ".");
            const TSocketStatus status =
                data.Receive(buffer, sizeof buffer, MsUntil(deadline.At), got);
            // The server marks the end of the data by closing this connection; whether the data
            // are whole is told by the closing reply below.
            if (status == TSocketStatus::Closed) break;
            if (status == TSocketStatus::TimedOut) FailConnection(deadline.Failure);
            if (status == TSocketStatus::Failed)
                FailConnection("The FTP data connection broke off: " + data.LastErrorText() + ".");
            sink(buffer, got);
        }
    } catch (const EFtpError&) {
        // FailConnection has already closed the control connection before raising this.
        throw;
    } catch (...) {
        // The local side failed mid-transfer; the control connection is out of step now.
        Disconnect();
        throw;
    }
    data.Close();

    const TFtpReply end = ReadReply();
    if (end.Code == 426) {
        // An aborted transfer is answered twice, 426 and then 226. Both are taken here so that the
        // next command finds its own reply.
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
    TOperation operation(*this, Limits.ListMs, "send the listing");
    // Taken name by name as it comes: only the names and the line under way are held.
    TNameListingParser listing(Limits.ListBytes, Limits.ListNames);
    Transfer(TrimControlRight("nlst " + mask), [&](const char* bytes, std::size_t size) {
        if (listing.Add({bytes, size}) != TNameListingParser::TState::Ok)
            FailConnection(ListingTooLarge(listing.State(), Limits));
    });
    if (listing.Finish() != TNameListingParser::TState::Ok)
        throw EFtpError(ListingTooLarge(listing.State(), Limits));
    return std::move(listing.Names());
}

void TFtpClient::Get(const std::string& sourceFile, const std::string& destFile)
{
    Get(sourceFile, destFile, Limits.FileBytes);
}

// The temporary file is created before a command is sent, so a target that is refused costs no
// transfer. Commit comes last, after the closing reply was accepted.
void TFtpClient::Get(const std::string& sourceFile, const std::string& destFile,
                     std::uint64_t maxBytes)
{
    RequireConnected();
    RequireSendable("file name \"" + Masked(sourceFile) + "\"", sourceFile);
    TOperation operation(*this, Limits.GetMs, "send the file " + sourceFile);
    // Written beside the target and renamed over it only when whole: a fetch that breaks off
    // keeps the earlier file, and its temporary file goes with `part`.
    TFileReplacement part(destFile);
    std::uint64_t received = 0;
    const auto aborted = Transfer("retr " + sourceFile, [&](const char* bytes, std::size_t size) {
        // received never exceeds maxBytes, so the subtraction cannot wrap as a sum might. With a
        // limit of 100 and 90 received, 10 more bytes pass and 11 fail before they are written.
        if (size > maxBytes - received)
            FailConnection("The file " + sourceFile + " on the FTP server is larger than " +
                           SizeLimitText(maxBytes) + ".");
        received += size;
        part.Write(bytes, size);
    });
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
