#pragma once
// A TCP connection of the FTP client (control or data), over non-blocking POSIX sockets so
// that every wait has a time limit. Used on the calling thread only.
#include <cstddef>
#include <string>
#include <string_view>

enum class TSocketStatus { Ok, Closed, TimedOut, Failed };

class TFtpSocket {
public:
    TFtpSocket() = default;
    ~TFtpSocket();
    TFtpSocket(TFtpSocket&& other) noexcept;
    TFtpSocket& operator=(TFtpSocket&& other) noexcept;
    TFtpSocket(const TFtpSocket&) = delete;
    TFtpSocket& operator=(const TFtpSocket&) = delete;

    // Connects to host:port, trying each address the resolver gives, all within timeoutMs.
    // Raises EFtpError naming host and port (and the time limit when it ran out), or with
    // timeoutText, when given, as the text of a time limit that ran out.
    static TFtpSocket Connect(const std::string& host, int port, int timeoutMs,
                              const std::string& timeoutText = "");

    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    // Sends all bytes; TimedOut when the peer takes none for timeoutMs.
    TSocketStatus Send(std::string_view bytes, int timeoutMs);
    // Waits at most timeoutMs for data; Ok with received > 0, or Closed at the peer's close.
    TSocketStatus Receive(char* buffer, std::size_t size, int timeoutMs, std::size_t& received);
    // The system's text for the error of the last Failed status.
    std::string LastErrorText() const;
    // The numeric address of the connected peer ("127.0.0.1", "::1"); "" when unknown.
    std::string PeerAddress() const;

private:
    explicit TFtpSocket(int fd) : fd_(fd) {}
    bool Wait(short events, int timeoutMs);  // false on timeout (or a failed poll)

    int fd_ = -1;
    int lastError_ = 0;
};

// "10 seconds", "1 second", "250 ms": a time limit as the user reads it in an error text.
std::string TimeLimitText(int timeoutMs);
