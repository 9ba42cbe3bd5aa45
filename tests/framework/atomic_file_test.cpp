#include "framework/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
