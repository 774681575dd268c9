/*
 * Checks the playlist file functions on real files: listing names, turning a name into a path,
 * creating, appending, deleting lines and removing. Each test puts exact bytes into the Playlists
 * folder, calls one function or a short series, and compares the file byte for byte, because edits
 * must leave the other lines and their line ends alone. Failed edits must raise EInOutError or a
 * refusal text and leave the old contents. The permission and size-limit tests run the edit
 * through RunUnprivileged, which hands the outcome back as text.
 */
#include "platform/core/Exceptions.h"
#include "player/rules/PlaylistFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class PlaylistFileTest : public ::testing::Test {
protected:
    // Comes before the folder members, whose initializers call it; "program" is likewise made
    // before the Playlists folder inside it.
    TempFolder temp;
    std::string programDir = temp.MakeFolder("program");
    std::string folder = temp.MakeFolder("program/Playlists");

    // Returns the full path. Calling it again with the same name gives a table case fresh bytes to
    // start from.
    std::string Put(const std::string& name, const std::string& bytes)
    {
        return temp.WriteFile("program/Playlists/" + name, bytes);
    }
};

}  // namespace

TEST_F(PlaylistFileTest, NamesAndFiles)
{
    Put("rock.txt", "");
    Put("a.b.txt", "");
    Put("Caps.TXT", "");
    Put(".hidden.txt", "");
    Put("notes.txt.bak", "");
    Put("readme", "");
    temp.MakeFolder("program/Playlists/sub.txt");  // a folder is no playlist
    auto names = ListPlaylistNames(programDir);
    std::sort(names.begin(), names.end());
    // A name ends at the first dot, so "a.b.txt" is listed as "a" and ".hidden.txt" as an empty
    // name. The ending matches in any case, but "notes.txt.bak" and "readme" do not have it.
    EXPECT_EQ(names, (std::vector<std::string>{"", "Caps", "a", "rock"}));

    EXPECT_EQ(PlaylistFolder(programDir), programDir + "/Playlists");
    EXPECT_EQ(PlaylistFileName(programDir, "rock"), folder + "/rock.txt");
    EXPECT_EQ(PlaylistNameOf("x.y.txt"), "x");
    EXPECT_THROW(PlaylistFileName(programDir, "a/b"), EInOutError);
    // The explicit length 3 keeps the zero byte inside the name; without it the name would be just
    // "a" and would be accepted.
    EXPECT_THROW(PlaylistFileName(programDir, std::string("a\0b", 3)), EInOutError);

    // Listed under "a", whose own file does not exist.
    EXPECT_THROW(ReadPlaylist(PlaylistFileName(programDir, "a")), EInOutError);
    EXPECT_TRUE(ListPlaylistNames(temp.Path()).empty());  // no Playlists folder there
}

TEST_F(PlaylistFileTest, CreateWritesAnEmptyFileAndNeverReplacesOne)
{
    const auto file = PlaylistFileName(programDir, "new");
    CreatePlaylistFile(file);
    EXPECT_EQ(TempFolder::ReadFile(file), "");
    EXPECT_TRUE(ReadPlaylist(file).empty());

    const auto kept = Put("kept.txt", "/m/a.mp3\r\n");
    // An existing file makes the call raise, so a playlist cannot be emptied by creating one of
    // the same name.
    EXPECT_THROW(CreatePlaylistFile(kept), EInOutError);
    EXPECT_EQ(TempFolder::ReadFile(kept), "/m/a.mp3\r\n");
    EXPECT_THROW(CreatePlaylistFile(temp.Path() + "/missing/Playlists/x.txt"), EInOutError);
}

TEST_F(PlaylistFileTest, AppendAddsLinesWithCrLf)
{
    const auto file = Put("mix.txt", "/m/a.mp3\r\n");
    AppendPlaylistLines(file, {"/m/b.mp3", "/m/a.mp3"});  // already there: added again
    EXPECT_EQ(TempFolder::ReadFile(file), "/m/a.mp3\r\n/m/b.mp3\r\n/m/a.mp3\r\n");

    // The bytes that were there stay as they are, whatever the reader makes of them; a last
    // line without its line end gets one and stays a line of its own.
    const struct {
        const char* name;
        // Bytes of the file before the append and after it.
        std::string before, after;
    } cases[] = {
        {"ctrl-z line, lone cr, lf ends", "a1\r\n\x1a junk\r\na2\na\r3\n",
         "a1\r\n\x1a junk\r\na2\na\r3\n/m/b.mp3\r\n"},
        {"no final line end", "/m/a.mp3", "/m/a.mp3\r\n/m/b.mp3\r\n"},
        {"lone cr at the end", "/m/a.mp3\r", "/m/a.mp3\r\r\n/m/b.mp3\r\n"},
        {"empty", "", "/m/b.mp3\r\n"},
    };
    // Only "\n" ends a line. A lone "\r" at the end is therefore part of an unfinished line, which
    // gets its own "\r\n" and so reads "\r\r\n", while the case ending in "3\n" gets nothing
    // extra.
    for (const auto& c : cases) {
        const auto path = Put("bytes.txt", c.before);
        AppendPlaylistLines(path, {"/m/b.mp3"});
        EXPECT_EQ(TempFolder::ReadFile(path), c.after) << c.name;
    }
    const auto unterminated = Put("open.txt", "/m/a.mp3");
    AppendPlaylistLines(unterminated, {"/m/b.mp3"});
    // Without the added line end the reader would get one joined line, "/m/a.mp3/m/b.mp3", and
    // both songs would be lost.
    EXPECT_EQ(ReadPlaylist(unterminated), (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3"}));
    AppendPlaylistLines(unterminated, {});  // nothing to add: the file is not touched
    EXPECT_EQ(TempFolder::ReadFile(unterminated), "/m/a.mp3\r\n/m/b.mp3\r\n");

    const auto missing = PlaylistFileName(programDir, "gone");
    // An append does not bring a missing playlist into being: it raises, and no empty file is left
    // behind.
    EXPECT_THROW(AppendPlaylistLines(missing, {"/m/a.mp3"}), EInOutError);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(PlaylistFileTest, DeleteRemovesEveryExactlySpelledLine)
{
    // Both copies of /m/a.mp3 must go, though they are not adjacent. /M/A.MP3 differs in case and
    // stays, with its bare "\n".
    const auto file =
        Put("mix.txt", "/m/a.mp3\r\n/m/orphan.mp3\r\n/M/A.MP3\n/m/a.mp3\r\n/m/b.mp3\r\n");
    DeletePlaylistLines(file, "/m/a.mp3");
    EXPECT_EQ(TempFolder::ReadFile(file), "/m/orphan.mp3\r\n/M/A.MP3\n/m/b.mp3\r\n");
    // Deleting the last lines leaves an empty file and not a missing one, so the playlist itself
    // lives on.
    DeletePlaylistLines(file, "/m/b.mp3");
    DeletePlaylistLines(file, "/m/orphan.mp3");
    DeletePlaylistLines(file, "/M/A.MP3");
    EXPECT_EQ(TempFolder::ReadFile(file), "");

    EXPECT_THROW(DeletePlaylistLines(PlaylistFileName(programDir, "gone"), "x"), EInOutError);
    EXPECT_FALSE(fs::exists(PlaylistFileName(programDir, "gone")));
}

TEST_F(PlaylistFileTest, DeleteKeepsEveryOtherByteAsItWas)
{
    const struct {
        const char* name;
        std::string before;
        const char* deleted;  // as the reader gives the line
        std::string after;
    } cases[] = {
        {"lf and cr lf ends kept", "a\nb\r\nc\n", "b", "a\nc\n"},
        {"a lone cr inside a line", "a\r1\r\nb\r\n", "b", "a\r1\r\n"},
        {"last line without its end", "a\r\nb", "b", "a\r\n"},
        {"after a ctrl-z line nothing goes", "a\r\n\x1a junk\r\na\r\n", "a", "\x1a junk\r\na\r\n"},
        {"no such line", "a\nb", "c", "a\nb"},
    };
    // In the ctrl-z case the first "a" goes and the one after the ctrl-z line stays. In "a\r\nb"
    // only the "b" goes, and the line end before it still belongs to "a".
    for (const auto& c : cases) {
        const auto path = Put("bytes.txt", c.before);
        DeletePlaylistLines(path, c.deleted);
        EXPECT_EQ(TempFolder::ReadFile(path), c.after) << c.name;
    }
}

TEST_F(PlaylistFileTest, ListedFilesAreAddressedByTheNameTheyWereListedUnder)
{
    Put("Upper.TXT", "");
    Put("a.b.txt", "");
    Put("plain.txt", "");
    EXPECT_EQ(PlaylistFileOfListed(programDir, "Upper.TXT"), folder + "/Upper.TXT");
    EXPECT_EQ(PlaylistFileOfListed(programDir, "plain.txt"), folder + "/plain.txt");
    // Cut at the first dot the name is "a", so the path is that of a.txt although a.b.txt was the
    // file listed.
    EXPECT_EQ(PlaylistFileOfListed(programDir, "a.b.txt"), folder + "/a.txt");  // another file
    // No Upper.txt exists yet, so the file whose ending differs in case is taken.
    EXPECT_EQ(PlaylistFileOfName(programDir, "Upper"), folder + "/Upper.TXT");
    EXPECT_EQ(PlaylistFileOfName(programDir, "plain"), folder + "/plain.txt");
    EXPECT_EQ(PlaylistFileOfName(programDir, "a"), folder + "/a.txt");
    // When no file fits, the plain lower-case path is returned and nothing is raised.
    EXPECT_EQ(PlaylistFileOfName(programDir, "none"), folder + "/none.txt");
    Put("Upper.txt", "");  // the exact spelling comes first
    EXPECT_EQ(PlaylistFileOfName(programDir, "Upper"), folder + "/Upper.txt");
}

TEST_F(PlaylistFileTest, WhatTheUserMayNotWriteIsRefusedAndKeptAsItWas)
{
    const struct Case {
        const char* name;
        bool add;  // else "Delete Song"
        // Permission bits set just before the edit. A delete needs a writable folder as well as a
        // writable file, while an append needs only the file.
        unsigned fileMode, folderMode;
        const char* refusal;  // before the file's name; nullptr when the save goes through
        const char* reason;
    } cases[] = {
        {"delete, write-protected", false, 0444, 0755, "Cannot create file ", ""},
        {"delete, mode 000", false, 0000, 0755, "Cannot create file ", ""},
        {"delete, read-only folder", false, 0644, 0555, "Cannot create file ", ""},
        {"add, write-protected", true, 0444, 0755, "Cannot open file ", ": Permission denied"},
        {"add, mode 000", true, 0000, 0755, "Cannot open file ", ": Permission denied"},
        // An append needs no new file, so the folder's protection does not stop it.
        {"add, read-only folder", true, 0644, 0555, nullptr, ""},
    };
    for (const Case& c : cases) {
        const std::string before = "/m/a.mp3\r\n/m/b.mp3\n";
        const auto file = Put("mix.txt", before);
        // Permission bits do not hold root back, so the files are handed over and the edit below
        // runs without privileges; otherwise the refusals would not show in a run as root.
        GiveToUnprivilegedUser(temp.Path());
        fs::permissions(file, fs::perms(c.fileMode));
        fs::permissions(folder, fs::perms(c.folderMode));
        // Empty when the edit went through, else "raised: " and the message of the exception.
        const std::string outcome = RunUnprivileged([&] {
            if (c.add)
                AppendPlaylistLines(file, {"/m/c.mp3"});
            else
                DeletePlaylistLines(file, "/m/a.mp3");
            return std::string();
        });
        // Opened up again so that the next case can write here. The file's own mode is read first
        // and widened only afterwards, since the edit must not have changed it.
        fs::permissions(folder, fs::perms(0755));
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.fileMode) << c.name;
        fs::permissions(file, fs::perms(0644));
        if (c.refusal) {
            EXPECT_EQ(outcome, "raised: " + std::string(c.refusal) + file + c.reason) << c.name;
            EXPECT_EQ(TempFolder::ReadFile(file), before) << c.name;
        } else {
            EXPECT_EQ(outcome, "") << c.name;
            EXPECT_EQ(TempFolder::ReadFile(file), before + "/m/c.mp3\r\n") << c.name;
        }
        // Neither a refused nor a completed edit may leave a helper file beside the playlist.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"mix.txt"}) << c.name;
    }
}

TEST_F(PlaylistFileTest, AnAppendThatFailsHalfWayTakesTheFileBackToItsOldLength)
{
    const auto file = Put("mix.txt", "/m/a.mp3\r\n");
    GiveToUnprivilegedUser(temp.Path());
    // A file-size limit that lets a few bytes through makes the write fail in its middle.
    const std::string outcome = RunUnprivileged([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The playlist holds 10 bytes, so 6 more fit before the limit stops the write. The signal
        // has to be ignored first, as by default it ends the process instead of letting the write
        // return an error.
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        AppendPlaylistLines(file, {"/m/a long path that passes the limit.mp3"});
        return std::string();
    });
    // rfind from position 0 tests for a beginning only, so a system reason may follow the file
    // name.
    EXPECT_EQ(outcome.rfind("raised: Write error in file " + file, 0), 0u) << outcome;
    EXPECT_EQ(TempFolder::ReadFile(file), "/m/a.mp3\r\n");
}

TEST_F(PlaylistFileTest, ALinkedPlaylistStaysALinkAndALongNameSavesAgain)
{
    const std::string real = temp.WriteFile("kept/mix.txt", "/m/a.mp3\r\n/m/b.mp3\r\n");
    fs::permissions(real, fs::perms(0640));
    const std::string link = folder + "/mix.txt";
    fs::create_symlink(real, link);
    // Both edits go through the link and must reach the file it points to. A save that put a new
    // file in the link's place would leave the real one unchanged.
    AppendPlaylistLines(link, {"/m/c.mp3"});
    DeletePlaylistLines(link, "/m/a.mp3");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TempFolder::ReadFile(real), "/m/b.mp3\r\n/m/c.mp3\r\n");
    // The delete has to keep the mode too, even if it writes the contents anew.
    EXPECT_EQ(fs::status(real).permissions(), fs::perms(0640));

    // A playlist name of 245 characters: the file's name is 249 bytes long.
    const std::string name(245, 'p');
    const auto file = Put(name + ".txt", "/m/a.mp3\r\n/m/b.mp3\r\n");
    DeletePlaylistLines(file, "/m/a.mp3");
    // Works on the file as the first delete saved it, so a leftover of that save would get in the
    // way here.
    DeletePlaylistLines(file, "/m/b.mp3");
    EXPECT_EQ(TempFolder::ReadFile(file), "");
    const auto names = ListPlaylistNames(programDir);
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1);
    EXPECT_EQ(names.size(), 2u);  // the linked one and the long one
}

TEST_F(PlaylistFileTest, RemoveDeletesFilesOnly)
{
    const auto file = Put("mix.txt", "");
    EXPECT_TRUE(RemovePlaylistFile(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    // A file that is already gone gives false and raises nothing.
    EXPECT_FALSE(RemovePlaylistFile(file));
    // The folder is empty, so a plain std::filesystem::remove would delete it; it must be refused
    // for being a folder.
    const auto folderNamedLikeOne = temp.MakeFolder("program/Playlists/dir.txt");
    EXPECT_FALSE(RemovePlaylistFile(folderNamedLikeOne));
    EXPECT_TRUE(std::filesystem::is_directory(folderNamedLikeOne));
}
