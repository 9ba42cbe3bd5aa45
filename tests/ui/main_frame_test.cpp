/*
 * Drives the whole desktop program through its main frame and checks what the user would see.
 * Start() brings up the application, then a test acts by command, key, mouse or file and reads the
 * result from the document, the three panes, the bars or the recorded message boxes. A choice in
 * the tree goes to the document, and from there to the table and the chart. Settings are the state
 * that survives between runs, so tests of remembered state close the frame, drop the application
 * and start again. A few tests need no frame: they run the program as a process or check file name
 * conversion.
 */
#include "ui/main_frame.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/kv_eval.h"
#include "document/byte_buffer.h"
#include "document/packed/packed_writer.h"
#include "document/quentorix_doc.h"
#include "document/valve_data/valve_data_csv.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/file_names.h"
#include "platform/qt/settings_profile.h"
#include "platform/qt/view_host.h"
#include "res/command_ids.h"
#include "res/resources.h"
#include "tests/support/desktop_app_test.h"
#include "tests/support/fake_file_dialogs.h"
#include "ui/bitmaps.h"
#include "ui/catalogue/tree_filter.h"
#include "ui/catalogue/valve_tree.h"
#include "ui/modal_runner.h"
#include "ui/quentorix_app.h"
#include "ui/shortcuts_dialog.h"
#include "ui/user_guide_dialog.h"
#include "views/chart_view.h"
#include "views/valve_text_view.h"

using core::BuiltInCatalogue;
using core::Manufacturer;
using core::ValveSize;
using core::ValveType;

namespace {

// Builds on DesktopAppTest, from which app, frame, doc, files, boxes and Start() are inherited,
// and adds catalogue files on disk and short ways to the panes and menus. frame and doc are valid
// only between Start() and Close().
class AppTest : public DesktopAppTest {
  protected:
    // Closes the frame as the user would, then lets the application go.
    void Close() {
        // The frame closes while the application still exists, because closing stores the bar
        // state and the window geometry that the next Start() reads. Resetting the application
        // alone leaves this step out.
        frame->close();
        app.reset();
        // The pointers belong to the run that just ended, so they are cleared until Start() sets
        // them again.
        frame = nullptr;
        doc = nullptr;
    }
    // A catalogue file: the first maker of the built-in catalogue packed for a .TSK name,
    // the whole built-in catalogue as valve-data CSV for any other.
    static std::string CatalogueBytes(const QString& name) {
        // The comparison is case-sensitive, so "a.tsk" gets CSV text. The ending of the name alone
        // decides which format the program has to read back.
        if (!name.endsWith(QStringLiteral(".TSK"))) {
            return doc::WriteValveCsv(BuiltInCatalogue);
        }
        // Packs a catalogue of count 1 over the built-in records, so a .TSK file opens with 1
        // manufacturer where the CSV one opens with 17. Tests tell the two files apart by that
        // count.
        doc::CByteBuffer image;
        doc::CPackedWriter writer;
        // EXPECT rather than ASSERT, because a googletest ASSERT returns without a value and
        // cannot stand in a function that returns a string.
        EXPECT_TRUE(writer.Pack(core::Catalogue{BuiltInCatalogue.manufacturers, 1}, 3, 0, image));
        // The length is passed explicitly, so zero bytes inside the packed image do not cut the
        // string short.
        return std::string(reinterpret_cast<const char*>(image.m_pData), image.m_nLength);
    }
    // Writes the catalogue that suits the name's ending into the test's folder and returns the
    // full path. The QFile closes when the function returns, so the bytes are on disk before the
    // caller opens the path.
    QString NewFile(const QString& name) {
        QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = CatalogueBytes(name);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return path;
    }
    // Takes catalogue indices, which work as child positions because the tree keeps the
    // catalogue's order: SizeItem(1, 0, 2) is manufacturers[1].types[0].sizes[2]. The indices must
    // be in range, since a missing parent item would be a null pointer.
    QTreeWidgetItem* SizeItem(int m, int t, int s) const {
        return frame->Tree()->topLevelItem(m)->child(t)->child(s);
    }
    // Sets the width and a fixed height of 500, then runs the event loop so that the splitter has
    // been laid out before a test reads pane widths.
    void Resize(int width) {
        frame->resize(width, 500);
        QApplication::processEvents();
    }
    // The splitter holds the tree at 0, the chart at 1 and the table at 2.
    int ChartWidth() const { return frame->Splitter()->sizes().at(1); }
    // Measures the viewport, which leaves out a visible vertical scroll bar. That is the width the
    // table's content must fit into.
    int TableClientWidth() const { return frame->TableHost()->viewport()->width(); }
    // Looks at the direct entries of the menu and compares the text with its ampersand included.
    // Returns null when no entry with that text opens a submenu, so callers assert on the result.
    QMenu* Submenu(QMenu* menu, const QString& text) const {
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr && action->text() == text) {
                return action->menu();
            }
        }
        return nullptr;
    }
    // Counts from 0 along the menu bar: 1 is the Edit menu and 2 the View menu. The index must
    // exist.
    QMenu* TopMenu(int index) const { return frame->menuBar()->actions().at(index)->menu(); }
};

// Pins the state of a first start, which other tests take as their starting point: first size,
// step 0 for the catalogue's own settings, and row -1 for no selected row.
TEST_F(AppTest, StartsOnTheFirstSizeUntitledWithTheTreeActive) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - Quentorix"));
    EXPECT_EQ(doc->m_nManufacturers, 17);
    EXPECT_EQ(doc->m_nManufacturer, 0);
    EXPECT_EQ(doc->m_nType, 0);
    EXPECT_EQ(doc->m_nSize, 0);
    EXPECT_EQ(doc->m_nStep, 0);
    EXPECT_EQ(doc->m_nSelRow, -1);
    EXPECT_EQ(doc->m_nRows, 7);
    // The order in which the views are attached to the document. Pointers are held as fw::View* so
    // that they compare equal to the document's own list.
    const std::vector<fw::View*> order = {frame->Tree(), frame->Chart(), frame->Table()};
    EXPECT_EQ(doc->Views(), order);
    EXPECT_EQ(frame->GetActiveView(), frame->Tree());
    // Table and chart agree here because step 0 gives one row for each of the size's 7 points.
    // With a finer step the table has its own row count.
    EXPECT_EQ(frame->Table()->m_nRows, 7);
    EXPECT_EQ(frame->Chart()->m_nPoints, 7);
    EXPECT_EQ(frame->MessagePane()->text(), QStringLiteral("Ready"));
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_TRUE(frame->ToolBar()->isVisible());
}

// Walks tree and catalogue side by side, so a missing, extra or misplaced item fails at its own
// position. The ASSERTs on the counts come before the loops because the same index is used on both
// sides.
TEST_F(AppTest, TreeListsTheCatalogueInOrderWithItsImagesNamesAndPackedIndices) {
    ASSERT_TRUE(Start());
    CValveTree* tree = frame->Tree();
    EXPECT_FALSE(tree->rootIsDecorated());
    EXPECT_FALSE(tree->isSortingEnabled());
    ASSERT_EQ(tree->topLevelItemCount(), BuiltInCatalogue.count);
    int types = 0;
    int sizes = 0;
    int redBalls = 0;
    bool sawArrow = false;
    bool sawAccent = false;
    for (int m = 0; m < tree->topLevelItemCount(); ++m) {
        const Manufacturer& maker = BuiltInCatalogue.manufacturers[m];
        QTreeWidgetItem* hMaker = tree->topLevelItem(m);
        // Compares bytes, so a name passes only if its characters were decoded one byte to one
        // character.
        EXPECT_EQ(hMaker->text(0).toLatin1(), QByteArray(maker.name));
        // Manufacturers and types carry kNoSize in place of an index. Choosing one of them
        // therefore leaves the document as it is.
        EXPECT_EQ(hMaker->data(0, CValveTree::kDataRole).toUInt(), CValveTree::kNoSize);
        EXPECT_EQ(hMaker->data(0, CValveTree::kImageRole).toInt(), 0);
        EXPECT_EQ(hMaker->data(0, CValveTree::kSelectedImageRole).toInt(), 1);
        // The type count is reached through a pointer, unlike sizeCount further down.
        ASSERT_EQ(hMaker->childCount(), *maker.typeCount);
        for (int t = 0; t < hMaker->childCount(); ++t) {
            ++types;
            const ValveType& type = maker.types[t];
            QTreeWidgetItem* hType = hMaker->child(t);
            const QString name = hType->text(0);
            EXPECT_EQ(hType->data(0, CValveTree::kDataRole).toUInt(), CValveTree::kNoSize);
            EXPECT_EQ(hType->data(0, CValveTree::kImageRole).toInt(), 0);
            // Byte 0xAD in a type name stands for an arrow and must be shown as "->". Decoded as
            // Latin-1 it would become a soft hyphen, which is what the second check rules out.
            if (std::string(type.name).find('\xad') != std::string::npos) {
                EXPECT_TRUE(name.contains(QStringLiteral("->"))) << name.toStdString();
                EXPECT_FALSE(name.contains(QChar(0xAD)));
                sawArrow = true;
            }
            // Notes that at least one accented letter came through the decoding. Without this flag
            // the test would pass on a catalogue whose names had lost their accents.
            sawAccent = sawAccent || name.contains(QChar(0xE9)) || name.contains(QChar(0xE0));
            ASSERT_EQ(hType->childCount(), type.sizeCount);
            for (int s = 0; s < hType->childCount(); ++s) {
                ++sizes;
                QTreeWidgetItem* hSize = hType->child(s);
                EXPECT_EQ(hSize->text(0),
                          QStringLiteral("DN") + QString::fromLatin1(type.sizes[s].name));
                // A size packs its place into one number: manufacturer from bit 20, type from bit
                // 10, size in the low 10 bits. Manufacturer 1, type 0, size 2 gives 1048576 + 0 +
                // 2 = 1048578. Type and size indices must stay below 1024 or they would run into
                // the next field.
                EXPECT_EQ(hSize->data(0, CValveTree::kDataRole).toUInt(),
                          (static_cast<unsigned>(m) << 20) | (static_cast<unsigned>(t) << 10) |
                              static_cast<unsigned>(s));
                // A size with at most one point has no curve to draw and gets picture 3; one with
                // two or more gets picture 2.
                const int image = type.sizes[s].pointCount <= 1 ? 3 : 2;
                redBalls += image == 3;
                EXPECT_EQ(hSize->data(0, CValveTree::kImageRole).toInt(), image);
                // Normal and selected picture are the same for a size, while a folder changes from
                // 0 to 1.
                EXPECT_EQ(hSize->data(0, CValveTree::kSelectedImageRole).toInt(), image);
            }
        }
    }
    // Totals over the whole built-in catalogue. They change whenever its data does.
    EXPECT_EQ(types, 68);
    EXPECT_EQ(sizes, 529);
    EXPECT_TRUE(sawArrow);
    EXPECT_TRUE(sawAccent);
    // The built-in data has single-point sizes; they show the red ball.
    EXPECT_GT(redBalls, 0);

    // The pictures: magenta is transparent, a selected folder opens, a selected ball stays.
    const QImage strip = bitmaps::TreeStrip();
    const auto picture = [&strip](int i) { return bitmaps::StripImage(strip, i).toImage(); };
    EXPECT_EQ(picture(0).pixelColor(0, 0).alpha(), 0);
    // Asks the item's icon for the pixels it would paint in the given mode, which tests the icon
    // itself and not just the stored picture numbers.
    const auto shown = [](QTreeWidgetItem* item, QIcon::Mode mode) {
        return item->icon(0).pixmap(QSize(16, 15), mode).toImage();
    };
    QTreeWidgetItem* maker = tree->topLevelItem(0);
    EXPECT_EQ(shown(maker, QIcon::Normal), picture(0));
    EXPECT_EQ(shown(maker, QIcon::Selected), picture(1));
    QTreeWidgetItem* size = maker->child(0)->child(0);
    EXPECT_EQ(shown(size, QIcon::Normal), picture(2));
    EXPECT_EQ(shown(size, QIcon::Selected), picture(2));
    // Only the way to the size on show is opened, and that size is chosen.
    for (int m = 0; m < tree->topLevelItemCount(); ++m) {
        EXPECT_EQ(tree->topLevelItem(m)->isExpanded(), m == 0);
    }
    EXPECT_EQ(tree->currentItem(), size);
}

// The tree shows the chosen size from the start, and the size viewed last comes back at the
// next start.
TEST_F(AppTest, TheSizeViewedLastComesBackAtTheNextStart) {
    ASSERT_TRUE(Start());
    CValveTree* tree = frame->Tree();
    // Searches all levels for the type's name. value(0) gives null for an empty result, so the
    // ASSERT below catches a renamed type.
    QTreeWidgetItem* astra =
        tree->findItems(QStringLiteral("Astra"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(astra, nullptr);
    tree->setCurrentItem(astra->child(2));
    // The size is a record of the built-in catalogue, which outlives the application object, so
    // the same address can be compared after the restart.
    const core::ValveSize* size = doc->m_pSize;
    // The text is copied now because the item belongs to the first run's tree.
    const QString name = astra->child(2)->text(0);
    frame->close();
    app.reset();
    ASSERT_TRUE(Start());
    EXPECT_EQ(doc->m_pSize, size);
    ASSERT_NE(frame->Tree()->currentItem(), nullptr);
    EXPECT_EQ(frame->Tree()->currentItem()->text(0), name);
    EXPECT_EQ(frame->Tree()->currentItem()->parent()->text(0), QStringLiteral("Astra"));
    EXPECT_TRUE(frame->Tree()->currentItem()->parent()->isExpanded());
    EXPECT_TRUE(frame->Tree()->currentItem()->parent()->parent()->isExpanded());
}

// Follows a choice in the tree to the document, the table and the chart, and separates what a
// change of size resets from what it keeps.
TEST_F(AppTest, ClickingASizeDrivesTheDocumentAndTheOtherViews) {
    ASSERT_TRUE(Start());
    CValveTree* tree = frame->Tree();
    // Sets a step and a row that differ from the defaults of 0 and -1, so that an unwanted reset
    // would show.
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_SETTINGS_STEP_0_1));
    doc->SelectRow(3);
    // Kept to compare addresses later: a rebuilt tree would have new items.
    const QTreeWidgetItem* firstItem = tree->topLevelItem(0);

    // A manufacturer and a type change nothing.
    tree->setCurrentItem(tree->topLevelItem(1));
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    EXPECT_EQ(doc->m_nManufacturer, 0);
    EXPECT_EQ(doc->m_nStep, 10);
    EXPECT_EQ(doc->m_nSelRow, 3);

    QTreeWidgetItem* item = SizeItem(1, 0, 2);
    // Both parents must be open and the item scrolled into view, or its rectangle would be empty
    // or outside the viewport and the click would miss it.
    tree->expandItem(item->parent()->parent());
    tree->expandItem(item->parent());
    tree->scrollToItem(item);
    // The click goes to the viewport because visualItemRect() answers in viewport coordinates.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    EXPECT_EQ(doc->m_nManufacturer, 1);
    EXPECT_EQ(doc->m_nType, 0);
    EXPECT_EQ(doc->m_nSize, 2);
    // The user's step stays from size to size; the row belonged to the other size.
    EXPECT_EQ(doc->m_nStep, 10);
    EXPECT_EQ(doc->m_nSelRow, -1);
    const ValveSize& size = BuiltInCatalogue.manufacturers[1].types[0].sizes[2];
    EXPECT_EQ(doc->m_pSize, &size);
    std::vector<float> positions;
    std::vector<unsigned> isPoint;
    // The expected row count comes from the same function of the core, called with the step that
    // was kept, so the check does not depend on the catalogue's numbers.
    EXPECT_EQ(frame->Table()->m_nRows, core::BuildRows(&size, 10, positions, isPoint));
    EXPECT_EQ(frame->Table()->m_nStep, 10);
    // The chart counts the catalogue's own points, whatever step the table uses.
    EXPECT_EQ(frame->Chart()->m_nPoints, size.pointCount);
    // The selection does not rebuild the tree.
    EXPECT_EQ(tree->topLevelItem(0), firstItem);

    // Coming back to the same size after another item resets the row and keeps the step.
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_SETTINGS_STEP_0_05));
    doc->SelectRow(1);
    // Moving to the type first makes the second call a real change of the current item. Choosing
    // an item that is already current would send no signal.
    tree->setCurrentItem(item->parent());
    tree->setCurrentItem(item);
    EXPECT_EQ(doc->m_nStep, 20);
    EXPECT_EQ(doc->m_nSelRow, -1);

    // The arrow keys select size by size.
    tree->setFocus();
    // Size 2 is current, so one step down reaches its sibling, size 3.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(doc->m_nSize, 3);
}

// Table and chart commands must work while another pane is active, since the user mostly stands in
// the tree when opening the View menu.
TEST_F(AppTest, StepCommandsAndCheckMarksReachTheTableWhileTheTreeHasTheFocus) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(frame->GetActiveView(), frame->Tree());
    QMenu* view = TopMenu(2);
    QMenu* steps = Submenu(view, QStringLiteral("S&ettings step"));
    ASSERT_NE(steps, nullptr);
    // Pairs a command with the step it stores, which is the number of rows to one unit of the
    // setting: 0.1 gives 1 / 0.1 = 10 and 0.02 gives 50. The table command stores 0.
    struct StepCase {
        unsigned id;
        int step;
    };
    const StepCase cases[] = {{res::ID_SETTINGS_STEP_0_1, 10},
                              {res::ID_SETTINGS_STEP_0_05, 20},
                              {res::ID_SETTINGS_STEP_0_02, 50},
                              {res::ID_SETTINGS_STEP_0_01, 100},
                              {res::ID_SETTINGS_TABLE, 0}};
    for (const StepCase& c : cases) {
        QList<QAction*> actions = frame->MenuActions(c.id);
        ASSERT_EQ(actions.size(), 1);
        // Refreshes enabled and checked states as opening the menu would. Reading or triggering an
        // action without it would use the state of the last refresh.
        frame->OnInitMenuPopup(steps);
        ASSERT_TRUE(actions[0]->isEnabled());
        actions[0]->trigger();
        EXPECT_EQ(doc->m_nStep, c.step);
        EXPECT_EQ(frame->Table()->m_nStep, c.step);
        frame->OnInitMenuPopup(steps);
        // Exactly the command just run may carry the mark. After the 0.05 command the step is 20
        // and the marks of the other four are off.
        for (const StepCase& other : cases) {
            EXPECT_EQ(frame->MenuActions(other.id)[0]->isChecked(), other.id == c.id);
        }
    }

    // The chart's commands answer from the tree too.
    const bool thick = frame->Chart()->m_bThickLine;
    frame->OnInitMenuPopup(view);
    QAction* thickLine = frame->MenuActions(res::ID_THICK_LINE)[0];
    EXPECT_TRUE(thickLine->isEnabled());
    EXPECT_EQ(thickLine->isChecked(), thick);
    thickLine->trigger();
    frame->OnInitMenuPopup(view);
    EXPECT_EQ(frame->Chart()->m_bThickLine, !thick);
    EXPECT_EQ(thickLine->isChecked(), !thick);
    // The unsigned{} conversions give the braced list a single element type, which the loop needs
    // to deduce it.
    for (const unsigned id : {unsigned{res::ID_FILE_PRINT}, unsigned{res::ID_FILE_PRINT_PREVIEW},
                              unsigned{res::ID_PAGE_PRINTER_SETUP}}) {
        EXPECT_TRUE(frame->QueryCommand(id).m_bEnabled) << id;
    }
}

// Checks the same state in four places: the command query, the menu, the toolbar and the attempt
// to run the command.
TEST_F(AppTest, CommandsNobodyHandlesAreDisabledEverywhere) {
    ASSERT_TRUE(Start());
    // Brings the items of all four menus up to date before their states are read.
    for (int i = 0; i < 4; ++i) {
        frame->OnInitMenuPopup(TopMenu(i));
    }
    // Save stays off while the built-in catalogue is shown: it has no file to go to.
    const unsigned disabled[] = {res::ID_FILE_SAVE, res::ID_EDIT_UNDO, res::ID_EDIT_CUT,
                                 res::ID_EDIT_PASTE, res::ID_FILE_MRU_FILE1};
    for (const unsigned id : disabled) {
        EXPECT_FALSE(frame->QueryCommand(id).m_bEnabled) << id;
        for (QAction* action : frame->MenuActions(id)) {
            EXPECT_FALSE(action->isEnabled()) << id;
        }
        // Not every command has a button, and ToolbarAction() gives null for those that have none.
        if (QAction* button = frame->ToolbarAction(id)) {
            EXPECT_FALSE(button->isEnabled()) << id;
        }
        // A disabled command must report false when it is called directly, not merely look grey.
        EXPECT_FALSE(frame->ExecuteCommand(id)) << id;
    }
    for (const unsigned id :
         {unsigned{res::ID_EDIT_COPY}, unsigned{res::ID_FILE_PRINT}, unsigned{res::ID_APP_ABOUT}}) {
        EXPECT_TRUE(frame->ToolbarAction(id)->isEnabled()) << id;
        EXPECT_TRUE(frame->MenuActions(id)[0]->isEnabled()) << id;
    }
    // With no recent file the entry keeps its placeholder text. Opening a file replaces that with
    // a number and the path.
    EXPECT_EQ(frame->MenuActions(res::ID_FILE_MRU_FILE1)[0]->text(), QStringLiteral("Recent File"));
}

// First checks that the listed keys are registered, then that keys of disabled commands leave
// title and clipboard alone.
TEST_F(AppTest, AcceleratorsCarryTheirCommandsAndDisabledOnesDoNothing) {
    ASSERT_TRUE(Start());
    struct KeyCase {
        const char* keys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const KeyCase cases[] = {
        {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier},
        {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier},
        {"F6", Qt::Key_F6, Qt::NoModifier},
        {"Shift+F6", Qt::Key_F6, Qt::ShiftModifier},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier},
    };
    for (const KeyCase& c : cases) {
        const QKeySequence wanted(QKeyCombination(c.modifiers, c.key));
        bool found = false;
        // Compares key sequences, not their text, so the result does not depend on how Qt spells a
        // key.
        for (QAction* action : frame->Accelerators()) {
            found = found || action->shortcut() == wanted;
        }
        EXPECT_TRUE(found) << c.keys;
    }
    // One action for each accelerator of the resources, so none is dropped or registered twice.
    EXPECT_EQ(frame->Accelerators().size(), res::Accelerators().size());

    // Emptied first, so that SYLK data found below must come from a key pressed in this test.
    QGuiApplication::clipboard()->clear();
    frame->Tree()->setFocus();
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_N, Qt::ControlModifier}, std::pair{Qt::Key_O, Qt::ControlModifier},
          std::pair{Qt::Key_Z, Qt::ControlModifier}, std::pair{Qt::Key_X, Qt::ControlModifier},
          std::pair{Qt::Key_V, Qt::ControlModifier}, std::pair{Qt::Key_Delete, Qt::ShiftModifier},
          std::pair{Qt::Key_Insert, Qt::ShiftModifier}}) {
        QTest::keyClick(frame->Tree(), key, modifiers);
    }
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - Quentorix"));
    // The clipboard may have no data object at all, which counts as empty here.
    const QMimeData* before = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(before == nullptr || !before->hasFormat(QString::fromLatin1(qtp::kSylkMimeType)));

    // Shows that keys sent to the tree do reach the commands. Without it the checks above would
    // also pass if no key arrived.
    QTest::keyClick(frame->Tree(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(
        QString::fromLatin1(qtp::kSylkMimeType)));
}

// One copy offers two forms of the same table: SYLK for spreadsheets and tab-separated text for
// everything else.
TEST_F(AppTest, CtrlCPutsTheSylkBytesAndTheTextTableOnTheClipboard) {
    ASSERT_TRUE(Start());
    QGuiApplication::clipboard()->clear();
    frame->Tree()->setFocus();
    QTest::keyClick(frame->Tree(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QByteArray sylk = mime->data(QString::fromLatin1(qtp::kSylkMimeType));
    // The exact size guards the part between the checked beginning and end, line ends included.
    EXPECT_EQ(sylk.size(), 635);
    EXPECT_TRUE(sylk.startsWith("ID;PQuentorix\r\nP;PGeneral\r\nP;P0.0\r\nP;P0.00\r\n"));
    EXPECT_TRUE(sylk.contains("C;Y1;X1;K\"TA\"\r\nC;Y2;X1;K\"STAD\"\r\nC;Y3;X1;K\"DN10\"\r\n"));
    // The cells hold six decimals and the format before them says how many to show. The first row
    // is therefore 1.000000 and 0.090000 here, and "1.0" and "0.09" in the text form.
    EXPECT_TRUE(sylk.contains("F;P3;FF1G;Y6;X1\r\nC;K1.000000\r\nF;P4;FF2G;X2\r\nC;K0.090000\r\n"));
    EXPECT_TRUE(sylk.endsWith("C;K4.000000\r\nF;P4;FF2G;X2\r\nC;K2.000000\r\nE\r\n"));
    EXPECT_TRUE(mime->text().startsWith(
        QStringLiteral("TA\nSTAD\nDN10\n\nPos\tKv\n1.0\t0.09\n1.5\t0.18\n")));
    EXPECT_TRUE(mime->text().endsWith(QStringLiteral("4.0\t2.00\n")));
    // Copying must leave no bytes behind in the document's buffer.
    EXPECT_EQ(doc->m_buffer.m_nLength, 0u);
}

// The rule under test: the tree keeps its width, the table gets exactly its content's width, and
// the chart takes what is left, down to nothing.
TEST_F(AppTest, TheTablePaneFitsItsContentOnEveryResizeAndTheChartMayVanish) {
    ASSERT_TRUE(Start());
    const int cxTable = frame->Table()->m_cxTable;
    ASSERT_GT(cxTable, 0);
    // The tree starts wide enough for the catalogue's names and keeps that width.
    const int cxTree = frame->Splitter()->sizes().at(0);
    EXPECT_GE(cxTree, 122);
    // The widths go up and then down, so both growing and shrinking are covered.
    for (const int width : {800, 1000, 640}) {
        Resize(width);
        EXPECT_EQ(TableClientWidth(), cxTable) << width;
        EXPECT_GT(ChartWidth(), 0) << width;
        EXPECT_EQ(frame->Splitter()->sizes().at(0), cxTree) << width;
    }
    // A drag of the bar lasts until the next resize of the frame.
    QList<int> dragged = frame->Splitter()->sizes();
    // Moves 40 pixels from the chart to the table as a drag would. The sum stays the same, so the
    // splitter has no reason to spread the sizes anew.
    dragged[1] -= 40;
    dragged[2] += 40;
    frame->Splitter()->setSizes(dragged);
    EXPECT_EQ(TableClientWidth(), cxTable + 40);
    Resize(700);
    EXPECT_EQ(TableClientWidth(), cxTable);

    // Too narrow for the tree and the table: the chart column has width 0.
    Resize(cxTree + cxTable / 2);
    EXPECT_EQ(ChartWidth(), 0);
    // Widening brings it back with all the new width.
    Resize(900);
    EXPECT_GT(ChartWidth(), 0);
    EXPECT_EQ(TableClientWidth(), cxTable);

    // With more rows than fit, the scroll bar is not part of the client width, and the pane
    // is refitted as soon as the bar comes or goes, so no number is clipped.
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_SETTINGS_STEP_0_01));
    QApplication::processEvents();
    ASSERT_TRUE(frame->TableHost()->verticalScrollBar()->isVisible());
    EXPECT_EQ(TableClientWidth(), cxTable);
    EXPECT_FALSE(frame->TableHost()->horizontalScrollBar()->isVisible());
    Resize(880);
    EXPECT_EQ(TableClientWidth(), cxTable);
    // Back to the 7 rows of the table, which fit again, so the bar goes and the pane must give
    // back its width.
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_SETTINGS_TABLE));
    QApplication::processEvents();
    ASSERT_FALSE(frame->TableHost()->verticalScrollBar()->isVisible());
    EXPECT_EQ(TableClientWidth(), cxTable);
    // The table's Resize Pane command refits without a change of the frame's size.
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_RESIZE_PANE));
    QApplication::processEvents();
    EXPECT_EQ(TableClientWidth(), cxTable);
    // Refitting moves the splitter bar inside the frame; the frame keeps the 880 set above.
    EXPECT_EQ(frame->width(), 880);
}

// F6 runs through the panes from the tree to the chart, the table and back to the tree; Shift+F6
// goes the other way and wraps from the tree to the table.
TEST_F(AppTest, PanesCycleWithF6AndShiftF6) {
    ASSERT_TRUE(Start());
    const std::vector<fw::View*> order = {frame->Chart(), frame->Table(), frame->Tree()};
    for (fw::View* expected : order) {
        ASSERT_TRUE(frame->ExecuteCommand(res::ID_NEXT_PANE));
        EXPECT_EQ(frame->GetActiveView(), expected);
    }
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_PREV_PANE));
    EXPECT_EQ(frame->GetActiveView(), frame->Table());
    // The active view and the keyboard focus must move together, or keys would go to a pane that
    // is not the active one.
    EXPECT_TRUE(frame->TableHost()->hasFocus());
    // The table commands are still answered when the table itself is active.
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_SETTINGS_STEP_0_1));
    EXPECT_EQ(doc->m_nStep, 10);
    // A click makes its pane the active one.
    QTest::mouseClick(frame->ChartHost()->viewport(), Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(frame->GetActiveView(), frame->Chart());
}

// The order and texts of the buttons come from the resources, so the bar is compared with them
// entry by entry.
TEST_F(AppTest, ToolbarAndStatusBarShowTheStringTable) {
    ASSERT_TRUE(Start());
    QToolBar* bar = frame->ToolBar();
    EXPECT_EQ(bar->iconSize(), QSize(16, 15));
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(static_cast<std::size_t>(actions.size()), res::ToolbarButtons().size());
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const res::ToolbarButton& button = res::ToolbarButtons()[static_cast<std::size_t>(i)];
        // Command 0 marks a separator in the resources. It has no data, tooltip or icon to check.
        if (button.command == 0) {
            EXPECT_TRUE(actions[i]->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(actions[i]->data().toUInt(), button.command);
        EXPECT_EQ(actions[i]->toolTip().toStdString(), res::CommandTooltip(button.command));
        EXPECT_FALSE(actions[i]->icon().pixmap(QSize(16, 15)).toImage().isNull());
    }
    QAction* copy = frame->ToolbarAction(res::ID_EDIT_COPY);
    // Sends the prompt to the frame as hovering over the button would.
    copy->showStatusText(frame);
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
              res::CommandPrompt(res::ID_EDIT_COPY));
    // A temporary message covers the message pane, so it must be cleared before the pane can be
    // seen again.
    frame->statusBar()->clearMessage();
    EXPECT_TRUE(frame->MessagePane()->isVisible());
    EXPECT_EQ(frame->MessagePane()->text(), QStringLiteral("Ready"));
    const QAction* step = frame->MenuActions(res::ID_SETTINGS_STEP_0_1)[0];
    EXPECT_EQ(step->statusTip(), QStringLiteral("Show setting values in steps of 0.1"));
}

// The menu bar holds every item of the resources with its text, separator and submenu.
void ExpectMenuLike(const QList<QAction*>& actions, const std::vector<fw::MenuItem>& items) {
    // The loop uses one index for both lists, so unequal lengths must stop here. The ASSERT ends
    // this call alone; menus further up are still compared.
    ASSERT_EQ(static_cast<std::size_t>(actions.size()), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* action = actions[static_cast<qsizetype>(i)];
        if (items[i].IsSeparator()) {
            EXPECT_TRUE(action->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(action->text().toStdString(), items[i].text);
        if (!items[i].children.empty()) {
            ASSERT_NE(action->menu(), nullptr) << items[i].text;
            // Goes down into the submenu. Command numbers are compared for entries without
            // children, since an entry with children opens a menu and runs nothing.
            ExpectMenuLike(action->menu()->actions(), items[i].children);
        } else {
            EXPECT_EQ(action->data().toUInt(), items[i].id);
        }
    }
}

TEST_F(AppTest, MenuBarHoldsEveryItemOfTheMainMenu) {
    ASSERT_TRUE(Start());
    ExpectMenuLike(frame->menuBar()->actions(), res::MainMenu().items);
}

// Covers both ways of ending a run that store the bars: closing the window and the end of the
// session.
TEST_F(AppTest, BarStateIsSavedOnCloseAndRestoredAtStart) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_TOOLBAR));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_STATUS_BAR));
    // A check of 0 means the bar is hidden, so menu mark and visibility are stored and restored as
    // one state.
    EXPECT_EQ(frame->QueryCommand(res::ID_VIEW_TOOLBAR).m_nCheck, 0);
    Close();
    EXPECT_FALSE(qtp::SettingsProfile()
                     .GetBinary(QStringLiteral("BarState"), QStringLiteral("State"))
                     .isEmpty());

    ASSERT_TRUE(Start());
    EXPECT_FALSE(frame->ToolBar()->isVisible());
    EXPECT_FALSE(frame->statusBar()->isVisible());
    EXPECT_EQ(frame->QueryCommand(res::ID_VIEW_STATUS_BAR).m_nCheck, 0);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_TOOLBAR));
    // The session's end stores the state too.
    frame->OnEndSession();
    // The frame is not closed first, so the toolbar seen at the next start tests what
    // OnEndSession() stored.
    app.reset();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(frame->ToolBar()->isVisible());
}

// At the first start the tree shows every name of the catalogue whole, even with every branch
// open and the vertical scroll bar beside the names.
TEST_F(AppTest, TheTreeStartsWideEnoughForEveryName) {
    ASSERT_TRUE(Start());
    CValveTree* tree = frame->Tree();
    EXPECT_EQ(frame->Splitter()->widget(0), frame->TreePane());
    tree->expandAll();
    QApplication::processEvents();
    // The scroll bar takes width from the names. If it were missing, the checks below would pass
    // on an easier case.
    ASSERT_TRUE(tree->verticalScrollBar()->isVisible());
    // A maximum of 0 means there is nothing to scroll sideways.
    EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(tree->header()->sectionSize(0), tree->viewport()->width());
}

// Ctrl+F puts the keyboard into the filter field from any pane.
TEST_F(AppTest, CtrlFFocusesTheFilterField) {
    ASSERT_TRUE(Start());
    // Puts the focus in the chart first, so the shortcut has to work from a pane other than the
    // tree.
    QTest::mouseClick(frame->ChartHost()->viewport(), Qt::LeftButton, {}, QPoint(60, 60));
    QTest::keyClick(frame->ChartHost()->viewport(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit* field = frame->TreePane()->FilterField();
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("stad"));
    EXPECT_NE(frame->TreePane()->Filter().FirstMatch(), nullptr);
    EXPECT_FALSE(res::CommandPrompt(res::ID_FIND_VALVE).empty());
}

// The window's size and maximised state come back at the next start; a stored geometry that
// is damaged or of the wrong type leaves the default size.
TEST_F(AppTest, WindowGeometryIsKeptBetweenRuns) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(frame->size(), QSize(800, 600));
    frame->resize(930, 610);
    QApplication::processEvents();
    Close();
    EXPECT_FALSE(qtp::SettingsProfile()
                     .GetBinary(QStringLiteral("BarState"), QStringLiteral("Geometry"))
                     .isEmpty());
    ASSERT_TRUE(Start());
    EXPECT_EQ(frame->size(), QSize(930, 610));
    EXPECT_FALSE(frame->isMaximized());

    frame->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(frame->isMaximized());
    Close();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(frame->isMaximized());
    Close();

    // Bytes that are no geometry, a string and a number. The string names 930x610, so taking it
    // for a size would show up against the default of 800x600.
    const QVariant damaged[] = {QVariant(QByteArray("\x01\xd9\xd0\xcb garbage", 12)),
                                QVariant(QStringLiteral("930x610")), QVariant(7)};
    for (const QVariant& value : damaged) {
        // Written before Start(), because the geometry is read while the frame is being set up.
        qtp::AppSettings().setValue(QStringLiteral("BarState/Geometry"), value);
        ASSERT_TRUE(Start());
        EXPECT_EQ(frame->size(), QSize(800, 600)) << value.toString().toStdString();
        EXPECT_FALSE(frame->isMaximized());
        // Ends the run without closing the frame, since nothing from this run needs to be kept;
        // the next turn writes its own value.
        app.reset();
    }
}

// The prompt of a toolbar button shows while the pointer is on it, docked or floating.
TEST_F(AppTest, ToolbarPromptsShowWhenTheToolbarFloats) {
    ASSERT_TRUE(Start());
    QToolBar* bar = frame->ToolBar();
    const std::string prompt = res::CommandPrompt(res::ID_APP_ABOUT);
    for (const bool floating : {false, true}) {
        SCOPED_TRACE(floating ? "floating" : "docked");
        if (floating) {
            // Turns the bar into a window of its own, as dragging it off the frame would. Changing
            // the flags hides a widget, so it has to be shown again and waited for.
            bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
            bar->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
            ASSERT_TRUE(bar->isFloating());
        }
        frame->statusBar()->clearMessage();
        QWidget* button = bar->widgetForAction(frame->ToolbarAction(res::ID_APP_ABOUT));
        ASSERT_NE(button, nullptr);
        // Positions are relative to the bar's window, which is the frame while docked and the bar
        // itself while floating. The second move, to the centre, stays within the same button.
        QTest::mouseMove(bar->window()->windowHandle(), button->mapTo(bar->window(), QPoint(2, 2)));
        QTest::mouseMove(bar->window()->windowHandle(),
                         button->mapTo(bar->window(), button->rect().center()));
        QApplication::processEvents();
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), prompt);
    }
}

// Hovering a greyed menu item shows its prompt, as hovering an enabled one does; the prompt
// goes when the pointer leaves the item.
TEST_F(AppTest, GreyedMenuItemsShowTheirPrompts) {
    ASSERT_TRUE(Start());
    QMenu* edit = TopMenu(1);
    QAction* undo = frame->MenuActions(res::ID_EDIT_UNDO)[0];
    QAction* copy = frame->MenuActions(res::ID_EDIT_COPY)[0];
    // Opened from the menu bar, as the user opens it: prompts go to the frame from there.
    frame->menuBar()->setActiveAction(frame->menuBar()->actions().at(1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    // Moves the real pointer position inside the open menu, so a disabled item is reached the same
    // way as an enabled one.
    const auto hover = [edit](QAction* action) {
        QTest::mouseMove(edit->windowHandle(), edit->actionGeometry(action).center());
    };
    ASSERT_FALSE(undo->isEnabled());
    ASSERT_TRUE(copy->isEnabled());

    // Goes back and forth between the two items, so that a prompt left over from the item before
    // is noticed.
    hover(copy);
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
              res::CommandPrompt(res::ID_EDIT_COPY));
    hover(undo);
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
              res::CommandPrompt(res::ID_EDIT_UNDO));
    hover(copy);
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(),
              res::CommandPrompt(res::ID_EDIT_COPY));
    hover(undo);
    // The menu closes with the pointer still on the greyed item, and its prompt must not stay
    // behind.
    edit->hide();
    QApplication::processEvents();
    EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(frame->MessagePane()->text(), QStringLiteral("Ready"));
}

// Each stored value is checked for itself: a bad one gives its default and does not keep the
// program from starting.
TEST_F(AppTest, DamagedSettingsFallBackToTheDefaults) {
    {
        // The inner block ends the QSettings object, which writes its values out before Start()
        // reads them.
        QSettings settings = qtp::AppSettings();
        // The length is given because the data starts with a zero byte, which would otherwise end
        // it at once.
        settings.setValue(QStringLiteral("BarState/State"), QByteArray("\x00\xff garbage", 10));
        settings.setValue(QStringLiteral("BarState/StatusBar"), QStringLiteral("hidden"));
        settings.setValue(QStringLiteral("Recent File List/File1"), QByteArray("\x01\x02"));
        settings.setValue(QStringLiteral("Settings/PreviewPages"), QStringLiteral("99"));
    }
    ASSERT_TRUE(Start());
    EXPECT_TRUE(frame->ToolBar()->isVisible());
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_TRUE(app->RecentFiles().isEmpty());
    EXPECT_EQ(app->NumPreviewPages(), 0);
    EXPECT_EQ(doc->m_nRows, 7);
}

// Follows a file through the ways of opening it: by call, by drop and from the recent list, in
// this run and the next.
TEST_F(AppTest, OpeningAFileShowsItsCatalogueUnderItsTitleAndRemembersIt) {
    ASSERT_TRUE(Start());
    // Leaves the first size, so that the return to size 0 after opening is visible.
    frame->Tree()->setCurrentItem(SizeItem(2, 0, 1));
    const QString first = NewFile(QStringLiteral("first.vlv"));
    const QString second = NewFile(QStringLiteral("second.TSK"));

    ASSERT_TRUE(app->OpenDocumentFile(first));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("first.vlv - Quentorix"));
    EXPECT_NE(doc->m_pManufacturers, BuiltInCatalogue.manufacturers) << "the file's own records";
    EXPECT_EQ(doc->m_nManufacturers, 17);
    EXPECT_EQ(doc->m_nSize, 0) << "from the first size";
    EXPECT_EQ(app->RecentFiles(), QStringList{first});

    // A drop takes the same path; the list keeps one file.
    QMimeData mime;
    // The drag and drop events keep a pointer to this object, so it must outlive both.
    mime.setUrls({QUrl::fromLocalFile(second)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("second.TSK - Quentorix"));
    // The .TSK file holds just the first maker, which shows that document and tree both switched
    // to the dropped file.
    EXPECT_EQ(doc->m_nManufacturers, 1);
    EXPECT_EQ(frame->Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(app->RecentFiles(), QStringList{second});
    frame->OnInitMenuPopup(TopMenu(0));
    QAction* recent = frame->MenuActions(res::ID_FILE_MRU_FILE1)[0];
    EXPECT_TRUE(recent->isEnabled());
    // The number with its ampersand gives the entry a key of its own in the menu.
    EXPECT_EQ(recent->text(), QStringLiteral("&1 ") + second);
    EXPECT_TRUE(boxes.texts.empty());

    // The list is read back at the next start.
    Close();
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->RecentFiles(), QStringList{second});
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_FILE_MRU_FILE1));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("second.TSK - Quentorix"));
}

// A failed open must leave title, document and recent list as they were and put up exactly one
// message.
TEST_F(AppTest, FilesThatCannotBeOpenedAreReportedAndChangeNothing) {
    ASSERT_TRUE(Start());
    const QString missing = files.filePath(QStringLiteral("missing.vlv"));
    // The message names the path in the code page's own characters, the euro sign included.
    const QString named = files.filePath(QString::fromUtf16(u"\u20ACuro \u2013 caf\u00E9.vlv"));
    // A folder exists but cannot be read as a file, which is a different failure from a missing
    // path.
    const QString folder = files.path();
    for (const QString& path : {missing, named, folder}) {
        boxes.texts.clear();
        EXPECT_FALSE(app->OpenDocumentFile(path));
        ASSERT_EQ(boxes.texts.size(), 1u);
        // Message texts are in code page 1252, so the path is converted the same way before it is
        // searched for. Searching for UTF-8 bytes would miss the euro sign and the dash.
        EXPECT_NE(boxes.texts[0].find(qtp::ToCp1252(QDir::toNativeSeparators(path))),
                  std::string::npos)
            << boxes.texts[0];
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - Quentorix"));
        EXPECT_TRUE(app->RecentFiles().isEmpty());
    }
    // A recent file that has gone since the last run leaves the list.
    const QString gone = NewFile(QStringLiteral("gone.vlv"));
    ASSERT_TRUE(app->OpenDocumentFile(gone));
    Close();
    // Removed after the first run has stored the list and before the second reads it. The entry is
    // still there after the start, as the file is not looked for until it is chosen.
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_TRUE(Start());
    ASSERT_EQ(app->RecentFiles(), QStringList{gone});
    boxes.texts.clear();
    // True says that the command was handled. That the open failed shows in the message and the
    // emptied list.
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_FILE_MRU_FILE1));
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_TRUE(app->RecentFiles().isEmpty());
}

// The file is written before Start(), since the argument is opened during the start.
TEST_F(AppTest, CommandLineFileOpensTheDocumentOnIt) {
    const QString path = NewFile(QStringLiteral("start.vlv"));
    ASSERT_TRUE(Start({path}));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("start.vlv - Quentorix"));
    EXPECT_EQ(doc->m_nManufacturers, 17);
    EXPECT_EQ(doc->m_nRows, 7);
    EXPECT_EQ(frame->Tree()->topLevelItemCount(), 17);
    app.reset();

    // A file that is not there is reported, and the program starts on the built-in catalogue.
    ASSERT_TRUE(Start({files.filePath(QStringLiteral("nowhere.vlv"))}));
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - Quentorix"));
    EXPECT_EQ(doc->m_nManufacturers, 17);
    EXPECT_TRUE(frame->isVisible());
}

// The program says how it is called and which version it is, without a window system, and
// exits at once.
TEST(DesktopProgram, AnswersHelpAndVersionOnTheTerminal) {
    struct Case {
        const char* option;
        const char* starts;
    };
    for (const Case& c :
         {Case{"--help", "Usage: quentorix [FILE]\n"}, Case{"--version", "quentorix "}}) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without these variables a program that set up its windows first would fail or complain,
        // so a clean answer shows that the options are handled before that.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QX_DESKTOP_PATH), {QString::fromLatin1(c.option)});
        // The limit of 10 seconds turns a program that stays running into a failed test.
        ASSERT_TRUE(program.waitForFinished(10000)) << c.option;
        EXPECT_EQ(program.exitCode(), 0) << c.option;
        const QByteArray out = program.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith(c.starts)) << out.toStdString();
        EXPECT_TRUE(program.readAllStandardError().isEmpty()) << c.option;
    }
}

// Help > Keyboard Shortcuts lists every key of the window with its command, the project's
// among them; Edit > Filter Valves takes the keyboard to the tree filter.
TEST_F(AppTest, TheKeyboardShortcutsAreListedAndFilterIsInTheEditMenu) {
    ASSERT_TRUE(Start());
    std::map<QString, QString> listed;
    {
        // While this object lives, modal dialogs are handed to the function, whose return value
        // serves as the dialog's result, so no one has to close a window. The block limits it to
        // this one command.
        ScopedModalRunner answer([&](QDialog& dialog) {
            auto* shortcuts = dynamic_cast<CShortcutsDlg*>(&dialog);
            if (shortcuts == nullptr) {
                // Adds a failure without returning, because the function still has to give the
                // dialog a result.
                ADD_FAILURE() << "not the shortcuts dialog";
                return int(QDialog::Rejected);
            }
            QTableWidget* table = shortcuts->Table();
            for (int row = 0; row < table->rowCount(); ++row) {
                listed[table->item(row, 0)->text()] = table->item(row, 1)->text();
            }
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(frame->ExecuteCommand(res::ID_HELP_SHORTCUTS));
    }
    // The map keeps one entry for a key text, so its size may fall one short of the accelerators.
    // The count comes before the lookups because operator[] adds an empty entry for a key that is
    // not listed.
    EXPECT_GE(listed.size(), res::Accelerators().size() - 1);
    EXPECT_EQ(listed[QStringLiteral("Ctrl+Return")], QStringLiteral("Set as Proposed"));
    EXPECT_EQ(listed[QStringLiteral("Ctrl+Alt+S")], QStringLiteral("Save Project"));
    EXPECT_EQ(listed[QStringLiteral("Ctrl+F")], QStringLiteral("Filter Valves"));
    EXPECT_EQ(listed[QStringLiteral("F6")], QStringLiteral("Next Pane"));
    ASSERT_EQ(frame->MenuActions(res::ID_FIND_VALVE).size(), 1);
    frame->MenuActions(res::ID_FIND_VALVE).front()->trigger();
    EXPECT_TRUE(frame->TreePane()->FilterField()->hasFocus());
}

// Help > User Guide shows the README's sections for users, its tables and code among them,
// and leaves out the developers' ones.
TEST_F(AppTest, TheUserGuideShowsTheReadmesUserSections) {
    ASSERT_TRUE(Start());
    QString text;
    QString html;
    {
        ScopedModalRunner answer([&](QDialog& dialog) {
            auto* guide = dynamic_cast<CUserGuideDlg*>(&dialog);
            if (guide == nullptr) {
                ADD_FAILURE() << "not the user guide";
                return int(QDialog::Rejected);
            }
            // Both forms are copied while the dialog is open and checked after it has gone.
            text = guide->Browser()->toPlainText();
            html = guide->Browser()->toHtml();
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(frame->ExecuteCommand(res::ID_HELP_USER_GUIDE));
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Command-line tool"))) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Balancing a building")));
    EXPECT_TRUE(text.contains(QStringLiteral("quentorix-cli kv")));
    // Heading marks and asterisks in the plain text would mean that Markdown was shown as it is
    // written.
    EXPECT_FALSE(text.contains(QStringLiteral("\n## "))) << "Markdown left unconverted";
    EXPECT_FALSE(text.contains(QStringLiteral("Benchmarks")));
    EXPECT_TRUE(html.contains(QStringLiteral("<table")));
    EXPECT_FALSE(text.contains(QStringLiteral("**")));
}

TEST_F(AppTest, AboutBoxHasItsCaption) {
    ASSERT_TRUE(Start());
    QString caption;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&caption] {
        // Runs inside the box's own event loop, where the box is the active modal widget. Closing
        // it lets ExecuteCommand() return; otherwise the test would hang.
        if (QWidget* box = QApplication::activeModalWidget()) {
            caption = box->windowTitle();
            box->close();
        }
    });
    // A timeout of 0 fires as soon as an event loop runs, which here is the one of the box. It
    // must be started before the command, which blocks.
    timer.start(0);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_APP_ABOUT));
    EXPECT_EQ(caption, QStringLiteral("About Quentorix"));
}

// Sources that would block an open or a read are refused with a message, never waited on.
TEST_F(AppTest, FilesThatAreNotRegularFilesAreRefusedWithoutBlocking) {
    const QString fifo = files.filePath(QStringLiteral("fifo.TSK"));
    // Opening a FIFO for reading waits until someone opens it for writing, and nobody does here. A
    // program that opened it in the plain way would stop at this point.
    ASSERT_EQ(::mkfifo(qtp::EncodeFileName(fifo).c_str(), 0600), 0);
    // As the file argument it is refused and said why; the program starts without it.
    EXPECT_TRUE(Start({fifo}));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - Quentorix"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("is not a regular file"), std::string::npos) << boxes.texts[0];

    ASSERT_TRUE(Start());
    // The device opens at once but its data never ends, so it stands for a read that would not
    // finish.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        boxes.texts.clear();
        EXPECT_FALSE(app->OpenDocumentFile(path));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("is not a regular file"), std::string::npos);
    }
    // From the recent list: the entry leaves the list.
    Close();
    {
        // The entry is written straight into the settings, because a file that is refused on
        // opening does not get into the list.
        QSettings settings = qtp::AppSettings();
        settings.setValue(QStringLiteral("Recent File List/File1"), fifo);
    }
    ASSERT_TRUE(Start());
    ASSERT_EQ(app->RecentFiles(), QStringList{fifo});
    boxes.texts.clear();
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_FILE_MRU_FILE1));
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_TRUE(app->RecentFiles().isEmpty());
}

// A name that is not UTF-8 is the system's bytes, kept through the argument, the document's
// path and the recent list.
TEST_F(AppTest, AFileNameThatIsNotUtf8OpensAndIsRemembered) {
    // Two bytes that cannot occur in UTF-8. The file system has to accept such names for the test
    // to run.
    const std::string bytes = qtp::EncodeFileName(files.path()) + "/\xff\xfe.TSK";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the program opens it.
    std::ofstream(bytes, std::ios::binary) << CatalogueBytes(QStringLiteral(".TSK"));
    const QString path = qtp::DecodeFileName(bytes);
    ASSERT_TRUE(Start({path}));
    // The document holds the name as raw bytes, not as decoded text, so the comparison is exact.
    EXPECT_EQ(doc->GetPathName(), bytes);
    Close();
    ASSERT_TRUE(Start());
    ASSERT_EQ(app->RecentFiles().size(), 1);
    // Checks that the stored list brought the name back unchanged; opening it below then finds the
    // same file.
    EXPECT_EQ(qtp::EncodeFileName(app->RecentFiles()[0]), bytes);
    boxes.texts.clear();
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_FILE_MRU_FILE1));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(doc->GetPathName(), bytes);
}

TEST(FileNames, BytesSurviveTheRoundTripThroughQString) {
    // Mixes valid UTF-8 with broken sequences. One name is joined from two pieces because a "b"
    // straight after \xAF would be read as another digit of the escape.
    const std::string cases[] = {
        "plain.TSK",
        "caf\xC3\xA9.vlv",
        "\xff\xfe.TSK",
        "\xC3",
        std::string("a\xC0\xAF") + "b",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xF0\x9F\x98\x80 \x80",
        "",
    };
    for (const std::string& bytes : cases) {
        // Decoding has to be reversible for any bytes. If two names decoded to the same text, the
        // program could open or remember the wrong file.
        EXPECT_EQ(qtp::EncodeFileName(qtp::DecodeFileName(bytes)), bytes);
    }
    // Valid UTF-8 decodes as Qt decodes it.
    EXPECT_EQ(qtp::DecodeFileName("caf\xC3\xA9"), QFile::decodeName("caf\xC3\xA9"));
    EXPECT_FALSE(qtp::IsUtf8("\xff\xfe.TSK"));
    EXPECT_TRUE(qtp::IsUtf8("caf\xC3\xA9"));
}

// A settings file that is not a regular file or is too large is neither read nor changed.
TEST_F(AppTest, ASettingsFileThatIsNoFileOrTooLargeGivesTheDefaults) {
    const std::string path = qtp::EncodeFileName(qtp::SettingsFilePath());
    const struct {
        const char* what;
        bool fifo;
    } cases[] = {{"FIFO", true}, {"2 MiB", false}};
    // The folder may not exist yet, and neither the FIFO nor the file can be made without it.
    QDir().mkpath(QFileInfo(qtp::SettingsFilePath()).path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the turn before left at the path, since mkfifo fails on an existing name.
        std::remove(path.c_str());
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            std::ofstream out(path);
            // 2 << 20 is 2097152 bytes, twice the limit of 1048576. The valid PreviewPages=2 comes
            // first, so reading even the start of the file would give 2 in place of the default 0.
            out << "[Settings]\nPreviewPages=2\n[Pad]\nx=" << std::string(2u << 20, 'x') << "\n";
        }
        // Taken before the program runs and compared afterwards, to show that neither start nor
        // close replaced or rewrote the file.
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Start());
        EXPECT_EQ(app->NumPreviewPages(), 0);
        Close();
        const std::string err = testing::internal::GetCapturedStderr();
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        // The nanoseconds catch a rewrite within the same second.
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // Said once in the run, however often the settings are read.
        const std::string said = "is not a regular file of at most 1048576 bytes";
        const std::size_t first = err.find(said);
        // Looks for a second message after the first one. None at all passes as well; two or more
        // fail.
        EXPECT_EQ(first == std::string::npos ? first : err.find(said, first + 1), std::string::npos)
            << err;
    }
    // Removes the last oversized file so that it is not left at the settings path.
    std::remove(path.c_str());
}

}  // namespace
