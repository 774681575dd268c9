// The connect time limit, against a listener that never completes a connection: with its
// backlog full, the system drops further connection requests unanswered, as a host does that
// cannot be reached.
#include "tests/ftp/FtpClientFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Occupies a loopback port whose queue of waiting connections stays full for as long as the object
// lives.
class FullListener {
public:
    FullListener()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname reads this as the buffer size and writes back the size of the address.
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        // The bind asked for port 0, so the system picked a free one, known only after
        // getsockname.
        port_ = ntohs(address.sin_port);
        for (int i = 0; i < 3; ++i) {
            // Non-blocking, because a connect that the full queue leaves unanswered would
            // otherwise hold up this constructor.
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            // The fillers stay open until the destructor, since they are what keeps the queue
            // occupied.
            fillers_.push_back(filler);
        }
    }
    ~FullListener()
    {
        for (const int fd : fillers_) ::close(fd);
        ::close(listener_);
    }
    int Port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

TEST(FtpConnectLimit, AConnectionThatIsNeverMadeFailsWithinTheLimit)
{
    FullListener listener;
    TFtpClient client;
    client.Host = "127.0.0.1";
    client.Port = listener.Port();
    client.Limits.ConnectMs = 300;
    // The message must carry the address, the port and the 300 ms set above.
    EXPECT_EQ(FtpErrorOf([&] { client.Connect(); }),
              "Cannot connect to 127.0.0.1:" + std::to_string(listener.Port()) +
                  ": no answer within 300 ms.");
    EXPECT_FALSE(client.Connected());
}

TEST(FtpConnectLimit, NoHostFailsAtOnce)
{
    TFtpClient client;
    EXPECT_EQ(FtpErrorOf([&] { client.Connect(); }), "No FTP server host is configured.");
}

}  // namespace
