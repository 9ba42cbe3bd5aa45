/*
 * Finds the valve setting for a design flow and pressure drop, turns a pressure drop read on site
 * into a flow and a correction, and lists catalogue sizes that suit the design. Edits and document
 * hints end in Recompute, which parses the fields into m_results and then refreshes the labels,
 * the chart overlay and the stored settings from there. Error texts pass from the computing to the
 * showing methods as properties on the message labels. Connect has to come before SetActive, and
 * the pane listens to the document only while it is active.
 */
#include "ui/balancing/balancing_pane.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "core/flow.h"
#include "core/fluid.h"
#include "core/heat_load.h"
#include "core/kv_eval.h"
#include "core/number_format.h"
#include "document/quentorix_doc.h"
#include "framework/view.h"
#include "platform/qt/cp1252.h"
#include "platform/qt/pdf_page.h"
#include "platform/qt/settings_profile.h"
#include "platform/qt/translation.h"
#include "res/command_ids.h"
#include "ui/balancing/fluid_picker.h"
#include "ui/field_numbers.h"
#include "views/chart_view.h"

namespace {

// These counts bound the casts between a combo box index and a core unit. The boxes list units 0
// to count - 1, and ReadSettings replaces a stored index outside that range, so the counts have to
// follow the core enums.
constexpr int kFlowUnits = 5;
constexpr int kPressureUnits = 7;

// QT_TRANSLATE_NOOP only marks the text for the translators under this context. The lookup itself
// happens in the constructor's tr call, as a compile-time constant cannot be translated.
constexpr const char* kDensityTip = QT_TRANSLATE_NOOP(
    "CBalancingPane",
    "Only the density of the fluid is corrected for, not its viscosity: Kv is measured with "
    "water, and a viscous fluid passes less than these figures say.");

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString Fixed(double value, int decimals) {
    return FieldText(core::FormatFixed(value, decimals));
}

// A value as a person would type it: six significant digits at most, no trailing zeros, in
// the locale's form.
QString Typed(double value) {
    // The value goes through text twice: the first pass rounds to six digits, the second writes
    // the shortest form of the rounded number. 1234.5678 becomes 1234.57, and 2.50000 becomes 2.5.
    return FieldText(core::FormatShortest(std::stod(core::FormatSignificant(value, 6))));
}

QString KvCvText(const core::ValveSize* size, double kv) {
    return FieldText(core::FormatKvCv(size, kv));
}

QString DeviationText(double percent) {
    return FieldText(core::FormatDeviation(percent));
}

// The quantity a flow or pressure field holds in the given unit, read as the field reads it.
std::optional<double> FieldQuantity(const QString& text, bool flow, int unit) {
    // Zero is accepted although ComputeDesign refuses it, because this serves the change of unit,
    // where 0 is a quantity like another. Text that does not parse gives nullopt, and
    // OnUnitChanged then leaves it as typed.
    const std::string typed = FieldInput(text);
    const char separator = FieldDecimalSeparator();
    const core::ParsedQuantity q =
        flow ? core::ParseFlow(typed, static_cast<core::FlowUnit>(unit), core::ZeroIs::kAllowed,
                               separator)
             : core::ParsePressure(typed, static_cast<core::PressureUnit>(unit),
                                   core::ZeroIs::kAllowed, separator);
    return q.ok() ? std::optional<double>(q.value) : std::nullopt;
}

// The "invalid" property remembers the current state, so a keystroke that changes nothing does not
// set the palette again. A property not yet set reads as false, which matches a new field.
// Starting from the application's palette means that unmarking restores the normal background.
void MarkField(QLineEdit* field, bool bad) {
    if (field->property("invalid").toBool() == bad) {
        return;
    }
    QPalette palette = QApplication::palette(field);
    if (bad) {
        palette.setColor(QPalette::Base, QColor(255, 214, 214));
    }
    field->setPalette(palette);
    field->setProperty("invalid", bad);
}

QLabel* ValueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Starts hidden, and a hidden widget takes no room in its layout, so the group grows only when
// ShowMessage has something to say.
QLabel* MessageLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->hide();
    return label;
}

// Empty text hides the label as well as clearing it. ResultsText relies on both when it decides
// whether a message belongs in the copy.
void ShowMessage(QLabel* label, const QString& text, bool error) {
    label->setText(text);
    label->setStyleSheet(error ? QStringLiteral("color: #b00000;") : QString());
    label->setVisible(!text.isEmpty());
}

// Sorts by the number a cell stands for, not by its text.
class NumberItem final : public QTableWidgetItem {
  public:
    NumberItem(const QString& text, double key) : QTableWidgetItem(text) {
        setData(Qt::UserRole, key);
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The table sorts its rows through this operator. Compared as text, "100" would come before
    // "20"; the keys under Qt::UserRole put 20 first. Both cells need such a key, so each column
    // is filled with NumberItem.
    bool operator<(const QTableWidgetItem& other) const override {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

// A size is kept by its names, so that a row never selects another size of a changed catalogue.
constexpr int kNamesRole = Qt::UserRole + 1;

}  // namespace

// The pane's place among the document's views while it is active.
class CBalancingPane::DocListener final : public fw::View {
  public:
    explicit DocListener(CBalancingPane& pane) : m_pane(pane) {}
    void OnInitialUpdate() override {
        // Another catalogue: the sizes listed may no longer be in it.
        m_pane.ClearMatches();
        // Passed as a new size so that OnDocUpdate also takes the setting from the selected row.
        // With a hint outside its list, the measured part would be recomputed with a setting from
        // the former catalogue.
        m_pane.OnDocUpdate(doc::HINT_NEWSIZE);
    }
    void OnUpdate(fw::View*, long hint) override { m_pane.OnDocUpdate(hint); }

  private:
    // The pane creates and holds this listener, and its destructor detaches it from the document
    // first, so no update arrives through this reference while the pane is being taken down.
    CBalancingPane& m_pane;
};

// Builds the three groups, then connects the signals, and fills in the default density last. The
// order matters: setting the density fires textChanged, which runs Recompute and ClearMatches, and
// these touch widgets of all three groups.
CBalancingPane::CBalancingPane(QWidget* parent)
    : QWidget(parent), m_pListener(std::make_unique<DocListener>(*this)) {
    setObjectName(QStringLiteral("BalancingPane"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    // Creates the value label, hands it back through the reference and records it with its caption
    // in m_rows. ResultsText walks m_rows, so the order of these calls is also the order of the
    // copied lines.
    const auto addRow = [this](QFormLayout* form, const QString& label, QLabel*& value) {
        value = ValueLabel(this);
        form->addRow(label, value);
        m_rows.emplace_back(label, value);
    };
    // Two results on one line of the form, each still its own row of the copied text.
    const auto addPair = [this](QFormLayout* form, const QString& label, QLabel*& value,
                                const QString& second, QLabel*& secondValue, QWidget* extra) {
        value = ValueLabel(this);
        secondValue = ValueLabel(this);
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        // The gap is two digits wide in the value's own fixed-width font, so it scales with the
        // font.
        line->setSpacing(2 * value->fontMetrics().horizontalAdvance(QLatin1Char('0')));
        line->addWidget(value);
        line->addWidget(secondValue, 1);
        if (extra != nullptr) {
            line->addWidget(extra);
        }
        form->addRow(label, line);
        m_rows.emplace_back(label, value);
        m_rows.emplace_back(second, secondValue);
    };
    const auto compact = [](QFormLayout* form) {
        form->setVerticalSpacing(3);
        form->setContentsMargins(6, 4, 6, 4);
    };
    const auto labelFor = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        // The buddy gives the caption's & shortcut its target: Alt with the marked letter moves
        // the focus to the field.
        label->setBuddy(buddy);
        return label;
    };
    const auto unitBox = [this](bool flow) {
        auto* box = new QComboBox(this);
        const int count = flow ? kFlowUnits : kPressureUnits;
        // Units are added in enum order, so the index of an item equals its enumerator. Other
        // methods cast currentIndex() straight to the unit type, which breaks if this list is
        // sorted or filtered.
        for (int i = 0; i < count; ++i) {
            box->addItem(Utf8(flow ? core::UnitSymbol(static_cast<core::FlowUnit>(i))
                                   : core::UnitSymbol(static_cast<core::PressureUnit>(i))));
        }
        // The "unit" property holds the unit in which the field's number is written. When
        // currentIndexChanged arrives the box already shows the new unit, so OnUnitChanged needs
        // this to know what to convert from.
        box->setProperty("unit", box->currentIndex());
        return box;
    };
    const auto withUnit = [](QLineEdit* field, QWidget* unit) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(field, 1);
        row->addWidget(unit);
        return row;
    };

    // Design. Its title also says what data the results rest on, in a few words that keep the
    // pane's size; its tooltip and the copy say it all.
    auto* design = new QGroupBox(tr("Design"), this);
    m_pDesign = design;
    auto* designForm = new QFormLayout(design);
    m_pFlow = new QLineEdit(design);
    m_pFlowUnit = unitBox(true);
    m_pDp = new QLineEdit(design);
    m_pDpUnit = unitBox(false);
    m_pDensity = new QLineEdit(design);
    // The picker is given the density field, so that field has to be created before it.
    m_pFluid = new CFluidPicker(m_pDensity, design);
    m_pDensity->setMinimumWidth(8 * m_pDensity->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    m_pDensity->setToolTip(tr(kDensityTip));
    m_pFlow->setPlaceholderText(tr("design flow"));
    m_pFlow->setToolTip(
        tr("The design flow, or a heat load and its temperature difference with "
           "the fluid picked below: 2.5kW 20K"));
    m_pDp->setPlaceholderText(tr("pressure drop"));
    auto* densityRow = new QHBoxLayout;
    densityRow->setContentsMargins(0, 0, 0, 0);
    densityRow->addWidget(m_pDensity, 1);
    densityRow->addWidget(new QLabel(Utf8("kg/m\u00B3"), design));
    compact(designForm);
    designForm->addRow(labelFor(tr("F&low:"), m_pFlow), withUnit(m_pFlow, m_pFlowUnit));
    designForm->addRow(labelFor(tr("\u0394&p:"), m_pDp), withUnit(m_pDp, m_pDpUnit));
    designForm->addRow(labelFor(tr("&Density:"), m_pDensity), densityRow);
    designForm->addRow(labelFor(tr("Fl&uid:"), m_pFluid->KindBox()), m_pFluid);
    m_pDesignMessage = MessageLabel(design);
    designForm->addRow(m_pDesignMessage);
    addRow(designForm, tr("Kv required:"), m_pKvRequired);
    addRow(designForm, tr("Settings:"), m_pSettings);
    m_pGoTo = new QPushButton(tr("&Go to setting"), design);
    m_pGoTo->setToolTip(tr("Select the table row nearest the proposal"));
    m_pAddToProject = new QPushButton(tr("Add to Pro&ject"), design);
    m_pAddToProject->setToolTip(
        tr("Add a valve of this size with this design to the open project"));
    m_pAddToProject->setEnabled(false);
    // Both buttons on the proposal's line, which a button makes as high already.
    auto* buttons = new QWidget(design);
    auto* buttonsLine = new QHBoxLayout(buttons);
    buttonsLine->setContentsMargins(0, 0, 0, 0);
    buttonsLine->addWidget(m_pGoTo);
    buttonsLine->addWidget(m_pAddToProject);
    // addPair makes and records two value labels, but the proposal has one result and two buttons.
    // The second label was recorded last, so pop_back removes exactly that entry. It has to go
    // before the label is deleted, or ResultsText would follow a dangling pointer. Deleting a
    // widget also takes it out of its layout.
    QLabel* spare = nullptr;
    addPair(designForm, tr("Proposal:"), m_pProposal, QString(), spare, buttons);
    m_rows.pop_back();
    delete spare;
    addPair(designForm, tr("Flow there:"), m_pFlowAtRounded, tr("Deviation:"), m_pDeviation,
            nullptr);
    outer->addWidget(design);

    // Measured.
    auto* measured = new QGroupBox(tr("Measured"), this);
    auto* measuredForm = new QFormLayout(measured);
    m_pSetting = new QLineEdit(measured);
    m_pSetting->setPlaceholderText(tr("the selected row's"));
    m_pMeasuredDp = new QLineEdit(measured);
    m_pMeasuredDp->setPlaceholderText(tr("as read"));
    m_pMeasuredUnit = unitBox(false);
    m_pClosedDp = new QLineEdit(measured);
    m_pClosedDp->setPlaceholderText(tr("optional"));
    m_pClosedDp->setToolTip(tr(
        "The \u0394p read with the valve closed: the whole pressure the circuit makes available. "
        "With it the correction is computed; without it, estimated."));
    m_pClosedUnit = unitBox(false);
    compact(measuredForm);
    measuredForm->addRow(labelFor(tr("&Setting:"), m_pSetting), m_pSetting);
    // withUnit returns its layout so that the closed-valve reading can join the same line. The
    // layout has no parent until addRow takes it over.
    auto* readRow = withUnit(m_pMeasuredDp, m_pMeasuredUnit);
    readRow->addWidget(labelFor(tr("&closed:"), m_pClosedDp));
    readRow->addWidget(m_pClosedDp, 1);
    readRow->addWidget(m_pClosedUnit);
    measuredForm->addRow(labelFor(tr("\u0394p &read:"), m_pMeasuredDp), readRow);
    m_pMeasuredMessage = MessageLabel(measured);
    measuredForm->addRow(m_pMeasuredMessage);
    addRow(measuredForm, tr("Kv there:"), m_pMeasuredKv);
    addPair(measuredForm, tr("Flow:"), m_pMeasuredFlow, tr("Deviation:"), m_pRatio, nullptr);
    addRow(measuredForm, tr("Reading:"), m_pBand);
    addRow(measuredForm, tr("Correction:"), m_pCorrection);
    outer->addWidget(measured);

    // Sizes that fit.
    auto* sizes = new QGroupBox(tr("Sizes that fit"), this);
    auto* sizesLayout = new QVBoxLayout(sizes);
    auto* sizesRow = new QHBoxLayout;
    m_pScope = new QComboBox(sizes);
    // The position of these two items is their meaning: FindSizes takes index 0 as the current
    // manufacturer, and the index is what gets stored. A third item would also need a higher limit
    // in ReadSettings.
    m_pScope->addItem(tr("This manufacturer"));
    m_pScope->addItem(tr("Whole catalogue"));
    m_pFind = new QPushButton(tr("F&ind sizes"), sizes);
    sizesRow->addWidget(m_pScope, 1);
    sizesRow->addWidget(m_pFind);
    sizesLayout->addLayout(sizesRow);
    m_pSizesMessage = MessageLabel(sizes);
    sizesLayout->addWidget(m_pSizesMessage);
    m_pSizes = new QTableWidget(0, 4, sizes);
    m_pSizes->setHorizontalHeaderLabels({tr("Size"), tr("Setting"), tr("Open %"), tr("Deviation")});
    m_pSizes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pSizes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pSizes->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pSizes->verticalHeader()->hide();
    m_pSizes->horizontalHeader()->setStretchLastSection(true);
    m_pSizes->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pSizes->setMinimumHeight(5 * m_pSizes->fontMetrics().height());
    sizesLayout->setContentsMargins(6, 4, 6, 4);
    sizesLayout->setSpacing(3);
    sizesLayout->addWidget(m_pSizes, 1);
    outer->addWidget(sizes, 1);

    // textChanged fires for text set by code as well as typed text. Methods that fill fields
    // therefore block the signals and call Recompute once, rather than recomputing on a mix of old
    // and new values.
    for (QLineEdit* field : {m_pFlow, m_pDp, m_pDensity, m_pSetting, m_pMeasuredDp, m_pClosedDp}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this] { Recompute(); });
    }
    // The sizes listed answer the design: any change of it takes them away.
    for (QLineEdit* field : {m_pFlow, m_pDp, m_pDensity}) {
        connect(field, &QLineEdit::textChanged, this, [this] { ClearMatches(); });
    }
    // While ReadSettings restores the fields, a change of fluid must not recompute from a
    // half-filled pane; ReadSettings does that once at its end.
    m_pFluid->onChanged = [this] {
        if (!m_bReadingSettings) {
            ClearMatches();
            Recompute();
        }
    };
    // A unit typed after the number sets the field's unit box.
    connect(m_pFlow, &QLineEdit::textEdited, this,
            [this] { TakeTypedUnit(m_pFlow, m_pFlowUnit, true); });
    connect(m_pDp, &QLineEdit::textEdited, this,
            [this] { TakeTypedUnit(m_pDp, m_pDpUnit, false); });
    connect(m_pMeasuredDp, &QLineEdit::textEdited, this,
            [this] { TakeTypedUnit(m_pMeasuredDp, m_pMeasuredUnit, false); });
    connect(m_pClosedDp, &QLineEdit::textEdited, this,
            [this] { TakeTypedUnit(m_pClosedDp, m_pClosedUnit, false); });
    // This signal also fires when code moves the box. ReadSettings raises m_bReadingSettings
    // against it, and TakeTypedUnit blocks the box, so that neither rewrites the number in the
    // field.
    connect(m_pFlowUnit, &QComboBox::currentIndexChanged, this,
            [this] { OnUnitChanged(m_pFlow, m_pFlowUnit, true); });
    connect(m_pDpUnit, &QComboBox::currentIndexChanged, this,
            [this] { OnUnitChanged(m_pDp, m_pDpUnit, false); });
    connect(m_pMeasuredUnit, &QComboBox::currentIndexChanged, this,
            [this] { OnUnitChanged(m_pMeasuredDp, m_pMeasuredUnit, false); });
    connect(m_pClosedUnit, &QComboBox::currentIndexChanged, this,
            [this] { OnUnitChanged(m_pClosedDp, m_pClosedUnit, false); });
    // The scope affects neither the design nor the measured results, so no Recompute is needed.
    // The list goes because it was found for the other scope, and the choice has to be saved here.
    connect(m_pScope, &QComboBox::currentIndexChanged, this, [this] {
        ClearMatches();
        SaveSettings();
    });
    connect(m_pGoTo, &QPushButton::clicked, this, [this] { GoToSetting(); });
    connect(m_pAddToProject, &QPushButton::clicked, this, [this] {
        if (m_fnAddToProject && m_results.designValid) {
            // The results hold litres per hour and kilopascal whatever the unit boxes show, so the
            // receiver gets the same units each time.
            m_fnAddToProject(m_results.flowLh, m_results.dpKpa);
        }
    });
    connect(m_pFind, &QPushButton::clicked, this, [this] { FindSizes(); });
    connect(m_pSizes, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { SelectMatchRow(index.row()); });

    // With no document connected yet, the recomputation this sets off yields no results and saves
    // nothing.
    m_pDensity->setText(FieldText(core::FormatShortest(core::kWaterDensity)));
    ShowDesign();
    ShowMeasured();
}

CBalancingPane::~CBalancingPane() {
    // Leaves the document's views without touching the chart, which may be gone already.
    m_pListener->Attach(nullptr, nullptr);
}

// The pointers are set before ReadSettings, whose closing Recompute already uses the document and
// the chart. The listener is not attached here; that waits for SetActive(true).
void CBalancingPane::Connect(doc::CQuentorixDoc* doc, CQuentorixView* chart,
                             std::function<void(int, int, int)> selectSize) {
    m_pDoc = doc;
    m_pChart = chart;
    m_fnSelectSize = std::move(selectSize);
    ReadSettings();
}

void CBalancingPane::SetAddToProject(std::function<void(double, double)> add) {
    m_fnAddToProject = std::move(add);
    // The callback is one of three conditions for the Add to Project button. Nothing needs
    // computing again, so showing the design is enough to update the button.
    ShowDesign();
}

void CBalancingPane::SetProjectOpen(bool open) {
    m_bProjectOpen = open;
    ShowDesign();
}

// Takes litres per hour and kilopascal and divides by the size of the unit shown: 20 kPa in a box
// whose unit is 100 kPa appears as 0.2. A missing pressure becomes an empty field.
void CBalancingPane::ShowValve(double flowLh, std::optional<double> dpKpa, double density,
                               std::optional<double> measuredDpKpa) {
    const auto flowUnit = static_cast<core::FlowUnit>(m_pFlowUnit->currentIndex());
    const auto dpUnit = static_cast<core::PressureUnit>(m_pDpUnit->currentIndex());
    const auto measuredUnit = static_cast<core::PressureUnit>(m_pMeasuredUnit->currentIndex());
    // In the units the boxes show, as the user would have typed them.
    const auto pressure = [](std::optional<double> kpa, core::PressureUnit unit) {
        return kpa ? Typed(*kpa / core::KiloPascalPer(unit)) : QString();
    };
    const std::pair<QLineEdit*, QString> texts[] = {
        {m_pFlow, Typed(flowLh / core::LitresPerHourPer(flowUnit))},
        {m_pDp, pressure(dpKpa, dpUnit)},
        {m_pDensity, Typed(density)},
        {m_pMeasuredDp, pressure(measuredDpKpa, measuredUnit)},
    };
    for (const auto& [field, text] : texts) {
        // Blocked so that the four texts count as one change, followed by the single Recompute
        // below. A pressure left empty here counts as not yet entered, because ComputeDesign
        // complains about empty text only in a modified field.
        const QSignalBlocker block(field);
        field->setText(text);
        field->setModified(false);
    }
    // The project's density is a number, not a fluid.
    m_pFluid->SetFluid(std::nullopt);
    ClearMatches();
    // Takes the setting from the row selected in the document, since the measured pressure drop
    // means nothing without one. It comes before Recompute because it changes the field with
    // signals blocked.
    FollowSelectedRow();
    Recompute();
}

// Does nothing before Connect, or when the state is already the wanted one, so the listener is not
// attached twice.
void CBalancingPane::SetActive(bool active) {
    if (m_pDoc == nullptr || active == m_bActive) {
        return;
    }
    m_bActive = active;
    if (active) {
        // While inactive, the pane heard nothing from the document, so the catalogue may have been
        // replaced since the search. The matches point into the old one and have to go. After
        // ClearMatches the remembered pointer is null, so clearing an empty list again does no
        // harm.
        if (m_pDoc->m_pManufacturers != m_pMatchesCatalogue) {
            ClearMatches();
        }
        m_pListener->Attach(m_pDoc, nullptr);
        FollowSelectedRow();
        Recompute();
    } else {
        m_pListener->Attach(nullptr, nullptr);
        // m_bActive is already false here, which makes UpdateOverlay take the proposal off the
        // chart.
        UpdateOverlay();
    }
}

bool CBalancingPane::IsActive() const {
    return m_bActive;
}

void CBalancingPane::OnDocUpdate(long hint) {
    // Another size keeps the list of fitting sizes, since it answers the design inputs.
    if (hint == doc::HINT_NEWSIZE || hint == doc::HINT_NEWROW || hint == doc::HINT_NEWSTEP) {
        // These hints overwrite the Setting field with the selected row's position. With another
        // hint, a setting typed by hand survives the recomputation.
        FollowSelectedRow();
    }
    Recompute();
}

void CBalancingPane::FollowSelectedRow() {
    if (m_pDoc == nullptr || m_pDoc->m_nSelRow < 0 || m_pDoc->m_pSize == nullptr) {
        return;
    }
    const int decimals =
        core::GetRowPositionDecimals(m_pDoc->GetPositionDecimals(), m_pDoc->m_nStep);
    const QString text = Fixed(m_pDoc->GetRowPosition(m_pDoc->m_nSelRow, nullptr), decimals);
    // An unchanged text is left alone, which keeps the cursor and selection in the field. The
    // signals are blocked because the callers recompute right afterwards.
    if (m_pSetting->text() != text) {
        const QSignalBlocker block(m_pSetting);
        m_pSetting->setText(text);
    }
}

QString CBalancingPane::DataText() const {
    if (m_pDoc == nullptr || m_pDoc->m_nManufacturers == 0 || m_pDoc->m_pSize == nullptr) {
        return {};
    }
    const std::string text = doc::DescribeProvenance(
        m_pDoc->GetProvenance(m_pDoc->m_nManufacturer, m_pDoc->m_nType, m_pDoc->m_nSize));
    return tr("Valve data: ") + QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void CBalancingPane::ShowData() {
    if (m_pDoc == nullptr || m_pDoc->m_nManufacturers == 0 || m_pDoc->m_pSize == nullptr) {
        m_pDesign->setTitle(tr("Design"));
        m_pDesign->setToolTip(QString());
        return;
    }
    const doc::Provenance p =
        m_pDoc->GetProvenance(m_pDoc->m_nManufacturer, m_pDoc->m_nType, m_pDoc->m_nSize);
    // Core returns its names untranslated, so they are looked up under core's own translation
    // context rather than with tr.
    QString text = tr("Design on %1 data")
                       .arg(qtp::TranslatedUtf8(qtp::kCoreContext, core::ValuesName(p.values)));
    if (core::NeedsDataSheetCheck(p.values)) {
        text += tr(", unchecked");
    }
    m_pDesign->setTitle(text);
    m_pDesign->setToolTip(DataText());
}

// ComputeDesign has to come first: ComputeMeasured compares the reading with the design flow and
// uses the density it leaves behind. In the other order a reading would be judged against the
// previous design. This runs on each keystroke, which is affordable for the settings because
// SaveSettings writes only what changed.
void CBalancingPane::Recompute() {
    ShowData();
    ComputeDesign();
    ComputeMeasured();
    ShowDesign();
    ShowMeasured();
    UpdateOverlay();
    SaveSettings();
}

void CBalancingPane::ComputeDesign() {
    BalancingResults& r = m_results;
    // Cleared first, so that an early return leaves the design marked as not usable. The old flow
    // and pressure drop stay in the structure, so readers have to test designValid before using
    // them.
    r.designValid = false;
    r.proposal = {};
    r.reason.clear();
    QStringList errors;
    // Parses one field, colours it, and adds a failure to the error list under the field's
    // caption. Blank and bad text both return nullopt, but only bad text adds an error. ShowDesign
    // uses that difference to choose between a prompt and an error.
    const auto take = [&](QLineEdit* field, const QString& name, auto parse) {
        const QString text = field->text();
        // A field nobody has typed in yet is not an error, only not there yet.
        if (text.trimmed().isEmpty() && !field->isModified()) {
            MarkField(field, false);
            return std::optional<double>();
        }
        const core::ParsedQuantity q = parse(FieldInput(text));
        MarkField(field, !q.ok());
        if (!q.ok()) {
            errors.append(name + QStringLiteral(": ") + QString::fromStdString(q.error));
            return std::optional<double>();
        }
        return std::optional<double>(q.value);
    };
    const auto flowUnit = static_cast<core::FlowUnit>(m_pFlowUnit->currentIndex());
    const auto dpUnit = static_cast<core::PressureUnit>(m_pDpUnit->currentIndex());
    const char separator = FieldDecimalSeparator();
    // A design flow, or a heat load and its temperature difference ("2.5kW 20K") carried by
    // the fluid picked.
    const std::optional<double> flow = take(m_pFlow, tr("Flow"), [&](const std::string& t) {
        core::ParsedQuantity q = core::ParseFlow(t, flowUnit, core::ZeroIs::kRefused, separator);
        // Tries each space in turn as the border between load and temperature difference. For "2.5
        // kW 20K" the first cut gives "2.5" and "kW 20K", which is refused; the second gives "2.5
        // kW" and "20K", which fits. If no cut fits, the error of ParseFlow stands.
        for (std::size_t cut = t.find(' '); !q.ok() && cut != std::string::npos;
             cut = t.find(' ', cut + 1)) {
            const std::string load = t.substr(0, cut);
            const core::ParsedQuantity w =
                core::ParseHeatLoad(load, core::PowerUnit::kWatt, separator);
            const core::ParsedQuantity k = core::ParseTemperatureDifference(
                t.substr(cut + 1), core::TemperatureDifferenceUnit::kKelvin, separator);
            // The load has to end in a letter, that is, carry its unit. Otherwise two bare numbers
            // such as "500 20" could pass as watts and kelvin when the user mistyped a flow.
            if (!w.ok() || !k.ok() || !std::isalpha(static_cast<unsigned char>(load.back()))) {
                continue;
            }
            // A typed density is not enough here, since the specific heat comes from the picked
            // fluid. Without one, the parser's message is replaced by one that says what to do,
            // and the search ends.
            const std::optional<core::FluidProperties> fluid = m_pFluid->Properties();
            if (!fluid) {
                q.error = "\"" + t +
                          "\" is a heat load: pick the fluid, whose specific heat turns it into a "
                          "flow";
                break;
            }
            // As an example, 2500 W over 20 K in water, at about 4190 J/(kg K), is 2500 / (4190 *
            // 20) = 0.0298 kg/s, or roughly 107 litres per hour.
            q = core::HeatLoadFlow(w.value, k.value, fluid->density, fluid->specificHeat);
        }
        return q;
    });
    const std::optional<double> dp = take(m_pDp, tr("\u0394p"), [&](const std::string& t) {
        return core::ParsePressure(t, dpUnit, core::ZeroIs::kRefused, separator);
    });
    const std::optional<double> density =
        take(m_pDensity, tr("Density"),
             [&](const std::string& t) { return core::ParseDensity(t, separator); });
    // A fluid that the picker reports as wrong blocks the design even when the density field still
    // holds a good number.
    if (!m_pFluid->Error().isEmpty()) {
        errors.append(tr("Fluid: ") + m_pFluid->Error());
    }
    // Kept on the label so that ShowDesign can be called by itself, as SetProjectOpen does,
    // without parsing the fields again.
    m_pDesignMessage->setProperty("errors", errors.join('\n'));
    // The density is set even when the design fails, because ComputeMeasured can work out a flow
    // without a design. The "valid" property tells it whether this is the user's density or the
    // fallback to water.
    r.density = density.value_or(core::kWaterDensity);
    m_pDensity->setProperty("valid", density.has_value());
    if (!errors.isEmpty() || !flow || !dp || !density || m_pDoc == nullptr ||
        m_pDoc->m_nManufacturers == 0 || m_pDoc->m_pSize == nullptr) {
        return;
    }
    r.flowLh = *flow;
    r.dpKpa = *dp;
    r.density = *density;
    // By the usual definition of Kv, 1000 litres of water per hour at 10 kPa, which is 0.1 bar,
    // need 1 / sqrt(0.1) = 3.16.
    r.proposal = core::ProposeSetting(m_pDoc->m_pSize, r.flowLh, r.dpKpa, r.density);
    r.reason = core::NoSettingReason(m_pDoc->m_pSize, r.proposal.crossings, r.proposal.kvRequired);
    r.reynolds.reset();
    const std::optional<core::FluidProperties> fluid = m_pFluid->Properties();
    const std::optional<double> bore = core::NominalBoreMm(m_pDoc->m_pSize->name);
    // Viscosity is known only for a picked fluid, and the bore only if the size's name yields one,
    // so the number is optional. For example, 1000 l/h in DN20 flows at 0.88 m/s; at a viscosity
    // of 1 mm²/s that gives about 17,700, at 2.5 mm²/s about 7,100, which brings up the warning in
    // ShowDesign.
    if (fluid && bore) {
        r.reynolds = core::ReynoldsNumber(r.flowLh, *bore, fluid->kinematicViscosity);
    }
    // Valid means that the inputs were good, not that this size has a setting for them. FindSizes
    // and Add to Project need no more than that; code that uses the proposed setting also tests
    // proposal.found().
    r.designValid = true;
}

void CBalancingPane::ComputeMeasured() {
    BalancingResults& r = m_results;
    r.measuredValid = false;
    QStringList errors;
    const core::ValveSize* size = m_pDoc != nullptr ? m_pDoc->m_pSize : nullptr;
    const char separator = FieldDecimalSeparator();
    core::Setting setting;
    bool haveSetting = false;
    const QString settingText = m_pSetting->text();
    // A blank setting is no error, since the field normally follows the selected row. Without a
    // size there is no table to check against, so typed text is then neither parsed nor marked.
    if (settingText.trimmed().isEmpty()) {
        MarkField(m_pSetting, false);
    } else if (size != nullptr) {
        // A setting made on a handwheel: hundredths at most, inside the size's table.
        const core::ParsedSetting parsed = core::ParseSetting(
            FieldInput(settingText), size, core::SettingFrom::kHandwheel, separator);
        MarkField(m_pSetting, !parsed.ok());
        if (parsed.ok()) {
            setting = parsed.setting;
            haveSetting = true;
        } else {
            errors.append(tr("Setting: ") + QString::fromStdString(parsed.error));
        }
    }
    std::optional<double> dp;
    const QString dpText = m_pMeasuredDp->text();
    if (dpText.trimmed().isEmpty() && !m_pMeasuredDp->isModified()) {
        MarkField(m_pMeasuredDp, false);
    } else {
        // Zero is a legitimate reading: it stands for no flow through the valve. The design's
        // pressure drop, by contrast, may not be zero.
        const core::ParsedQuantity q = core::ParsePressure(
            FieldInput(dpText), static_cast<core::PressureUnit>(m_pMeasuredUnit->currentIndex()),
            core::ZeroIs::kAllowed, separator);
        MarkField(m_pMeasuredDp, !q.ok());
        if (q.ok()) {
            dp = q.value;
        } else {
            errors.append(tr("\u0394p read: ") + QString::fromStdString(q.error));
        }
    }
    std::optional<double> closed;
    const QString closedText = m_pClosedDp->text();
    if (closedText.trimmed().isEmpty()) {
        MarkField(m_pClosedDp, false);
    } else {
        // Zero is refused here because a closed valve takes up all the pressure available to the
        // circuit, and with none there would be nothing to correct. Left blank, the value stays
        // absent and the correction is made without it.
        const core::ParsedQuantity q = core::ParsePressure(
            FieldInput(closedText), static_cast<core::PressureUnit>(m_pClosedUnit->currentIndex()),
            core::ZeroIs::kRefused, separator);
        MarkField(m_pClosedDp, !q.ok());
        if (q.ok()) {
            closed = q.value;
        } else {
            errors.append(tr("\u0394p closed: ") + QString::fromStdString(q.error));
        }
    }
    const bool densityValid = m_pDensity->property("valid").toBool();
    // Raised only once the setting and the reading are both there. Until then the user still has
    // to fill in this group, and a bad density is already reported under Design.
    if (!densityValid && errors.isEmpty() && haveSetting && dp) {
        errors.append(tr("A valid density is needed in Design."));
    }
    m_pMeasuredMessage->setProperty("errors", errors.join('\n'));
    if (!errors.isEmpty() || !haveSetting || !dp || !densityValid || size == nullptr) {
        return;
    }
    r.measuredSetting = setting.node;
    r.measuredDpKpa = *dp;
    // The uncached evaluation: the one-entry cache belongs to the chart's drawing.
    r.measuredKv = core::GetKvUncached(size, r.measuredSetting, m_pDoc->m_nHalfWindow);
    r.measuredFlowLh = core::FlowFromKv(r.measuredKv, r.measuredDpKpa, r.density);
    // With a design of 1000 l/h, a reading that gives 1200 l/h makes the ratio 1.2, which
    // ShowMeasured prints as a deviation of 100 * (1.2 - 1) = 20 percent. Without a design the 0.0
    // is only a filler, and ShowMeasured prints words in its place.
    r.ratio = r.designValid ? r.measuredFlowLh / r.flowLh : 0.0;
    r.closedDpKpa = closed;
    r.correction.reset();
    if (r.designValid) {
        // The default Instrument is used here and again in ShowMeasured, which quotes its smallest
        // pressure drop. Both have to use the same instrument, or the text would name a limit that
        // was not applied.
        r.reading = core::AssessReading(size, r.measuredFlowLh, r.measuredDpKpa, r.flowLh,
                                        r.density, -10.0, 10.0, core::Instrument{});
        const core::Correction c = core::CorrectSetting(
            size, {r.measuredKv, r.measuredDpKpa, closed}, r.flowLh, r.density);
        if (c.ok()) {
            r.correction = c;
        } else if (r.measuredFlowLh > 0.0) {
            // When there is flow but no correction, the failure is put down to the closed-valve
            // field, and returning before measuredValid is set makes ShowMeasured show the error
            // instead of figures. With no measured flow the correction is just left out and the
            // other results are shown.
            MarkField(m_pClosedDp, true);
            QString error = QString::fromStdString(c.error);
            error[0] = error[0].toUpper();
            m_pMeasuredMessage->setProperty("errors", error + QLatin1Char('.'));
            return;
        }
    }
    r.measuredValid = true;
}

// Measured flows use the design's flow unit as well, as there is only one box for it. DpText takes
// its unit as an argument because the design and measured boxes may differ.
QString CBalancingPane::FlowText(double flowLh) const {
    const auto unit = static_cast<core::FlowUnit>(m_pFlowUnit->currentIndex());
    return FieldText(core::FormatFlow(flowLh, unit));
}

QString CBalancingPane::DpText(double dpKpa, core::PressureUnit unit) const {
    return FieldText(core::FormatPressureDrop(dpKpa, unit));
}

void CBalancingPane::ShowDesign() {
    const BalancingResults& r = m_results;
    const core::ValveSize* size = m_pDoc != nullptr ? m_pDoc->m_pSize : nullptr;
    // Emptied first, so that the early returns below leave no figure from an earlier design on the
    // screen or in the copied text, which skips empty labels.
    for (QLabel* value :
         {m_pKvRequired, m_pSettings, m_pProposal, m_pFlowAtRounded, m_pDeviation}) {
        value->clear();
    }
    const QString errors = m_pDesignMessage->property("errors").toString();
    // Going to a setting needs a proposal. Adding to the project needs only a valid design, an
    // open project and a receiver, so it also works for a size that cannot reach the Kv.
    m_pGoTo->setEnabled(r.designValid && r.proposal.found());
    m_pAddToProject->setEnabled(r.designValid && m_bProjectOpen && m_fnAddToProject);
    if (!r.designValid) {
        ShowMessage(m_pDesignMessage,
                    errors.isEmpty() ? tr("Enter the design flow and \u0394p.") : errors,
                    !errors.isEmpty());
        return;
    }
    m_pKvRequired->setText(KvCvText(size, r.proposal.kvRequired));
    // The required Kv stays visible, and the reason is shown as a plain message rather than an
    // error: the input is right, but this size has no setting for it.
    if (!r.proposal.found()) {
        ShowMessage(m_pDesignMessage, QString::fromStdString(r.reason), false);
        return;
    }
    // Kv is measured in turbulent flow of water; a viscous flow may pass less.
    if (r.reynolds && *r.reynolds < core::kTurbulentReynolds) {
        ShowMessage(
            m_pDesignMessage,
            tr("Reynolds number %1 in DN%2, below 10,000: the Kv, measured with water, "
               "may overstate the flow; the maker's correction applies.")
                .arg(QString::number(std::round(*r.reynolds), 'f', 0))
                .arg(FieldText(core::FormatShortest(*core::NominalBoreMm(m_pDoc->m_pSize->name)))),
            false);
    } else {
        ShowMessage(m_pDesignMessage, QString(), false);
    }
    const int decimals = core::GetSettingDecimals(size);
    QStringList settings;
    // More than one setting can appear if the size's curve passes the required Kv more than once.
    // They get one decimal more than the proposal, so 3.47 can be seen beside a proposal of 3.5.
    for (const float setting : r.proposal.crossings.settings) {
        settings.append(Fixed(setting, decimals + 1));
    }
    m_pSettings->setText(settings.join(QStringLiteral(", ")));
    m_pProposal->setText(Fixed(r.proposal.proposalRounded, decimals));
    // This flow and the deviation belong to the rounded setting, the one a person can actually
    // turn the valve to, not to the exact crossing.
    m_pFlowAtRounded->setText(FlowText(r.proposal.flowLhAtRounded));
    m_pDeviation->setText(DeviationText(r.proposal.deviationPercent));
}

void CBalancingPane::ShowMeasured() {
    const BalancingResults& r = m_results;
    const core::ValveSize* size = m_pDoc != nullptr ? m_pDoc->m_pSize : nullptr;
    for (QLabel* value : {m_pMeasuredKv, m_pMeasuredFlow, m_pRatio, m_pBand, m_pCorrection}) {
        value->clear();
    }
    const QString errors = m_pMeasuredMessage->property("errors").toString();
    if (!r.measuredValid) {
        ShowMessage(
            m_pMeasuredMessage,
            errors.isEmpty() ? tr("Select a row or type a setting, and the \u0394p read.") : errors,
            !errors.isEmpty());
        return;
    }
    ShowMessage(m_pMeasuredMessage, QString(), false);
    m_pMeasuredKv->setText(KvCvText(size, r.measuredKv));
    m_pMeasuredFlow->setText(FlowText(r.measuredFlowLh));
    m_pRatio->setText(r.designValid ? DeviationText(100.0 * (r.ratio - 1.0))
                                    : tr("no valid design"));
    if (!r.designValid) {
        return;
    }
    QString reading =
        qtp::TranslatedUtf8(qtp::kCoreContext, core::ReadingStateName(r.reading.state));
    // A semicolon between the parts: with a decimal comma, ", " would run into the numbers.
    reading += QStringLiteral("; ") + FlowText(r.reading.band.lowLh) + Utf8(" \u2013 ") +
               FlowText(r.reading.band.highLh);
    if (r.reading.settingForMinDp) {
        reading += tr("; set %1 for %2 at the design flow")
                       .arg(Fixed(*r.reading.settingForMinDp, core::GetSettingDecimals(size)),
                            DpText(core::Instrument{}.minDpKpa, core::PressureUnit::kKiloPascal));
    }
    m_pBand->setText(reading);
    if (r.correction) {
        const core::Correction& c = *r.correction;
        QString text = qtp::TranslatedUtf8(qtp::kCoreContext, core::CorrectionKindName(c.kind));
        // Both the corrected setting and the predicted flow may be missing; the text then consists
        // of the name of the correction's kind alone.
        if (c.settingCorrected) {
            text += tr(": set %1").arg(Fixed(*c.settingCorrected, core::GetSettingDecimals(size)));
        }
        if (c.flowPredictedLh) {
            text += QStringLiteral("; ") + FlowText(*c.flowPredictedLh);
        }
        m_pCorrection->setText(text);
        m_pCorrection->setToolTip(QString::fromStdString(c.reason));
    }
}

void CBalancingPane::UpdateOverlay() {
    if (m_pChart == nullptr) {
        return;
    }
    const BalancingResults& r = m_results;
    // If one of these no longer holds, the other branch removes the marker, so a mark for an
    // outdated design does not stay on the chart.
    if (m_bActive && r.designValid && r.proposal.found()) {
        m_pChart->SetOverlay(ChartOverlay{r.proposal.kvRequired, r.proposal.proposalRounded});
    } else {
        m_pChart->SetOverlay(std::nullopt);
    }
}

QString CBalancingPane::ResultsText() const {
    QStringList lines;
    if (m_pDoc != nullptr && m_pDoc->m_nManufacturers > 0 && m_pDoc->m_pSize != nullptr) {
        const int m = m_pDoc->m_nManufacturer;
        const int t = m_pDoc->m_nType;
        const core::Manufacturer& maker = m_pDoc->m_pManufacturers[m];
        // Catalogue names are stored as Windows-1252 bytes and have to be converted, or accented
        // letters would come out wrong in the copied text.
        lines.append(qtp::FromCp1252(maker.name) + ' ' +
                     qtp::FromCp1252(core::TypeNameWithArrow(maker.types[t].name, '-')) +
                     QStringLiteral(" DN") + qtp::FromCp1252(m_pDoc->m_pSize->name));
        lines.append(DataText());
    }
    const BalancingResults& r = m_results;
    const auto dpUnit = static_cast<core::PressureUnit>(m_pDpUnit->currentIndex());
    if (r.designValid) {
        lines.append(tr("Design flow: ") + FlowText(r.flowLh));
        lines.append(tr("Design \u0394p: ") + DpText(r.dpKpa, dpUnit));
        lines.append(tr("Density: ") + FieldText(core::FormatDensity(r.density)));
    }
    const auto add = [&](const QLabel* message, const std::vector<QLabel*>& values) {
        // Walks m_rows rather than the given list, so that the captions and their order come from
        // the form; the list only says which rows belong to this part. The text is taken from the
        // labels and so has the units and number format seen on the screen.
        for (const auto& [name, value] : m_rows) {
            if (std::find(values.begin(), values.end(), value) != values.end() &&
                !value->text().isEmpty()) {
                lines.append(name + ' ' + value->text());
            }
        }
        // A message that is showing goes along with the figures, so a warning about a low Reynolds
        // number is not lost when the results are pasted elsewhere.
        if (!message->text().isEmpty() && !message->isHidden()) {
            lines.append(message->text());
        }
    };
    add(m_pDesignMessage,
        {m_pKvRequired, m_pSettings, m_pProposal, m_pFlowAtRounded, m_pDeviation});
    if (r.measuredValid) {
        const auto unit = static_cast<core::PressureUnit>(m_pMeasuredUnit->currentIndex());
        lines.append(tr("Measured at setting %1: \u0394p %2")
                         .arg(FieldText(core::FormatSetting(r.measuredSetting)),
                              DpText(r.measuredDpKpa, unit)));
    }
    add(m_pMeasuredMessage, {m_pMeasuredKv, m_pMeasuredFlow, m_pRatio});
    return lines.join('\n') + '\n';
}

void CBalancingPane::GoToSetting() {
    if (m_pDoc == nullptr || !m_results.designValid || !m_results.proposal.found()) {
        return;
    }
    // The proposal can lie between two rows of the table: with rows at 3.0 and 3.5, a proposal of
    // 3.3 selects 3.5.
    m_pDoc->SelectRow(m_pDoc->FindNearestRow(m_results.proposal.proposalRounded));
}

void CBalancingPane::ClearMatches() {
    m_matches.clear();
    m_pMatchesCatalogue = nullptr;
    // Sorting has to be off before the table is filled again. With it on, the table would move a
    // row as soon as its sort cell is set, and the remaining cells would land in another row.
    m_pSizes->setSortingEnabled(false);
    m_pSizes->setRowCount(0);
    ShowMessage(m_pSizesMessage, QString(), false);
}

void CBalancingPane::FindSizes() {
    ClearMatches();
    if (m_pDoc == nullptr || m_pDoc->m_nManufacturers == 0) {
        return;
    }
    if (!m_results.designValid) {
        ShowMessage(m_pSizesMessage, tr("Enter a valid design first."), true);
        return;
    }
    core::SizeFilter filter;
    // A negative manufacturer means no restriction; the same value later decides whether the
    // maker's name is put in front of each size.
    filter.manufacturer = m_pScope->currentIndex() == 0 ? m_pDoc->m_nManufacturer : -1;
    const core::Catalogue catalogue{m_pDoc->m_pManufacturers, m_pDoc->m_nManufacturers};
    m_matches =
        core::FindSizes(catalogue, m_results.flowLh, m_results.dpKpa, m_results.density, filter);
    // Remembers which catalogue the matches point into, so that SetActive can tell when it has
    // been replaced.
    m_pMatchesCatalogue = m_pDoc->m_pManufacturers;
    const bool whole = filter.manufacturer < 0;
    m_pSizes->setRowCount(static_cast<int>(m_matches.size()));
    for (std::size_t i = 0; i < m_matches.size(); ++i) {
        const core::SizeMatch& match = m_matches[i];
        const core::Manufacturer& maker = m_pDoc->m_pManufacturers[match.manufacturer];
        QString name = qtp::FromCp1252(core::TypeNameWithArrow(maker.types[match.type].name, '-')) +
                       QStringLiteral(" DN") + qtp::FromCp1252(match.pSize->name);
        if (whole) {
            name = qtp::FromCp1252(maker.name) + ' ' + name;
        }
        const int row = static_cast<int>(i);
        auto* nameItem = new NumberItem(name, static_cast<double>(i));
        nameItem->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The raw catalogue bytes are kept, not the displayed text, which has been converted and
        // joined and could not be compared with the catalogue's names.
        nameItem->setData(kNamesRole, QList<QVariant>{QByteArray(maker.name),
                                                      QByteArray(maker.types[match.type].name),
                                                      QByteArray(match.pSize->name)});
        m_pSizes->setItem(row, 0, nameItem);
        const float rounded = match.proposal.proposalRounded;
        m_pSizes->setItem(
            row, 1, new NumberItem(Fixed(rounded, core::GetSettingDecimals(match.pSize)), rounded));
        // The opening is a fraction: 0.42 is shown as 42, while the key keeps the unrounded value,
        // so two sizes that both show 42 still sort properly.
        m_pSizes->setItem(row, 2, new NumberItem(Fixed(100.0 * match.opening, 0), match.opening));
        const double deviation = match.proposal.deviationPercent;
        m_pSizes->setItem(row, 3, new NumberItem(DeviationText(deviation), deviation));
    }
    // First in the catalogue's order: the name column sorts by it.
    m_pSizes->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // Switching sorting on sorts at once by the column of the indicator. It therefore comes after
    // the last cell is set and after the indicator is back on column 0; otherwise a column clicked
    // in an earlier search would order the new list.
    m_pSizes->setSortingEnabled(true);
    m_pSizes->resizeColumnsToContents();
    ShowMessage(m_pSizesMessage,
                m_matches.empty()
                    ? tr("No size reaches Kv %1.").arg(Fixed(m_results.proposal.kvRequired, 3))
                    : tr("%1 sizes reach the design Kv; double-click or Enter selects one.")
                          .arg(m_matches.size()),
                false);
}

// The row is the one on the screen, and the user may have sorted the table, so it cannot be used
// as an index into m_matches. The names stored in the row's first cell identify the size instead.
void CBalancingPane::SelectMatchRow(int row) {
    const QTableWidgetItem* item = m_pSizes->item(row, 0);
    if (item == nullptr || !m_fnSelectSize) {
        return;
    }
    const QList<QVariant> names = item->data(kNamesRole).toList();
    if (names.size() != 3 || m_pDoc == nullptr) {
        return;
    }
    // A null name in the catalogue matches nothing. Without this check it would become an empty
    // byte array and could equal an empty stored name.
    const auto same = [](const char* name, const QVariant& wanted) {
        return name != nullptr && QByteArray(name) == wanted.toByteArray();
    };
    // Turns the three names back into indices of the current catalogue. If the size is no longer
    // there, nothing is selected; if names occur twice, the first one wins.
    for (int m = 0; m < m_pDoc->m_nManufacturers; ++m) {
        const core::Manufacturer& maker = m_pDoc->m_pManufacturers[m];
        if (!same(maker.name, names[0])) {
            continue;
        }
        for (int t = 0; t < *maker.typeCount; ++t) {
            const core::ValveType& type = maker.types[t];
            if (!same(type.name, names[1])) {
                continue;
            }
            for (int s = 0; s < type.sizeCount; ++s) {
                if (same(type.sizes[s].name, names[2])) {
                    // Returns straight after the call, since selecting a size may change the
                    // document, and the references to maker and type should not be used after
                    // that.
                    m_fnSelectSize(m, t, s);
                    return;
                }
            }
        }
    }
}

void CBalancingPane::OnUnitChanged(QLineEdit* field, QComboBox* box, bool flow) {
    // The field keeps the quantity it stands for: its number is rewritten in the new unit.
    const int previous = box->property("unit").toInt();
    const int current = box->currentIndex();
    // Updated even while settings are being read, when nothing is converted, so that the next
    // change by the user starts from the right unit.
    box->setProperty("unit", current);
    if (!m_bReadingSettings && previous != current) {
        // The text is parsed in the old unit and written in the new one: 25 in a unit of 1 kPa
        // becomes 0.25 in a unit of 100 kPa. Text that does not parse stays as it is and is judged
        // again by Recompute.
        if (const std::optional<double> quantity = FieldQuantity(field->text(), flow, previous)) {
            const double value =
                flow ? core::FlowFromLitresPerHour(*quantity, static_cast<core::FlowUnit>(current))
                     : core::PressureFromKiloPascal(*quantity,
                                                    static_cast<core::PressureUnit>(current));
            const QSignalBlocker block(field);
            // Writes a bare number, dropping a unit that was typed after it. Left in place, that
            // unit would go on overriding the one just chosen.
            field->setText(FieldText(core::FormatRounded(value, 6)));
        }
    }
    if (!m_bReadingSettings) {
        ClearMatches();
        Recompute();
    }
}

void CBalancingPane::TakeTypedUnit(QLineEdit* field, QComboBox* box, bool flow) {
    const std::string typed = FieldInput(field->text());
    core::FlowUnit flowUnit{};
    core::PressureUnit dpUnit{};
    int unit = -1;
    // Connected to textEdited, which reports only edits by the user, so text set by code does not
    // move the box. The unit stays at -1 when no unit was typed, and the method then leaves the
    // box alone.
    if (flow && core::TypedFlowUnit(typed, &flowUnit)) {
        unit = static_cast<int>(flowUnit);
    } else if (!flow && core::TypedPressureUnit(typed, &dpUnit)) {
        unit = static_cast<int>(dpUnit);
    }
    if (unit < 0 || unit == box->currentIndex()) {
        return;
    }
    // The text already says its unit, so the box follows it without rewriting the number.
    {
        // Without the block, OnUnitChanged would treat the new unit as a request to convert and
        // change a number that the user has just typed in that unit.
        const QSignalBlocker block(box);
        box->setCurrentIndex(unit);
        // OnUnitChanged normally keeps this property, but the blocked signal never reaches it. If
        // it went stale, the next change of unit would convert from the wrong one.
        box->setProperty("unit", unit);
    }
    ClearMatches();
    Recompute();
}

void CBalancingPane::ReadSettings() {
    // Each box or field set below could otherwise set off a save, which would overwrite stored
    // values with fields not yet restored.
    m_bReadingSettings = true;
    const char separator = FieldDecimalSeparator();
    qtp::SettingsProfile profile;
    const core::UnitSystem system =
        qtp::LocaleUsesInches() ? core::UnitSystem::kUs : core::UnitSystem::kSi;
    const auto unit = [&](const char* entry, int count, int def) {
        const int value = profile.GetInt(kSection, entry, def);
        return value >= 0 && value < count ? value : def;
    };
    const int flowUnit =
        unit("FlowUnit", kFlowUnits, static_cast<int>(core::DefaultFlowUnit(system)));
    const int dpUnit =
        unit("PressureUnit", kPressureUnits, static_cast<int>(core::DefaultPressureUnit(system)));
    // Falls back to the design's unit as just read, not to the locale's, so both groups start
    // alike until the user separates them.
    const int measuredUnit = unit("MeasuredUnit", kPressureUnits, dpUnit);
    m_pFlowUnit->setCurrentIndex(flowUnit);
    m_pDpUnit->setCurrentIndex(dpUnit);
    m_pMeasuredUnit->setCurrentIndex(measuredUnit);
    // The closed-valve box has no entry of its own and starts in the unit of the reading.
    m_pClosedUnit->setCurrentIndex(measuredUnit);
    m_pScope->setCurrentIndex(unit("Scope", 2, 0));
    // A stored text is taken only when it still reads as a valid value in its unit.
    const auto text = [&](const char* entry, auto valid) {
        const std::optional<QString> stored = profile.GetString(kSection, entry);
        // A stored text that is missing, longer than 64 characters or not valid in its restored
        // unit leaves the field empty instead of greeting the user with an error.
        return stored && stored->size() <= 64 && valid(stored->toStdString()) ? *stored : QString();
    };
    const QString flow = text("Flow", [&](const std::string& t) {
        return core::ParseFlow(t, static_cast<core::FlowUnit>(flowUnit), core::ZeroIs::kRefused,
                               separator)
            .ok();
    });
    const QString dp = text("Dp", [&](const std::string& t) {
        return core::ParsePressure(t, static_cast<core::PressureUnit>(dpUnit),
                                   core::ZeroIs::kRefused, separator)
            .ok();
    });
    const QString density = text(
        "Density", [&](const std::string& t) { return core::ParseDensity(t, separator).ok(); });
    const QString measured = text("MeasuredDp", [&](const std::string& t) {
        return core::ParsePressure(t, static_cast<core::PressureUnit>(measuredUnit),
                                   core::ZeroIs::kAllowed, separator)
            .ok();
    });
    for (auto [field, value] :
         {std::pair{m_pFlow, flow}, std::pair{m_pDp, dp},
          std::pair{m_pDensity, density.isEmpty()
                                    ? FieldText(core::FormatShortest(core::kWaterDensity))
                                    : density},
          std::pair{m_pMeasuredDp, measured}}) {
        const QSignalBlocker block(field);
        field->setText(value);
    }
    const std::optional<QString> storedFluid = profile.GetString(kSection, "Fluid");
    std::optional<core::Fluid> fluid;
    if (storedFluid && storedFluid->size() <= 64) {
        const core::ParsedFluid parsed = core::ParseFluid(storedFluid->toStdString());
        // The text has to parse and the fluid has to have properties as well; otherwise the picker
        // starts without a fluid.
        if (parsed.ok() && core::LookUpFluid(parsed.fluid).ok()) {
            fluid = parsed.fluid;
        }
    }
    m_pFluid->SetFluid(fluid);
    m_stored.clear();
    // The units are remembered even if they came from the defaults, so the save that follows does
    // not write them. Until the user picks a unit, the default therefore goes on following the
    // locale.
    m_stored.insert(QStringLiteral("FlowUnit"), flowUnit);
    m_stored.insert(QStringLiteral("PressureUnit"), dpUnit);
    m_stored.insert(QStringLiteral("MeasuredUnit"), measuredUnit);
    m_stored.insert(QStringLiteral("Scope"), m_pScope->currentIndex());
    for (auto [entry, value] : {std::pair{"Flow", flow}, std::pair{"Dp", dp},
                                std::pair{"Density", density}, std::pair{"MeasuredDp", measured}}) {
        if (!value.isEmpty()) {
            m_stored.insert(QString::fromLatin1(entry), value);
        }
    }
    // Lowered before the closing Recompute, because SaveSettings returns at once while it is set.
    m_bReadingSettings = false;
    Recompute();
}

void CBalancingPane::SaveSettings() {
    // Without a document the pane has not read its settings yet. The constructor already
    // recomputes in that state, and saving then would replace the stored density with the default
    // one.
    if (m_bReadingSettings || m_pDoc == nullptr) {
        return;
    }
    // What was read or written last is remembered, so that recomputing writes nothing new.
    qtp::SettingsProfile profile;
    const auto write = [&](const char* entry, const QVariant& value) {
        const QString key = QString::fromLatin1(entry);
        const auto it = m_stored.constFind(key);
        if (it != m_stored.constEnd() && *it == value) {
            return;
        }
        // The variant's type decides the form of the entry: unit and scope indices go out as
        // integers, field texts as strings.
        const bool written = value.typeId() == QMetaType::Int
                                 ? profile.WriteInt(kSection, entry, value.toInt())
                                 : profile.WriteString(kSection, key, value.toString());
        // A failed write is not remembered, so the next recomputation tries it again.
        if (written) {
            m_stored.insert(key, value);
        }
    };
    write("FlowUnit", m_pFlowUnit->currentIndex());
    write("PressureUnit", m_pDpUnit->currentIndex());
    write("MeasuredUnit", m_pMeasuredUnit->currentIndex());
    write("Scope", m_pScope->currentIndex());
    // Only a value that reads back as valid is kept; a bad one leaves the last good one.
    const auto flowUnit = static_cast<core::FlowUnit>(m_pFlowUnit->currentIndex());
    const auto dpUnit = static_cast<core::PressureUnit>(m_pDpUnit->currentIndex());
    const auto measuredUnit = static_cast<core::PressureUnit>(m_pMeasuredUnit->currentIndex());
    const char separator = FieldDecimalSeparator();
    if (core::ParseFlow(FieldInput(m_pFlow->text()), flowUnit, core::ZeroIs::kRefused, separator)
            .ok()) {
        write("Flow", m_pFlow->text());
    }
    if (core::ParsePressure(FieldInput(m_pDp->text()), dpUnit, core::ZeroIs::kRefused, separator)
            .ok()) {
        write("Dp", m_pDp->text());
    }
    if (core::ParseDensity(FieldInput(m_pDensity->text()), separator).ok()) {
        write("Density", m_pDensity->text());
    }
    const std::optional<core::Fluid> fluid = m_pFluid->Fluid();
    // Having no fluid is stored as well, so that a fluid the user has removed does not return at
    // the next start. While the picker reports an error, the last good entry stays.
    if (m_pFluid->Error().isEmpty()) {
        write("Fluid", fluid ? QString::fromStdString(core::FluidText(*fluid)) : QString());
    }
    if (core::ParsePressure(FieldInput(m_pMeasuredDp->text()), measuredUnit, core::ZeroIs::kAllowed,
                            separator)
            .ok()) {
        write("MeasuredDp", m_pMeasuredDp->text());
    }
}

bool CBalancingPane::OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) {
    // The copy command is taken only while the focus is inside the visible pane. Returning false
    // leaves it to other handlers, so copying elsewhere in the program is not affected.
    if (id != res::ID_EDIT_COPY || !isVisible() || !isAncestorOf(QApplication::focusWidget())) {
        return false;
    }
    return fw::HandleCommand(code, ui,
                             [this] { QApplication::clipboard()->setText(ResultsText()); });
}

bool CBalancingPane::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+C in a field with nothing selected copies the results rather than nothing.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (field != nullptr && key->matches(QKeySequence::Copy) && !field->hasSelectedText()) {
            // A line edit claims the copy key by accepting this event, even when it has nothing to
            // copy. Stopping the event here keeps it from doing so, and the key can then act as
            // the program's copy shortcut, which OnCmdMsg answers. With text selected, the field
            // copies as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
