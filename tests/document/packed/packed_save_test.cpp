/*
 * Runs real saves through OnSaveDocument in a folder of each test's own and checks both results:
 * the file on disk and the state the document is left in. After a successful save the document
 * works on a copy of the catalogue re-read from its own image, so the tests compare addresses as
 * well as contents. Saves that fail must show one message, leave an earlier file as it was and put
 * no temporary file in the folder. The last tests leave the disk out and hand packed images
 * straight to LoadPackedCatalogue, to see which entries remain and which size gets selected.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "document/packed/packed_reader.h"
#include "document/packed/packed_writer.h"
#include "document/quentorix_doc.h"
#include "tests/support/doc_test_support.h"
#include "tests/support/packed_test_support.h"

using core::BuiltInCatalogue;
using core::Catalogue;
using core::Manufacturer;
using doc::CPackedWriter;
using doc::CQuentorixDoc;
using doc::HINT_NEWSIZE;
using doc::PackedReadResult;
using doc::PackedSource;
using doc::ReadPackedImage;

namespace {

namespace fs = std::filesystem;

// Counts both calls separately, so a test can tell a balanced pair from a cursor that was begun
// and left on after a failure.
class CountingCursor final : public fw::WaitCursor {
  public:
    void Begin() override { ++begun; }
    void End() override { ++ended; }
    int begun = 0;
    int ended = 0;
};

// A fresh folder, message boxes and wait cursor for each test.
class PackedSave : public testing::Test {
  protected:
    PackedSave() {
        // For a parameterised test the name contains a slash, as in
        // "ReportsAndKeepsDocumentAndDisk/DiskFull", so this can be two folder levels;
        // create_directories makes both.
        dir = fs::path(testing::TempDir()) /
              ("packed_save_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by a run that was broken off would otherwise turn up in Files() and fail the
        // checks for leftovers.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The members are constructed before this body runs, so the services copied here include
        // whatever they installed. Just the wait cursor is replaced.
        fw::Services s = fw::GetServices();
        s.waitCursor = &cursor;
        previous = fw::SetServices(s);
    }
    ~PackedSave() override {
        // This body runs before the members are destroyed, so the services stop pointing at cursor
        // while it still exists.
        fw::SetServices(previous);
        // The UnwritableFolder case takes write permission away, and without it remove_all could
        // not delete the entries.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    // A file that cannot be opened gives an empty vector, not an error.
    static std::vector<std::uint8_t> Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Gives bare names, subfolders included but not their contents. The order of a directory
    // listing is unspecified, so compare the result with a list of one name at most, or loop over
    // it.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> v;
        for (const auto& e : fs::directory_iterator(dir)) {
            v.push_back(e.path().filename());
        }
        return v;
    }

    fs::path dir;
    // Declared before f, as is cursor: members are destroyed in reverse order, so the document
    // goes while both still exist.
    RecordingBoxes boxes;
    CountingCursor cursor;
    fw::Services previous;
    DocWithViews f;
};

TEST_F(PackedSave, WritesTheFileAndWorksOnTheLoadedCopyFromItsFirstSize) {
    // Selection, step, row and modified flag are all moved off the values expected after the save;
    // otherwise the checks for the reset would pass without one.
    f.Select(FindBuiltInSize("Comap", "751B", "80"));
    f.doc.SetStep(10);
    f.doc.SelectRow(3);
    f.doc.SetModifiedFlag(true);
    f.notices.clear();

    const fs::path file = dir / "catalogue.qxp";
    ASSERT_TRUE(f.doc.OnSaveDocument(file.string()));

    const std::vector<std::uint8_t> bytes = Bytes(file);
    EXPECT_EQ(bytes.size() % 1024, 0u);
    // Byte 8 of the image keeps the manufacturer selected at the time of the save, although the
    // document itself is back on manufacturer 0 afterwards.
    EXPECT_EQ(bytes[8], 5) << "the maker selected while saving";
    const PackedReadResult read =
        ReadPackedImage(bytes.data(), bytes.size(), PackedSource::Untrusted);
    ASSERT_TRUE(read.catalogue) << read.error;
    EXPECT_TRUE(SameCatalogue(read.catalogue->View(), BuiltInCatalogue));

    const CQuentorixDoc& d = f.doc;
    // Equal contents would not show which tables are in use, so the addresses are compared: the
    // document must have left the built-in tables for the ones m_pLoadedCatalogue holds.
    EXPECT_NE(d.m_pManufacturers, BuiltInCatalogue.manufacturers);
    ASSERT_NE(d.m_pLoadedCatalogue, nullptr);
    EXPECT_EQ(d.m_pManufacturers, d.m_pLoadedCatalogue->manufacturers.get());
    EXPECT_TRUE(SameCatalogue(Catalogue{d.m_pManufacturers, d.m_nManufacturers}, BuiltInCatalogue));
    EXPECT_EQ(d.m_pLoadedCatalogue->nTypes, 68);
    EXPECT_EQ(d.m_pLoadedCatalogue->nSizes, 529);
    EXPECT_EQ(d.m_nManufacturer, 0);
    EXPECT_EQ(d.m_nType, 0);
    EXPECT_EQ(d.m_nSize, 0);
    // The selected size must lie in the loaded copy too. A pointer into the built-in tables would
    // show the same values and go unnoticed.
    EXPECT_EQ(d.m_pSize, &d.m_pLoadedCatalogue->sizes[0]);
    EXPECT_EQ(d.m_nStep, 0);
    EXPECT_EQ(d.m_nSelRow, -1);
    // The first size has the seven positions 100, 150 and so on up to 400, one row for each.
    EXPECT_EQ(d.m_nRows, 7);
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(d.m_buffer.m_pData, nullptr);
    EXPECT_EQ(d.m_buffer.m_nLength, 0u);
    EXPECT_EQ(f.notices, (std::vector<Notice>{{&f.tree, nullptr, HINT_NEWSIZE},
                                              {&f.chart, nullptr, HINT_NEWSIZE},
                                              {&f.table, nullptr, HINT_NEWSIZE}}));
    EXPECT_EQ(cursor.begun, 1);
    EXPECT_EQ(cursor.ended, 1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Files(), std::vector<fs::path>{"catalogue.qxp"}) << "no temporary file is left";
    EXPECT_FLOAT_EQ(f.doc.GetKv(1.0f), 0.09f) << "TA STAD 10 at its first point";
}

TEST_F(PackedSave, SavingTheLoadedCopyAgainGivesTheSameImage) {
    ASSERT_TRUE(f.doc.OnSaveDocument((dir / "first.qxp").string()));
    // Kept for comparison only. The second save replaces the copy this points to, so it must not
    // be dereferenced afterwards.
    const Manufacturer* firstCopy = f.doc.m_pManufacturers;
    ASSERT_TRUE(f.doc.OnSaveDocument((dir / "second.qxp").string()));
    EXPECT_NE(f.doc.m_pManufacturers, firstCopy);
    // The second image is packed from the loaded copy, so equal bytes show that reading an image
    // back loses nothing that the writer stores. Both saves also need the same selected
    // manufacturer, since byte 8 and the CRCs depend on it.
    EXPECT_EQ(Bytes(dir / "first.qxp"), Bytes(dir / "second.qxp"));
    EXPECT_TRUE(
        SameCatalogue(Catalogue{f.doc.m_pManufacturers, f.doc.m_nManufacturers}, BuiltInCatalogue));
    EXPECT_STREQ(f.doc.GetTypeName(5, 0, '-'), "750 A->B");
}

TEST_F(PackedSave, ReplacesAnExistingFile) {
    const fs::path file = dir / "catalogue.qxp";
    // The temporary stream is closed at the end of the statement, so the old contents are on disk
    // before the save begins.
    std::ofstream(file) << "old";
    ASSERT_TRUE(f.doc.OnSaveDocument(file.string()));
    // Files are padded to whole KiB, so more than 1024 bytes means at least 2048, far from the
    // three bytes that were there.
    EXPECT_GT(fs::file_size(file), 1024u);
}

TEST_F(PackedSave, AnEmptyCatalogueIsNotSaved) {
    // Leaves the document without a catalogue. The save then gives up before it begins the wait
    // cursor, and without a message.
    f.doc.FreeLoadedCatalogue();
    EXPECT_FALSE(f.doc.OnSaveDocument((dir / "empty.qxp").string()));
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(cursor.begun, 0);
}

// Caps the size of the files this process writes, so that a save runs into the end of the disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        // Past the limit a write fails with EFBIG instead of the process being killed.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        // Just the soft limit is lowered. A process without privileges cannot raise a hard limit
        // again, so the destructor could not put it back.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the signal handler. In the other order a write in between could
    // still pass the low limit, with a default action that ends the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the limit and the handler a second time, at a moment of its own.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_previous{};
    void (*m_handler)(int) = SIG_DFL;
};

struct FailureCase {
    const char* name;
    // A function, because the folder is not known until the test runs. It is called once, after
    // existing.qxp has been written.
    std::function<std::string(const fs::path& dir)> target;  // prepares the folder
    // Replaces the built-in catalogue with one of 32769 chunk bytes, one more than fits.
    bool tooLarge;
    bool diskFull;  // the file stops growing after its first 4 KiB
    const char* message;
    unsigned style;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// PackedSave already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PackedSaveFailure : public PackedSave, public testing::WithParamInterface<FailureCase> {};

TEST_P(PackedSaveFailure, ReportsAndKeepsDocumentAndDisk) {
    const FailureCase& c = GetParam();
    const fs::path existing = dir / "existing.qxp";
    // Must come before target(), which may take away the right to create files in the folder.
    std::ofstream(existing, std::ios::binary) << "previous contents";
    const std::string target = c.target(dir);

    // Built for every case, since it owns the tables that catalogue may point to and has to
    // outlive the save.
    CatalogueOfChunkTotal large(32769);
    const Catalogue catalogue = c.tooLarge ? large.Get() : BuiltInCatalogue;
    f.doc.m_pManufacturers = catalogue.manufacturers;
    f.doc.m_nManufacturers = catalogue.count;
    f.doc.SetModifiedFlag(true);
    f.notices.clear();

    {
        // The limit holds for the whole process, so it ends with this block, before the checks
        // below run. The image has to be longer than 4096 bytes for the DiskFull case to fail at
        // all.
        std::optional<FileSizeLimit> limit;
        if (c.diskFull) {
            limit.emplace(4096);
        }
        EXPECT_FALSE(f.doc.OnSaveDocument(target));
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first, c.message);
    EXPECT_EQ(boxes.shown[0].second, c.style);
    EXPECT_EQ(cursor.begun, 1);
    EXPECT_EQ(cursor.ended, 1);
    EXPECT_EQ(f.doc.m_buffer.m_pData, nullptr);
    EXPECT_EQ(f.doc.m_buffer.m_nLength, 0u);
    // The same pointer as before the save: a failed save must not switch to a re-read copy, clear
    // the modified flag or notify the views.
    EXPECT_EQ(f.doc.m_pManufacturers, catalogue.manufacturers);
    EXPECT_EQ(f.doc.m_pLoadedCatalogue, nullptr);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_TRUE(f.notices.empty());

    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    const std::vector<std::uint8_t> kept = Bytes(existing);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous contents");
    for (const fs::path& p : Files()) {
        // A folder is let through because TargetIsAFolder creates one itself; a leftover temporary
        // file is not.
        EXPECT_TRUE(p == "existing.qxp" || fs::is_directory(dir / p)) << p << " was left behind";
    }
}

// The two flags in each case are tooLarge and diskFull, in that order. Targets that cannot be
// written share one message, while too much data is reported with the information icon.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackedSaveFailure,
    testing::Values(
        FailureCase{"MissingFolder",
                    [](const fs::path& d) { return (d / "missing" / "x.qxp").string(); }, false,
                    false, "Invalid filename.", fw::MB_ICONEXCLAMATION},
        FailureCase{"TargetIsAFolder",
                    [](const fs::path& d) {
                        fs::create_directory(d / "folder");
                        return (d / "folder").string();
                    },
                    false, false, "Invalid filename.", fw::MB_ICONEXCLAMATION},
        FailureCase{"EmptyName", [](const fs::path&) { return std::string(); }, false, false,
                    "Invalid filename.", fw::MB_ICONEXCLAMATION},
        FailureCase{"UnwritableFolder",
                    [](const fs::path& d) {
                        // Permissions do not stop the superuser; /proc takes no new files.
                        if (::geteuid() == 0) {
                            return std::string("/proc/packed_save.qxp");
                        }
                        // The file existing.qxp keeps its own mode; it is the folder that stops
                        // the save, because adding or renaming an entry needs write permission
                        // there.
                        fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
                        return (d / "existing.qxp").string();
                    },
                    false, false, "Invalid filename.", fw::MB_ICONEXCLAMATION},
        FailureCase{"TooMuchData", [](const fs::path& d) { return (d / "existing.qxp").string(); },
                    true, false, "There is too much data to fit into 32kB!",
                    fw::MB_ICONINFORMATION},
        FailureCase{"DiskFull", [](const fs::path& d) { return (d / "existing.qxp").string(); },
                    false, true, "Failed to save document.", fw::MB_ICONEXCLAMATION}),
    [](const auto& test) { return std::string(test.param.name); });

// A catalogue made large through shared tables: every type holds the same sizes, every size
// the same points, so that its packed image stays small.
class SharedTablesCatalogue {
  public:
    // Format 0 takes the float table, any other the 16-bit one. With 255 points the positions run
    // from 0 to 2540.
    SharedTablesCatalogue(int makers, int typesPerMaker, int sizesPerType, int points, int kvFormat)
        : m_typeCount(typesPerMaker) {
        for (int i = 0; i < points; ++i) {
            m_positions.push_back(static_cast<std::uint16_t>(10 * i));
            m_kvU16.push_back(static_cast<std::uint16_t>(100 + i));
            m_kvFloat.push_back(1.5f + static_cast<float>(i));
        }
        const void* kv = kvFormat == 0 ? static_cast<const void*>(m_kvFloat.data())
                                       : static_cast<const void*>(m_kvU16.data());
        // All names are in place before any c_str() is taken. A growing vector moves its strings,
        // and a short string holds its characters inside itself, so earlier pointers would dangle.
        // The size and type tables are likewise filled before their data() is used.
        for (int i = 0; i < std::max({makers, typesPerMaker, sizesPerType}); ++i) {
            m_names.push_back(std::to_string(i + 10));
        }
        for (int k = 0; k < sizesPerType; ++k) {
            m_sizes.push_back({m_names[static_cast<std::size_t>(k)].c_str(), m_positions.data(), kv,
                               points, kvFormat});
        }
        for (int j = 0; j < typesPerMaker; ++j) {
            const char* name = m_names[static_cast<std::size_t>(j)].c_str();
            m_types.push_back({name, name, m_sizes.data(), sizesPerType});
        }
        for (int m = 0; m < makers; ++m) {
            m_makers.push_back(
                {m_names[static_cast<std::size_t>(m)].c_str(), m_types.data(), &m_typeCount});
        }
    }
    Catalogue Get() const { return {m_makers.data(), static_cast<int>(m_makers.size())}; }

  private:
    // Every maker record points at this member, so a copied or moved object would still refer to
    // the old one. The object has to stay where it was built.
    std::int32_t m_typeCount;
    std::vector<std::uint16_t> m_positions;
    std::vector<std::uint16_t> m_kvU16;
    std::vector<float> m_kvFloat;
    std::vector<std::string> m_names;
    std::vector<core::ValveSize> m_sizes;
    std::vector<core::ValveType> m_types;
    std::vector<Manufacturer> m_makers;
};

// A catalogue whose image the reader would refuse is never written: the good file stays byte
// for byte, and the message names the reader's limit.
TEST_F(PackedSave, AnImageTheReaderRefusesNeverReplacesTheFile) {
    // The first case has 2 * 129 * 255 = 65790 sizes, over 65535. The second stays below that with
    // 255 * 255 = 65025, but counted size by size its floats alone take 65025 * 255 * 4 = 66325500
    // bytes. The catalogues are constructed in place in the array, which their inner pointers
    // require.
    const struct {
        const char* what;
        SharedTablesCatalogue catalogue;
        const char* message;
    } cases[] = {
        {"65,790 sizes", SharedTablesCatalogue(2, 129, 255, 4, 3),
         "The catalogue has 65790 sizes; a packed catalogue file holds at most 65535."},
        {"65,025 sizes of 255 float points", SharedTablesCatalogue(1, 255, 255, 255, 0),
         "The catalogue cannot be written as a packed catalogue file: the catalogue would need "
         "more than 16777216 bytes of memory."},
    };
    const fs::path good = dir / "good.TSK";
    ASSERT_TRUE(f.doc.OnSaveDocument(good.string()));
    const std::vector<std::uint8_t> before = Bytes(good);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the message of the case before, so that exactly one is expected each time.
        boxes.shown.clear();
        const Catalogue catalogue = c.catalogue.Get();
        f.doc.m_pManufacturers = catalogue.manufacturers;
        f.doc.m_nManufacturers = catalogue.count;
        EXPECT_FALSE(f.doc.OnSaveDocument(good.string()));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].first, c.message);
        EXPECT_EQ(Bytes(good), before);
        EXPECT_EQ(Files(), std::vector<fs::path>{"good.TSK"});
        EXPECT_EQ(f.doc.m_pManufacturers, catalogue.manufacturers);
    }
}

// A view that runs out of memory while it takes in the re-read catalogue.
class ExhaustedView final : public fw::View {
  public:
    void OnUpdate(fw::View*, long) override { throw std::bad_alloc(); }
};

TEST_F(PackedSave, AFailureAfterTheFileIsWrittenIsReportedAndFreesTheImage) {
    ExhaustedView view;
    // The view is told of the new size after the file is in place and the catalogue re-read, so
    // its exception strikes at the very end of the save.
    view.Attach(&f.doc, nullptr);
    const fs::path file = dir / "catalogue.qxp";
    // False does not mean here that no file was written: the last check finds it under its final
    // name.
    EXPECT_FALSE(f.doc.OnSaveDocument(file.string()));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].first, "Failed to save document.");
    EXPECT_EQ(boxes.shown[0].second, fw::MB_ICONEXCLAMATION);
    EXPECT_EQ(cursor.begun, 1);
    EXPECT_EQ(cursor.ended, 1);
    EXPECT_EQ(f.doc.m_buffer.m_pData, nullptr);
    EXPECT_EQ(f.doc.m_buffer.m_nLength, 0u);
    // The catalogue was re-read completely before the views failed, so the document is whole.
    EXPECT_TRUE(
        SameCatalogue(Catalogue{f.doc.m_pManufacturers, f.doc.m_nManufacturers}, BuiltInCatalogue));
    ASSERT_NE(f.doc.m_pLoadedCatalogue, nullptr);
    EXPECT_EQ(f.doc.m_pSize, &f.doc.m_pLoadedCatalogue->sizes[0]);
    EXPECT_EQ(Files(), std::vector<fs::path>{"catalogue.qxp"});
}

// Gives a document on the built-in catalogue the image of another catalogue to re-read.
void LoadImageOf(CQuentorixDoc& doc, const Catalogue& catalogue) {
    // The image goes into the document's own buffer, where LoadPackedCatalogue looks for it, and
    // is freed here once the tables are built. A failed ASSERT leaves just this helper, not the
    // calling test.
    doc.OnNewDocument();
    CPackedWriter writer;
    ASSERT_TRUE(writer.Pack(catalogue, 3, 0, doc.m_buffer));
    doc.LoadPackedCatalogue();
    doc.m_buffer.Free();
}

TEST(PackedLoad, AnImageWithoutAnyRemainingSizeLeavesAnEmptyCatalogue) {
    TestCatalogue cat;
    // A type without sizes is dropped on reading, and a manufacturer without types along with it,
    // so nothing is left of this catalogue.
    cat.Add("M", {{"T", "T", {}}});
    CQuentorixDoc doc;
    LoadImageOf(doc, cat.Get());
    EXPECT_EQ(doc.m_nManufacturers, 0);
    EXPECT_EQ(doc.m_pSize, nullptr);
    EXPECT_EQ(doc.m_nRows, 0);
    EXPECT_EQ(doc.m_nSelRow, -1);
    EXPECT_STREQ(doc.GetTypeName(0, 0, '-'), "Untitled");
    // Selecting in an empty catalogue must leave the selection null and not index into tables that
    // are not there.
    doc.SelectSize(0, 0, 0, nullptr);
    EXPECT_EQ(doc.m_pSize, nullptr);
}

TEST(PackedLoad, SelectsTheFirstSizeThatRemains) {
    TestCatalogue cat;
    cat.Add("Gone", {{"T", "T", {}}});
    // Gone disappears altogether and Kept loses its type Empty, so Full moves up to index 0, the
    // type count becomes 1 and the two positions 50 and 100 give two rows.
    cat.Add("Kept", {{"Empty", "E", {}}, {"Full", "F", {cat.Size("65", {50, 100}, {12, 34})}}});
    CQuentorixDoc doc;
    LoadImageOf(doc, cat.Get());
    ASSERT_EQ(doc.m_nManufacturers, 1);
    EXPECT_STREQ(doc.m_pManufacturers[0].name, "Kept");
    EXPECT_EQ(*doc.m_pManufacturers[0].typeCount, 1);
    ASSERT_NE(doc.m_pSize, nullptr);
    EXPECT_STREQ(doc.m_pSize->name, "65");
    EXPECT_EQ(doc.m_nRows, 2);
}

}  // namespace
