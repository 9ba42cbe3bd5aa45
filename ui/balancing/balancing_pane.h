#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/correction.h"
#include "core/reading_confidence.h"
#include "core/setting_solver.h"
#include "core/size_finder.h"
#include "core/units.h"
#include "framework/command_target.h"

class CFluidPicker;
class CQuentorixView;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace doc {
class CQuentorixDoc;
}

// What the pane last computed. A part whose inputs are bad or missing is not valid and holds
// nothing else.
struct BalancingResults {
    bool designValid = false;
    double flowLh = 0.0;
    double dpKpa = 0.0;
    double density = core::kWaterDensity;
    core::SettingProposal proposal;  // valid with designValid
    std::string reason;              // why there is no setting, empty when one was found
    // With a fluid picked: its Reynolds number in the size's nominal bore at the design flow,
    // when the size's name is a DN.
    std::optional<double> reynolds;

    bool measuredValid = false;
    float measuredSetting = 0.0f;
    double measuredDpKpa = 0.0;
    double measuredKv = 0.0;
    double measuredFlowLh = 0.0;
    double ratio = 0.0;  // measured flow / design flow; valid with designValid as well
    std::optional<double> closedDpKpa;
    // With designValid as well: how far the reading can be trusted (the instrument's defaults
    // and ±10 %), and the setting that brings the valve to the design flow.
    core::ReadingAssessment reading;
    std::optional<core::Correction> correction;
};

// The balancing pane: the setting for a design flow and Δp, the flow a Δp read at a setting
// means, and the sizes of the catalogue that reach the design Kv. It follows the document's
// selected size and row only while it is active (shown), and while it shows a proposal it
// draws the design point over the chart; inactive, it leaves the document and the chart
// exactly as they were without it.
class CBalancingPane final : public QWidget, public fw::CommandTarget {
    Q_DECLARE_TR_FUNCTIONS(CBalancingPane)

  public:
    // Section of the settings that keeps the units, the scope and the last valid inputs.
    static constexpr const char* kSection = "Balancing";

    explicit CBalancingPane(QWidget* parent = nullptr);
    ~CBalancingPane() override;

    // The document to follow and the chart to draw on; selectSize chooses a size as a click in
    // the tree does. Reads the settings.
    void Connect(doc::CQuentorixDoc* doc, CQuentorixView* chart,
                 std::function<void(int, int, int)> selectSize);
    // What Add to Project does with the design flow (l/h) and Δp (kPa); the button is offered
    // while a project is open and the design is valid.
    void SetAddToProject(std::function<void(double, double)> add);
    void SetProjectOpen(bool open);
    // Fills the design and measured groups with a project valve's values (l/h, kPa, kg/m³),
    // written in the units the boxes show; the measured setting follows the selected row.
    void ShowValve(double flowLh, std::optional<double> dpKpa, double density,
                   std::optional<double> measuredDpKpa);
    // Shown: joins the document's views and computes; hidden: leaves them and takes the
    // design point off the chart.
    void SetActive(bool active);
    bool IsActive() const;

    // Recomputes every group from the fields and the document's size and row.
    void Recompute();
    const BalancingResults& Results() const { return m_results; }
    // The results as plain text lines, as Copy puts them on the clipboard.
    QString ResultsText() const;

    // Lists the sizes that reach the design Kv in the chosen scope.
    void FindSizes();
    const std::vector<core::SizeMatch>& Matches() const { return m_matches; }
    // Selects the size of a row of the sizes table (in its current sort order), found by its
    // names in the document's catalogue; nothing when the catalogue no longer has it.
    void SelectMatchRow(int row);
    // Empties the sizes table, as any change of the design or the catalogue does.
    void ClearMatches();
    // Selects the table row nearest the proposal.
    void GoToSetting();

    // Copy while the keyboard focus is inside the pane; nothing else.
    bool OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) override;

    QLineEdit* FlowField() const { return m_pFlow; }
    QComboBox* FlowUnitBox() const { return m_pFlowUnit; }
    QLineEdit* DpField() const { return m_pDp; }
    QComboBox* DpUnitBox() const { return m_pDpUnit; }
    QLineEdit* DensityField() const { return m_pDensity; }
    CFluidPicker* FluidPicker() const { return m_pFluid; }
    QLabel* DesignMessage() const { return m_pDesignMessage; }
    // The design group, whose title says what the selected size's values are, its tooltip
    // also where they come from.
    QGroupBox* DesignGroup() const { return m_pDesign; }
    QPushButton* GoToSettingButton() const { return m_pGoTo; }
    QPushButton* AddToProjectButton() const { return m_pAddToProject; }
    QLineEdit* SettingField() const { return m_pSetting; }
    QLineEdit* MeasuredDpField() const { return m_pMeasuredDp; }
    QComboBox* MeasuredUnitBox() const { return m_pMeasuredUnit; }
    QLineEdit* ClosedDpField() const { return m_pClosedDp; }
    QComboBox* ClosedUnitBox() const { return m_pClosedUnit; }
    QLabel* MeasuredMessage() const { return m_pMeasuredMessage; }
    QComboBox* ScopeBox() const { return m_pScope; }
    QPushButton* FindButton() const { return m_pFind; }
    QTableWidget* SizesTable() const { return m_pSizes; }
    // The value labels of the results, for the layout's checks and the text copy.
    const std::vector<std::pair<QString, QLabel*>>& ResultRows() const { return m_rows; }

  protected:
    // The text of the data line for the selected size; empty without a catalogue.
    QString DataText() const;
    // The data line: the kind of the selected size's values, the whole of DataText() as tip.
    void ShowData();

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class DocListener;

    void OnDocUpdate(long hint);
    void ComputeDesign();
    void ComputeMeasured();
    void ShowDesign();
    void ShowMeasured();
    void UpdateOverlay();
    void FollowSelectedRow();
    void ReadSettings();
    void SaveSettings();
    void OnUnitChanged(QLineEdit* field, QComboBox* box, bool flow);
    // Sets the unit box to a unit typed after the number ("4.4 m3/h").
    void TakeTypedUnit(QLineEdit* field, QComboBox* box, bool flow);
    QString FlowText(double flowLh) const;
    QString DpText(double dpKpa, core::PressureUnit unit) const;

    doc::CQuentorixDoc* m_pDoc = nullptr;
    CQuentorixView* m_pChart = nullptr;
    std::function<void(int, int, int)> m_fnSelectSize;
    std::function<void(double, double)> m_fnAddToProject;
    bool m_bProjectOpen = false;
    std::unique_ptr<DocListener> m_pListener;
    bool m_bActive = false;
    bool m_bReadingSettings = false;

    QLineEdit* m_pFlow = nullptr;
    QComboBox* m_pFlowUnit = nullptr;
    QLineEdit* m_pDp = nullptr;
    QComboBox* m_pDpUnit = nullptr;
    QLineEdit* m_pDensity = nullptr;
    CFluidPicker* m_pFluid = nullptr;
    QGroupBox* m_pDesign = nullptr;
    QLabel* m_pDesignMessage = nullptr;
    QLabel* m_pKvRequired = nullptr;
    QLabel* m_pSettings = nullptr;
    QLabel* m_pProposal = nullptr;
    QLabel* m_pFlowAtRounded = nullptr;
    QLabel* m_pDeviation = nullptr;
    QPushButton* m_pGoTo = nullptr;
    QPushButton* m_pAddToProject = nullptr;

    QLineEdit* m_pSetting = nullptr;
    QLineEdit* m_pMeasuredDp = nullptr;
    QComboBox* m_pMeasuredUnit = nullptr;
    QLineEdit* m_pClosedDp = nullptr;
    QComboBox* m_pClosedUnit = nullptr;
    QLabel* m_pMeasuredMessage = nullptr;
    QLabel* m_pMeasuredKv = nullptr;
    QLabel* m_pMeasuredFlow = nullptr;
    QLabel* m_pRatio = nullptr;
    QLabel* m_pBand = nullptr;
    QLabel* m_pCorrection = nullptr;

    QComboBox* m_pScope = nullptr;
    QPushButton* m_pFind = nullptr;
    QLabel* m_pSizesMessage = nullptr;
    QTableWidget* m_pSizes = nullptr;

    std::vector<std::pair<QString, QLabel*>> m_rows;
    BalancingResults m_results;
    std::vector<core::SizeMatch> m_matches;
    const core::Manufacturer* m_pMatchesCatalogue = nullptr;  // what m_matches were found in
    QHash<QString, QVariant> m_stored;
};
