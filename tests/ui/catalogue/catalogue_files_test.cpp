/*
 * Runs the desktop program through its menu commands and checks that the tree, document, table,
 * chart, window title and recent list agree after each open, save, New or refusal. The fixture
 * writes files into a temporary folder, puts the next dialog answer into dialogs and then executes
 * the command, while messages to the user collect in boxes.texts. Start has to run before frame,
 * doc or app is used. One test removes the scripted answers and drives real Qt dialogs, and the
 * last two call the naming and message functions directly, with no window.
 */
#include "ui/catalogue/catalogue_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "document/byte_buffer.h"
#include "document/packed/packed_writer.h"
#include "document/quentorix_doc.h"
#include "document/valve_data/valve_data_csv.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/file_names.h"
#include "platform/qt/settings_profile.h"
#include "res/command_ids.h"
#include "tests/support/desktop_app_test.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/packed_test_support.h"
#include "ui/catalogue/tree_filter.h"
#include "ui/catalogue/valve_tree.h"
#include "ui/main_frame.h"
#include "ui/quentorix_app.h"
#include "views/chart_view.h"
#include "views/valve_text_view.h"

using core::BuiltInCatalogue;
using doc::CatalogueFileKind;

namespace {

// Two makers typed by hand: the values the desktop must show, whatever the file's format.
constexpr char kTypedCsv[] =
    "manufacturer,type,size,position,kv\n"
    "Maker One,Type A,15,0.5,0.25\n"
    "Maker One,Type A,15,1,0.5\n"
    "Maker One,Type A,15,2,1.25\n"
    "Maker One,Type A,20,1,2\n"
    "Maker One,Type A,20,2,3.5\n"
    "Maker Two,Type B->C,25,1,4\n"
    "Maker Two,Type B->C,25,3,9\n";

// The same catalogue as list --json writes it: kv as the stored hundredths of kvFormat 3.
constexpr char kTypedJson[] = R"([
 {"name": "Maker One", "types": [{"name": "Type A", "shortName": "Type A", "sizes": [
   {"name": "15", "pointCount": 3, "kvFormat": 3, "positions": [50, 100, 200], "kv": [25, 50, 125]},
   {"name": "20", "pointCount": 2, "kvFormat": 3, "positions": [100, 200], "kv": [200, 350]}]}]},
 {"name": "Maker Two", "types": [{"name": "Type B\u00adC", "shortName": "Type B\u00adC", "sizes": [
   {"name": "25", "pointCount": 2, "kvFormat": 3, "positions": [100, 300], "kv": [400, 900]}]}]}
])";

class CatalogueFilesTest : public DesktopAppTest {
  protected:
    // Truncating lets a test write the same name twice and replace the first content. The local
    // QFile closes on return, so the bytes are on disk before the caller uses the path.
    QString Write(const QString& name, const std::string& bytes) {
        QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    // The string is built from pointer and length because packed bytes may include zeros, which
    // would end a C string early. It copies the bytes, so the result outlives the local image
    // buffer.
    static std::string Packed(const core::Catalogue& catalogue) {
        doc::CByteBuffer image;
        doc::CPackedWriter writer;
        EXPECT_TRUE(writer.Pack(catalogue, 3, 0, image));
        return std::string(reinterpret_cast<const char*>(image.m_pData), image.m_nLength);
    }
    // The packed bytes come from kTypedCsv through the CSV reader, so both formats hold the same
    // values. If reading fails, the test is marked failed and an empty string is returned; an
    // ASSERT cannot be used here because it returns void.
    static std::string TypedPacked() {
        std::string error;
        const std::unique_ptr<doc::OwnedCatalogue> typed =
            doc::ReadValveCsv(kTypedCsv, "typed", &error);
        EXPECT_NE(typed, nullptr) << error;
        return typed != nullptr ? Packed(typed->View()) : std::string();
    }
    // File > Open, answered with path.
    bool Open(const QString& path) {
        // The answer must be in place before the command runs, since the dialog is answered while
        // the command executes.
        dialogs.openAnswer = path;
        // True means the command was carried out, not that the file was accepted: a refused file
        // gives true as well, so callers also look at boxes.texts.
        return frame->ExecuteCommand(res::ID_FILE_OPEN);
    }
    bool SaveAs(const QString& path, CatalogueFileKind kind) {
        dialogs.saveAnswer = CatalogueFileDialogs::SaveChoice{path, kind};
        return frame->ExecuteCommand(res::ID_FILE_SAVE_AS);
    }
    // A view onto the document's own array, not a copy; use it before the document takes on
    // another catalogue.
    core::Catalogue Shown() const { return {doc->m_pManufacturers, doc->m_nManufacturers}; }
    // Every item of the tree, one line each, indented by depth.
    QStringList TreeLines() const {
        QStringList lines;
        // A lambda cannot name itself, so it is passed in as self. The written return type is
        // needed because the recursive call comes before the type could be deduced.
        const auto walk = [&lines](const auto& self, QTreeWidgetItem* item, int depth) -> void {
            // The depth becomes leading spaces: a size at depth 2 gives "  DN15", so one flat list
            // also checks the nesting.
            lines.append(QString(depth, ' ') + item->text(0));
            for (int i = 0; i < item->childCount(); ++i) {
                self(self, item->child(i), depth + 1);
            }
        };
        for (int i = 0; i < frame->Tree()->topLevelItemCount(); ++i) {
            walk(walk, frame->Tree()->topLevelItem(i), 0);
        }
        return lines;
    }
    QString SourceLine() const { return frame->TreePane()->SourceLine()->text(); }
    bool SaveEnabled() { return frame->QueryCommand(res::ID_FILE_SAVE).m_bEnabled; }
};

// Whatever the format, the tree, the document, the chart and the table show the values typed.
TEST_F(CatalogueFilesTest, OpenShowsTheFilesCatalogueInEveryPane) {
    // saves tells whether File > Save must be enabled once the file is open; it is false for JSON,
    // which opens but offers no Save.
    struct Case {
        const char* name;
        std::string bytes;
        doc::CatalogueSource source;
        bool saves;
    };
    const Case cases[] = {
        {"typed.csv", kTypedCsv, doc::CatalogueSource::CsvFile, true},
        {"typed.TSK", TypedPacked(), doc::CatalogueSource::PackedFile, true},
        {"typed.json", kTypedJson, doc::CatalogueSource::JsonFile, false},
        // No extension: a packed file is known by its first bytes.
        {"typed_packed", TypedPacked(), doc::CatalogueSource::PackedFile, true},
    };
    // One expected tree serves all formats. The JSON spells the second type with U+00AD where the
    // CSV has "->", and the tree must show "->" for both.
    const QStringList tree = {"Maker One", " Type A",    "  DN15", "  DN20",
                              "Maker Two", " Type B->C", "  DN25"};
    ASSERT_TRUE(Start());
    EXPECT_EQ(SourceLine(), QStringLiteral("Built-in (illustrative)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the selection away from the first size before each open, so the check for index 0
        // below proves that opening resets it.
        frame->Tree()->setCurrentItem(frame->Tree()->topLevelItem(1)->child(0)->child(0));
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        ASSERT_TRUE(Open(path));
        // The streamed text is evaluated only when the assertion fails, so texts[0] is not read
        // while the list is empty.
        ASSERT_TRUE(boxes.texts.empty()) << boxes.texts[0];
        EXPECT_EQ(frame->windowTitle(),
                  QString::fromLatin1(c.name) + QStringLiteral(" - Quentorix"));
        EXPECT_EQ(TreeLines(), tree);
        EXPECT_EQ(SourceLine(), QStringLiteral("File: ") + QString::fromLatin1(c.name));
        EXPECT_EQ(frame->TreePane()->SourceLine()->toolTip(), path);
        EXPECT_EQ(doc->GetCatalogueSource(), c.source);
        EXPECT_EQ(SaveEnabled(), c.saves);
        // The list holds just the newest file: on the second pass the CSV path from the first must
        // be gone.
        EXPECT_EQ(app->RecentFiles(), QStringList{path});
        // The first size is selected, with its three points in the table and the chart.
        EXPECT_EQ(doc->m_nManufacturer + doc->m_nType + doc->m_nSize, 0);
        EXPECT_EQ(frame->Table()->m_nRows, 3);
        EXPECT_EQ(frame->Chart()->m_nPoints, 3);
        // In the JSON this is position 200 with kv 125, both in hundredths: 2.00 gives 1.25, the
        // same as the CSV row "2,1.25".
        EXPECT_EQ(doc->GetKv(2.0f), 1.25f);
        // Selecting another size in the tree must carry through to the document and the chart:
        // Maker Two has two points, and its kv at 3 is 9.
        frame->Tree()->setCurrentItem(frame->Tree()->topLevelItem(1)->child(0)->child(0));
        EXPECT_EQ(doc->GetKv(3.0f), 9.0f);
        EXPECT_EQ(frame->Chart()->m_nPoints, 2);
    }
}

// A file that breaks a rule leaves everything as it was and says why in one line.
TEST_F(CatalogueFilesTest, ABrokenFileChangesNothingAndSaysWhy) {
    ASSERT_TRUE(Start());
    const QString good = Write(QStringLiteral("typed.csv"), kTypedCsv);
    ASSERT_TRUE(Open(good));
    // DN20 is not the default selection, so a refused open that fell back to the first size would
    // be noticed.
    frame->Tree()->setCurrentItem(frame->Tree()->topLevelItem(0)->child(0)->child(1));
    doc->SetStep(10);
    doc->SelectRow(4);
    const QStringList tree = TreeLines();
    // Kept as a pointer: the refusal must leave the very same size object in place, not an equal
    // one read again.
    const core::ValveSize* size = doc->m_pSize;
    const int rows = frame->Table()->m_nRows;
    ASSERT_EQ(rows, 11);

    const std::string broken = std::string(kTypedCsv) + "Maker Two,Type B->C,25,2,-1\n";
    const QString path = Write(QStringLiteral("broken.csv"), broken);
    boxes.texts.clear();
    EXPECT_TRUE(Open(path));
    ASSERT_EQ(boxes.texts.size(), 1u);
    const std::string said = boxes.texts[0];
    // rfind with start 0 returns 0 only when the text begins with the prefix, here the encoded
    // path, the line number and a colon.
    EXPECT_EQ(said.rfind(qtp::EncodeFileName(path) + ":9: ", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), std::string::npos) << said;
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("typed.csv - Quentorix"));
    EXPECT_EQ(TreeLines(), tree);
    EXPECT_EQ(frame->Tree()->currentItem()->text(0), QStringLiteral("DN20"));
    EXPECT_EQ(doc->m_pSize, size);
    EXPECT_EQ(doc->m_nStep, 10);
    EXPECT_EQ(doc->m_nSelRow, 4);
    EXPECT_EQ(frame->Table()->m_nRows, rows);
    EXPECT_EQ(doc->GetKv(2.0f), 3.5f);
    EXPECT_EQ(doc->GetPathName(), qtp::EncodeFileName(good));
    EXPECT_EQ(SourceLine(), QStringLiteral("File: typed.csv"));
    EXPECT_EQ(app->RecentFiles(), QStringList{good});

    // Given at start, the file is refused the same way and the program starts on the
    // built-in catalogue.
    boxes.texts.clear();
    // The first program ends before another starts. frame, doc and size belong to it, so none of
    // them may be used until Start has run again, and size not at all.
    app.reset();
    EXPECT_TRUE(Start({path}));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], said);
    EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::BuiltIn);
}

// File > Open Library > Published data shows the shipped library, which is never written
// back; the recent list reopens it; the tree names each size's data.
TEST_F(CatalogueFilesTest, PublishedLibraryOpensFromTheMenuAndTheRecentList) {
    ASSERT_TRUE(Start());
    // The built-in catalogue: illustrative sizes in italics, the four given ones too.
    QTreeWidgetItem* stad = frame->Tree()->topLevelItem(0)->child(0);
    EXPECT_TRUE(stad->child(0)->font(0).italic());
    EXPECT_EQ(stad->child(0)->toolTip(0),
              QStringLiteral("Built-in catalogue (illustrative values; check every value against "
                             "the data sheet)"));
    EXPECT_TRUE(stad->child(2)->font(0).italic());

    ASSERT_TRUE(frame->ExecuteCommand(res::ID_FILE_OPEN_LIBRARY_PUBLISHED));
    ASSERT_TRUE(boxes.texts.empty()) << boxes.texts[0];
    EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::Library);
    EXPECT_EQ(SourceLine(), QStringLiteral("Published data"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Published data - Quentorix"));
    EXPECT_EQ(TreeLines().mid(0, 3),
              (QStringList{"AAP Industries", " Balancing valve 23", "  DN15"}));
    EXPECT_FALSE(SaveEnabled());
    // The library is listed under a plain word instead of a path, and the recent-file command
    // below must turn that word back into the library.
    EXPECT_EQ(app->RecentFiles(), QStringList{"published"});
    QTreeWidgetItem* sta15 = frame->Tree()->topLevelItem(1)->child(0)->child(0);
    EXPECT_FALSE(sta15->font(0).italic());
    EXPECT_EQ(sta15->toolTip(0),
              QStringLiteral("Published: IMI TA 'STA Double regulating valve' data sheet (UK) Kv "
                             "values table <https://fr.scribd.com/document/224730687/STA-UK-low>"));
    frame->Tree()->setCurrentItem(sta15);
    EXPECT_EQ(doc->GetKv(4.0f), 2.52f);

    // Back to the built-in catalogue, then the recent entry brings the library again.
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_FILE_NEW));
    EXPECT_EQ(SourceLine(), QStringLiteral("Built-in (illustrative)"));
    // New leaves the recent list alone, which is why the first entry still leads to the library
    // here.
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_FILE_MRU_FILE1));
    EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::Library);
    EXPECT_EQ(app->RecentFiles(), QStringList{"published"});
}

// Follows one catalogue from built-in to file and back: Save As makes the document stand for the
// new file, New drops it, and opening the copy must restore equal values.
TEST_F(CatalogueFilesTest, SaveAsCsvThenOpenGivesTheSameCatalogueAndNewGoesBack) {
    ASSERT_TRUE(Start());
    EXPECT_FALSE(SaveEnabled()) << "the built-in catalogue has no file";
    const QString copy = files.filePath(QStringLiteral("copy.csv"));
    ASSERT_TRUE(SaveAs(copy, CatalogueFileKind::Csv));
    // A catalogue without a file is offered the name catalogue.csv and the CSV format.
    ASSERT_EQ(dialogs.saveOffers.size(), 1u);
    EXPECT_TRUE(dialogs.saveOffers[0].path.endsWith(QStringLiteral("/catalogue.csv")));
    EXPECT_EQ(dialogs.saveOffers[0].kind, CatalogueFileKind::Csv);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("copy.csv - Quentorix"));
    EXPECT_EQ(app->RecentFiles(), QStringList{copy});
    EXPECT_TRUE(SaveEnabled());

    ASSERT_TRUE(frame->ExecuteCommand(res::ID_FILE_NEW));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - Quentorix"));
    // Comparing pointers shows that New returns to the built-in array itself.
    EXPECT_EQ(doc->m_pManufacturers, BuiltInCatalogue.manufacturers);
    EXPECT_EQ(frame->Tree()->topLevelItemCount(), BuiltInCatalogue.count);
    EXPECT_EQ(SourceLine(), QStringLiteral("Built-in (illustrative)"));
    EXPECT_FALSE(SaveEnabled());

    ASSERT_TRUE(Open(copy));
    EXPECT_TRUE(boxes.texts.empty());
    // The opened copy has its own memory, so the comparison on the next line is between two
    // separate sets of values.
    EXPECT_NE(doc->m_pManufacturers, BuiltInCatalogue.manufacturers);
    EXPECT_TRUE(SameCatalogue(Shown(), BuiltInCatalogue));
    EXPECT_EQ(dialogs.openFolders.back(), files.path()) << "where the last file lies";
}

// Save As packed: the file is written through the packed save and the document stands for it,
// so Save writes the packed format again; a catalogue the format cannot hold changes nothing.
TEST_F(CatalogueFilesTest, SaveAsPackedAndSaveWriteThePackedFile) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(Write(QStringLiteral("typed.csv"), kTypedCsv)));
    const QString packed = files.filePath(QStringLiteral("typed.TSK"));
    ASSERT_TRUE(SaveAs(packed, CatalogueFileKind::Packed));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("typed.TSK - Quentorix"));
    EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::PackedFile);
    EXPECT_EQ(frame->Tree()->topLevelItemCount(), 2);

    // Spoils the file on disk so that only a real Save can make it readable again. New then drops
    // the catalogue in memory, so the values checked after Open must come from the file.
    Write(QStringLiteral("typed.TSK"), "spoilt");
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_FILE_SAVE));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_FILE_NEW));
    ASSERT_TRUE(Open(packed));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(doc->GetKv(2.0f), 1.25f);
    std::string error;
    const std::unique_ptr<doc::OwnedCatalogue> typed = doc::ReadValveCsv(kTypedCsv, "", &error);
    ASSERT_NE(typed, nullptr) << error;
    EXPECT_TRUE(SameCatalogue(Shown(), typed->View()));

    // A catalogue beyond the packed file's 32 kB is refused and nothing changes.
    std::string bigCsv = "manufacturer,type,size,position,kv\n";
    // Gives 100 sizes of 200 points, 20,000 in all; even at two bytes a point that is 40,000
    // bytes, more than 32 kB. Positions rise within each size and do not repeat: size 3, point 7
    // becomes "M,T,3,7,3007".
    for (int size = 0; size < 100; ++size) {
        for (int point = 0; point < 200; ++point) {
            bigCsv += "M,T," + std::to_string(size) + "," + std::to_string(point) + "," +
                      std::to_string(size * 1000 + point) + "\n";
        }
    }
    const QString bigCsvPath = Write(QStringLiteral("big.csv"), bigCsv);
    // The same data opens from CSV without a message, so the size limit belongs to the packed
    // format alone.
    ASSERT_TRUE(Open(bigCsvPath));
    const core::ValveSize* size = doc->m_pSize;
    const QString big = files.filePath(QStringLiteral("big.TSK"));
    // The command's result is not checked; the refusal shows in the single message, the absent
    // file and the unchanged document.
    SaveAs(big, CatalogueFileKind::Packed);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], res::kTooMuchDataText);
    EXPECT_FALSE(QFile::exists(big));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("big.csv - Quentorix"));
    EXPECT_EQ(doc->m_pSize, size);
    EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::CsvFile);
    EXPECT_EQ(app->RecentFiles(), QStringList{bigCsvPath});
}

// The dialogs themselves: what they offer, and that cancelling them changes nothing.
TEST_F(CatalogueFilesTest, TheFileDialogsOfferCatalogueFilesAndCancelChangesNothing) {
    ASSERT_TRUE(Start());
    // Without the scripted answers the commands open real QFileDialog windows, which block until
    // something closes them.
    app->SetFileDialogs(nullptr);
    struct Seen {
        QStringList filters;
        QString selected;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    };
    QTimer timer;
    timer.setSingleShot(true);
    Seen* seeing = nullptr;
    // Runs inside the dialog's own event loop, while ExecuteCommand is still waiting: it notes
    // what the dialog offers, then rejects it so that the command can return. seeing is captured
    // by reference, so one connection serves both dialogs.
    QObject::connect(&timer, &QTimer::timeout, [&seeing] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            seeing->filters = dialog->nameFilters();
            seeing->selected = dialog->selectedNameFilter();
            seeing->mode = dialog->acceptMode();
            dialog->reject();
        }
    });
    // Must be called before each command. The timer fires once per start, and a dialog opened
    // without it would wait for a user.
    const auto seeAndCancel = [&](Seen* seen) {
        seeing = seen;
        timer.start(0);
    };
    Seen open;
    seeAndCancel(&open);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_FILE_OPEN));
    EXPECT_EQ(open.filters, OpenFilters());
    EXPECT_EQ(open.filters.value(0), QStringLiteral("Catalogue files (*.TSK *.tsk *.csv *.json)"));
    EXPECT_EQ(open.mode, QFileDialog::AcceptOpen);

    Seen save;
    seeAndCancel(&save);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_FILE_SAVE_AS));
    EXPECT_EQ(save.filters, SaveFilters());
    // Index 1 is the CSV entry of the save filters; value() gives an empty string instead of
    // failing when the list is shorter.
    EXPECT_EQ(save.selected, SaveFilters().value(1)) << "the built-in catalogue goes to CSV";
    EXPECT_EQ(save.mode, QFileDialog::AcceptSave);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - Quentorix"));
    EXPECT_TRUE(app->RecentFiles().isEmpty());
    EXPECT_TRUE(boxes.texts.empty());
}

TEST(CatalogueFiles, SavedNamesGetTheirFormatsExtension) {
    struct Case {
        const char* typed;
        CatalogueFileKind kind;
        const char* saved;
    };
    // An extension that already fits the format is kept as typed, whatever its case; otherwise the
    // format's own is appended and nothing is removed.
    const Case cases[] = {
        {"/d/own", CatalogueFileKind::Csv, "/d/own.csv"},
        {"/d/own.CSV", CatalogueFileKind::Csv, "/d/own.CSV"},
        {"/d/own", CatalogueFileKind::Packed, "/d/own.TSK"},
        {"/d/own.tsk", CatalogueFileKind::Packed, "/d/own.tsk"},
        // The filter decides the format; the name follows it so that the file opens again.
        {"/d/own.csv", CatalogueFileKind::Packed, "/d/own.csv.TSK"},
        {"/d/own.TSK", CatalogueFileKind::Csv, "/d/own.TSK.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithExtensionFor(QString::fromLatin1(c.typed), c.kind),
                  QString::fromLatin1(c.saved))
            << c.typed;
    }
    // Ties each save filter to the extension its format adds. For a filter ending in "(*.csv)",
    // the text after "(*" is ".csv)", and chopping one character leaves ".csv", which must equal
    // "x.csv" without its x.
    for (const QString& filter : SaveFilters()) {
        EXPECT_EQ(WithExtensionFor(QStringLiteral("x"), KindOfSaveFilter(filter)).mid(1),
                  filter.section(QStringLiteral("(*"), 1).chopped(1))
            << filter.toStdString();
    }
}

// The file's name keeps its bytes in the message; the rest of the line is UTF-8.
TEST(CatalogueFiles, MessagesNameTheFileAsTheSystemDoes) {
    // C3 A9 is a UTF-8 é, but FF is not valid in UTF-8, so the path cannot be handled as ordinary
    // UTF-8 text.
    const std::string path = "/d/caf\xC3\xA9\xFF.csv";
    // The path and the rest are converted separately: the en dash E2 80 93 after the path becomes
    // the single byte 96 of code page 1252.
    EXPECT_EQ(MessageForFile(path + ":3: kv \xE2\x80\x93 bad", path),
              qtp::ToCp1252(qtp::DecodeFileName(path)) + ":3: kv \x96 bad");
    // A message that does not begin with the path comes through whole.
    EXPECT_EQ(MessageForFile("plain", path), "plain");
}

}  // namespace
