#include "ui/catalogue/kv_table_editor.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QTableWidget>
#include <string>

#include "document/project/project.h"
#include "document/quentorix_doc.h"
#include "platform/qt/file_names.h"
#include "res/command_ids.h"
#include "tests/support/desktop_app_test.h"
#include "ui/catalogue/kv_table_dialog.h"
#include "ui/catalogue/valve_tree.h"
#include "ui/main_frame.h"
#include "ui/modal_runner.h"
#include "ui/project/project_controller.h"

namespace {

// The locale of a German desktop for a scope: a decimal comma.
class GermanNumbers {
  public:
    GermanNumbers() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanNumbers() { QLocale::setDefault(m_previous); }
    GermanNumbers(const GermanNumbers&) = delete;
    GermanNumbers& operator=(const GermanNumbers&) = delete;

  private:
    QLocale m_previous;
};

using KvTableEditorTest = DesktopAppTest;

// Rows pasted in the locale's numbers fill the table; a row that breaks a rule is named and OK
// stays off until it is put right; a valid table is drawn.
TEST_F(KvTableEditorTest, TheDialogChecksEachRowAndDrawsTheTable) {
    const GermanNumbers german;
    CKvTableDialog dialog({"Mine", "V", "15", "sheet V", {}});
    EXPECT_FALSE(dialog.CanAccept());
    EXPECT_EQ(dialog.Message()->text(), QStringLiteral("the table has no rows"));
    ASSERT_TRUE(dialog.PasteRows(QStringLiteral("0,5;0,127\r\n1;0,212\r\n2;0,571\r\n")));
    ASSERT_EQ(dialog.Table()->rowCount(), 3);
    EXPECT_EQ(dialog.Table()->item(1, 1)->text(), QStringLiteral("0,212"));
    EXPECT_TRUE(dialog.CanAccept()) << dialog.Message()->text().toStdString();
    EXPECT_EQ(dialog.Draft().rows.back(), (std::pair<std::string, std::string>{"2", "0.571"}));
    EXPECT_FALSE(dialog.Preview()->pixmap().isNull());

    dialog.Table()->item(2, 0)->setText(QStringLiteral("0,75"));
    EXPECT_FALSE(dialog.CanAccept());
    EXPECT_TRUE(dialog.Message()->text().startsWith(QStringLiteral("row 3: position 0.75")))
        << dialog.Message()->text().toStdString();
    dialog.Table()->item(2, 0)->setText(QStringLiteral("2,5"));
    EXPECT_TRUE(dialog.CanAccept());

    // Tabs from a spreadsheet are rows too; a line of one cell is refused whole.
    EXPECT_FALSE(dialog.PasteRows(QStringLiteral("3\t0,9\n4\n")));
    EXPECT_EQ(dialog.Table()->rowCount(), 3);
    EXPECT_TRUE(dialog.PasteRows(QStringLiteral("3\t0,877\n")));
    EXPECT_EQ(dialog.Table()->rowCount(), 4);
}

// A table goes into the CSV file on show, which Save writes back with it; Undo takes it out.
// On the built-in catalogue it starts a catalogue of the user's own, which only Save As
// writes, and leaving it unsaved is asked about.
TEST_F(KvTableEditorTest, TablesGoIntoTheCsvOnShowOrANewCatalogueOneUndoableStepEach) {
    ASSERT_TRUE(Start());
    const QString path = files.filePath(QStringLiteral("mine.csv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_FIXTURES_DIR "/own_valves.csv"), path));
    ASSERT_TRUE(app->OpenDocumentFile(path));
    const doc::KvTableDraft draft{
        "TA", "STAD", "20", "sheet STAD, 2019", {{"1", "0.5"}, {"2", "0.9"}}};
    ASSERT_TRUE(app->Editor().Apply(draft, false));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::CsvFile);
    EXPECT_EQ(doc->m_pManufacturers[0].types[0].sizeCount, 2);
    EXPECT_EQ(frame->Tree()->currentItem()->text(0), QStringLiteral("DN20"));
    EXPECT_EQ(doc->GetKv(2.0f), 0.9f);

    ASSERT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_EQ(doc->m_pManufacturers[0].types[0].sizeCount, 1);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_EDIT_REDO));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_FILE_SAVE));
    EXPECT_FALSE(doc->IsModified());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("TA,STAD,STAD,20,2,0.9,2,own,\"sheet STAD, 2019\"\n"));

    // On the built-in catalogue: a new catalogue of one size, never written over anything.
    app->OnFileNew();
    ASSERT_TRUE(app->Editor().Apply(draft, false));
    EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::UserCatalogue);
    EXPECT_EQ(doc->m_nManufacturers, 1);
    EXPECT_FALSE(frame->QueryCommand(res::ID_FILE_SAVE).m_bEnabled);
    int asked = 0;
    {
        const ScopedModalRunner cancel([&asked](QDialog& dialog) {
            ++asked;
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (box != nullptr) {
                box->button(QMessageBox::Cancel)->click();
            }
            return int{QDialog::Rejected};
        });
        app->OnFileNew();
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::UserCatalogue);
    {
        const ScopedModalRunner discard([](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                box->button(QMessageBox::Discard)->click();
            }
            return int{QDialog::Rejected};
        });
        app->OnFileNew();
    }
    EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::BuiltIn);
}

// The project and the catalogue keep their own undo stacks; Undo takes back the latest edit of
// either, and Redo the one undone last, so a table typed while a project is open can be undone.
TEST_F(KvTableEditorTest, UndoWalksTheProjectsAndTheCataloguesEditsInTheOrderMade) {
    ASSERT_TRUE(Start());
    const QString path = files.filePath(QStringLiteral("mine.csv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_FIXTURES_DIR "/own_valves.csv"), path));
    ASSERT_TRUE(app->OpenDocumentFile(path));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_NEW));
    const auto valves = [this] { return frame->Project()->GetProject()->ValveCount(); };
    const auto sizes = [this] { return doc->m_pManufacturers[0].types[0].sizeCount; };
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_ADD_VALVE));
    ASSERT_TRUE(app->Editor().Apply(
        doc::KvTableDraft{"TA", "STAD", "20", "sheet STAD, 2019", {{"1", "0.5"}, {"2", "0.9"}}},
        false));
    ASSERT_EQ(valves(), 1);
    ASSERT_EQ(sizes(), 2);

    const struct {
        unsigned command;
        int valves;
        int sizes;
    } steps[] = {
        {res::ID_EDIT_UNDO, 1, 1},
        {res::ID_EDIT_UNDO, 0, 1},
        {res::ID_EDIT_REDO, 1, 1},
        {res::ID_EDIT_REDO, 1, 2},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(frame->ExecuteCommand(step.command));
        EXPECT_EQ(valves(), step.valves);
        EXPECT_EQ(sizes(), step.sizes);
    }
    EXPECT_FALSE(frame->QueryCommand(res::ID_EDIT_REDO).m_bEnabled);
}

}  // namespace
