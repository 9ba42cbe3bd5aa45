/*
 * Runs the atomic file writer against a real file system and checks that a target ends up with
 * either its old bytes or the complete new ones. The fixture gives each test an empty folder,
 * where the test plants a target, writes to it, and then inspects contents, permissions and the
 * entry count that would betray a stray temporary file. The writer is driven step by step as Open,
 * Write and Commit, or through one call that does the whole job and can report a reason. Later
 * tests turn to links, devices and FIFOs, to mode bits and the umask, and to temporary files left
 * by killed processes.
 */
#include "framework/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folder name joins the process id and the running test's name, so neither parallel test
// processes nor two tests of one process share a folder.
class AtomicFileTest : public ::testing::Test {
  protected:
    AtomicFileTest()
        : dir(fs::temp_directory_path() /
              ("qx_atomic_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // A crashed run with the same process id may have left this folder behind, and its files
        // would upset the entry counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~AtomicFileTest() override { fs::remove_all(dir); }

    // A file that cannot be opened reads as an empty string, so a match with non-empty text also
    // proves that the file exists.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path& path, const std::string& text) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // it, so the bytes are in place before the caller's next step.
        std::ofstream(path, std::ios::binary) << text;
    }
    // The number of entries in the folder, temporary files included.
    int Entries() const {
        // The iterator skips "." and ".." and does not descend, so a subfolder counts as one entry
        // whatever it holds.
        return static_cast<int>(
            std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path dir;
};

TEST_F(AtomicFileTest, CommitReplacesTheTarget) {
    const fs::path target = dir / "out.bin";
    Write(target, "old contents");
    fw::AtomicFile file;
    ASSERT_TRUE(file.Open(target.string()));
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(Entries(), 1);
}

TEST_F(AtomicFileTest, AnUncommittedFileLeavesTheTargetAndNoTemporaryFile) {
    const fs::path target = dir / "out.bin";
    Write(target, "old contents");
    {
        // The inner scope makes the destructor run without a Commit before the checks below look
        // at the folder.
        fw::AtomicFile file;
        ASSERT_TRUE(file.Open(target.string()));
        ASSERT_TRUE(file.Write("partial", 7));
    }
    EXPECT_EQ(Read(target), "old contents");
    EXPECT_EQ(Entries(), 1);
}

TEST_F(AtomicFileTest, AFailedRenameLeavesNoTemporaryFile) {
    const fs::path target = dir / "out.bin";
    fw::AtomicFile file;
    // Nothing exists at the target yet, so Open succeeds and the failure is left for Commit: a
    // rename cannot put a regular file over a directory.
    ASSERT_TRUE(file.Open(target.string()));
    ASSERT_TRUE(file.Write("data", 4));
    // A non-empty folder appears at the target before the rename.
    fs::create_directory(target);
    Write(target / "keep", "kept");
    EXPECT_FALSE(file.Commit());
    EXPECT_FALSE(file.Error().empty());
    EXPECT_EQ(Read(target / "keep"), "kept");
    // The one entry is the folder at the target; "keep" lies inside it and is not counted.
    EXPECT_EQ(Entries(), 1);
}

TEST_F(AtomicFileTest, OpenFailsClearlyForAFolderOrAMissingFolder) {
    const std::string targets[] = {dir.string(), (dir / "missing" / "out.bin").string()};
    for (const std::string& target : targets) {
        fw::AtomicFile file;
        EXPECT_FALSE(file.Open(target)) << target;
        EXPECT_FALSE(file.Error().empty());
        // After a failed Open the object must refuse the later steps too, so a caller that checks
        // only Commit still learns of the failure.
        EXPECT_FALSE(file.Write("x", 1));
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(Entries(), 0);
}

TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissions) {
    const fs::path target = dir / "private.csv";
    Write(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(fw::WriteFileAtomically(target.string(), "new", 3, nullptr));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, WritesThroughASymbolicLinkAndKeepsTheLink) {
    fs::create_directory(dir / "real");
    const fs::path file = dir / "real" / "table.csv";
    const fs::path link = dir / "link.csv";
    Write(file, "old");
    fs::create_symlink(file, link);
    ASSERT_TRUE(fw::WriteFileAtomically(link.string(), "new", 3, nullptr));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(file), "new");
    // The linked file's own folder is counted, since a temporary file beside the real target would
    // not show up in the outer folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, WriteFileAtomicallyReportsTheReason) {
    std::string error;
    EXPECT_TRUE(fw::WriteFileAtomically((dir / "a").string(), "abc", 3, &error));
    EXPECT_EQ(Read(dir / "a"), "abc");
    EXPECT_FALSE(fw::WriteFileAtomically((dir / "no" / "a").string(), "abc", 3, &error));
    EXPECT_NE(error.find("no"), std::string::npos) << error;
}

struct TargetCase {
    const char* what;
    // Makes the target in the folder and returns the path to write.
    std::function<std::string(const fs::path&)> make;
    bool ok;
    const char* error;  // part of the message when it fails
    // What must hold afterwards.
    std::function<void(const fs::path&)> check;
};

TEST_F(AtomicFileTest, WritesEveryKindOfTargetAsShellRedirectionWould) {
    const auto isRegularWithNew = [](const fs::path& p) {
        // symlink_status does not follow links, so this fails if a link stands where the regular
        // file should be.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p))) << p;
        EXPECT_EQ(Read(p), "new");
    };
    const TargetCase cases[] = {
        {"regular file",
         [](const fs::path& d) {
             Write(d / "a", "old");
             return (d / "a").string();
         },
         true, "", [&](const fs::path& d) { isRegularWithNew(d / "a"); }},
        {"symbolic link",
         [](const fs::path& d) {
             Write(d / "real", "old");
             // The link text is relative and resolves against the link's own folder, not the
             // working directory of the test.
             fs::create_symlink("real", d / "link");
             return (d / "link").string();
         },
         true, "",
         [&](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "link"));
             isRegularWithNew(d / "real");
         }},
        {"dangling symbolic link: the file it names is created",
         [](const fs::path& d) {
             fs::create_symlink("named", d / "link");
             return (d / "link").string();
         },
         true, "",
         [&](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "link"));
             isRegularWithNew(d / "named");
         }},
        {"link loop",
         [](const fs::path& d) {
             fs::create_symlink("b", d / "a");
             fs::create_symlink("a", d / "b");
             return (d / "a").string();
         },
         false, "too many levels of symbolic links",
         [](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "a"));
             EXPECT_TRUE(fs::is_symlink(d / "b"));
         }},
        {"directory", [](const fs::path& d) { return d.string(); }, false, "is a directory",
         [](const fs::path&) {}},
        {"/dev/null", [](const fs::path&) { return std::string("/dev/null"); }, true, "",
         [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
        {"/dev/full", [](const fs::path&) { return std::string("/dev/full"); }, false,
         "cannot write /dev/full: no space left on device",
         [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/full")); }},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse names such as "a" and "link", so each one starts from an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string target = c.make(dir);
        std::string error;
        EXPECT_EQ(fw::WriteFileAtomically(target, "new", 3, &error), c.ok) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        c.check(dir);
        for (const auto& entry : fs::directory_iterator(dir)) {
            // rfind with position 0 can match only at the start, which makes it a prefix test. The
            // prefix is checked instead of a count because the cases rightly leave different
            // numbers of entries.
            EXPECT_EQ(entry.path().filename().string().rfind(".quentorix-", 0), std::string::npos)
                << "temporary file left: " << entry.path();
        }
    }
}

TEST_F(AtomicFileTest, AFifoIsWrittenInPlaceForItsReader) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader is there before the writer comes.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // O_NONBLOCK lets the read end open before any writer exists. A blocking open would wait for a
    // writer that this same thread has yet to start.
    ASSERT_GE(reader, 0);
    std::string error;
    // The 16 bytes fit in the pipe's buffer, so the write can finish before anything is read.
    EXPECT_TRUE(fw::WriteFileAtomically(fifo.string(), "through the pipe", 16, &error)) << error;
    // Zero filling ends the text after the 16 bytes read, as EXPECT_STREQ needs.
    char got[32] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 16);
    ::close(reader);
    EXPECT_STREQ(got, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Entries(), 1);
}

TEST_F(AtomicFileTest, AReplacedFileLosesSetIdAndStickyBitsButKeepsItsOwner) {
    const fs::path target = dir / "tool";
    Write(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 07750), 0);
    // Only root may give a file to another user, so the ownership checks are limited to that case.
    // The numeric ids need not belong to existing accounts.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 4321, 8765), 0);
    }
    std::string error;
    ASSERT_TRUE(fw::WriteFileAtomically(target.string(), "new", 3, &error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // Of 07750 the leading 7 (set-user-id, set-group-id and sticky) must go, while 0750 stays.
    EXPECT_EQ(st.st_mode & 07777, 0750u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 8765u);
    }
}

TEST_F(AtomicFileTest, ANewFileGetsWhatTheUmaskAllowsAndTheUmaskStays) {
    const mode_t masks[] = {022, 077, 027, 0};
    for (const mode_t mask : masks) {
        const mode_t before = ::umask(mask);
        // to_string prints decimal, so mask 022 gives "new18". The names differ, so each pass
        // creates a file instead of replacing one.
        const fs::path target = dir / ("new" + std::to_string(mask));
        const bool ok = fw::WriteFileAtomically(target.string(), "x", 1, nullptr);
        // This call both restores the old mask and returns the one the write left behind. It comes
        // before the assertions so that a failure cannot leave the process with a changed mask.
        const mode_t after = ::umask(before);
        ASSERT_TRUE(ok);
        EXPECT_EQ(after, mask);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        // For example, mask 027 turns 0666 into 0640, and mask 077 turns it into 0600.
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

// A FIFO that no process reads is refused at once, not waited on forever.
TEST_F(AtomicFileTest, AFifoWithoutAReaderIsRefusedWithoutWaiting) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(fw::WriteFileAtomically(fifo.string(), "nobody reads", 12, &error));
    EXPECT_EQ(error, "cannot write " + fifo.string() + ": no process is reading the FIFO");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Entries(), 1);
}

// A target without write permission is refused and kept, whoever runs the write (root may
// write anything, but a file made read-only stays so).
TEST_F(AtomicFileTest, AReadOnlyTargetIsRefusedAndKept) {
    const struct {
        fs::perms perms;
        bool ok;
    } cases[] = {
        {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false},
        {fs::perms::owner_read | fs::perms::owner_exec, false},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.perms));
        const fs::path target = dir / "target";
        // Without the removal, the read-only file of the previous case would stop an ordinary user
        // from planting the next one.
        fs::remove(target);
        Write(target, "old");
        fs::permissions(target, c.perms);
        std::string error;
        EXPECT_EQ(fw::WriteFileAtomically(target.string(), "new", 3, &error), c.ok) << error;
        EXPECT_EQ(Read(target), c.ok ? "new" : "old");
        // The mode must hold in both outcomes: the refused file is untouched, and the replaced one
        // keeps its 0640.
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, c.perms);
        if (!c.ok) {
            EXPECT_EQ(error, "cannot write " + target.string() +
                                 ": permission denied (the file is read-only)");
        }
        EXPECT_EQ(Entries(), 1);
    }
}

// The process id of a child that has already ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream flushing that the child inherited from the test
    // process.
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // The child has been waited for, so it is not even a zombie, which would still hold its
    // process id.
    return child;
}

// The next write to a folder removes what killed writers left there, and nothing else: not a
// live writer's file, not one a process still holds locked, not another name.
TEST_F(AtomicFileTest, TheNextWriteRemovesOnlyLeftoversOfEndedWriters) {
    const pid_t ended = EndedProcess();
    const std::string dead = ".quentorix-" + std::to_string(ended) + "-a1B2c3";
    // The parent of the test process serves as a live writer that is not the test process itself.
    const std::string live = ".quentorix-" + std::to_string(::getppid()) + "-a1B2c3";
    const std::string locked = ".quentorix-" + std::to_string(ended) + "-LOCKED";
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {dead, true},
        {live, false},
        {locked, false},
        {".quentorix-a1B2c3", false},
        {".quentorix-" + std::to_string(ended) + "-a1B2c3.bak", false},
        {"quentorix-" + std::to_string(ended) + "-a1B2c3", false},
    };
    for (const auto& c : cases) {
        Write(dir / c.name, "left over");
    }
    // An flock belongs to the open file, so it conflicts with an attempt through another
    // descriptor even within one process. It lasts until the close, which must therefore come
    // after the write.
    const int hold = ::open((dir / locked).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(hold, 0);
    ASSERT_EQ(::flock(hold, LOCK_EX), 0);
    ASSERT_TRUE(fw::WriteFileAtomically((dir / "out").string(), "new", 3, nullptr));
    ::close(hold);
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    }
    EXPECT_EQ(Read(dir / "out"), "new");
}

// A writer killed before its commit leaves its temporary file; the next write to the folder
// removes it, and the old target is intact throughout.
TEST_F(AtomicFileTest, AKilledWriteLeavesNothingAfterTheNextWrite) {
    const fs::path target = dir / "catalogue.TSK";
    Write(target, "good file");
    const pid_t child = ::fork();
    if (child == 0) {
        // SIGKILL cannot be caught and runs no destructors, so the temporary file stays. If Open
        // or Write fails, the child exits normally instead and the WIFSIGNALED check reports it.
        fw::AtomicFile file;
        if (file.Open(target.string()) && file.Write("half", 4)) {
            ::raise(SIGKILL);
        }
        ::_exit(1);
    }
    int status = 0;
    // Waiting also reaps the child, so its id no longer names a process when the next write judges
    // the leftover.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The two entries are the target and the killed writer's temporary file.
    EXPECT_EQ(Entries(), 2);
    EXPECT_EQ(Read(target), "good file");
    ASSERT_TRUE(fw::WriteFileAtomically((dir / "other").string(), "x", 1, nullptr));
    // The count is two again, but now it is the target and "other". Writing to a different name
    // shows that the cleanup covers the folder and leaves this target alone.
    EXPECT_EQ(Entries(), 2);
    EXPECT_EQ(Read(target), "good file");
}

}  // namespace
