// Targets and sources that are not plain files, signals during a write, and text that must not
// reach the terminal raw.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/catalogue_listing.h"
#include "cli/signal_cleanup.h"
#include "cli/text_escape.h"
#include "cli_runner.h"
#include "document/byte_buffer.h"
#include "document/packed/packed_writer.h"
#include "framework/atomic_file.h"

namespace {

namespace fs = std::filesystem;

// Writes a catalogue as the packed file a program from outside might have made.
testing::AssertionResult WritePacked(const core::Catalogue& catalogue, const std::string& path) {
    // The image is packed in memory before the target is opened, so a catalogue that does not pack
    // leaves no file. The result carries its own message, which ASSERT_TRUE prints in the calling
    // test.
    doc::CPackedWriter writer;
    doc::CByteBuffer image;
    if (!writer.Pack(catalogue, 3, 0, image)) {
        return testing::AssertionFailure() << "the catalogue did not pack";
    }
    fw::AtomicFile file;
    // The order matters: the bytes go to the opened file and take the target's name only with
    // Commit. The chain stops at the first step that fails.
    if (!file.Open(path) || !image.WriteTo(file) || !file.Commit()) {
        return testing::AssertionFailure() << path << " was not written";
    }
    return testing::AssertionSuccess();
}

TEST(TextEscape, ShowsControlCharactersAsVisibleEscapes) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"STAD", "STAD"},
        {"line\nbreak", "line\\nbreak"},
        {"tab\tcr\r", "tab\\tcr\\r"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"del\x7f", "del\\x7f"},
        {"csi \xC2\x9B"
         "2J",
         "csi \\u009b2J"},
        {"\xC3\xA9 \xC2\xAD kept", "\xC3\xA9 \xC2\xAD kept"},  // é and the soft hyphen
        {"\xFF\xFE raw bytes", "\xFF\xFE raw bytes"},
        {"back\\slash", "back\\slash"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::EscapeControls(c.text), c.shown) << c.text;
    }
}

TEST(TextEscape, ANameFromAFileCannotForgeListingLines) {
    static const std::uint16_t positions[] = {100};
    static const std::uint16_t kv[] = {5};
    // The size name holds a newline followed by text shaped like a listing line. Printed raw, it
    // would show a second size DN99 that does not exist; escaped, it stays inside the one line of
    // DN15.
    const core::ValveSize sizes[] = {{"15\n    DN99 (1 point, kvFormat 3)", positions, kv, 1, 3}};
    const core::ValveType types[] = {{"T\x1b]0;title\x07", "T", sizes, 1}};
    // The catalogue structures refer to their arrays and to this count by address, so these have
    // to outlive the call that reads them.
    const std::int32_t count = 1;
    const core::Manufacturer makers[] = {{"M\r", types, &count}};
    EXPECT_EQ(cli::CatalogueText(core::Catalogue{makers, 1}),
              "M\\r\n"
              "  T\\x1b]0;title\\x07\n"
              "    DN15\\n    DN99 (1 point, kvFormat 3) (1 point, kvFormat 3, own)\n");
}

// The table's title lines come from the catalogue too: a packed file from outside may carry
// names with control characters, which the text table shows escaped.
TEST(TextEscape, TheTableTitleOfAFileCannotForgeLines) {
    static const std::uint16_t positions[] = {100, 200};
    static const std::uint16_t kv[] = {5, 9};
    const core::ValveSize sizes[] = {{"15\x1b[2J", positions, kv, 2, 3}};
    const core::ValveType types[] = {{"T\nforged", "T", sizes, 1}};
    const std::int32_t count = 1;
    const core::Manufacturer makers[] = {{"M\r", types, &count}};
    TempFolder dir;
    const std::string path = dir.Path() + "/names.TSK";
    ASSERT_TRUE(WritePacked(core::Catalogue{makers, 1}, path));

    // The size is chosen by index, so the control characters in the names need not be typed as
    // arguments.
    const CliRun run = RunCli({"table", "--catalogue", path, "--index", "0,0,0"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The part before the first blank line is the title: manufacturer, type and size on three
    // lines. The newline inside the type name has to appear as a backslash and an n, or a fourth
    // line would show up.
    EXPECT_EQ(run.out.substr(0, run.out.find("\n\n")), "M\\r\nT\\nforged\nDN15\\x1b[2J");
}

// A packed file from outside may hold names that valve data refuses; its export as CSV would
// not import again, so nothing is written, while the JSON export, which keeps every name, is.
TEST(CliExport, RefusesCsvThatWouldNotReadBack) {
    static const std::uint16_t positions[] = {100, 200};
    static const std::uint16_t kv[] = {5, 9};
    const core::ValveSize sizes[] = {{"15", positions, kv, 2, 3}};
    const core::ValveType types[] = {{"STAD", "STAD", sizes, 1}, {"stad", "stad", sizes, 1}};
    const std::int32_t count = 2;
    const core::Manufacturer makers[] = {{"TA", types, &count}};
    TempFolder dir;
    const std::string path = dir.Path() + "/cased.TSK";
    ASSERT_TRUE(WritePacked(core::Catalogue{makers, 1}, path));

    const std::string csv = dir.Path() + "/out.csv";
    const CliRun run = RunCli({"export", "--from", path, "-o", csv});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "quentorix-cli: export: the catalogue cannot be exported as CSV that reads back: "
              "the CSV:4: type \"stad\" differs from \"STAD\" on line 2 only in letter case, "
              "which makes them ambiguous\n");
    // Just the input remains: neither out.csv nor a temporary file was left by the refused export.
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"cased.TSK"});
    // The same input exports as JSON, which shows that the refusal above belongs to the CSV form
    // and not to reading the packed file.
    EXPECT_EQ(RunCli({"export", "--from", path, "--json", "-o", dir.Path() + "/out.json"}).status,
              0);
}

TEST(CliErrors, AnArgumentWithControlCharactersStaysOnOneLine) {
    // The control character sits in turn in the command name, a surplus argument, a type name and
    // an option's value. The last one also shows that "0.3" with a newline behind it is not
    // accepted as a step.
    const std::vector<std::vector<std::string>> cases = {
        {"li\nst"},
        {"list", "extra\nline"},
        {"kv", "TA", "STAD\x1b[2J", "15", "1"},
        {"table", "TA", "STAD", "15", "--step", "0.3\n"},
    };
    for (const auto& arguments : cases) {
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    }
}

struct OutputCase {
    const char* what;
    std::vector<std::string> arguments;  // "@" stands for a fresh folder
    int status;
    const char* err;  // the whole of stderr
};

TEST(CliOutput, WritesToEveryKindOfTarget) {
    // The table printed without -o is the reference for the "-o -" case. An empty one would make
    // that comparison meaningless, so the test stops here if nothing was printed.
    const std::string table = RunCli({"table", "TA", "STAD", "15"}).out;
    ASSERT_FALSE(table.empty());
    // /dev/full can be opened, but writing to it fails with a full-device error. It exercises the
    // path where the failure comes after the target was accepted, unlike the folder cases, which
    // fail on the path itself.
    const OutputCase cases[] = {
        {"- is standard output", {"table", "TA", "STAD", "15", "-o", "-"}, 0, ""},
        {"/dev/null", {"table", "TA", "STAD", "15", "-o", "/dev/null"}, 0, ""},
        {"/dev/full",
         {"table", "TA", "STAD", "15", "-o", "/dev/full"},
         1,
         "quentorix-cli: table: cannot write /dev/full: no space left on device\n"},
        {"a folder",
         {"table", "TA", "STAD", "15", "-o", "@"},
         1,
         "quentorix-cli: table: cannot write @: is a directory\n"},
        {"a missing folder",
         {"table", "TA", "STAD", "15", "-o", "@/no/t.txt"},
         1,
         "quentorix-cli: table: cannot create a file in @/no: no such file or directory\n"},
        {"pack to a full device",
         {"pack", "/dev/full"},
         1,
         "quentorix-cli: pack: /dev/full: Failed to save document. (no space left on "
         "device)\n"},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        std::vector<std::string> arguments;
        std::string err = c.err;
        for (std::string a : c.arguments) {
            // Only a leading @ is replaced, so "@/no/t.txt" becomes a path inside the fresh folder
            // whose parent "no" does not exist.
            if (a[0] == '@') {
                a = dir.Path() + a.substr(1);
            }
            arguments.push_back(a);
        }
        // Here the @ stands in the middle of the message, so it is searched for. The folder is new
        // in each round, which is why the expected text is completed only now.
        for (std::size_t at = err.find('@'); at != std::string::npos; at = err.find('@', at)) {
            err.replace(at, 1, dir.Path());
        }
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, err);
        if (c.status == 0 && arguments.back() == "-") {
            EXPECT_EQ(run.out, table);
        }
        // In the failing cases this also shows that no temporary file stays behind and that the
        // missing folder was not created on the way.
        EXPECT_TRUE(dir.FileNames().empty());
    }
}

// A FIFO that nothing reads and a read-only file are refused at once, and stay as they were.
TEST(CliOutput, RefusesAFifoWithoutAReaderAndAReadOnlyFile) {
    const struct {
        const char* what;
        const char* name;
        bool fifo;
        std::vector<std::string> command;  // the target is appended
        std::string reason;
    } cases[] = {
        {"table to a FIFO",
         "pipe",
         true,
         {"table", "TA", "STAD", "15", "-o"},
         "table: cannot write @: no process is reading the FIFO"},
        {"pack to a FIFO",
         "pipe.TSK",
         true,
         {"pack"},
         "pack: @: Invalid filename. (no process is reading the FIFO)"},
        {"table over a 0444 file",
         "t.txt",
         false,
         {"table", "TA", "STAD", "15", "-o"},
         "table: cannot write @: permission denied (the file is read-only)"},
        {"pack over a 0444 file",
         "c.TSK",
         false,
         {"pack"},
         "pack: @: Invalid filename. (permission denied (the file is read-only))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string target = dir.Path() + "/" + c.name;
        if (c.fifo) {
            // An ordinary open of a FIFO for writing waits until some process reads it, so a tool
            // that did not look first would hang here instead of failing. Mode 0600 lets the owner
            // write, which keeps permissions out of the picture.
            ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
        } else {
            WriteTextFile(target, "kept");
            // Replacing a file by renaming another over it needs write permission on the folder,
            // not on the file. Mode 0444 alone would not stop such a save, so the tool has to
            // check for it.
            ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
        }
        std::vector<std::string> arguments = c.command;
        arguments.push_back(target);
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.status, 1);
        std::string reason = c.reason;
        // Each reason has exactly one @. Without it find would return npos and replace would
        // throw.
        reason.replace(reason.find('@'), 1, target);
        EXPECT_EQ(run.err, "quentorix-cli: " + reason + "\n");
        // The same single name has to remain, so no temporary file is left. The checks below add
        // that the FIFO was not replaced by a regular file and that the old text survived.
        EXPECT_EQ(dir.FileNames(), std::vector<std::string>{c.name});
        if (c.fifo) {
            EXPECT_TRUE(fs::is_fifo(target));
        } else {
            EXPECT_EQ(ReadFile(target), "kept");
        }
    }
}

TEST(CliUnpack, RefusesAFifoWithoutWaitingForAWriter) {
    TempFolder dir;
    const std::string fifo = dir.Path() + "/catalogue.qxp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The run
    // can end only because the tool looks at the kind of file without blocking.
    const CliRun run = RunCli({"unpack", fifo});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quentorix-cli: unpack: " + fifo + ": not a regular file but a FIFO\n");
}

// Valve data and projects are read through the same opener, so a FIFO named as either is
// refused at once as well.
TEST(CliReaders, RefuseAFifoAsCatalogueOrProject) {
    TempFolder dir;
    const std::string fifo = dir.Path() + "/valves.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The name ends in .csv for both commands, so the refusal has to come from the kind of file.
    // Only the shared part of the message is compared, as the text before it may differ by
    // command.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", "--catalogue", fifo},
          std::vector<std::string>{"report", fifo}}) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(run.err.find(fifo + ": not a regular file but a FIFO"), std::string::npos)
            << run.err;
    }
}

// A signal in the middle of a write ends the tool as the signal would, without leaving the
// temporary file behind.
TEST(CliSignals, AnInterruptedWriteLeavesNoTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM}) {
        TempFolder dir;
        // The signal has to end a real process, so the write runs in a forked child and the test
        // program survives to look at the outcome.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The cleanup is installed before the file is opened, so the temporary file does not
            // exist at any moment without it.
            cli::InstallSignalCleanup();
            fw::AtomicFile file;
            // The file is written but not committed, so the data is still in the temporary file
            // when the signal arrives. Status 3 means the write could not begin and 4 that the
            // signal did not end the process. _exit leaves without running destructors or the test
            // framework's own exit work in the child.
            if (!file.Open(dir.Path() + "/out.csv") || !file.Write("partial", 7)) {
                ::_exit(3);
            }
            ::raise(signal);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << status;
        // WTERMSIG has a meaning only for a process ended by a signal. In the other case 0 is
        // used, which matches neither signal and so fails as well.
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, signal);
        // An empty folder rules out both the temporary file and a half-written out.csv.
        EXPECT_TRUE(dir.FileNames().empty());
    }
}

}  // namespace
