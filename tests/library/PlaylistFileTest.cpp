/*
 * Checks listing, naming, creating, reading, extending, trimming and removing playlist files, on
 * real files in a temporary folder. The tests put down raw bytes, call the function in question,
 * then compare the bytes on disk or the lines read back. Failed reads and writes are expected to
 * raise EInOutError, while a removal that does nothing returns false. Several tests look at the
 * file again after a failure, to see that its content survived or that no new file appeared.
 */
#include "platform/core/Exceptions.h"
#include "player/rules/PlaylistFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>

namespace {

class PlaylistFileTest : public ::testing::Test {
protected:
    // Declared before the two folder paths because their initialisers call it; "program" in turn
    // is made before the folder inside it.
    TempFolder temp;
    std::string programDir = temp.MakeFolder("program");
    std::string folder = temp.MakeFolder("program/Playlists");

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
    // The order of the listing is not part of what is checked, so the names are sorted first.
    // Sorting by bytes puts "Caps" before "a".
    std::sort(names.begin(), names.end());
    // A name ends at the first dot: "a.b.txt" gives "a" and ".hidden.txt" gives the empty name.
    // The ending counts in either letter case, and must be the last one, which leaves out
    // "notes.txt.bak".
    EXPECT_EQ(names, (std::vector<std::string>{"", "Caps", "a", "rock"}));

    EXPECT_EQ(PlaylistFolder(programDir), programDir + "/Playlists");
    EXPECT_EQ(PlaylistFileName(programDir, "rock"), folder + "/rock.txt");
    EXPECT_EQ(PlaylistNameOf("x.y.txt"), "x");
    EXPECT_THROW(PlaylistFileName(programDir, "a/b"), EInOutError);
    // The length of 3 keeps the zero byte in the string; without it the text would end after "a"
    // and be an acceptable name.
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
    // A file of no bytes reads as no lines, not as one empty line.
    EXPECT_TRUE(ReadPlaylist(file).empty());

    const auto kept = Put("kept.txt", "/m/a.mp3\r\n");
    EXPECT_THROW(CreatePlaylistFile(kept), EInOutError);
    // Compared after the exception, since opening the file for writing before the refusal would
    // already have emptied it.
    EXPECT_EQ(TempFolder::ReadFile(kept), "/m/a.mp3\r\n");
    // Folders missing on the way are not created.
    EXPECT_THROW(CreatePlaylistFile(temp.Path() + "/missing/Playlists/x.txt"), EInOutError);
}

TEST_F(PlaylistFileTest, AppendAddsLinesWithCrLf)
{
    const auto file = Put("mix.txt", "/m/a.mp3\r\n");
    AppendPlaylistLines(file, {"/m/b.mp3", "/m/a.mp3"});  // already there: added again
    EXPECT_EQ(TempFolder::ReadFile(file), "/m/a.mp3\r\n/m/b.mp3\r\n/m/a.mp3\r\n");

    // A last line without its line end stays a line of its own.
    const auto unterminated = Put("open.txt", "/m/a.mp3");
    AppendPlaylistLines(unterminated, {"/m/b.mp3"});
    // Without a line end put in first, the two paths would run together as "/m/a.mp3/m/b.mp3".
    EXPECT_EQ(ReadPlaylist(unterminated), (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3"}));

    const auto missing = PlaylistFileName(programDir, "gone");
    EXPECT_THROW(AppendPlaylistLines(missing, {"/m/a.mp3"}), EInOutError);
    // Appending needs an existing file, and the failed attempt must not leave a new one behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(PlaylistFileTest, DeleteRemovesEveryExactlySpelledLine)
{
    const auto file =
        Put("mix.txt", "/m/a.mp3\r\n/m/orphan.mp3\r\n/M/A.MP3\n/m/a.mp3\r\n/m/b.mp3\r\n");
    DeletePlaylistLines(file, "/m/a.mp3");
    // Both lines spelled "/m/a.mp3" go, while "/M/A.MP3" stays because case counts here, unlike
    // when songs are matched. That line ended in LF alone and now ends in CR LF, so lines that are
    // kept are written anew too.
    EXPECT_EQ(TempFolder::ReadFile(file), "/m/orphan.mp3\r\n/M/A.MP3\r\n/m/b.mp3\r\n");
    DeletePlaylistLines(file, "/m/b.mp3");
    DeletePlaylistLines(file, "/m/orphan.mp3");
    DeletePlaylistLines(file, "/M/A.MP3");
    // Deleting the last line leaves an empty file; the playlist itself remains.
    EXPECT_EQ(TempFolder::ReadFile(file), "");

    EXPECT_THROW(DeletePlaylistLines(PlaylistFileName(programDir, "gone"), "x"), EInOutError);
}

TEST_F(PlaylistFileTest, FailedRewriteKeepsTheOldFile)
{
    const auto file = Put("mix.txt", "/m/a.mp3\r\n");
    // A folder where the writer's temporary file would go makes the write fail.
    temp.MakeFolder("program/Playlists/mix.txt.tmp-" + std::to_string(::getpid()));
    EXPECT_THROW(AppendPlaylistLines(file, {"/m/b.mp3"}), EInOutError);
    EXPECT_EQ(TempFolder::ReadFile(file), "/m/a.mp3\r\n");
}

TEST_F(PlaylistFileTest, RemoveDeletesFilesOnly)
{
    const auto file = Put("mix.txt", "");
    EXPECT_TRUE(RemovePlaylistFile(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    // A file that is already gone gives false, not an exception.
    EXPECT_FALSE(RemovePlaylistFile(file));
    const auto folderNamedLikeOne = temp.MakeFolder("program/Playlists/dir.txt");
    // The folder is empty, so a plain filesystem remove would delete it; the function has to tell
    // files from folders first.
    EXPECT_FALSE(RemovePlaylistFile(folderNamedLikeOne));
    EXPECT_TRUE(std::filesystem::is_directory(folderNamedLikeOne));
}
