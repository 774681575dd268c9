// Replacing a file whole: what the user protected is kept, links stay links, the temporary
// file is exclusive and short, and a killed run's leftovers go at the next write.
#include "platform/core/Exceptions.h"
#include "platform/core/FileReplace.h"
#include "platform/core/TextFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Uses lstat, so a link would report its own mode and not its target's. A failed lstat gives ~0u,
// which no value masked with 07777 can equal, so a missing file fails a mode comparison instead of
// matching by chance.
unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return ~0u;
    return st.st_mode & 07777;
}

// Every name in the folder, sorted.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, and callers compare the result with whole vectors.
    std::sort(names.begin(), names.end());
    return names;
}

// Goes by the name alone: a folder or a link whose name fits the pattern is listed too.
std::vector<std::string> TempNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& name : Names(folder))
        if (IsReplacementTempName(name)) names.push_back(name);
    return names;
}

// Sets the file's modification time back, as if it had been left there a while ago.
void Age(const std::string& path, int seconds)
{
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
    // Both times are set, access and modification, in whole seconds counted back from the file's
    // present modification time.
    const timespec times[2] = {{st.st_mtime - seconds, 0}, {st.st_mtime - seconds, 0}};
    // AT_SYMLINK_NOFOLLOW ages a link itself. Without it, ageing the planted link in the leftover
    // test would age the song file it points to.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

}  // namespace

// Each case gets a fresh folder, and the write runs as an unprivileged user because root passes
// permission bits unhindered. A refusal must leave the content, the mode and the list of names in
// the folder as they were.
TEST(FileReplace, RefusesWhatTheUserMayNotWriteAndTouchesNothing)
{
    const struct Case {
        const char* name;
        std::optional<unsigned> fileMode;  // nullopt: no file yet
        unsigned folderMode;
        bool throughLink;
        bool refused;
    } cases[] = {
        {"write-protected file", 0444, 0755, false, true},
        {"mode 000", 0000, 0755, false, true},
        {"read-only folder", 0644, 0555, false, true},
        {"new file in a read-only folder", std::nullopt, 0555, false, true},
        {"link to a write-protected file", 0444, 0755, true, true},
        {"writable file", 0600, 0755, false, false},
        {"new file", std::nullopt, 0755, false, false},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const std::string folder = temp.MakeFolder("data");
        const std::string file = folder + "/Cantovia.ini";
        if (c.fileMode) temp.WriteFile("data/Cantovia.ini", "old\r\n");
        std::string named = file;
        // Through a link, the error must name the path the caller gave, not the file behind it;
        // the expected message is therefore built from this variable.
        if (c.throughLink) {
            named = temp / "link.ini";
            fs::create_symlink(file, named);
        }
        GiveToUnprivilegedUser(temp.Path());
        // Modes go on after the file exists: with the folder already at 0555, a test run without
        // root could not create the file in it.
        if (c.fileMode) fs::permissions(file, fs::perms(*c.fileMode));
        fs::permissions(folder, fs::perms(c.folderMode));

        // An empty outcome means the write went through; a refusal comes back as "raised: "
        // followed by the exception's message.
        const std::string outcome = RunUnprivileged([&] {
            WriteTextLines(named, {"new"});
            return std::string();
        });
        // Entries of a 0555 folder cannot be deleted by a run without root, so the folder is
        // opened up again before the checks.
        fs::permissions(folder, fs::perms(0755));
        if (c.refused) {
            EXPECT_EQ(outcome, "raised: Cannot create file " + named) << c.name;
            EXPECT_EQ(fs::exists(file), c.fileMode.has_value()) << c.name;
            if (c.fileMode) {
                EXPECT_EQ(ModeOf(file), *c.fileMode) << c.name;
                // The mode is compared first, because this step changes it: a file at 000 cannot
                // be read back even by its owner until read permission is added.
                fs::permissions(file, fs::perms::owner_read, fs::perm_options::add);
                EXPECT_EQ(TempFolder::ReadFile(file), "old\r\n") << c.name;
            }
        } else {
            EXPECT_EQ(outcome, "") << c.name;
            EXPECT_EQ(TempFolder::ReadFile(file), "new\r\n") << c.name;
        }
        // One name is expected if the file was there before or has been written, none otherwise.
        // "New file in a read-only folder" had no file and is refused, so its folder must be
        // empty. The full list also exposes a temporary file left behind.
        EXPECT_EQ(Names(folder), c.fileMode || !c.refused ? std::vector<std::string>{"Cantovia.ini"}
                                                          : std::vector<std::string>{})
            << c.name;
    }
}

namespace {

// An access ACL in the kernel's own form: the bits say everyone may write, a named entry
// says the unprivileged user may only read.
bool DenyWriteByAcl(const std::string& path)
{
    // The struct is handed to the kernel as raw bytes, so it must have no padding: an entry is 2 +
    // 2 + 4 = 8 bytes, and the whole is 4 + 5 * 8 = 44.
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    struct {
        std::uint32_t version = 2;
        // Permission 6 is read and write, 4 is read only. Entries that name nobody carry the id
        // ~0u. The kernel looks at the named user before the group and the others, so that user
        // gets 4 although everyone else gets 6.
        Entry entries[5] = {{0x01, 6, ~0u},
                            {0x02, 4, UnprivilegedId},
                            {0x04, 6, ~0u},
                            {0x10, 6, ~0u},
                            {0x20, 6, ~0u}};
    } acl;
    // False where the file system takes no ACL; the test then leaves that half out.
    return ::setxattr(path.c_str(), "system.posix_acl_access", &acl, sizeof acl, 0) == 0;
}

bool SetImmutable(const std::string& path, bool on)
{
    // A read-only descriptor is enough for the flag calls, and it has to be: an immutable file
    // cannot be opened for writing, so the flag could not be taken off again otherwise.
    const int fd = ::open(path.c_str(), O_RDONLY);
    int flags = 0;
    // The present flags are read first so that only the immutable bit changes. If the open or this
    // read fails, nothing is set.
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return done;
}

}  // namespace

// The kernel's access test, not the permission bits, decides.
TEST(FileReplace, AnAclOrAnImmutableFlagThatForbidsTheWriteIsHonoured)
{
    TempFolder temp;
    const std::string byAcl = temp.WriteFile("acl.txt", "old\r\n");
    const std::string frozen = temp.WriteFile("frozen.txt", "old\r\n");
    // Anyone may create and rename files in the folder, so a refusal can only come from the file's
    // own protection.
    fs::permissions(temp.Path(), fs::perms(0777));
    fs::permissions(byAcl, fs::perms(0666));
    const bool aclSet = DenyWriteByAcl(byAcl);
    const bool frozenSet = SetImmutable(frozen, true);
    if (aclSet) {
        const std::string outcome = RunUnprivileged([&] {
            WriteTextLines(byAcl, {"new"});
            return std::string();
        });
        EXPECT_EQ(outcome, "raised: Cannot create file " + byAcl);
        EXPECT_EQ(TempFolder::ReadFile(byAcl), "old\r\n");
    }
    if (frozenSet) {  // refused even to root
        EXPECT_THROW(WriteTextLines(frozen, {"new"}), EInOutError);
        // The flag comes off whether or not the expectation above held, since an immutable file
        // cannot be deleted with the temporary folder.
        SetImmutable(frozen, false);
        EXPECT_EQ(TempFolder::ReadFile(frozen), "old\r\n");
    }
    EXPECT_TRUE(TempNames(temp.Path()).empty());
    // Skipping comes last, so whichever half the system allows has already been checked.
    if (!aclSet || !frozenSet)
        GTEST_SKIP() << (aclSet ? "" : "the temp folder's file system takes no ACL; ")
                     << (frozenSet ? "" : "no right to set the immutable flag here");
}

TEST(FileReplace, KeepsTheModeAndGivesANewFileTheUmasksMode)
{
    // 0755 covers the execute bits, and 0200 is a file its owner may write but not read, so the
    // replacement cannot depend on reading the old content.
    for (const unsigned mode : {0600u, 0640u, 0604u, 0755u, 0200u}) {
        TempFolder temp;
        const std::string file = temp.WriteFile("list.txt", "old\r\n");
        fs::permissions(file, fs::perms(mode));
        GiveToUnprivilegedUser(temp.Path());
        const std::string outcome = RunUnprivileged([&] {
            WriteTextLines(file, {"new"});
            return std::string();
        });
        EXPECT_EQ(outcome, "") << std::oct << mode;
        EXPECT_EQ(ModeOf(file), mode) << std::oct << mode;
        // A file newly created by root would belong to root, so owner and group must be carried
        // over as well as the mode.
        if (::geteuid() == 0) {  // root replacing a user's file leaves it the user's
            WriteTextLines(file, {"by root"});
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, UnprivilegedId) << std::oct << mode;
            EXPECT_EQ(st.st_gid, UnprivilegedId) << std::oct << mode;
            EXPECT_EQ(ModeOf(file), mode) << std::oct << mode;
        }
    }
    // The expected mode is 0666 without the mask's bits: 022 gives 0644, 077 gives 0600 and 002
    // gives 0664.
    for (const auto& [mask, expected] : {std::pair{022u, 0644u}, {077u, 0600u}, {002u, 0664u}}) {
        TempFolder temp;
        // The umask belongs to the whole process, so the old one is kept and put back straight
        // after the write.
        const mode_t previous = ::umask(mask);
        WriteTextLines(temp / "new.txt", {"x"});
        ::umask(previous);
        EXPECT_EQ(ModeOf(temp / "new.txt"), expected) << std::oct << mask;
    }
}

TEST(FileReplace, ALinkStaysALinkAndTheFileItNamesIsReplacedInItsOwnFolder)
{
    const struct Case {
        const char* name;
        const char* linkText;  // the text of program/Cantovia.ini; "@" stands for the temp folder
        const char* hopText;   // the text of a second link program/hop.ini, if any
        const char* target;    // the file that must take the new content
        bool targetExists;
    } cases[] = {
        {"absolute", "@/elsewhere/real.ini", nullptr, "elsewhere/real.ini", true},
        {"relative", "../elsewhere/real.ini", nullptr, "elsewhere/real.ini", true},
        {"chain of two", "hop.ini", "../elsewhere/real.ini", "elsewhere/real.ini", true},
        {"dangling", "../elsewhere/later.ini", nullptr, "elsewhere/later.ini", false},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        temp.MakeFolder("program");
        temp.MakeFolder("elsewhere");
        if (c.targetExists) {
            temp.WriteFile(c.target, "old\r\n");
            fs::permissions(temp / c.target, fs::perms(0600));
        }
        std::string linkText = c.linkText;
        // An absolute link needs the folder's real path, known only now: "@/elsewhere/real.ini"
        // becomes that path followed by "/elsewhere/real.ini".
        if (linkText.front() == '@') linkText = temp.Path() + linkText.substr(1);
        if (c.hopText) fs::create_symlink(c.hopText, temp / "program/hop.ini");
        const std::string link = temp / "program/Cantovia.ini";
        fs::create_symlink(linkText, link);

        WriteTextLines(link, {"new"});
        WriteTextLines(link, {"newer"});  // the link still leads to the same file
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        // The stored text is compared, so a relative link may not come back rewritten as an
        // absolute one.
        EXPECT_EQ(fs::read_symlink(link).string(), linkText) << c.name;
        EXPECT_EQ(TempFolder::ReadFile(temp / c.target), "newer\r\n") << c.name;
        if (c.targetExists) {
            EXPECT_EQ(ModeOf(temp / c.target), 0600u) << c.name;
        }
        // Both folders are searched, the link's and the target's, since a temporary file might be
        // left in either.
        EXPECT_TRUE(TempNames(temp / "program").empty()) << c.name;
        EXPECT_TRUE(TempNames(temp / "elsewhere").empty()) << c.name;
    }

    TempFolder temp;
    // A link to itself never resolves to a file; the write has to end in an error that names the
    // path as given.
    fs::create_symlink("loop.ini", temp / "loop.ini");
    try {
        WriteTextLines(temp / "loop.ini", {"x"});
        ADD_FAILURE() << "a link loop was written";
    } catch (const EInOutError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + (temp / "loop.ini"));
    }
}

namespace {
const char* const PlantedName = ".cantovia-aaaaaaaaaa.tmp";
// Counts the calls across the whole process, so the test sets it to zero before use.
int namesAsked = 0;
// The first call gives the name already taken by the planted link, later calls a free one, which
// forces exactly one retry.
std::string PlantedThenFree()
{
    return ++namesAsked == 1 ? PlantedName : ".cantovia-bbbbbbbbbb.tmp";
}
}  // namespace

TEST(FileReplace, ALinkPlantedAtATemporaryNameIsNeverFollowed)
{
    TempFolder temp;
    const std::string victim = temp.WriteFile("victim", "precious");
    const std::string file = temp.WriteFile("dir/mix.txt", "old\r\n");
    // The names of the first try, and those a writer with predictable names would use.
    for (const std::string& name :
         {std::string(PlantedName), "mix.txt.tmp-" + std::to_string(::getpid()),
          "mix.txt.part-" + std::to_string(::getpid()) + "-1"})
        fs::create_symlink(victim, temp / ("dir/" + name));

    namesAsked = 0;
    TFileReplacement replacement(file, &PlantedThenFree);
    replacement.Write("new\r\n", 5);
    replacement.Commit();
    // Two requests show that the taken name was turned down and the next one used. Had the link
    // been followed, one request would have sufficed and the victim would hold the new text.
    EXPECT_EQ(namesAsked, 2);
    EXPECT_EQ(TempFolder::ReadFile(file), "new\r\n");
    EXPECT_EQ(TempFolder::ReadFile(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(temp / ("dir/" + std::string(PlantedName))));

    // Random names: short, of the pattern, different each time.
    const std::string a = TFileReplacement::RandomTempName(),
                      b = TFileReplacement::RandomTempName();
    EXPECT_TRUE(IsReplacementTempName(a)) << a;
    EXPECT_NE(a, b);
    // The pattern's length: 10 for ".cantovia-", 10 random characters and 4 for ".tmp".
    EXPECT_LE(a.size(), 24u);
}

TEST(FileReplace, NamesNearTheLengthLimitSaveAgainAndAgain)
{
    const long nameMax = ::pathconf(fs::temp_directory_path().c_str(), _PC_NAME_MAX);
    // A temporary name made by adding a suffix to such a file name would pass the limit. The four
    // characters of ".txt" count towards the length, so 250 means 246 times "n" plus the ending.
    for (const long length : {250L, nameMax}) {
        TempFolder temp;
        const std::string file =
            temp / (std::string(static_cast<size_t>(length) - 4, 'n') + ".txt");
        WriteTextLines(file, {"first"});
        WriteTextLines(file, {"second"});
        EXPECT_EQ(TempFolder::ReadFile(file), "second\r\n") << length;
        EXPECT_EQ(Names(temp.Path()).size(), 1u) << length;
    }
}

TEST(FileReplace, AKilledWritesLeftoverGoesAtTheNextWriteAndNothingElseDoes)
{
    TempFolder temp;
    const std::string folder = temp.MakeFolder("lyrics");
    const std::string file = temp.WriteFile("lyrics/song.lyr", "0000001 old\r\n");

    // A run killed in the middle of its write: the old file stays whole, its temporary file
    // stays behind.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves this block: it waits with its replacement uncommitted until it is
    // killed, so no destructor gets to remove the temporary file.
    if (child == 0) {
        TFileReplacement replacement(file);
        replacement.Write("0000002 half", 12);
        (void)::write(ready[1], "x", 1);
        for (;;) ::pause();
    }
    char byte;
    // Blocks until the child has handed over its half line, so the kill cannot come before the
    // temporary file exists.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    // The wait below returns once the child is gone and its descriptors are closed, so no lock of
    // its own still protects the leftover.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(TempFolder::ReadFile(file), "0000001 old\r\n");
    const std::vector<std::string> left = TempNames(folder);
    ASSERT_EQ(left.size(), 1u);
    // Without ageing, the leftover would look like the file of a writer just starting and be
    // spared.
    Age(folder + "/" + left[0], 60);

    // Beside it: what must stay. A fresh one may be a writer that is just starting, a
    // locked one is being written, and the rest are not of the pattern.
    const std::string fresh = temp.WriteFile("lyrics/.cantovia-0123456789.tmp", "");
    // Stays open to the end of the test and is never committed, so its temporary file is in use
    // during the cleaning write.
    TFileReplacement live(temp / "lyrics/other.lyr");
    // The live writer's name is random, so it is found by taking the two known names away.
    const std::vector<std::string> liveTemp = [&] {
        std::vector<std::string> names = TempNames(folder);
        std::erase(names, left[0]);
        std::erase(names, ".cantovia-0123456789.tmp");
        return names;
    }();
    ASSERT_EQ(liveTemp.size(), 1u);
    // Old like the leftover, so only its being in use can save it.
    Age(folder + "/" + liveTemp[0], 60);
    // Near misses: capitals, too few characters, no prefix, a further ending and another naming
    // scheme. They are aged too, so that only their names can spare them.
    const std::vector<std::string> keep = {".cantovia-ABCDEFGHIJ.tmp", ".cantovia-abc.tmp", "x.tmp",
                                           ".cantovia-abcdefghij.tmp.bak", "song.lyr.tmp-1"};
    for (const auto& name : keep) {
        temp.WriteFile("lyrics/" + name, "user's");
        Age(folder + "/" + name, 60);
    }
    // This folder and the link below have fitting names and are old enough, so they remain only if
    // the cleaning goes by file type as well.
    temp.MakeFolder("lyrics/.cantovia-dddddddddd.tmp");
    Age(folder + "/.cantovia-dddddddddd.tmp", 60);
    fs::create_symlink(file, folder + "/.cantovia-llllllllll.tmp");
    Age(folder + "/.cantovia-llllllllll.tmp", 60);

    WriteTextLines(file, {"0000003 new"});
    EXPECT_EQ(TempFolder::ReadFile(file), "0000003 new\r\n");
    const std::vector<std::string> names = Names(folder);
    EXPECT_EQ(std::count(names.begin(), names.end(), left[0]), 0);
    for (const auto& name : keep)
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    for (const std::string name : {".cantovia-0123456789.tmp", ".cantovia-dddddddddd.tmp",
                                   ".cantovia-llllllllll.tmp", liveTemp[0].c_str()})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    EXPECT_TRUE(fs::exists(fresh));
}

// Killed wherever it happens to be, a writer leaves the old or the new file whole, and what
// it left behind goes at the next write.
TEST(FileReplace, KilledAtAnyMomentTheFileIsWholeAndTheNextWriteCleansUp)
{
    TempFolder temp;
    const std::string file = temp / "Cantovia.ini";
    // The two contents differ in text and length, so a mixed or cut-off file equals neither.
    const std::vector<std::string> a(2000, "musicpath=/a/long/path/to/music/;"),
        b(3000, "volume=40");
    WriteTextLines(file, a);
    // The reference is read back from a finished write, which puts the line ends into the
    // comparison.
    const std::string wholeA = TempFolder::ReadFile(file);
    WriteTextLines(file, b);
    const std::string wholeB = TempFolder::ReadFile(file);
    for (int round = 0; round < 20; ++round) {
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Writes without end, b on even turns and a on odd ones, until the kill; the child
            // never returns into the test.
            for (int n = 0;; ++n) {
                TTextWriter writer(file);
                // Sent once the first writer exists, so that even round 0 kills a process that has
                // begun writing.
                if (n == 0) (void)::write(started[1], "x", 1);
                for (const auto& line : n % 2 ? a : b) writer.WriteLine(line);
                writer.Commit();
            }
        }
        char byte;
        ASSERT_EQ(::read(started[0], &byte, 1), 1);
        // The delay grows from no calls in round 0 to 38000 in round 19, spreading the kills over
        // different points of the write. A system call does the waiting, so the loop is not
        // optimised away.
        for (int spin = 0; spin < round * 2000; ++spin) ::getppid();  // later each round
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(started[0]);
        ::close(started[1]);
        const std::string now = TempFolder::ReadFile(file);
        EXPECT_TRUE(now == wholeA || now == wholeB) << "round " << round;
    }
    // Leftovers from these rounds are only moments old, so they are aged to let the next write
    // take them.
    for (const auto& name : TempNames(temp.Path())) Age(temp / name, 60);
    WriteTextLines(file, {"last"});
    EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"Cantovia.ini"});
}

TEST(FileReplace, NameTestAcceptsOnlyTheOwnPattern)
{
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {".cantovia-0123456789.tmp", true},   {".cantovia-abcdefghij.tmp", true},
        {".cantovia-ABCDEFGHIJ.tmp", false},  {".cantovia-012345678.tmp", false},
        {".cantovia-0123456789.tmpx", false}, {"cantovia-0123456789.tmp", false},
        {".cantovia-01234-6789.tmp", false},  {"song.lyr.tmp-123", false},
    };
    // The refused names each break one part of the pattern: capitals, nine characters for ten, a
    // longer ending, no leading dot, a hyphen among the ten, or another scheme altogether.
    for (const auto& c : cases) EXPECT_EQ(IsReplacementTempName(c.name), c.ours) << c.name;
}
