#pragma once
// An FTP server that plays a script written by the test, for what real servers rarely do:
// odd reply layouts, aborted or broken transfers, silence. It listens on 127.0.0.1, serves one
// control connection on its own thread and records every command line it receives.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// A listening socket on 127.0.0.1 at a free port (written to `port`); raises when it can't.
int ListenOnLoopback(int& port, int backlog = 4);

// The server's side of the one session; its methods run on the server thread.
class TScriptedSession {
public:
    explicit TScriptedSession(int control) : control_(control) {}
    ~TScriptedSession();

    // The next command line without its CR LF, recorded; "" once the client has closed.
    std::string Read();
    bool ClientClosed() const { return closed_; }
    // Raw bytes, and one reply line (or several, given with "\n") each ended by CR LF.
    void Send(const std::string& bytes);
    void Reply(const std::string& lines);
    // Reads one command and answers it.
    void Respond(const std::string& reply);
    // Greeting 220, then answers user 331, pass 230, type 200, syst 215.
    void Login();
    // Reads "PASV", opens a data listener and answers with its address put into format at
    // "%a" (h1,h2,h3,h4,p1,p2), or its port alone at "%p" (p1,p2).
    void Passive(const std::string& format = "227 Entering Passive Mode (%a).");
    // Reads the transfer command, takes the data connection and answers 150.
    void StartTransfer();
    void SendData(const std::string& bytes);
    // A slow server: the bytes one at a time with a pause after each, on the control or the
    // data connection; endless repeats them until the client goes away.
    void DripControl(const std::string& bytes, bool endless = true);
    void DripData(const std::string& bytes, bool endless = true);
    // A flooding server: the bytes again and again at full speed on the data connection until
    // the client goes away (or 64 MiB went); gives the bytes sent.
    std::uint64_t FloodData(const std::string& bytes);
    void CloseData();
    void ResetData();  // closes the data connection with a TCP reset: a broken transfer
    // Passive + StartTransfer + data + CloseData + the final reply (lines as for Reply).
    void Transfer(const std::string& data, const std::string& finalReply = "226 Transfer done.");
    void DropControl();
    // Reads (and records) until the client closes the connection.
    void WaitForClose();

    std::vector<std::string> Commands;

private:
    int control_;
    int listener_ = -1;
    int data_ = -1;
    std::string pending_;
    bool closed_ = false;
};

class ScriptedFtpServer {
public:
    explicit ScriptedFtpServer(std::function<void(TScriptedSession&)> script);
    ~ScriptedFtpServer();
    ScriptedFtpServer(const ScriptedFtpServer&) = delete;
    ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

    int Port() const { return port_; }
    // Waits for the script to end and gives the command lines it received.
    std::vector<std::string> Commands();

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::vector<std::string> commands_;
};
