/*
 * Plays the server side of one FTP session over loopback sockets, driven by a script that runs on
 * its own thread. The constructor opens the listener before it starts the thread, so the port is
 * known and a client can connect at once. The thread accepts one control connection, hands the
 * script a session and copies the recorded commands out when the script ends. Within a session a
 * transfer goes in the order Passive, StartTransfer, data, CloseData, final reply. The command
 * list needs no lock because it is read only after the thread is joined.
 */
#include "tests/ftp/ScriptedFtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {
// A generous bound so that a test whose client misbehaves fails instead of hanging.
constexpr int SafetyLimitMs = 20000;

// Gives -1 when nobody connects in time or a call fails.
int AcceptWithin(int listener, int timeoutMs)
{
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, timeoutMs) <= 0) return -1;
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
        // 20000 / 1000 makes 20 seconds for each blocking receive or send; when it runs out the
        // call fails, and the session treats that like a client that left.
        timeval limit{SafetyLimitMs / 1000, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        const int noDelay = 1;  // each reply goes out at once, as a real server's does
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    }
    return fd;
}

// False when the client went away; the test sees that from its side.
bool SendAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and end the test process. A send may take only part of the bytes, hence the loop.
        const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

// Even an endless drip stops after SafetyLimitMs, but the clock is checked only between repeats,
// so a pass once begun runs through unless a send fails.
void Drip(int fd, const std::string& bytes, bool endless)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(SafetyLimitMs);
    do {
        for (const char c : bytes) {
            if (!SendAll(fd, std::string(1, c))) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    } while (endless && std::chrono::steady_clock::now() < giveUp);
}

// Resets the caller's variable, so a later close, such as the destructor's, can't hit a descriptor
// number that has since been reused.
void CloseFd(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}
}  // namespace

int ListenOnLoopback(int& port, int backlog)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    port = ntohs(address.sin_port);
    return fd;
}

TScriptedSession::~TScriptedSession()
{
    CloseFd(data_);
    CloseFd(listener_);
    CloseFd(control_);
}

// Bytes after the first LF stay in pending_, so two commands that arrive together come out in two
// calls. A last line that never got its LF is not recorded.
std::string TScriptedSession::Read()
{
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Commands.push_back(line);
            return line;
        }
        char buffer[1024];
        // After DropControl there is no socket to read; counting that as closed lets WaitForClose
        // end.
        const ssize_t got = control_ < 0 ? 0 : ::recv(control_, buffer, sizeof buffer, 0);
        if (got <= 0) {
            closed_ = true;
            return "";
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

void TScriptedSession::Send(const std::string& bytes)
{
    SendAll(control_, bytes);
}

void TScriptedSession::Reply(const std::string& lines)
{
    std::string bytes;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = lines.find('\n', start);
        // For the last line end is npos and the count becomes huge, which substr cuts to what is
        // left. "a\nb" goes out as "a\r\nb\r\n".
        bytes += lines.substr(start, end - start) + "\r\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    Send(bytes);
}

void TScriptedSession::Respond(const std::string& reply)
{
    Read();
    Reply(reply);
}

void TScriptedSession::Login()
{
    Reply("220 Scripted server ready.");
    Respond("331 Password required.");
    Respond("230 Logged in.");
    Respond("200 Type set to I.");
    Respond("215 UNIX Type: L8");
}

void TScriptedSession::Passive(const std::string& format)
{
    Read();
    // A script may call Passive once per transfer; each call gets a fresh listener and port.
    CloseFd(listener_);
    int port = 0;
    // Listening starts before the reply is sent, so the client can connect as soon as it reads the
    // port.
    listener_ = ListenOnLoopback(port);
    // Port 50000 becomes "195,80".
    const std::string portNumbers = std::to_string(port / 256) + "," + std::to_string(port % 256);
    std::string reply = format;
    for (const auto& [mark, text] :
         {std::pair<std::string, std::string>{"%a", "127,0,0,1," + portNumbers},
          {"%p", portNumbers}}) {
        // Replaces the first occurrence of a mark; a format with neither mark is sent as it
        // stands.
        const std::size_t at = reply.find(mark);
        if (at != std::string::npos) reply.replace(at, 2, text);
    }
    Reply(reply);
}

// The client may connect before or after its command, since an early connection waits in the
// listener's queue. The 150 goes out even if no connection came.
void TScriptedSession::StartTransfer()
{
    Read();
    data_ = AcceptWithin(listener_, SafetyLimitMs);
    Reply("150 Opening BINARY mode data connection.");
}

void TScriptedSession::SendData(const std::string& bytes)
{
    SendAll(data_, bytes);
}

void TScriptedSession::DripControl(const std::string& bytes, bool endless)
{
    Drip(control_, bytes, endless);
}

void TScriptedSession::DripData(const std::string& bytes, bool endless)
{
    Drip(data_, bytes, endless);
}

std::uint64_t TScriptedSession::FloodData(const std::string& bytes)
{
    std::string block;
    while (block.size() < 65536) block += bytes;
    // Counts whole blocks that were sent; a block that fails partway is left out of the total.
    std::uint64_t sent = 0;
    while (sent < (std::uint64_t{64} << 20) && SendAll(data_, block)) sent += block.size();
    return sent;
}

void TScriptedSession::CloseData()
{
    CloseFd(data_);
}

void TScriptedSession::ResetData()
{
    // Lingering switched on with a time of zero makes close discard unsent data and send a reset
    // instead of the normal end.
    linger reset{1, 0};
    if (data_ >= 0) ::setsockopt(data_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    CloseFd(data_);
}

void TScriptedSession::Transfer(const std::string& data, const std::string& finalReply)
{
    Passive();
    StartTransfer();
    SendData(data);
    CloseData();
    Reply(finalReply);
}

void TScriptedSession::DropControl()
{
    CloseFd(control_);
}

void TScriptedSession::WaitForClose()
{
    while (!closed_) Read();
}

ScriptedFtpServer::ScriptedFtpServer(std::function<void(TScriptedSession&)> script)
{
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this, script = std::move(script)] {
        const int control = AcceptWithin(listener_, SafetyLimitMs);
        // Without a client the script never runs and the command list stays empty.
        if (control < 0) return;
        TScriptedSession session(control);
        try {
            script(session);
        } catch (const std::exception&) {
            // The client sees the connection end; its own checks report the failure.
        }
        // Reached after an exception too, so the commands read up to that point are kept.
        commands_ = session.Commands;
    });
}

ScriptedFtpServer::~ScriptedFtpServer()
{
    // The join comes first because the thread may still be waiting on listener_. It can last until
    // the script ends.
    if (thread_.joinable()) thread_.join();
    CloseFd(listener_);
}

std::vector<std::string> ScriptedFtpServer::Commands()
{
    // Joining also makes the thread's write to commands_ visible here; on a second call the thread
    // is no longer joinable and the list is returned at once.
    if (thread_.joinable()) thread_.join();
    return commands_;
}
