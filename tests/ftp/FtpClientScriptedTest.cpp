// The client against a scripted server: the exact commands it sends, the replies it accepts,
// and what it does when the server breaks off, falls silent or lists hostile names.
#include "platform/core/AsciiText.h"
#include "tests/ftp/FtpClientFixture.h"

#include <map>

namespace {

using Lines = std::vector<std::string>;

// The script and the client calls must match step by step: Respond reads one command and answers
// it, and Transfer serves a whole PASV exchange with its data. A client call without its
// counterpart in the script would wait for a reply until the limit.
TEST_F(ScriptedFtpTest, SendsTheCommandsOfOneDownloadInOrder)
{
    // The CRLF line ends must reach the file unchanged, which is why the session runs in binary
    // mode ("type I").
    const std::string lyrics = "0001234 Yesterday\r\n0005678 all my troubles\r\n";
    Serve([&](TScriptedSession& s) {
        s.Login();
        s.Transfer("beatles\r\ndata1.jpg\r\n");
        s.Respond("250 Directory changed.");
        s.Transfer("Beatles - Yesterday.LYR\r\n");
        s.Transfer(lyrics);
        s.Respond("250 Directory changed.");
        s.WaitForClose();
    });
    client.Connect();
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.List(), (Lines{"beatles", "data1.jpg"}));
    client.ChangeDir("beatles");
    // The trailing spaces of the mask are dropped before sending: the server receives "nlst
    // *.lyr".
    EXPECT_EQ(client.List("*.lyr  "), Lines{"Beatles - Yesterday.LYR"});
    client.Get("Beatles - Yesterday.LYR", temp / "Beatles - Yesterday.LYR");
    client.ChangeDirUp();
    client.Disconnect();
    EXPECT_FALSE(client.Connected());

    // PASV comes before each transfer, because a data connection serves only one. The list ends
    // with CDUP, so Disconnect closes the connection without sending a command.
    EXPECT_EQ(Commands(),
              (LoginCommands() + Lines{"PASV", "nlst", "CWD beatles", "PASV", "nlst *.lyr", "PASV",
                                       "retr Beatles - Yesterday.LYR", "CDUP"}));
    EXPECT_EQ(TempFolder::ReadFile(temp / "Beatles - Yesterday.LYR"), lyrics);
    // The fetch leaves just the finished file, with no temporary one beside it.
    EXPECT_EQ(FilesIn(temp.Path()), std::set<std::string>{"Beatles - Yesterday.LYR"});
}

// One login against a server that answers by command word. The commands are the full list the
// server must have received, so they also show at which step the client gave up.
struct LoginCase {
    const char* name;
    std::string greeting;
    std::map<std::string, std::string> replies;  // by command word
    std::string error;                           // "" for a login that succeeds
    Lines commands;
};

// Answers each command by its first word, until the client closes.
void ServeByCommandWord(TScriptedSession& s, const LoginCase& c)
{
    // In FTP the server speaks first, so the greeting goes out before any command is read.
    s.Reply(c.greeting);
    for (;;) {
        const std::string line = s.Read();
        // The end of the connection shows only after a read, so it is tested before the line is
        // used. Otherwise the closing would be answered like a command.
        if (s.ClientClosed()) return;
        // A command without an argument, such as "syst", has no space. find then gives npos and
        // substr takes the whole line.
        const auto found = c.replies.find(LowerCaseAscii(line.substr(0, line.find(' '))));
        s.Reply(found != c.replies.end() ? found->second : "502 Not scripted.");
    }
}

// The client accepts 220 as greeting, 331 or 230 to user, 230 to pass, 200 to type, and 200, 215
// or 500 to syst. Any other reply tried here ends the login with that reply as the error text and
// a closed connection.
TEST_F(ScriptedFtpTest, LoginAcceptsOnlyTheListedReplies)
{
    const std::map<std::string, std::string> normal = {{"user", "331 Password required."},
                                                       {"pass", "230 Logged in."},
                                                       {"type", "200 Type set to I."},
                                                       {"syst", "215 UNIX Type: L8"}};
    // Copies the normal replies and changes one, so each case differs from a good login in a
    // single answer.
    auto with = [&normal](const std::string& word, const std::string& reply) {
        auto replies = normal;
        replies[word] = reply;
        return replies;
    };
    const Lines all = LoginCommands();
    // A 230 to the user command already completes the login, so the client skips pass and goes on
    // with type.
    const Lines noPass = {"user anna", "type I", "syst"};
    const LoginCase cases[] = {
        {"password asked", "220 Ready", normal, "", all},
        {"no password needed", "220 Ready", with("user", "230 Welcome."), "", noPass},
        {"syst 200", "220 Ready", with("syst", "200 Whatever."), "", all},
        {"syst not understood", "220 Ready", with("syst", "500 Unknown command."), "", all},
        {"syst 502", "220 Ready", with("syst", "502 Not implemented."), "502 Not implemented.",
         all},
        {"greeting refused", "421 Too many users.", normal, "421 Too many users.", {}},
        {"greeting not yet ready",
         "120 Ready in 5 minutes.",
         normal,
         "120 Ready in 5 minutes.",
         {}},
        {"user refused",
         "220 Ready",
         with("user", "530 Not allowed."),
         "530 Not allowed.",
         {"user anna"}},
        {"password refused and echoed",
         "220 Ready",
         with("pass", "530 Login incorrect: Tr0ub4dor"),
         "530 Login incorrect: ****",
         {"user anna", "pass Tr0ub4dor"}},
        {"account asked",
         "220 Ready",
         with("pass", "332 Need account."),
         "332 Need account.",
         {"user anna", "pass Tr0ub4dor"}},
        {"type refused",
         "220 Ready",
         with("type", "504 Not for that type."),
         "504 Not for that type.",
         {"user anna", "pass Tr0ub4dor", "type I"}},
        {"not a reply, echoing the password",
         "220 Ready",
         with("pass", "Tr0ub4dor?"),
         "The FTP server sent a line that is not a valid reply: ****?",
         {"user anna", "pass Tr0ub4dor"}},
    };
    for (const auto& c : cases) {
        Serve([&c](TScriptedSession& s) { ServeByCommandWord(s, c); });
        const std::string error = FtpErrorOf([this] { client.Connect(); });
        EXPECT_EQ(error, c.error.empty() ? "no EFtpError" : c.error) << c.name;
        // Has to come before Commands(), which disconnects the client.
        EXPECT_EQ(client.Connected(), c.error.empty()) << c.name;
        // Servers may echo what they were sent, so the password is masked in the error text, both
        // in a valid reply and in a line that is not one.
        EXPECT_EQ(error.find(Password), std::string::npos) << c.name;
        EXPECT_EQ(Commands(), c.commands) << c.name;
    }
}

// A multi-line reply ends only at a line that starts with the same code and a space. Lines may end
// in CRLF or in a bare LF.
TEST_F(ScriptedFtpTest, ReadsMultiLineRepliesAndShowsThemWhole)
{
    Serve([](TScriptedSession& s) {
        // The first line opens the reply, and only "220 Ready" closes it. Were one of the three
        // lines between taken as the end, the rest would be read as the answer to the next
        // command.
        s.Send("220-Welcome\r\n220-\r\n 220 indented is no end\r\n220x\n220 Ready\r\n");
        s.Respond("331-Password\n331 required");
        s.Respond("230-Hello\n230-there\n230 ok");
        s.Respond("200 ok");
        s.Respond("215-UNIX\n215 Type: L8");
        // The data address stands in the last line of the reply, so the client has to look beyond
        // the first.
        s.Passive("227-Passive\n227 Entering Passive Mode (%a)");
        s.StartTransfer();
        s.SendData("a.lyr\r\n");
        s.CloseData();
        s.Reply("226-Transfer\n226 complete");
        s.Respond("550-No such folder\n550 here");
        s.WaitForClose();
    });
    client.Connect();
    EXPECT_EQ(client.List(), Lines{"a.lyr"});
    EXPECT_EQ(FtpErrorOf([this] { client.ChangeDir("queen"); }), "550-No such folder\n550 here");
    EXPECT_TRUE(client.Connected());
}

// The session puts its data address in place of %a. The second reply has no address at all: List
// fails before it sends nlst, so the script has nothing more to answer.
TEST_F(ScriptedFtpTest, TakesThePassiveAddressWithoutParentheses)
{
    Serve([](TScriptedSession& s) {
        s.Login();
        s.Passive("227 Entering Passive Mode %a");
        s.StartTransfer();
        s.SendData("data1.jpg\r\n");
        s.CloseData();
        s.Reply("226 Done.");
        s.Passive("227 Entering Passive Mode");
        s.WaitForClose();
    });
    client.Connect();
    EXPECT_EQ(client.List("data*.*"), Lines{"data1.jpg"});
    EXPECT_EQ(FtpErrorOf([this] { client.List(); }),
              "The FTP server gave no data address: 227 Entering Passive Mode");
}

struct EndCase {
    const char* name;
    std::string finalReplies;
    std::string error;  // "" when the fetched file replaces the earlier copy
};

// The server delivers the whole picture in each case, so only the closing reply decides whether it
// replaces the earlier copy. 225, 226 and 250 confirm it. After a 426 the client reads one more
// reply: a 226 leaves the 426 as the error, while a 451 takes its place.
TEST_F(ScriptedFtpTest, CommitsAFetchOnlyAfterTheServerConfirmsIt)
{
    const EndCase cases[] = {
        {"226", "226 Transfer complete.", ""},
        {"250", "250 Done.", ""},
        {"225", "225 Closing data connection.", ""},
        {"426 then 226", "426 Connection closed; transfer aborted.\n226 Abort done.",
         "426 Connection closed; transfer aborted."},
        {"426 then 451", "426 Transfer aborted.\n451 Local error.", "451 Local error."},
        {"451", "451 Read error on the server.", "451 Read error on the server."},
        {"200", "200 Huh.", "200 Huh."},
    };
    const std::string target = temp / "data1.jpg";
    for (const auto& c : cases) {
        // Written anew each round, since a successful case has replaced it.
        temp.WriteFile("data1.jpg", "earlier copy");
        Serve([&c](TScriptedSession& s) {
            s.Login();
            s.Transfer("new picture", c.finalReplies);
            s.WaitForClose();
        });
        client.Connect();
        EXPECT_EQ(FtpErrorOf([&] { client.Get("data1.jpg", target); }),
                  c.error.empty() ? "no EFtpError" : c.error)
            << c.name;
        EXPECT_EQ(TempFolder::ReadFile(target), c.error.empty() ? "new picture" : "earlier copy")
            << c.name;
        EXPECT_EQ(FilesIn(temp.Path()), std::set<std::string>{"data1.jpg"}) << c.name;
        EXPECT_TRUE(client.Connected()) << c.name;  // the exchange ended in step
        // Ends the session before the next round, as the script refers to the current case.
        Commands();
    }
}

// A listing is more lenient than a fetch: 426 followed by 226 counts as complete, whereas Get
// fails on the same pair. If the second reply is a refusal too, its text becomes the error.
TEST_F(ScriptedFtpTest, AcceptsAListingThatEndsWith426Then226)
{
    Serve([](TScriptedSession& s) {
        s.Login();
        s.Transfer("data1.jpg\r\n", "426 Transfer aborted.\n226 Abort done.");
        s.Transfer("data1.jpg\r\n", "426 Transfer aborted.\n426 Again.");
        s.WaitForClose();
    });
    client.Connect();
    EXPECT_EQ(client.List("data*.*"), Lines{"data1.jpg"});
    EXPECT_EQ(FtpErrorOf([this] { client.List("data*.*"); }), "426 Again.");
}

// Each refusal must use up exactly one reply. If one were left unread, the calls that follow would
// each get the answer meant for the call before, and the last listing would fail.
TEST_F(ScriptedFtpTest, ARefusedReplyKeepsTheConnectionInStep)
{
    Serve([](TScriptedSession& s) {
        s.Login();
        s.Passive();
        // PASV has succeeded by now, so the client must also give up a data connection that
        // carries nothing.
        s.Read();  // nlst *.png
        s.Reply("550 No files found.");
        s.Respond("550 No such folder.");
        s.Respond("200 CDUP ok.");  // RFC 959 allows it, the download does not
        s.Transfer("beatles\r\n");
        s.WaitForClose();
    });
    client.Connect();
    EXPECT_EQ(FtpErrorOf([this] { client.List("*.png"); }), "550 No files found.");
    EXPECT_EQ(FtpErrorOf([this] { client.ChangeDir("queen"); }), "550 No such folder.");
    EXPECT_EQ(FtpErrorOf([this] { client.ChangeDirUp(); }), "200 CDUP ok.");
    EXPECT_EQ(client.List(), Lines{"beatles"});
    EXPECT_EQ(Commands(),
              (LoginCommands() + Lines{"PASV", "nlst *.png", "CWD queen", "CDUP", "PASV", "nlst"}));
}

// The script up to the start of the transfer is the same for all cases; afterStart supplies the
// way it breaks.
struct BreakCase {
    const char* name;
    std::function<void(TScriptedSession&)> afterStart;  // once 150 was sent
    std::string error;                                  // part of the error text
};

// Unlike a refusal, a break leaves it unclear what the server will send next, so the client closes
// the connection instead of keeping it. The bytes that did arrive must not touch the target or
// stay behind in another file.
TEST_F(ScriptedFtpTest, ABrokenFetchKeepsTheEarlierCopyAndClosesTheConnection)
{
    const BreakCase cases[] = {
        {"data connection reset",
         [](TScriptedSession& s) {
             s.SendData(std::string(100000, 'x'));
             s.ResetData();
             s.DropControl();
         },
         // The reset may come before the client saw the connection made.
         "Connection reset by peer."},
        {"control connection dropped after the data",
         [](TScriptedSession& s) {
             s.SendData("half");
             s.CloseData();
             s.DropControl();
         },
         "The FTP server closed the connection."},
        {"everything dropped at once",
         [](TScriptedSession& s) {
             s.DropControl();
             s.CloseData();
         },
         "The FTP server closed the connection."},
    };
    const std::string target = temp / "beatles - help!.lyr";
    for (const auto& c : cases) {
        temp.WriteFile("beatles - help!.lyr", "earlier copy");
        Serve([&c](TScriptedSession& s) {
            s.Login();
            s.Passive();
            s.StartTransfer();
            c.afterStart(s);
        });
        client.Connect();
        const std::string error = FtpErrorOf([&] { client.Get("beatles - help!.lyr", target); });
        // Only a part of the text is compared, because other words may surround it.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(client.Connected()) << c.name;
        EXPECT_EQ(TempFolder::ReadFile(target), "earlier copy") << c.name;
        EXPECT_EQ(FilesIn(temp.Path()), std::set<std::string>{"beatles - help!.lyr"}) << c.name;
        Commands();
    }
}

TEST_F(ScriptedFtpTest, ASilentServerFailsWithinTheReplyLimit)
{
    // The server accepts the connection but sends no greeting, so the client is stuck on the first
    // reply it needs.
    Serve([](TScriptedSession& s) { s.WaitForClose(); });
    // Set after Serve, which puts ReplyMs back to 5000.
    client.Limits.ReplyMs = 200;
    EXPECT_EQ(FtpErrorOf([this] { client.Connect(); }),
              "The FTP server did not answer within 200 ms.");
    EXPECT_FALSE(client.Connected());
}

TEST_F(ScriptedFtpTest, ASilentDataConnectionFailsWithinTheLimit)
{
    Serve([](TScriptedSession& s) {
        s.Login();
        s.Passive();
        s.StartTransfer();
        s.SendData("part");
        s.WaitForClose();
    });
    client.Connect();
    // Lowered only after the login, so that the 200 ms apply to the transfer and a slow login
    // cannot fail the test.
    client.Limits.ReplyMs = 200;
    temp.WriteFile("data1.jpg", "earlier copy");
    EXPECT_EQ(FtpErrorOf([this] { client.Get("data1.jpg", temp / "data1.jpg"); }),
              "The FTP data connection delivered nothing for 200 ms.");
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(FilesIn(temp.Path()), std::set<std::string>{"data1.jpg"});
}

// List hands names over exactly as the server sent them, so a caller has to test each with
// IsSafeLocalFileName before building a local path from it. What the client itself refuses is
// sending a name that would break the command line.
TEST_F(ScriptedFtpTest, ListsHostileNamesAsSentButNeverSendsALineBreak)
{
    // The empty name comes from the blank line in the listing, which is kept as an entry.
    const Lines hostile = {"../x.lyr", "a/b.lyr", "..\\up.lyr", "bell\x07.lyr", "..", ""};
    Serve([](TScriptedSession& s) {
        s.Login();
        s.Transfer("../x.lyr\r\na/b.lyr\r\n..\\up.lyr\r\nbell\x07.lyr\r\n..\r\n\r\nok.lyr\r\n");
        s.Transfer("ok.lyr\r\n");
        s.WaitForClose();
    });
    client.Connect();
    EXPECT_EQ(client.List(), hostile + Lines{"ok.lyr"});
    for (const auto& name : hostile) EXPECT_FALSE(IsSafeLocalFileName(name)) << name;
    EXPECT_TRUE(IsSafeLocalFileName("ok.lyr"));

    // A name or mask holding a line break would smuggle a second command to the server.
    const std::string file = temp / "x";
    EXPECT_EQ(FtpErrorOf([&] { client.Get("x.lyr\r\nDELE ok.lyr", file); }),
              "The file name \"x.lyr\r\nDELE ok.lyr\" cannot be sent to the FTP server: it holds "
              "a line break or a NUL character.");
    EXPECT_NE(FtpErrorOf([this] { client.ChangeDir("beatles\nDELE ok.lyr"); }), "no EFtpError");
    // The length of 6 keeps the NUL and what follows it. Without it the string would end after
    // "*", which is a valid mask.
    EXPECT_NE(FtpErrorOf([this] { client.List(std::string("*\0.lyr", 6)); }), "no EFtpError");
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.List(), Lines{"ok.lyr"});
    // Only the two listings reached the server. The refused calls sent nothing, not even a PASV,
    // so the connection stayed usable.
    EXPECT_EQ(Commands(), (LoginCommands() + Lines{"PASV", "nlst", "PASV", "nlst"}));
    EXPECT_EQ(FilesIn(temp.Path()), std::set<std::string>{});
}

}  // namespace
