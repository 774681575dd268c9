#pragma once
// Shared set-up of the tests that run the client against the scripted server.
#include "platform/core/Exceptions.h"
#include "platform/ftp/FtpClient.h"
#include "tests/ftp/ScriptedFtpServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>

// The text of the EFtpError that action raises, or "no EFtpError".
inline std::string FtpErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EFtpError& error) {
        return error.what();
    }
    return "no EFtpError";
}

// The names in a folder: what a fetch left behind, temporary files included.
inline std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class ScriptedFtpTest : public testing::Test {
protected:
    static constexpr const char* User = "anna";
    static constexpr const char* Password = "Tr0ub4dor";

    // Starts the scripted server and points the client at it.
    void Serve(std::function<void(TScriptedSession&)> script)
    {
        server_ = std::make_unique<ScriptedFtpServer>(std::move(script));
        client.Host = "127.0.0.1";
        client.Port = server_->Port();
        client.Username = User;
        client.Password = Password;
        client.Limits.ConnectMs = 5000;
        client.Limits.ReplyMs = 5000;
    }

    // Closes the client's side and gives what the server received.
    std::vector<std::string> Commands()
    {
        client.Disconnect();
        return server_->Commands();
    }

    void TearDown() override { client.Disconnect(); }

    TempFolder temp;
    std::unique_ptr<ScriptedFtpServer> server_;  // outlives the client, which closes first
    TFtpClient client;
};

// The command lines of a login that the server answers with 331 and 230.
inline std::vector<std::string> LoginCommands()
{
    return {"user anna", "pass Tr0ub4dor", "type I", "syst"};
}

inline std::vector<std::string> operator+(std::vector<std::string> a,
                                          const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
