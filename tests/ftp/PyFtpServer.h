#pragma once
// A real FTP server for the tests: tests/ftp/ftp_server.py (pyftpdlib) run by Debian's own
// Python, on 127.0.0.1 and a free port, serving one account from a local folder. The
// process is started by the constructor and ended by the destructor.
#include <sys/types.h>
#include <string>
#include <vector>

class TPyFtpServer {
public:
    TPyFtpServer(const std::string& root, const std::string& user, const std::string& password,
                 const std::vector<std::string>& options = {});
    ~TPyFtpServer();
    TPyFtpServer(const TPyFtpServer&) = delete;
    TPyFtpServer& operator=(const TPyFtpServer&) = delete;

    int Port() const { return port_; }

private:
    void Stop();

    pid_t pid_ = -1;
    int port_ = 0;
};
