/*
 * Locates, reads and changes the playlist text files in the "Playlists" folder below the
 * program's. PlaylistFileOfName and PlaylistFileOfListed turn a name or a listed file into a full
 * path, which the reading and changing functions take. Appending writes to the existing file in
 * place, while deleting lines builds the whole new content and puts it in the old file's place on
 * Commit.
 */
#include "player/rules/PlaylistFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileReplace.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Closes the descriptor on every way out.
class TFd {
public:
    // Takes the result of a failed open too; the destructor skips a negative descriptor, and the
    // caller tests get().
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int get() const { return fd_; }
    // Leaves -1 behind, so a caller can close the descriptor itself and check the result without
    // the destructor closing it again.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string ReadFileBytes(const std::string& fileName)
{
    TFd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) RaiseInOutError("Cannot open file", fileName, errno);
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        // A signal arrived before any byte was read; the read is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) RaiseInOutError("Read error in file", fileName, errno);
        // Only 0 means the end of the file; a read shorter than the chunk does not.
        if (got == 0) return bytes;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace

std::string PlaylistFolder(const std::string& programDir)
{
    return programDir + PathDelim + "Playlists";
}

std::string PlaylistNameOf(const std::string& fileName)
{
    // Cuts at the first dot, not the last: "a.b.txt" gives "a". Without a dot, find gives npos and
    // the whole text is the name.
    return fileName.substr(0, fileName.find('.'));
}

std::vector<std::string> ListPlaylistFiles(const std::string& programDir)
{
    return FindFiles(PlaylistFolder(programDir), "*.txt");
}

std::vector<std::string> ListPlaylistNames(const std::string& programDir)
{
    std::vector<std::string> names;
    for (const auto& file : ListPlaylistFiles(programDir)) names.push_back(PlaylistNameOf(file));
    return names;
}

std::string PlaylistFileOfListed(const std::string& programDir, const std::string& listedFile)
{
    const std::string name = PlaylistNameOf(listedFile);
    // The mask matched "*.txt": with its first dot four from the end, the name is the file's
    // own name in another case.
    if (listedFile.size() == name.size() + 4)
        return PlaylistFolder(programDir) + PathDelim + listedFile;
    // Reached when the name holds a further dot: "a.b.txt" has 7 characters, not 1 + 4, and leads
    // to "a.txt". "Rock.TXT" has 4 + 4 and keeps its listed spelling above.
    return PlaylistFileName(programDir, name);
}

std::string PlaylistFileOfName(const std::string& programDir, const std::string& name)
{
    const std::string exact = PlaylistFileName(programDir, name);
    // The folder is listed only when the plain ".txt" path is missing, which finds "Rock.TXT" for
    // "Rock".
    if (FileExists(exact)) return exact;
    for (const auto& listed : ListPlaylistFiles(programDir))
        if (PlaylistNameOf(listed) == name) return PlaylistFileOfListed(programDir, listed);
    // Still returned when nothing matches, so the caller's attempt to open it reports this path.
    return exact;
}

std::string PlaylistFileName(const std::string& programDir, const std::string& name)
{
    // A "/" would reach another folder and a zero byte would end the path early at the system
    // call. The explicit length 2 keeps the zero byte in the set.
    if (name.find_first_of(std::string("/\0", 2)) != std::string::npos)
        throw EInOutError("Invalid playlist name: " + name);
    return PlaylistFolder(programDir) + PathDelim + name + ".txt";
}

std::vector<std::string> ReadPlaylist(const std::string& fileName)
{
    return ReadTextLines(fileName);
}

void WritePlaylist(const std::string& fileName, const std::vector<std::string>& lines)
{
    WriteTextLines(fileName, lines);
}

void CreatePlaylistFile(const std::string& fileName)
{
    // "x": exclusive creation, so a playlist made meanwhile under the same name is kept.
    std::FILE* file = std::fopen(fileName.c_str(), "wbx");
    if (!file) throw EInOutError("Cannot create file " + fileName + ": " + std::strerror(errno));
    if (std::fclose(file) != 0)
        throw EInOutError("Write error in file " + fileName + ": " + std::strerror(errno));
}

void AppendPlaylistLines(const std::string& fileName, const std::vector<std::string>& lines)
{
    // Returns before opening, so adding nothing to a missing playlist raises no error.
    if (lines.empty()) return;
    // No O_CREAT: a playlist removed meanwhile is not made again.
    TFd fd(::open(fileName.c_str(), O_RDWR | O_APPEND | O_CLOEXEC));
    if (fd.get() < 0) RaiseInOutError("Cannot open file", fileName, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) RaiseInOutError("Cannot open file", fileName, errno);
    // The size and the offsets taken from it below are meaningful only for a regular file.
    if (!S_ISREG(st.st_mode)) RaiseInOutError("Cannot open file", fileName, EISDIR);

    std::string bytes;
    // Preset to a line end so that an empty file gets no line break first.
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd.get(), &last, 1, st.st_size - 1) != 1)
        RaiseInOutError("Read error in file", fileName, errno);
    // Closes an unfinished last line, which would otherwise run into the first new one: "a" plus
    // the line "b" becomes "a", CR LF, "b", CR LF.
    if (last != '\n') bytes = "\r\n";
    for (const auto& line : lines) bytes += line + "\r\n";

    if (const int error = WriteAllBytes(fd.get(), bytes.data(), bytes.size()); error != 0) {
        (void)::ftruncate(fd.get(), st.st_size);  // no half line stays behind
        // Uses the saved error, since ftruncate may have changed errno.
        RaiseInOutError("Write error in file", fileName, error);
    }
    // Some write errors show up only when the data is forced to disk or the file is closed, so
    // both results are checked.
    if (::fsync(fd.get()) != 0) RaiseInOutError("Write error in file", fileName, errno);
    if (::close(fd.release()) != 0) RaiseInOutError("Write error in file", fileName, errno);
}

void DeletePlaylistLines(const std::string& fileName, const std::string& file)
{
    // The old file is checked for the right to replace it before anything else.
    TFileReplacement replacement(fileName);
    const std::string bytes = ReadFileBytes(fileName);
    // The reader decides where each line ends; its offsets cut the same bytes into lines.
    TTextReader reader(fileName, bytes);
    std::string kept;
    std::size_t begin = 0;
    std::string line;
    while (reader.ReadLine(line)) {
        const auto end = std::min(static_cast<std::size_t>(reader.Position()), bytes.size());
        // Compares byte for byte, unlike the music list, and drops each equal line along with its
        // line break. Kept lines are copied as raw bytes, so their own line endings survive.
        if (line != file) kept.append(bytes, begin, end - begin);
        begin = end;
    }
    // Keeps whatever lies after the reader's last line. The limit on end above matters here:
    // append throws when begin is past the size, but adds nothing when it equals it.
    kept.append(bytes, begin, std::string::npos);
    replacement.Write(kept.data(), kept.size());
    replacement.Commit();
}

bool RemovePlaylistFile(const std::string& fileName)
{
    return ::unlink(fileName.c_str()) == 0;  // a file only, never a folder
}
