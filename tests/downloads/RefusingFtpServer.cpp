/*
 * Turns away each client on the loopback port with a 421 line, on a thread the constructor starts
 * once the listener and the pipe exist. The thread sleeps in poll on both. The destructor writes a
 * byte into the pipe and joins the thread before closing the descriptors, because the thread uses
 * them until it returns.
 */
#include "tests/downloads/RefusingFtpServer.h"

#include "tests/ftp/ScriptedFtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

TRefusingFtpServer::TRefusingFtpServer()
{
    listener_ = ListenOnLoopback(port_, 8);
    if (::pipe(wake_) != 0) throw std::runtime_error("refusing server: no pipe");
    thread_ = std::thread([this] { Serve(); });
}

TRefusingFtpServer::~TRefusingFtpServer()
{
    const char stop = 0;
    (void)!::write(wake_[1], &stop, 1);
    thread_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
    ::close(listener_);
}

void TRefusingFtpServer::Serve()
{
    for (;;) {
        pollfd waiting[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        // The stop byte is looked at before the listener, so a client still waiting at shutdown
        // gets no answer.
        if (::poll(waiting, 2, -1) < 0 || (waiting[1].revents & POLLIN)) return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++connections_;
        const std::string refusal = "421 Service not available.\r\n";
        (void)!::send(client, refusal.data(), refusal.size(), MSG_NOSIGNAL);
        ::close(client);
    }
}

int ClosedLoopbackPort()
{
    int port = 0;
    ::close(ListenOnLoopback(port));
    return port;
}
