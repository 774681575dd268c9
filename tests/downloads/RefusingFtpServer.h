#pragma once
// An FTP server on 127.0.0.1 that refuses every connection with "421" at once and counts
// them: how many download attempts were made, without waiting for any time limit.
#include <atomic>
#include <thread>

class TRefusingFtpServer {
public:
    TRefusingFtpServer();
    ~TRefusingFtpServer();
    TRefusingFtpServer(const TRefusingFtpServer&) = delete;
    TRefusingFtpServer& operator=(const TRefusingFtpServer&) = delete;

    int Port() const { return port_; }
    // Connections refused so far; each is counted before its refusal is sent.
    int Connections() const { return connections_; }

private:
    void Serve();

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// A loopback port on which nothing listens: connecting is refused at once.
int ClosedLoopbackPort();
