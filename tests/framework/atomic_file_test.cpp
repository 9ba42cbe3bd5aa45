#include "framework/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
  protected:
    AtomicFileTest()
        : dir(fs::temp_directory_path() /
              ("qx_atomic_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~AtomicFileTest() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // The number of entries in the folder, temporary files included.
    int Entries() const {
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
    ASSERT_TRUE(file.Open(target.string()));
    ASSERT_TRUE(file.Write("data", 4));
    // A non-empty folder appears at the target before the rename.
    fs::create_directory(target);
    Write(target / "keep", "kept");
    EXPECT_FALSE(file.Commit());
    EXPECT_FALSE(file.Error().empty());
    EXPECT_EQ(Read(target / "keep"), "kept");
    EXPECT_EQ(Entries(), 1);
}

TEST_F(AtomicFileTest, OpenFailsClearlyForAFolderOrAMissingFolder) {
    const std::string targets[] = {dir.string(), (dir / "missing" / "out.bin").string()};
    for (const std::string& target : targets) {
        fw::AtomicFile file;
        EXPECT_FALSE(file.Open(target)) << target;
        EXPECT_FALSE(file.Error().empty());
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
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string target = c.make(dir);
        std::string error;
        EXPECT_EQ(fw::WriteFileAtomically(target, "new", 3, &error), c.ok) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        c.check(dir);
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().filename().string().rfind(".quentorix-", 0), std::string::npos)
                << "temporary file left: " << entry.path();
        }
    }
}

TEST_F(AtomicFileTest, AFifoIsWrittenInPlaceForItsReader) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = Read(fifo); });
    std::string error;
    EXPECT_TRUE(fw::WriteFileAtomically(fifo.string(), "through the pipe", 16, &error)) << error;
    reader.join();
    EXPECT_EQ(got, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Entries(), 1);
}

TEST_F(AtomicFileTest, AReplacedFileLosesSetIdAndStickyBitsButKeepsItsOwner) {
    const fs::path target = dir / "tool";
    Write(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 07750), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 4321, 8765), 0);
    }
    std::string error;
    ASSERT_TRUE(fw::WriteFileAtomically(target.string(), "new", 3, &error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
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
        const fs::path target = dir / ("new" + std::to_string(mask));
        const bool ok = fw::WriteFileAtomically(target.string(), "x", 1, nullptr);
        const mode_t after = ::umask(before);
        ASSERT_TRUE(ok);
        EXPECT_EQ(after, mask);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

}  // namespace
