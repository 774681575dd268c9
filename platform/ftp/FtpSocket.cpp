#include "platform/ftp/FtpSocket.h"

#include "platform/core/Exceptions.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace {
using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// One connection attempt to one address; the socket on success, else -1 with errno set
// (ETIMEDOUT when the deadline passed).
int ConnectOne(const addrinfo& address, Clock::time_point deadline)
{
    // Non-blocking from the start, so that connect returns at once and the wait for the handshake
    // falls to poll, which has a limit.
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            address.ai_protocol);
    if (fd < 0) return -1;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
    if (errno != EINPROGRESS) {
        // Saved because close may change errno, which the caller reads.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    pollfd waiting{fd, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&waiting, 1, RemainingMs(deadline));
    } while (ready < 0 && errno == EINTR);
    // Stands if poll returns 0, that is, when the time ran out; the other outcomes overwrite it.
    int error = ETIMEDOUT;
    if (ready > 0) {
        socklen_t length = sizeof(error);
        // A writable socket only means that the attempt has ended. SO_ERROR tells how: 0 for
        // connected, otherwise the reason it failed.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    } else if (ready < 0) {
        error = errno;
    }
    if (error == 0) return fd;
    ::close(fd);
    errno = error;
    return -1;
}
}  // namespace

std::string TimeLimitText(int timeoutMs)
{
    // 1500 reads "1500 ms", while 30000 reads "30 seconds" and 1000 "1 second".
    if (timeoutMs % 1000 != 0) return std::to_string(timeoutMs) + " ms";
    const int seconds = timeoutMs / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

TFtpSocket::~TFtpSocket()
{
    Close();
}

TFtpSocket::TFtpSocket(TFtpSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), lastError_(other.lastError_)
{
}

TFtpSocket& TFtpSocket::operator=(TFtpSocket&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        lastError_ = other.lastError_;
    }
    return *this;
}

void TFtpSocket::Close()
{
    if (fd_ >= 0) ::close(fd_);
    // Makes a second Close harmless; the number may by then belong to another open file.
    fd_ = -1;
}

TFtpSocket TFtpSocket::Connect(const std::string& host, int port, int timeoutMs,
                               const std::string& timeoutText)
{
    const std::string where = host + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int resolved = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0)
        throw EFtpError("Cannot find the FTP server " + host + ": " + ::gai_strerror(resolved));
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int error = ETIMEDOUT;
    int fd = -1;
    for (addrinfo* address = found; address && fd < 0; address = address->ai_next) {
        fd = ConnectOne(*address, deadline);
        if (fd < 0) error = errno;
        if (RemainingMs(deadline) == 0) break;
    }
    ::freeaddrinfo(found);
    if (fd >= 0) return TFtpSocket(fd);
    if (error == ETIMEDOUT && !timeoutText.empty()) throw EFtpError(timeoutText);
    if (error == ETIMEDOUT)
        throw EFtpError("Cannot connect to " + where + ": no answer within " +
                        TimeLimitText(timeoutMs) + ".");
    throw EFtpError("Cannot connect to " + where + ": " + std::strerror(error) + ".");
}

bool TFtpSocket::Wait(short events, int timeoutMs)
{
    pollfd waiting{fd_, events, 0};
    int ready;
    do {
        ready = ::poll(&waiting, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) lastError_ = errno;
    // A hang-up or socket error also counts as ready; the send or recv that follows then reports
    // it.
    return ready > 0;
}

TSocketStatus TFtpSocket::Send(std::string_view bytes, int timeoutMs)
{
    if (fd_ < 0) return TSocketStatus::Closed;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into EPIPE; otherwise SIGPIPE would by
        // default end the program.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            // send may take only part of the bytes; the deadline set above covers all rounds
            // together.
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!Wait(POLLOUT, RemainingMs(deadline))) return TSocketStatus::TimedOut;
            continue;
        }
        lastError_ = errno;
        return errno == EPIPE ? TSocketStatus::Closed : TSocketStatus::Failed;
    }
    return TSocketStatus::Ok;
}

TSocketStatus TFtpSocket::Receive(char* buffer, std::size_t size, int timeoutMs,
                                  std::size_t& received)
{
    received = 0;
    if (fd_ < 0) return TSocketStatus::Closed;
    for (;;) {
        // Reading before waiting means that data already here are returned even with a timeout of
        // 0. size must not be 0, since recv would then return 0, which reads as Closed.
        const ssize_t got = ::recv(fd_, buffer, size, 0);
        if (got > 0) {
            received = static_cast<std::size_t>(got);
            return TSocketStatus::Ok;
        }
        if (got == 0) return TSocketStatus::Closed;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            lastError_ = errno;
            return TSocketStatus::Failed;
        }
        if (!Wait(POLLIN, timeoutMs)) return TSocketStatus::TimedOut;
    }
}

std::string TFtpSocket::LastErrorText() const
{
    return std::strerror(lastError_);
}

std::string TFtpSocket::PeerAddress() const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    char host[NI_MAXHOST];
    if (fd_ < 0 || ::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, nullptr, 0,
                      NI_NUMERICHOST) != 0)
        return "";
    return host;
}
