#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItem>
#include <QUrl>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue.h"
#include "core/fluid.h"
#include "core/kv_eval.h"
#include "core/units.h"
#include "document/project/project.h"
#include "document/project/project_file.h"
#include "document/project/project_report.h"
#include "document/quentorix_doc.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/file_names.h"
#include "platform/qt/settings_profile.h"
#include "res/command_ids.h"
#include "tests/support/desktop_app_test.h"
#include "tests/support/scoped_locale.h"
#include "ui/balancing/balancing_pane.h"
#include "ui/balancing/fluid_picker.h"
#include "ui/catalogue/tree_filter.h"
#include "ui/catalogue/valve_tree.h"
#include "ui/main_frame.h"
#include "ui/modal_runner.h"
#include "ui/project/project_controller.h"
#include "ui/project/project_model.h"
#include "ui/project/project_pane.h"
#include "ui/project/project_properties_dialog.h"
#include "ui/project/recent_projects.h"
#include "ui/quentorix_app.h"
#include "views/chart_view.h"
#include "views/valve_text_view.h"

using doc::ReportColumn;

namespace {

const QString kFixture = QStringLiteral(QX_FIXTURES_DIR "/project_building.json");

std::unique_ptr<doc::Project> ReadFixture() {
    std::string error;
    auto project = doc::ReadProjectFile(kFixture.toStdString(), &error);
    EXPECT_NE(project, nullptr) << error;
    return project;
}

class ProjectPaneTest : public DesktopAppTest {
  protected:
    void SetUp() override {
        DesktopAppTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // Real dialogs, answered by Answering()'s modal runner.
        ASSERT_TRUE(Start({}, Fakes::None));
        project = frame->Project();
    }

    void Open() {
        ASSERT_TRUE(project->OpenProject(kFixture));
        ASSERT_NE(project->Pane(), nullptr);
    }
    CProjectModel& Model() const { return project->Model(); }
    QString Cell(int row, ReportColumn column) const {
        return Model().index(row, static_cast<int>(column)).data().toString();
    }
    bool Edit(int row, ReportColumn column, const QString& text) {
        return Model().setData(Model().index(row, static_cast<int>(column)), text);
    }
    std::string Json() const { return doc::ProjectJson(*project->GetProject()); }
    QString Path(const QString& name) const { return files.filePath(name); }

    // Answers every dialog: a file dialog with the next file name, a message box with the next
    // button, each text of a message box recorded.
    ScopedModalRunner Answering() {
        return ScopedModalRunner([this](QDialog& dialog) {
            if (auto* chooser = qobject_cast<QFileDialog*>(&dialog)) {
                if (fileAnswers.empty()) {
                    return int{QDialog::Rejected};
                }
                chooser->selectFile(fileAnswers.front());
                fileAnswers.pop_front();
                return int{QDialog::Accepted};
            }
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (box == nullptr) {
                return int{QDialog::Rejected};
            }
            boxTexts.push_back(box->text());
            const QMessageBox::StandardButton answer =
                boxAnswers.empty() ? QMessageBox::Ok : boxAnswers.front();
            if (!boxAnswers.empty()) {
                boxAnswers.pop_front();
            }
            if (QAbstractButton* button = box->button(answer)) {
                button->click();
            }
            return box->result();
        });
    }

    CProjectController* project = nullptr;
    std::deque<QString> fileAnswers;
    std::deque<QMessageBox::StandardButton> boxAnswers;
    std::vector<QString> boxTexts;
};

// Without a project the window has no project pane and the project's commands that need one,
// Undo and Redo among them, are greyed: the program is what it was before projects.
TEST_F(ProjectPaneTest, WithoutAProjectThereIsNoPaneAndNothingToUndo) {
    EXPECT_EQ(project->Dock(), nullptr);
    const unsigned greyed[] = {res::ID_EDIT_UNDO,
                               res::ID_EDIT_REDO,
                               res::ID_PROJECT_SAVE,
                               res::ID_PROJECT_SAVE_AS,
                               res::ID_PROJECT_EXPORT_REPORT,
                               res::ID_PROJECT_ADD_VALVE,
                               res::ID_PROJECT_REMOVE_VALVE};
    for (const unsigned id : greyed) {
        EXPECT_FALSE(frame->QueryCommand(id).m_bEnabled) << id;
    }
    EXPECT_TRUE(frame->QueryCommand(res::ID_PROJECT_NEW).m_bEnabled);
    EXPECT_TRUE(frame->QueryCommand(res::ID_PROJECT_OPEN).m_bEnabled);
}

// The pane lists every valve of the file with the report's cells and the status in words, and
// colours statuses apart.
TEST_F(ProjectPaneTest, OpeningAProjectListsItsValvesAndStatuses) {
    Open();
    EXPECT_TRUE(project->Dock()->isVisible());
    const std::unique_ptr<doc::Project> expected = ReadFixture();
    ASSERT_EQ(Model().rowCount(), expected->ValveCount());
    for (int row = 0; row < expected->ValveCount(); ++row) {
        for (int c = 0; c < doc::kReportColumnCount; ++c) {
            EXPECT_EQ(Cell(row, static_cast<ReportColumn>(c)).toStdString(),
                      doc::ReportCell(*expected, row, static_cast<ReportColumn>(c)))
                << row << "," << c;
        }
    }
    EXPECT_EQ(Cell(2, ReportColumn::kStatus), QStringLiteral("within"));
    EXPECT_EQ(Cell(3, ReportColumn::kStatus), QStringLiteral("low"));
    EXPECT_EQ(Cell(8, ReportColumn::kStatus), QStringLiteral("high"));
    EXPECT_EQ(Cell(5, ReportColumn::kStatus), QStringLiteral("not measured"));
    EXPECT_EQ(Cell(6, ReportColumn::kStatus), QStringLiteral("not set"));
    const auto colour = [&](int row) {
        return Model().index(row, static_cast<int>(ReportColumn::kStatus)).data(Qt::BackgroundRole);
    };
    EXPECT_NE(colour(2), colour(3));
    EXPECT_NE(colour(2), colour(5));
    EXPECT_EQ(colour(3), colour(8));
    EXPECT_NE(project->Pane()->Summary()->text().indexOf(
                  QStringLiteral("12 valves: 7 within, 2 low, 1 high, 1 not measured, 1 not set")),
              -1);
    EXPECT_FALSE(project->IsModified());
}

// An edit typed into a cell recomputes its row at once, as the project computes it; Undo puts
// the row back and Redo makes the edit again, and the commands are greyed when there is
// nothing to undo or redo.
TEST_F(ProjectPaneTest, EditRecomputesAndUndoRedoRestore) {
    Open();
    EXPECT_FALSE(frame->QueryCommand(res::ID_EDIT_UNDO).m_bEnabled);
    const QString before = Cell(3, ReportColumn::kMeasuredFlow);

    QTableView* table = project->Pane()->Table();
    const QModelIndex cell = Model().index(3, static_cast<int>(ReportColumn::kMeasuredDp));
    table->setFocus();
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the typed text from the event loop.
    QApplication::processEvents();

    std::unique_ptr<doc::Project> expected = ReadFixture();
    doc::ProjectValve valve = expected->Valve(3);
    valve.measuredDpKpa = 12.0;
    doc::ProjectFault fault;
    ASSERT_TRUE(expected->ReplaceValve(3, valve, &fault)) << fault.reason;
    for (const ReportColumn column : {ReportColumn::kMeasuredDp, ReportColumn::kMeasuredFlow,
                                      ReportColumn::kDeviation, ReportColumn::kStatus}) {
        EXPECT_EQ(Cell(3, column).toStdString(), doc::ReportCell(*expected, 3, column));
    }
    EXPECT_EQ(Cell(3, ReportColumn::kStatus), QStringLiteral("within"));
    EXPECT_TRUE(project->IsModified());
    EXPECT_TRUE(frame->QueryCommand(res::ID_EDIT_UNDO).m_bEnabled);
    EXPECT_FALSE(frame->QueryCommand(res::ID_EDIT_REDO).m_bEnabled);

    // Ctrl+Z as the user presses it in the table.
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(3, ReportColumn::kMeasuredFlow), before);
    EXPECT_EQ(Cell(3, ReportColumn::kStatus), QStringLiteral("low"));
    EXPECT_EQ(Json(), doc::ProjectJson(*ReadFixture()));
    EXPECT_FALSE(project->IsModified());
    EXPECT_FALSE(frame->QueryCommand(res::ID_EDIT_UNDO).m_bEnabled);
    EXPECT_TRUE(frame->QueryCommand(res::ID_EDIT_REDO).m_bEnabled);

    EXPECT_TRUE(frame->ExecuteCommand(res::ID_EDIT_REDO));
    EXPECT_EQ(Cell(3, ReportColumn::kMeasuredFlow).toStdString(),
              doc::ReportCell(*expected, 3, ReportColumn::kMeasuredFlow));
    EXPECT_EQ(Json(), doc::ProjectJson(*expected));
    EXPECT_FALSE(frame->QueryCommand(res::ID_EDIT_REDO).m_bEnabled);
}

// V-04 of the fixture reads 789 of 900 l/h at 2.6: its row shows the corrected setting, 2.9,
// which Set as Corrected makes the new reading, still to be measured, the old one kept; Undo
// puts the valve back as it was read.
TEST_F(ProjectPaneTest, SetAsCorrectedAddsAReadingAndUndoTakesItBack) {
    Open();
    EXPECT_EQ(Cell(3, ReportColumn::kSettingCorrected), QStringLiteral("2.9"));
    EXPECT_EQ(Cell(3, ReportColumn::kCorrection), QStringLiteral("estimate"));
    EXPECT_EQ(Cell(3, ReportColumn::kReading), QStringLiteral("ok"));
    project->SelectValve(3);
    ASSERT_TRUE(frame->QueryCommand(res::ID_PROJECT_ACCEPT_CORRECTION).m_bEnabled);
    project->Pane()->AcceptCorrectionAction()->trigger();
    const doc::ProjectValve& valve = project->GetProject()->Valve(3);
    EXPECT_EQ(valve.setting, core::PositionFromHundredths(290));
    EXPECT_FALSE(valve.measuredDpKpa.has_value());
    ASSERT_EQ(valve.earlierReadings.size(), 1u);
    EXPECT_EQ(valve.earlierReadings[0].setting, core::PositionFromHundredths(260));
    EXPECT_EQ(valve.earlierReadings[0].dpKpa, 9.0);
    EXPECT_EQ(Cell(3, ReportColumn::kStatus), QStringLiteral("not measured"));
    EXPECT_FALSE(frame->QueryCommand(res::ID_PROJECT_ACCEPT_CORRECTION).m_bEnabled) << "done";
    EXPECT_NE(Json().find("\"readings\": ["), std::string::npos);

    ASSERT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_EQ(Json(), doc::ProjectJson(*ReadFixture()));
    EXPECT_EQ(Cell(3, ReportColumn::kSettingCorrected), QStringLiteral("2.9"));
}

// A refused edit changes nothing, leaves nothing to undo, and says why in the status bar.
TEST_F(ProjectPaneTest, RefusedEditsChangeNothingAndSayWhy) {
    Open();
    struct Case {
        ReportColumn column;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {ReportColumn::kTag, "V-02", "already that of valves[1]"},
        {ReportColumn::kTag, " ", "the tag is empty"},
        {ReportColumn::kSetting, "99", "\"99\" is outside 0.5 to 4"},
        {ReportColumn::kSetting, "1.5x", "is not a plain number"},
        {ReportColumn::kSetting, "2.555", "has more than two decimals"},
        {ReportColumn::kSetting, "2,5", "\"2,5\": use 2.5"},
        {ReportColumn::kDesignFlow, "abc", "has no number"},
        {ReportColumn::kDesignFlow, "-5", "is negative"},
        {ReportColumn::kDesignFlow, "1,500", "\"1,500\": use 1500 or 1.5"},
        {ReportColumn::kDesignFlow, "1e30", "is above the largest flow, 10000000 l/h"},
        {ReportColumn::kDesignFlow, "300 kPa", "unknown unit"},
        {ReportColumn::kDesignDp, "0", "must be greater than zero"},
        {ReportColumn::kDesignDp, "101 bar", "is above the largest pressure drop"},
        {ReportColumn::kMeasuredDp, "-1", "is negative"},
        {ReportColumn::kMeasuredDp, "nan", "is not a finite number"},
    };
    const std::string json = Json();
    for (const Case& c : cases) {
        frame->statusBar()->clearMessage();
        EXPECT_FALSE(Edit(0, c.column, QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(Json(), json) << c.text;
        EXPECT_EQ(project->UndoStack().count(), 0) << c.text;
        EXPECT_NE(frame->statusBar()->currentMessage().indexOf(QString::fromUtf8(c.reason)), -1)
            << c.text << ": " << frame->statusBar()->currentMessage().toStdString();
    }
    // Units are taken and the canonical value stored; the last table position is a setting.
    EXPECT_TRUE(Edit(0, ReportColumn::kDesignFlow, QStringLiteral("0.3 m3/h")));
    EXPECT_EQ(project->GetProject()->Valve(0).designFlowLh, 300.0);
    EXPECT_TRUE(Edit(0, ReportColumn::kDesignDp, QStringLiteral("95 mbar")));
    EXPECT_EQ(project->GetProject()->Valve(0).designDpKpa, 9.5);
    EXPECT_TRUE(Edit(0, ReportColumn::kSetting, QStringLiteral("4")));
    EXPECT_EQ(Cell(0, ReportColumn::kSetting), QStringLiteral("4"));
    {
        // Under a German locale the comma is the decimal separator, and the point is refused.
        const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_TRUE(Edit(0, ReportColumn::kSetting, QStringLiteral("2,5")));
        EXPECT_EQ(*project->GetProject()->Valve(0).setting, core::PositionFromHundredths(250));
        EXPECT_EQ(Cell(0, ReportColumn::kSetting), QStringLiteral("2,5"));
        EXPECT_FALSE(Edit(0, ReportColumn::kDesignFlow, QStringLiteral("1.500")));
        EXPECT_NE(frame->statusBar()->currentMessage().indexOf(
                      QStringLiteral("\"1.500\": use 1500 or 1,5")),
                  -1)
            << frame->statusBar()->currentMessage().toStdString();
        EXPECT_TRUE(Edit(0, ReportColumn::kDesignFlow, QStringLiteral("0,3 m3/h")));
        EXPECT_EQ(project->GetProject()->Valve(0).designFlowLh, 300.0);
    }
    // Clearing an optional value is an edit like another.
    EXPECT_TRUE(Edit(0, ReportColumn::kMeasuredDp, QString()));
    EXPECT_EQ(Cell(0, ReportColumn::kStatus), QStringLiteral("not measured"));
}

// Selecting a row selects the valve's size as a click in the tree does and the row of the
// settings table nearest its setting, in the table and the chart, keeping the table's step.
TEST_F(ProjectPaneTest, SelectingARowShowsTheValveInTheOtherPanes) {
    Open();
    doc->SetStep(10);
    struct Case {
        int row;
        float setting;
    };
    for (const Case c : {Case{2, 20.9f}, Case{0, 1.9f}, Case{6, 14.9f}}) {
        project->SelectValve(c.row);
        const doc::ProjectValve& valve = project->GetProject()->Valve(c.row);
        EXPECT_EQ(doc->m_pSize, valve.pSize) << c.row;
        QTreeWidgetItem* item = frame->Tree()->currentItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->data(0, CValveTree::kDataRole).toUInt(),
                  CValveTree::PackIndices(doc->m_nManufacturer, doc->m_nType, doc->m_nSize));
        EXPECT_EQ(doc->m_nStep, 10);
        ASSERT_GE(doc->m_nSelRow, 0) << c.row;
        EXPECT_EQ(doc->m_nSelRow, doc->FindNearestRow(c.setting));
        EXPECT_NEAR(doc->GetRowPosition(doc->m_nSelRow, nullptr), c.setting, 0.051);
        EXPECT_EQ(frame->Table()->m_nSelRow, doc->m_nSelRow);
        EXPECT_EQ(frame->Chart()->m_nCursorRow, doc->m_nSelRow);
    }
}

// A project named on the command line or dropped on the window opens as a project, whatever
// its extension; one that is refused is reported and the program stays open on the built-in
// catalogue.
TEST_F(ProjectPaneTest, AProjectGivenAtStartOrDroppedOpensAsAProject) {
    const QString renamed = Path(QStringLiteral("school.QXPROJ"));
    ASSERT_TRUE(QFile::copy(kFixture, renamed));
    const QString broken = Path(QStringLiteral("broken.json"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"format\": \"quentorix-project\", \"valves\": 3}");
    }
    const ScopedModalRunner runner = Answering();
    for (const QString& given : {kFixture, renamed}) {
        ASSERT_TRUE(Start({given}, Fakes::None));
        ASSERT_NE(frame->Project()->Pane(), nullptr) << given.toStdString();
        EXPECT_EQ(frame->Project()->Model().rowCount(), 12);
        EXPECT_EQ(frame->Project()->PathName(), QFileInfo(given).absoluteFilePath());
        EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::BuiltIn);
        EXPECT_TRUE(boxTexts.empty());
    }
    ASSERT_TRUE(Start({broken}, Fakes::None));
    ASSERT_EQ(boxTexts.size(), 1u);
    EXPECT_TRUE(boxTexts[0].contains(QStringLiteral("broken.json"))) << boxTexts[0].toStdString();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->Project()->GetProject(), nullptr);
    EXPECT_EQ(doc->m_nManufacturers, 17);

    // Dropped on the window.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(renamed)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    ASSERT_NE(frame->Project()->GetProject(), nullptr);
    EXPECT_EQ(frame->Project()->Model().rowCount(), 12);
    EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::BuiltIn);
}

// The balancing pane's design goes into the project with one click; Ctrl+Enter records the
// proposal as the setting made; a row chosen fills the pane's design and measured groups.
TEST_F(ProjectPaneTest, AddToProjectFromThePaneAndSetAsProposed) {
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_NEW));
    QTest::keyClick(frame, Qt::Key_B, Qt::ControlModifier);
    CBalancingPane* pane = frame->BalancingPane();
    QPushButton* add = pane->AddToProjectButton();
    EXPECT_FALSE(add->isEnabled()) << "no design yet";
    const QList<QTreeWidgetItem*> named =
        frame->Tree()->findItems(QStringLiteral("DN15"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(named.isEmpty());
    frame->Tree()->setCurrentItem(named.front());  // TA STAD's, the first in the tree
    QTest::keyClicks(pane->FlowField(), QStringLiteral("300"));
    QTest::keyClicks(pane->DpField(), QStringLiteral("10"));
    ASSERT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(Model().rowCount(), 1);
    const doc::ProjectValve& added = project->GetProject()->Valve(0);
    EXPECT_EQ(added.tag, "V-01");
    EXPECT_EQ(doc::ValveSizeName(added), "TA STAD DN15");
    EXPECT_EQ(added.designFlowLh, 300.0);
    EXPECT_EQ(added.designDpKpa, 10.0);
    EXPECT_FALSE(added.setting.has_value());
    EXPECT_EQ(project->Pane()->CurrentRow(), 0);

    // Kv 0.95 needs 1.93, set as 1.9 on the handwheel.
    QTableView* table = project->Pane()->Table();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(project->GetProject()->Valve(0).setting, 1.9f);
    EXPECT_EQ(Cell(0, ReportColumn::kSetting), QStringLiteral("1.9"));
    EXPECT_FALSE(frame->QueryCommand(res::ID_PROJECT_ACCEPT_PROPOSAL).m_bEnabled) << "done";
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_FALSE(project->GetProject()->Valve(0).setting.has_value());
    // The pane's button does the same.
    project->Pane()->AcceptAction()->trigger();
    EXPECT_EQ(project->GetProject()->Valve(0).setting, 1.9f);

    // A valve of the fixture: its design and reading in the pane, in the units on show.
    boxAnswers = {QMessageBox::Discard};
    const ScopedModalRunner runner = Answering();
    Open();
    pane->DpUnitBox()->setCurrentIndex(static_cast<int>(core::PressureUnit::kBar));
    const QModelIndex tag = Model().index(3, static_cast<int>(ReportColumn::kTag));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(tag).center());
    EXPECT_EQ(pane->FlowField()->text(), QStringLiteral("900"));
    EXPECT_EQ(pane->DpField()->text(), QStringLiteral("0.12"));
    EXPECT_EQ(pane->MeasuredDpField()->text(), QStringLiteral("9"));
    EXPECT_EQ(pane->SettingField()->text(), QStringLiteral("2.6"));
    EXPECT_TRUE(pane->Results().designValid);
    EXPECT_TRUE(pane->Results().measuredValid);
}

// The commissioning job from design to report for six valves, driven by keys, clicks and
// typed fields as a user gives them, each counted: a new project, each valve's size found in
// the tree filter and its design typed and added from the balancing pane, the proposal taken
// as the setting made, the Δp read on site typed down the project's column, the report
// exported.
TEST_F(ProjectPaneTest, TheWholeJobOfSixValvesTakesFewerThanSixtyInteractions) {
    struct Count {
        int clicks = 0;
        int keys = 0;
        int fields = 0;
        int Total() const { return clicks + keys + fields; }
    } count;
    const auto click = [&](QWidget* widget, QPoint at = {}) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        ++count.clicks;
    };
    const auto menu = [&](unsigned id) {
        // The menu's title, then its item.
        ASSERT_FALSE(frame->MenuActions(id).isEmpty());
        frame->MenuActions(id).front()->trigger();
        count.clicks += 2;
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : frame, k, modifiers);
        ++count.keys;
    };
    const auto type = [&](const QString& text) {
        // Key by key to whatever has the focus: the first key into a cell opens its editor.
        for (const QChar c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
        ++count.fields;
    };
    struct Valve {
        const char* size;  // as typed into the tree filter
        const char* flow;  // l/h, all at 10 kPa
        const char* measuredDp;
    };
    const Valve valves[] = {
        {"ta stad 15", "300", "10.5"}, {"ta stad 20", "600", "9.2"}, {"ta stad 25", "900", "11"},
        {"ta stad 32", "1500", "8.6"}, {"ta stad 40", "2400", "10"}, {"ta stad 50", "3600", "12.4"},
    };
    frame->activateWindow();
    menu(res::ID_PROJECT_NEW);
    key(Qt::Key_B, Qt::ControlModifier);
    CBalancingPane* pane = frame->BalancingPane();
    ASSERT_FALSE(frame->BalancingDock()->isHidden());
    key(Qt::Key_F, Qt::ControlModifier);
    bool first = true;
    for (const Valve& v : valves) {
        SCOPED_TRACE(v.size);
        ASSERT_TRUE(frame->TreePane()->FilterField()->hasFocus());
        type(QString::fromLatin1(v.size));
        key(Qt::Key_Return);
        key(Qt::Key_L, Qt::AltModifier);
        ASSERT_TRUE(pane->FlowField()->hasFocus());
        type(QString::fromLatin1(v.flow));
        if (first) {
            key(Qt::Key_P, Qt::AltModifier);
            type(QStringLiteral("10"));
            first = false;
        }
        ASSERT_TRUE(pane->AddToProjectButton()->isEnabled());
        click(pane->AddToProjectButton());
        key(Qt::Key_Return, Qt::ControlModifier);
    }
    const doc::Project& job = *project->GetProject();
    ASSERT_EQ(job.ValveCount(), 6);
    const char* sizes[] = {"DN15", "DN20", "DN25", "DN32", "DN40", "DN50"};
    for (int i = 0; i < 6; ++i) {
        const doc::ProjectValve& valve = job.Valve(i);
        EXPECT_EQ(doc::ValveSizeName(valve), std::string("TA STAD ") + sizes[i]);
        EXPECT_EQ(valve.designFlowLh, std::stod(valves[i].flow));
        EXPECT_EQ(valve.designDpKpa, 10.0);
        ASSERT_TRUE(valve.setting.has_value()) << i;
        EXPECT_EQ(valve.setting, job.Computed(i).proposal) << i;
    }
    EXPECT_EQ(job.Valve(0).setting, 1.9f);  // Kv 0.95 for 300 l/h at 10 kPa

    // On site: the readings typed down their column.
    QTableView* table = project->Pane()->Table();
    const QModelIndex top = Model().index(0, static_cast<int>(ReportColumn::kMeasuredDp));
    click(table->viewport(), table->visualRect(top).center());
    for (const Valve& v : valves) {
        type(QString::fromLatin1(v.measuredDp));
        key(Qt::Key_Return);
        QApplication::processEvents();
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(job.Valve(i).measuredDpKpa, std::stod(valves[i].measuredDp)) << i;
        EXPECT_NE(job.Computed(i).status, doc::ValveStatus::kNotMeasured) << i;
    }

    // The report, named in the file dialog.
    const QString report = Path(QStringLiteral("school.pdf"));
    fileAnswers = {report};
    {
        const ScopedModalRunner runner = Answering();
        menu(res::ID_PROJECT_EXPORT_REPORT);
        count.fields += 1;  // the name typed
        count.keys += 1;    // Enter
    }
    QFile pdf(report);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    std::printf("The job took %d interactions: %d clicks, %d keys, %d fields typed\n",
                count.Total(), count.clicks, count.keys, count.fields);
    EXPECT_LT(count.Total(), 60);
}

// Ctrl+Alt+S saves the project (Ctrl+S stays the catalogue's); a name typed without an
// extension gets .qxproj, with the project's JSON inside, which opens again.
TEST_F(ProjectPaneTest, SaveProjectHasItsOwnKeyAndExtension) {
    ASSERT_TRUE(project->NewProject());
    frame->activateWindow();
    fileAnswers = {Path(QStringLiteral("school"))};
    const ScopedModalRunner runner = Answering();
    QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    const QString saved = Path(QStringLiteral("school.qxproj"));
    EXPECT_EQ(project->PathName(), saved);
    EXPECT_TRUE(fileAnswers.empty());
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(1) == "{");
    std::string error;
    EXPECT_NE(doc::ReadProjectFile(saved.toStdString(), &error), nullptr) << error;
    EXPECT_EQ(doc->GetPathName(), "") << "the catalogue was not saved";
}

// Close Project asks about unsaved edits by the project's name; Cancel keeps it, Discard
// closes it, its pane and the balancing pane's Add to Project with it.
TEST_F(ProjectPaneTest, CloseProjectAsksByNameAndLeavesNoProject) {
    Open();
    ASSERT_TRUE(Edit(0, ReportColumn::kNote, QStringLiteral("checked")));
    boxAnswers = {QMessageBox::Cancel, QMessageBox::Discard};
    const ScopedModalRunner runner = Answering();
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_CLOSE));
    ASSERT_NE(project->GetProject(), nullptr) << "cancelled";
    ASSERT_EQ(boxTexts.size(), 1u);
    EXPECT_TRUE(boxTexts[0].contains(QString::fromStdString(project->GetProject()->Header().name)))
        << boxTexts[0].toStdString();
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_CLOSE));
    EXPECT_EQ(project->GetProject(), nullptr);
    EXPECT_TRUE(project->Dock()->isHidden());
    EXPECT_FALSE(frame->QueryCommand(res::ID_PROJECT_CLOSE).m_bEnabled);
    EXPECT_FALSE(frame->QueryCommand(res::ID_PROJECT_SAVE).m_bEnabled);
    EXPECT_FALSE(frame->QueryCommand(res::ID_EDIT_UNDO).m_bEnabled);
    EXPECT_FALSE(frame->BalancingPane()->AddToProjectButton()->isEnabled());
}

// A row shows the setting made itself, never the nearest row of the step on show: the user's
// step when its rows hold the setting, else the coarsest that does, the chart's cursor and the
// balancing pane's measured setting on the same row.
TEST_F(ProjectPaneTest, ARowShowsItsSettingExactly) {
    Open();
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_VIEW_BALANCING));
    QTableView* table = project->Pane()->Table();
    const auto click = [&](int row, ReportColumn column) {
        const QModelIndex index = Model().index(row, static_cast<int>(column));
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
    };
    // Sports hall's valve is set to 20.84, typed into its cell.
    click(2, ReportColumn::kSetting);
    QTest::keyClick(table, Qt::Key_F2);
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("20.84"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(project->GetProject()->Valve(2).setting, 20.84f);
    struct Case {
        int row;
        int stepBefore;
        float setting;
        int stepShown;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 1.9f, 10, "1.9"},      // not a table point of STAD DN15: the 0.1 rows hold it
        {2, 0, 20.84f, 50, "20.84"},  // 0.02 is the coarsest step to hold it
        {8, 100, 1.9f, 100, "1.90"},  // the user's fine step holds it too and stays
        {3, 10, 2.6f, 10, "2.6"},     // the step shown holds it
    };
    for (const Case& c : cases) {
        click(c.row == 0 ? 1 : 0, ReportColumn::kTag);
        doc->SetStep(c.stepBefore);
        click(c.row, ReportColumn::kTag);
        EXPECT_EQ(doc->m_pSize, project->GetProject()->Valve(c.row).pSize) << c.row;
        EXPECT_EQ(doc->m_nStep, c.stepShown) << c.row;
        ASSERT_GE(doc->m_nSelRow, 0) << c.row;
        EXPECT_EQ(doc->GetRowPosition(doc->m_nSelRow, nullptr), c.setting) << c.row;
        EXPECT_EQ(frame->Table()->m_nSelRow, doc->m_nSelRow) << c.row;
        EXPECT_EQ(frame->Chart()->m_nCursorRow, doc->m_nSelRow) << c.row;
        EXPECT_EQ(frame->BalancingPane()->SettingField()->text(), QString::fromLatin1(c.text))
            << c.row;
    }
}

// Add Valve takes the tree's size, a new tag after the last and the design values of the
// valve worked on; an empty project starts from a flow the size can be set for.
TEST_F(ProjectPaneTest, AddValveTakesTheTreesSize) {
    Open();
    frame->Tree()->setCurrentItem(frame->Tree()->topLevelItem(0)->child(0)->child(1));
    const core::ValveSize* size = doc->m_pSize;
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_ADD_VALVE));
    ASSERT_EQ(Model().rowCount(), 13);
    const doc::ProjectValve& added = project->GetProject()->Valve(12);
    EXPECT_EQ(added.tag, "V-13");
    EXPECT_EQ(added.pSize, size);
    // Nothing is invented: the valve waits for its design, and nothing is judged until then.
    EXPECT_TRUE(added.noDesign);
    EXPECT_FALSE(added.designDpKpa.has_value());
    EXPECT_EQ(Cell(12, ReportColumn::kDesignFlow), QStringLiteral("-"));
    EXPECT_EQ(Cell(12, ReportColumn::kStatus), QStringLiteral("no design"));
    EXPECT_FALSE(project->GetProject()->Computed(12).proposal.has_value());
    EXPECT_EQ(project->Pane()->CurrentRow(), 12);
    ASSERT_TRUE(Edit(12, ReportColumn::kDesignFlow, QStringLiteral("100")));
    ASSERT_TRUE(Edit(12, ReportColumn::kDesignDp, QStringLiteral("10")));
    EXPECT_EQ(Cell(12, ReportColumn::kStatus), QStringLiteral("not set"));
    EXPECT_TRUE(project->GetProject()->Computed(12).proposal.has_value());
    // Emptied again, the flow is no design once more.
    ASSERT_TRUE(Edit(12, ReportColumn::kDesignFlow, QString()));
    EXPECT_EQ(Cell(12, ReportColumn::kStatus), QStringLiteral("no design"));
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_EQ(Model().rowCount(), 12);

    ASSERT_TRUE(project->NewProject() || !project->IsModified());
    ASSERT_EQ(Model().rowCount(), 0);
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_ADD_VALVE));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_ADD_VALVE));
    EXPECT_EQ(project->GetProject()->Valve(0).tag, "V-01");
    EXPECT_EQ(project->GetProject()->Valve(1).tag, "V-02");
    EXPECT_EQ(Cell(0, ReportColumn::kStatus), QStringLiteral("no design"));

    EXPECT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_REMOVE_VALVE));
    EXPECT_EQ(Model().rowCount(), 1);
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_EQ(Model().rowCount(), 2);
}

// Columns fit the text of the rows in view: a long location shows whole once its row is on
// screen, and not before, so that a large building is fitted from the rows seen.
TEST_F(ProjectPaneTest, ColumnsFitTheRowsInView) {
    frame->resize(900, 400);
    Open();
    QTableView* table = project->Pane()->Table();
    QApplication::processEvents();
    const int location = static_cast<int>(ReportColumn::kLocation);
    const QString longText = QStringLiteral("Boiler room, riser 1, behind the second door");
    const int needed = table->fontMetrics().horizontalAdvance(longText);
    const int last = Model().rowCount() - 1;
    table->scrollToTop();
    QApplication::processEvents();
    ASSERT_LT(table->rowAt(table->viewport()->height() - 1), last) << "every row is in view";

    ASSERT_TRUE(Edit(last, ReportColumn::kLocation, longText));
    table->scrollToTop();
    QApplication::processEvents();
    project->Pane()->FitColumns(true);
    EXPECT_LT(table->columnWidth(location), needed);
    table->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GE(table->columnWidth(location), needed);

    // Fitted afresh, as on opening, every column holds the text of every row in view.
    project->Pane()->FitColumns(true);
    for (int column = 0; column + 1 < Model().columnCount(); ++column) {
        const int first = table->rowAt(0);
        for (int row = first; row >= 0 && row <= table->rowAt(table->viewport()->height() - 1);
             ++row) {
            const QString text = Model().index(row, column).data().toString();
            EXPECT_GE(table->columnWidth(column), table->fontMetrics().horizontalAdvance(text))
                << row << "," << column;
        }
    }
}

// The projects opened and saved are offered again, newest first, apart from the catalogues'
// list; one whose file is gone leaves the list when chosen, and the list outlives the window.
TEST_F(ProjectPaneTest, RecentProjectsOpenTheLastAndForgetAGoneFile) {
    const ScopedModalRunner runner = Answering();
    const QString copy = Path(QStringLiteral("copy.qxproj"));
    ASSERT_TRUE(QFile::copy(kFixture, copy));
    EXPECT_FALSE(frame->QueryCommand(res::ID_PROJECT_RECENT).m_bEnabled);
    Open();
    ASSERT_TRUE(project->OpenProject(copy));
    const QString fixture = QFileInfo(kFixture).absoluteFilePath();
    EXPECT_EQ(project->RecentProjects(), QStringList({copy, fixture}));
    EXPECT_TRUE(app->RecentFiles().filter(QStringLiteral("qxproj")).isEmpty());

    ASSERT_TRUE(project->CloseProject());
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_RECENT));
    EXPECT_EQ(project->GetProject(), nullptr);
    EXPECT_EQ(project->RecentProjects(), QStringList({fixture}));
    EXPECT_EQ(CRecentProjects().List(), QStringList({fixture}));

    EXPECT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_RECENT));
    ASSERT_NE(project->GetProject(), nullptr);
    EXPECT_EQ(project->PathName(), fixture);
}

// Saved and opened again, a project is the same, members the program does not know included;
// the file dialog's name is used, and a saved project has nothing unsaved.
TEST_F(ProjectPaneTest, SavedProjectReopensTheSame) {
    Open();
    ASSERT_TRUE(Edit(5, ReportColumn::kMeasuredDp, QStringLiteral("9.5")));
    const std::string edited = Json();
    const ScopedModalRunner runner = Answering();
    fileAnswers.push_back(Path(QStringLiteral("saved.json")));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_SAVE_AS));
    EXPECT_EQ(project->PathName(), Path(QStringLiteral("saved.json")));
    EXPECT_FALSE(project->IsModified());
    EXPECT_TRUE(boxTexts.empty());

    QFile file(Path(QStringLiteral("saved.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char* kept : {"\"client\"", "\"instrument\"", "\"basis\""}) {
        EXPECT_TRUE(text.contains(kept)) << kept;
    }
    ASSERT_TRUE(project->OpenProject(Path(QStringLiteral("saved.json"))));
    EXPECT_EQ(Json(), edited);
    EXPECT_EQ(Cell(5, ReportColumn::kStatus), QStringLiteral("within"));
}

// Unsaved edits are asked about before New Project, Open Project and closing the window:
// Cancel keeps everything, Discard lets them go, Save writes them first. Undone back to the
// file's state, a project asks nothing.
TEST_F(ProjectPaneTest, UnsavedEditsAreAskedAbout) {
    Open();
    const ScopedModalRunner runner = Answering();
    ASSERT_TRUE(project->SaveProjectAs(Path(QStringLiteral("p.json"))));

    ASSERT_TRUE(Edit(0, ReportColumn::kNote, QStringLiteral("checked")));
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_TRUE(project->NewProject());
    EXPECT_TRUE(boxTexts.empty());

    ASSERT_TRUE(project->OpenProject(Path(QStringLiteral("p.json"))));
    ASSERT_TRUE(Edit(0, ReportColumn::kNote, QStringLiteral("checked")));
    boxAnswers = {QMessageBox::Cancel};
    EXPECT_FALSE(project->NewProject());
    EXPECT_EQ(boxTexts.size(), 1u);
    EXPECT_EQ(Model().rowCount(), 12);
    EXPECT_TRUE(project->IsModified());

    boxAnswers = {QMessageBox::Cancel};
    frame->close();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(boxTexts.size(), 2u);

    boxAnswers = {QMessageBox::Save};
    EXPECT_TRUE(project->OpenProject(kFixture));
    std::string error;
    const auto saved = doc::ReadProjectFile(Path(QStringLiteral("p.json")).toStdString(), &error);
    ASSERT_NE(saved, nullptr) << error;
    EXPECT_EQ(saved->Valve(0).note, "checked");

    ASSERT_TRUE(Edit(1, ReportColumn::kNote, QStringLiteral("not kept")));
    boxAnswers = {QMessageBox::Discard};
    EXPECT_TRUE(project->NewProject());
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_EQ(boxTexts.size(), 4u);
}

// The report exported as PDF has pages, and as CSV it is the command-line tool's file.
TEST_F(ProjectPaneTest, ExportedReportIsAPdfOrTheToolsCsv) {
    Open();
    const ScopedModalRunner runner = Answering();
    fileAnswers.push_back(Path(QStringLiteral("report.pdf")));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_EXPORT_REPORT));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {Path(QStringLiteral("report.pdf"))});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const qsizetype at = out.indexOf(QStringLiteral("Pages:"));
    ASSERT_NE(at, -1) << out.toStdString();
    EXPECT_GE(out.mid(at + 6).section('\n', 0, 0).trimmed().toInt(), 1);

    ASSERT_TRUE(project->ExportReport(Path(QStringLiteral("report.csv"))));
    QFile csv(Path(QStringLiteral("report.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QProcess cli;
    cli.start(QStringLiteral(QX_CLI_PATH), {QStringLiteral("report"), kFixture,
                                            QStringLiteral("--format"), QStringLiteral("csv")});
    ASSERT_TRUE(cli.waitForFinished(20000));
    ASSERT_EQ(cli.exitCode(), 0);
    EXPECT_EQ(csv.readAll(), cli.readAllStandardOutput());
    EXPECT_TRUE(boxTexts.empty());

    // A folder that cannot be written is reported, and nothing is left behind.
    EXPECT_FALSE(project->ExportReport(QStringLiteral("/nonexistent/folder/report.csv")));
    EXPECT_EQ(boxTexts.size(), 1u);
}

// File > Export Pre-setting Sheet writes the sheet to the file named, sorted by location: the
// fixture's last valve, in the gym, comes before its third, in the sports hall.
TEST_F(ProjectPaneTest, PresettingSheetIsExportedFromTheFileMenu) {
    EXPECT_FALSE(frame->QueryCommand(res::ID_PROJECT_EXPORT_PRESETTING).m_bEnabled);
    Open();
    const ScopedModalRunner runner = Answering();
    fileAnswers.push_back(Path(QStringLiteral("sheet.pdf")));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_EXPORT_PRESETTING));
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), Path(QStringLiteral("sheet.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Pre-setting sheet: Riverside school")))
        << out.toStdString();
    const qsizetype first = out.indexOf(QStringLiteral("Gym changing rooms"));
    const qsizetype later = out.indexOf(QStringLiteral("Sports hall"));
    EXPECT_NE(first, -1) << out.toStdString();
    EXPECT_LT(first, later) << out.toStdString();
    EXPECT_TRUE(boxTexts.empty());
}

// A file that is not a project is reported with the reason and changes nothing.
TEST_F(ProjectPaneTest, AFileThatIsNotAProjectChangesNothing) {
    Open();
    ASSERT_TRUE(Edit(0, ReportColumn::kNote, QStringLiteral("kept")));
    QFile bad(Path(QStringLiteral("bad.json")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{\"format\": \"quentorix-project\", \"version\": 1}");
    bad.close();
    const std::string json = Json();
    const ScopedModalRunner runner = Answering();
    boxAnswers = {QMessageBox::Discard, QMessageBox::Ok};
    EXPECT_FALSE(project->OpenProject(Path(QStringLiteral("bad.json"))));
    ASSERT_EQ(boxTexts.size(), 2u);
    EXPECT_NE(boxTexts[1].indexOf(QStringLiteral("bad.json")), -1) << boxTexts[1].toStdString();
    EXPECT_EQ(Json(), json);
}

// File > Import Design Values adds a spreadsheet's valves to the open project as one step that
// Undo takes back whole; a German desktop reads its decimal comma and semicolons, and a refused
// line is named and adds nothing.
TEST_F(ProjectPaneTest, ImportedDesignValuesAreOneUndoableStep) {
    Open();
    const int before = project->GetProject()->ValveCount();
    const auto write = [this](const QString& name, const char* text) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return Path(name);
    };
    const QString good = write(QStringLiteral("design.csv"),
                               "tag;location;manufacturer;type;size;design_flow_lh;design_dp_kpa\n"
                               "N-1;Dach;TA;STAD;DN20;0,4 m3/h;10\nN-2;Dach;TA;STAD;15;150;\n");
    const QString bad = write(QStringLiteral("bad.csv"),
                              "tag;manufacturer;type;size;design_flow_lh\nN-3;TA;STAD;15;150\n"
                              "N-4;TA;STAD;15;viel\n");
    const ScopedLocale german{QLocale(QLocale::German, QLocale::Germany)};
    const ScopedModalRunner runner = Answering();

    fileAnswers = {bad};
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_IMPORT_DESIGN));
    ASSERT_EQ(boxTexts.size(), 1u);
    EXPECT_NE(boxTexts[0].indexOf(QDir::toNativeSeparators(bad) + QStringLiteral(":3: ")), -1)
        << boxTexts[0].toStdString();
    EXPECT_EQ(project->GetProject()->ValveCount(), before);
    EXPECT_FALSE(project->IsModified());

    fileAnswers = {good};
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_IMPORT_DESIGN));
    ASSERT_EQ(project->GetProject()->ValveCount(), before + 2);
    EXPECT_EQ(Cell(before, ReportColumn::kTag), QStringLiteral("N-1"));
    EXPECT_EQ(Cell(before, ReportColumn::kValve), QStringLiteral("TA STAD DN20"));
    EXPECT_EQ(Cell(before + 1, ReportColumn::kTag), QStringLiteral("N-2"));
    EXPECT_DOUBLE_EQ(project->GetProject()->Valve(before).designFlowLh, 400.0);
    EXPECT_FALSE(project->GetProject()->Valve(before + 1).designDpKpa.has_value());

    EXPECT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_EQ(Json(), doc::ProjectJson(*ReadFixture()));
    EXPECT_FALSE(frame->QueryCommand(res::ID_EDIT_UNDO).m_bEnabled);
    EXPECT_TRUE(frame->ExecuteCommand(res::ID_EDIT_REDO));
    EXPECT_EQ(project->GetProject()->ValveCount(), before + 2);
}

// Without a project the import starts a new one holding the imported valves.
TEST_F(ProjectPaneTest, ImportingWithoutAProjectStartsOne) {
    QFile file(Path(QStringLiteral("design.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("tag,manufacturer,type,size,design_flow_lh\nA-1,TA,STAD,15,120\n");
    file.close();
    const ScopedLocale english{QLocale(QLocale::English, QLocale::UnitedKingdom)};
    const ScopedModalRunner runner = Answering();
    ASSERT_TRUE(project->ImportDesignValues(Path(QStringLiteral("design.csv"))));
    ASSERT_NE(project->GetProject(), nullptr);
    EXPECT_EQ(project->GetProject()->ValveCount(), 1);
    EXPECT_EQ(Cell(0, ReportColumn::kTag), QStringLiteral("A-1"));
    EXPECT_TRUE(boxTexts.empty());
}

// Saved into another folder, a project still names its valve data file: the name, relative to
// the project's folder, is made relative to the new one.
TEST_F(ProjectPaneTest, SavingElsewhereKeepsTheValveDataFileFound) {
    ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("site/data")));
    ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("copy")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_FIXTURES_DIR "/own_valves.csv"),
                            Path(QStringLiteral("site/data/own_valves.csv"))));
    QFile file(Path(QStringLiteral("site/p.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "quentorix-project", "version": 1, "name": "n", "site": "s",
        "engineer": "e", "date": "2024-05-17", "catalogue": "data/own_valves.csv",
        "density": 1000, "tolerance_percent": {"low": -10, "high": 10}, "valves": []})");
    file.close();
    ASSERT_TRUE(project->OpenProject(Path(QStringLiteral("site/p.json"))));
    ASSERT_TRUE(project->SaveProjectAs(Path(QStringLiteral("copy/p.json"))));
    EXPECT_EQ(*project->GetProject()->Header().cataloguePath, "../site/data/own_valves.csv");
    std::string error;
    EXPECT_NE(doc::ReadProjectFile(Path(QStringLiteral("copy/p.json")).toStdString(), &error),
              nullptr)
        << error;
}

// A project started on an opened CSV file works on that file's values, names it as its valve
// data, and opened again shows and evaluates its valves on it, whatever is on show before.
TEST_F(ProjectPaneTest, AProjectOnAnOpenedCsvIsSavedAndReopenedOnIt) {
    const QString data = Path(QStringLiteral("mine.csv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_FIXTURES_DIR "/own_valves.csv"), data));
    ASSERT_TRUE(app->OpenDocumentFile(data));
    ASSERT_TRUE(project->NewProject());
    ASSERT_TRUE(project->GetProject()->Header().cataloguePath.has_value());
    EXPECT_EQ(QString::fromStdString(*project->GetProject()->Header().cataloguePath), data);
    // TA STAD DN15 of the file: Kv 0.365 at 2, where the built-in size has 1.05.
    frame->Tree()->setCurrentItem(frame->Tree()->topLevelItem(0)->child(0)->child(0));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_ADD_VALVE));
    ASSERT_TRUE(Edit(0, ReportColumn::kSetting, QStringLiteral("2")));
    EXPECT_EQ(Cell(0, ReportColumn::kKvAtSetting), QStringLiteral("0.365"));
    ASSERT_TRUE(project->SaveProjectAs(Path(QStringLiteral("p.json"))));

    app->OnFileNew();
    ASSERT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::BuiltIn);
    ASSERT_TRUE(project->OpenProject(Path(QStringLiteral("p.json"))));
    EXPECT_EQ(Cell(0, ReportColumn::kKvAtSetting), QStringLiteral("0.365"));
    project->SelectValve(0);
    EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::CsvFile);
    EXPECT_EQ(qtp::DecodeFileName(doc->GetPathName()), data);
    EXPECT_EQ(doc->GetKv(2.0f), 0.365f);
    EXPECT_EQ(frame->Tree()->currentItem()->text(0), QStringLiteral("DN15"));

    // A project on the built-in catalogue brings the tree back to it.
    ASSERT_TRUE(project->OpenProject(kFixture));
    project->SelectValve(0);
    EXPECT_EQ(doc->GetCatalogueSource(), doc::CatalogueSource::BuiltIn);
}

// A valve's size is changed in its row to another size of the project's catalogue, which the
// editor offers as one types; one step of undo brings the old size back.
TEST_F(ProjectPaneTest, AValvesSizeChangesInItsRowAsOneUndoableStep) {
    Open();
    const QStringList sizes = Model().SizeNames();
    EXPECT_EQ(sizes.size(), 529);
    EXPECT_TRUE(sizes.contains(QStringLiteral("TA STAD DN20")));
    EXPECT_TRUE(sizes.contains(QStringLiteral("Comap 750 A->B DN10")));
    const QString before = Cell(0, ReportColumn::kKvAtSetting);
    ASSERT_TRUE(Edit(0, ReportColumn::kValve, QStringLiteral("TA STAD DN20")));
    EXPECT_EQ(project->GetProject()->Valve(0).size, "DN20");
    EXPECT_EQ(Cell(0, ReportColumn::kValve), QStringLiteral("TA STAD DN20"));
    const core::ValveSize* dn20 = project->GetProject()->Valve(0).pSize;
    ASSERT_NE(dn20, nullptr);
    EXPECT_STREQ(dn20->name, "20");
    EXPECT_NE(Cell(0, ReportColumn::kKvAtSetting), before);
    EXPECT_FALSE(Edit(0, ReportColumn::kValve, QStringLiteral("TA STAD DN17")));
    EXPECT_EQ(project->GetProject()->Valve(0).size, "DN20");
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_EQ(project->GetProject()->Valve(0).size, "DN15");
    EXPECT_EQ(Cell(0, ReportColumn::kKvAtSetting), before);
}

// The texts typed into the properties dialog; a null field is left as the dialog shows it.
struct PropertiesInput {
    const char* name = nullptr;
    const char* density = nullptr;
    const char* low = nullptr;
    const char* high = nullptr;
};

class ProjectPropertiesTest : public ProjectPaneTest {
  protected:
    // Answers the properties dialog: types input, presses OK, and records what the dialog
    // showed before and said after.
    ScopedModalRunner Typing(const PropertiesInput& input,
                             std::function<void(CProjectPropertiesDialog&)> before = {}) {
        return ScopedModalRunner([this, input, before = std::move(before)](QDialog& dialog) {
            auto* properties = dynamic_cast<CProjectPropertiesDialog*>(&dialog);
            if (properties == nullptr) {
                return int{QDialog::Rejected};
            }
            if (before) {
                before(*properties);
            }
            for (auto [text, field] : {std::pair{input.name, properties->NameField()},
                                       std::pair{input.density, properties->DensityField()},
                                       std::pair{input.low, properties->LowField()},
                                       std::pair{input.high, properties->HighField()}}) {
                if (text != nullptr) {
                    field->setText(QString::fromUtf8(text));
                }
            }
            properties->accept();
            message = properties->Message()->text();
            return properties->result();
        });
    }

    // The fixture with the header the dialog is to make.
    static std::unique_ptr<doc::Project> Expected(double density, double low, double high) {
        std::unique_ptr<doc::Project> expected = ReadFixture();
        doc::ProjectHeader header = expected->Header();
        header.density = density;
        header.tolerance = {low, high};
        doc::ProjectFault fault;
        EXPECT_TRUE(expected->SetHeader(header, &fault)) << fault.reason;
        return expected;
    }
    void ExpectCells(const doc::Project& expected) const {
        for (int row = 0; row < expected.ValveCount(); ++row) {
            for (int c = 0; c < doc::kReportColumnCount; ++c) {
                EXPECT_EQ(Cell(row, static_cast<ReportColumn>(c)).toStdString(),
                          doc::ReportCell(expected, row, static_cast<ReportColumn>(c)))
                    << row << "," << c;
            }
        }
    }

    QString message;
};

// The dialog shows the header as it is; a new density and tolerance recompute every row as the
// project computes them, in one step that Undo takes back whole and Redo makes again.
TEST_F(ProjectPropertiesTest, NewDensityAndToleranceRecomputeAndUndoRestores) {
    EXPECT_FALSE(frame->QueryCommand(res::ID_PROJECT_PROPERTIES).m_bEnabled);
    Open();
    EXPECT_TRUE(frame->QueryCommand(res::ID_PROJECT_PROPERTIES).m_bEnabled);
    const std::string original = Json();
    QString shownName;
    QString shownCatalogue;
    QString shownLow;
    {
        // The fluid picker sets the density field; the tolerance is typed with a "%" and,
        // under a German locale, a decimal comma.
        const ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        const ScopedModalRunner runner =
            Typing({"School, heating", nullptr, "-2,5 %", "3"}, [&](CProjectPropertiesDialog& d) {
                shownName = d.NameField()->text();
                shownCatalogue = d.CatalogueLabel()->text();
                shownLow = d.LowField()->text();
                d.FluidPicker()->SetFluid(core::Fluid{core::FluidKind::kPropyleneGlycol, 30, 20});
            });
        ASSERT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_PROPERTIES));
    }
    EXPECT_EQ(shownName, QStringLiteral("Riverside school, heating"));
    EXPECT_EQ(shownCatalogue, QStringLiteral("built-in catalogue"));
    EXPECT_EQ(shownLow, QStringLiteral("-10"));
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();

    // Propylene glycol 30 % at 20 °C, the project's fluid now, gives the density.
    const std::unique_ptr<doc::Project> expected =
        Expected(core::LookUpFluid({core::FluidKind::kPropyleneGlycol, 30, 20}).properties.density,
                 -2.5, 3.0);
    EXPECT_TRUE(project->GetProject()->Header().fluid.has_value());
    EXPECT_EQ(project->GetProject()->Header().name, "School, heating");
    ExpectCells(*expected);
    // The narrower band turns valves that were within into low or high ones.
    EXPECT_LT(expected->Totals().within, ReadFixture()->Totals().within);
    EXPECT_NE(project->Dock()->windowTitle().indexOf(QStringLiteral("School, heating")), -1);
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(project->UndoStack().count(), 1);

    EXPECT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_EQ(Json(), original);
    ExpectCells(*ReadFixture());
    EXPECT_FALSE(project->IsModified());
    EXPECT_NE(project->Dock()->windowTitle().indexOf(QStringLiteral("Riverside")), -1);

    EXPECT_TRUE(frame->ExecuteCommand(res::ID_EDIT_REDO));
    ExpectCells(*expected);
    EXPECT_EQ(project->GetProject()->Header().name, "School, heating");
}

// Values the project refuses keep the dialog open with the reason, and change nothing.
// The properties choose the project's valve data: its valves are then evaluated on it, one
// step of undo returns to the catalogue before, and data that lacks a valve's size is refused
// whole.
TEST_F(ProjectPropertiesTest, ValveDataChosenInThePropertiesEvaluatesTheValves) {
    const QString data = Path(QStringLiteral("mine.csv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_FIXTURES_DIR "/own_valves.csv"), data));
    ASSERT_TRUE(project->NewProject());
    frame->Tree()->setCurrentItem(frame->Tree()->topLevelItem(0)->child(0)->child(2));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_ADD_VALVE));
    ASSERT_TRUE(Edit(0, ReportColumn::kSetting, QStringLiteral("2")));
    ASSERT_EQ(Cell(0, ReportColumn::kKvAtSetting), QStringLiteral("1.05"));
    {
        const ScopedModalRunner typing = Typing({}, [&](CProjectPropertiesDialog& dialog) {
            dialog.ChooseCatalogue(data.toStdString());
        });
        ASSERT_TRUE(project->EditProperties());
    }
    EXPECT_EQ(QString::fromStdString(*project->GetProject()->Header().cataloguePath), data);
    EXPECT_EQ(Cell(0, ReportColumn::kKvAtSetting), QStringLiteral("0.365"));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_EDIT_UNDO));
    EXPECT_FALSE(project->GetProject()->Header().cataloguePath.has_value());
    EXPECT_EQ(Cell(0, ReportColumn::kKvAtSetting), QStringLiteral("1.05"));

    // The published library has no TA STAD DN15.
    const ScopedModalRunner answering = Answering();
    {
        const ScopedModalRunner typing = Typing({}, [&](CProjectPropertiesDialog& dialog) {
            dialog.ChooseCatalogue(std::string("published"));
        });
        EXPECT_FALSE(project->EditProperties());
    }
    EXPECT_FALSE(project->GetProject()->Header().cataloguePath.has_value());
}

TEST_F(ProjectPropertiesTest, RefusedValuesAreShownAndChangeNothing) {
    Open();
    struct Case {
        PropertiesInput input;
        const char* reason;
    };
    const Case cases[] = {
        {{"Renamed", "3000", nullptr, nullptr}, "3000"},
        {{"Renamed", "499", nullptr, nullptr}, "499"},
        {{"Renamed", "heavy", nullptr, nullptr}, "heavy"},
        {{"Renamed", nullptr, "5", nullptr}, "above 0"},
        {{"Renamed", nullptr, nullptr, "-1"}, "below 0"},
        {{"Renamed", nullptr, "low", nullptr}, "has no number"},
        {{"Renamed", nullptr, nullptr, "inf"}, "is not a finite number"},
        {{"Renamed", "1028,4", nullptr, nullptr}, "\"1028,4\": use 1028.4"},
        {{"Renamed", nullptr, "-2,5", nullptr}, "\"-2,5\": use -2.5"},
    };
    const std::string json = Json();
    for (const Case& c : cases) {
        const ScopedModalRunner runner = Typing(c.input);
        EXPECT_TRUE(frame->ExecuteCommand(res::ID_PROJECT_PROPERTIES));
        EXPECT_NE(message.indexOf(QString::fromUtf8(c.reason)), -1)
            << c.reason << ": " << message.toStdString();
        EXPECT_EQ(Json(), json) << c.reason;
        EXPECT_EQ(project->UndoStack().count(), 0) << c.reason;
        EXPECT_FALSE(project->IsModified()) << c.reason;
    }
    // OK on the values as shown is no edit at all.
    const ScopedModalRunner runner = Typing({});
    EXPECT_FALSE(project->EditProperties());
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(project->UndoStack().count(), 0);
}

// The saved file carries the new header and keeps the members the program does not know.
TEST_F(ProjectPropertiesTest, SavingWritesTheNewHeaderAndKeepsUnknownMembers) {
    Open();
    {
        const ScopedModalRunner runner = Typing({"Annex", "988", "-7", "12"});
        ASSERT_TRUE(project->EditProperties());
    }
    const QString path = Path(QStringLiteral("annex.json"));
    ASSERT_TRUE(project->SaveProjectAs(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char* kept : {"\"client\"", "\"instrument\"", "\"basis\""}) {
        EXPECT_TRUE(text.contains(kept)) << kept;
    }
    std::string error;
    const std::unique_ptr<doc::Project> saved = doc::ReadProjectFile(path.toStdString(), &error);
    ASSERT_NE(saved, nullptr) << error;
    const doc::ProjectHeader& header = saved->Header();
    EXPECT_EQ(header.name, "Annex");
    EXPECT_EQ(header.site, "12 Mill Lane");
    EXPECT_EQ(header.date, "2024-05-17");
    EXPECT_EQ(header.density, 988.0);
    EXPECT_EQ(header.tolerance.lowPercent, -7.0);
    EXPECT_EQ(header.tolerance.highPercent, 12.0);
    // Nothing else of the file changed.
    const std::unique_ptr<doc::Project> expected = Expected(988.0, -7.0, 12.0);
    doc::ProjectHeader renamed = expected->Header();
    renamed.name = "Annex";
    doc::ProjectFault fault;
    ASSERT_TRUE(expected->SetHeader(renamed, &fault));
    EXPECT_EQ(doc::ProjectJson(*saved), doc::ProjectJson(*expected));
}

}  // namespace
