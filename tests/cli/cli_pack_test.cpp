/*
 * Tests the pack and unpack commands on files in a temporary folder. Packing is compared byte for
 * byte with an image built by calling CPackedWriter directly, so command and writer must agree.
 * Unpacking is compared with the output of list, and damaged copies of the same image must be
 * refused with the reader's message. Wrong usage gives status 2 and a file problem status 1, with
 * the message on stderr and stdout empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "core/catalogue.h"
#include "document/byte_buffer.h"
#include "document/packed/packed_writer.h"

using core::BuiltInCatalogue;
using doc::CByteBuffer;
using doc::CPackedWriter;

namespace {

// Builds the expected bytes. The string copies them with an explicit length, so zero bytes are
// kept and the buffer may go away on return. EXPECT is used because ASSERT cannot return from a
// function with a result.
std::string BuiltInImage(int selected) {
    CByteBuffer out;
    CPackedWriter writer;
    EXPECT_TRUE(writer.Pack(BuiltInCatalogue, 3, selected, out));
    return std::string(reinterpret_cast<const char*>(out.m_pData), out.m_nLength);
}

TEST(CliPack, WritesTheBuiltInCatalogueImage) {
    TempFolder dir;
    const std::string file = dir.Path() + "/catalogue.qxp";
    const CliRun run = RunCli({"pack", file});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(file), BuiltInImage(0));
    // A second name here would mean that a temporary file was left beside the result.
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"catalogue.qxp"});
}

TEST(CliPack, RecordsTheSelectedManufacturer) {
    TempFolder dir;
    const std::string file = dir.Path() + "/catalogue.qxp";
    // 16 is the last of the 17 manufacturers, so this also covers the upper end of the range.
    const CliRun run = RunCli({"pack", file, "--manufacturer", "16"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = ReadFile(file);
    EXPECT_EQ(bytes, BuiltInImage(16));
    // The selected index sits in the byte at offset 8 of the image.
    EXPECT_EQ(bytes[8], 16);
}

struct PackErrorCase {
    std::vector<std::string> arguments;  // "@" stands for the temporary folder
    int status;
    std::string message;
};

class CliPackError : public testing::TestWithParam<PackErrorCase> {};

TEST_P(CliPackError, IsOneLineAndWritesNothing) {
    TempFolder dir;
    std::vector<std::string> arguments;
    std::string message = GetParam().message;
    // Taken by copy because the parameter is const and the placeholder is replaced in place. The
    // first "@" of each string is replaced, no later one.
    for (std::string a : GetParam().arguments) {
        if (const std::size_t at = a.find('@'); at != std::string::npos) {
            a.replace(at, 1, dir.Path());
        }
        arguments.push_back(a);
    }
    if (const std::size_t at = message.find('@'); at != std::string::npos) {
        message.replace(at, 1, dir.Path());
    }
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(dir.FileNames().empty());
}

// 17 is the first index past the end. A folder that does not exist is a file problem, hence status
// 1 where the rows above it have 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliPackError,
    testing::Values(
        PackErrorCase{{"pack"}, 2, "quentorix-cli: pack: no file given\n"},
        PackErrorCase{{"pack", "@/a.qxp", "@/b.qxp"},
                      2,
                      "quentorix-cli: pack: unexpected argument \"@/b.qxp\"\n"},
        PackErrorCase{{"pack", "@/a.qxp", "--manufacturer", "17"},
                      2,
                      "quentorix-cli: pack: --manufacturer \"17\" is not a manufacturer index 0 "
                      "to 16\n"},
        PackErrorCase{{"pack", "@/a.qxp", "--manufacturer", "x"},
                      2,
                      "quentorix-cli: pack: --manufacturer \"x\" is not a manufacturer index 0 "
                      "to 16\n"},
        PackErrorCase{{"pack", "@/missing/a.qxp"},
                      1,
                      "quentorix-cli: pack: @/missing/a.qxp: Invalid filename. (no such file or "
                      "directory)\n"},
        PackErrorCase{{"unpack"}, 2, "quentorix-cli: unpack: no file given\n"},
        PackErrorCase{{"unpack", "@/none.qxp"},
                      1,
                      "quentorix-cli: unpack: @/none.qxp: cannot open the file: No such file or "
                      "directory\n"}));

TEST(CliUnpack, PrintsThePackedCatalogueLikeList) {
    TempFolder dir;
    const std::string file = dir.Path() + "/catalogue.qxp";
    ASSERT_EQ(RunCli({"pack", file}).status, 0);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--json"}}) {
        std::vector<std::string> unpack = {"unpack", file};
        std::vector<std::string> list = {"list"};
        unpack.insert(unpack.end(), options.begin(), options.end());
        list.insert(list.end(), options.begin(), options.end());
        const CliRun read = RunCli(unpack);
        ASSERT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.err, "");
        // The list output goes through AsPackedReadsIt first, because a packed file cannot carry
        // where its values come from and the raw listings would differ.
        EXPECT_EQ(read.out, AsPackedReadsIt(RunCli(list).out));
    }
}

struct BadFileCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::function<void(std::string&)> damage;
    std::string message;  // what follows "quentorix-cli: unpack: FILE: "
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class CliUnpackBadFile : public testing::TestWithParam<BadFileCase> {};

TEST_P(CliUnpackBadFile, FailsWithTheReadersMessage) {
    TempFolder dir;
    const std::string file = dir.Path() + "/damaged.qxp";
    std::string bytes = BuiltInImage(0);
    GetParam().damage(bytes);
    WriteTextFile(file, bytes);
    const CliRun run = RunCli({"unpack", file});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::string prefix = "quentorix-cli: unpack: " + file + ": " + GetParam().message;
    EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
}

// Each kind of damage is aimed at a different check. The text is 18 bytes, too short to be an
// image; cutting to 2048 bytes contradicts the length; the bit flipped in byte 200 leaves length
// and magic alone, so the CRC has to catch it. Two of the messages stop at 0x, before digits that
// depend on the image.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUnpackBadFile,
    testing::Values(BadFileCase{"Text", [](std::string& b) { b = "not a packed file\n"; },
                                "file is too short: 18 bytes"},
                    BadFileCase{"Truncated", [](std::string& b) { b.resize(2048); },
                                "image length 0x"},
                    BadFileCase{"BadMagic", [](std::string& b) { b[0] = 'Q'; }, "bad magic"},
                    BadFileCase{"BadCrc", [](std::string& b) { b[200] ^= 0x40; },
                                "bad CRC at offset 0x0004: stored 0x"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
