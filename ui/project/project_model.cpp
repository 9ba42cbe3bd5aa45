/*
 * Puts a project's valves into a Qt table and makes changes to them and to the header undoable.
 * Text typed in a cell goes from setData, which parses it into a copy of the valve, through
 * EditValve to ReplaceRow; only after the project accepts it is a command pushed. ReplaceRow,
 * InsertRow, RemoveRow and ApplyHeader change the project, signal the views and call the change
 * handler, and the commands run the same four without pushing again. With no project the table is
 * empty and edits return early; with no undo stack edits still apply but leave no step. Commands
 * store row numbers, so they hold good only in stack order.
 */
#include "ui/project/project_model.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QUndoStack>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "core/kv_eval.h"
#include "core/number_format.h"
#include "core/units.h"
#include "document/valve_data/valve_names.h"
#include "platform/qt/translation.h"
#include "ui/field_numbers.h"

namespace {

using doc::ReportColumn;

// A status's colour, light enough for black text; the word in the cell says the same.
QColor StatusColour(doc::ValveStatus status) {
    // The cases without a break value of their own, and a status outside the enum, end at the grey
    // below the switch.
    switch (status) {
        case doc::ValveStatus::kWithin:
            return QColor(198, 239, 206);
        case doc::ValveStatus::kLow:
        case doc::ValveStatus::kHigh:
            return QColor(255, 199, 206);
        case doc::ValveStatus::kNotMeasured:
            return QColor(255, 235, 156);
        case doc::ValveStatus::kNotSet:
        case doc::ValveStatus::kNoDesign:
            break;
    }
    return QColor(225, 225, 225);
}

QString FromUtf8(const std::string& text) {
    // Passing the length keeps text that follows an embedded null character, which a conversion
    // from the bare pointer would cut off.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An undoable edit whose first redo is the edit already made: the project checks an edit as it
// makes it, so only an accepted one is put on the stack.
class ValveCommand : public QUndoCommand {
  public:
    ValveCommand(CProjectModel& model, int row, const QString& text)
        : QUndoCommand(text), m_model(model), m_row(row) {}

    void redo() override {
        // QUndoStack::push calls redo at once, when the row already holds the edit. The flag lets
        // that first call pass without effect; otherwise an insertion would be made twice, or a
        // removal would take the following row as well.
        if (m_bDone) {
            Redo();
        }
        m_bDone = true;
    }

  protected:
    virtual void Redo() = 0;

    // A reference, so the model must outlive the commands on the stack.
    CProjectModel& m_model;
    int m_row;

  private:
    bool m_bDone = false;
};

// Holds the whole valve before and after, so undo and redo write a complete row and need not know
// which field was edited. Faults are passed as null because both states have already been in the
// project.
class ReplaceCommand final : public ValveCommand {
  public:
    ReplaceCommand(CProjectModel& model, int row, doc::ProjectValve before, doc::ProjectValve after,
                   const QString& text)
        : ValveCommand(model, row, text), m_before(std::move(before)), m_after(std::move(after)) {}
    void undo() override { m_model.ReplaceRow(m_row, m_before, nullptr); }

  protected:
    void Redo() override { m_model.ReplaceRow(m_row, m_after, nullptr); }

  private:
    doc::ProjectValve m_before;
    doc::ProjectValve m_after;
};

// Serves both adding and removing one valve: with m_bRemove set, undo and redo swap roles. The
// valve is kept by value, since after a removal the project no longer holds it.
class InsertCommand final : public ValveCommand {
  public:
    InsertCommand(CProjectModel& model, int row, doc::ProjectValve valve, bool remove,
                  const QString& text)
        : ValveCommand(model, row, text), m_valve(std::move(valve)), m_bRemove(remove) {}
    void undo() override { m_bRemove ? Insert() : m_model.RemoveRow(m_row); }

  protected:
    void Redo() override { m_bRemove ? m_model.RemoveRow(m_row) : Insert(); }

  private:
    void Insert() { m_model.InsertRow(m_row, m_valve, nullptr); }

    doc::ProjectValve m_valve;
    bool m_bRemove;  // the command removes the valve, and its undo puts it back
};

// Valves appended together: undo removes them all, redo appends them again.
class AppendCommand final : public ValveCommand {
  public:
    AppendCommand(CProjectModel& model, int row, std::vector<doc::ProjectValve> valves,
                  const QString& text)
        : ValveCommand(model, row, text), m_valves(std::move(valves)) {}
    void undo() override {
        // Goes from the last row to the first so that the rows still to be removed keep their
        // numbers: three valves appended at row 5 go as 7, 6, 5. The index counts from size down
        // to 1 because an unsigned one could not fall below 0 to end the loop.
        for (std::size_t i = m_valves.size(); i > 0; --i) {
            m_model.RemoveRow(m_row + static_cast<int>(i) - 1);
        }
    }

  protected:
    void Redo() override {
        // Ascending order makes each insertion land directly after the one before it, so the
        // valves regain their original rows.
        for (std::size_t i = 0; i < m_valves.size(); ++i) {
            m_model.InsertRow(m_row + static_cast<int>(i), m_valves[i], nullptr);
        }
    }

  private:
    std::vector<doc::ProjectValve> m_valves;
};

// The header's fields that the properties edit; the catalogue's path and the unknown members
// are not among them, so that undo keeps a path that a save elsewhere has rebased.
struct HeaderFields {
    std::string name;
    std::string site;
    std::string engineer;
    std::string date;
    double density = 0.0;
    doc::Tolerance tolerance;
    std::optional<core::Fluid> fluid;

    static HeaderFields Of(const doc::ProjectHeader& header) {
        // The values are matched to members by position, so this list must follow the order of
        // declaration; swapping two of the strings would still compile.
        return {header.name,    header.site,      header.engineer, header.date,
                header.density, header.tolerance, header.fluid};
    }
    void Into(doc::ProjectHeader* header) const {
        header->name = name;
        header->site = site;
        header->engineer = engineer;
        header->date = date;
        header->density = density;
        header->tolerance = tolerance;
        header->fluid = fluid;
    }
    static bool SameFluid(const std::optional<core::Fluid>& a,
                          const std::optional<core::Fluid>& b) {
        // Two absent fluids are equal, and an absent one differs from any present one. The
        // presence test comes first, so b is dereferenced only when both have a value.
        return a.has_value() == b.has_value() &&
               (!a || (a->kind == b->kind && a->concentrationPercent == b->concentrationPercent &&
                       a->temperatureC == b->temperatureC));
    }
    // Numbers are compared exactly, so the smallest change of density or tolerance counts as an
    // edit. A field added to the struct must be added here too, or a change to it alone would be
    // dropped by EditHeader as no change.
    bool operator==(const HeaderFields& other) const {
        return name == other.name && site == other.site && engineer == other.engineer &&
               date == other.date && density == other.density &&
               tolerance.lowPercent == other.tolerance.lowPercent &&
               tolerance.highPercent == other.tolerance.highPercent &&
               SameFluid(fluid, other.fluid);
    }
};

class HeaderCommand final : public QUndoCommand {
  public:
    HeaderCommand(CProjectModel& model, HeaderFields before, HeaderFields after)
        : QUndoCommand(QCoreApplication::translate("CProjectModel", "Project Properties")),
          m_model(model),
          m_before(std::move(before)),
          m_after(std::move(after)) {}
    void undo() override { Apply(m_before); }
    void redo() override {
        if (m_bDone) {
            Apply(m_after);
        }
        m_bDone = true;
    }

  private:
    void Apply(const HeaderFields& fields) {
        // Starts from the header as it is now, not as it was when the command was made, and
        // overwrites only the edited fields.
        doc::ProjectHeader header = m_model.GetProject()->Header();
        fields.Into(&header);
        m_model.ApplyHeader(header, nullptr);
    }

    CProjectModel& m_model;
    HeaderFields m_before;
    HeaderFields m_after;
    bool m_bDone = false;
};

}  // namespace

QString ProjectFaultText(const doc::ProjectFault& fault) {
    return FromUtf8(fault.reason);
}

CProjectModel::CProjectModel(QObject* parent) : QAbstractTableModel(parent) {}

CProjectModel::~CProjectModel() = default;

// Walks manufacturers, their types and their sizes in catalogue order, building the list anew on
// each call so that it follows the project's current catalogue. With no project it is empty.
// SizeNames offers the shown texts, and setData looks a typed one up here to get the three names
// to store.
std::vector<CProjectModel::SizeChoice> CProjectModel::SizeChoices() const {
    std::vector<SizeChoice> choices;
    if (m_pProject == nullptr) {
        return choices;
    }
    const core::Catalogue& c = m_pProject->GetCatalogue();
    for (int m = 0; m < c.count; ++m) {
        const core::Manufacturer& maker = c.manufacturers[m];
        for (int t = 0; t < *maker.typeCount; ++t) {
            const core::ValveType& type = maker.types[t];
            for (int s = 0; s < type.sizeCount; ++s) {
                // A temporary valve holding only the three names, so that ValveSizeName composes
                // the text. A size whose decoded name is 15 is stored as "DN15".
                doc::ProjectValve named;
                named.manufacturer = doc::DecodeName(maker.name, doc::NameKind::Manufacturer);
                named.type = doc::DecodeName(type.name, doc::NameKind::Type);
                named.size = "DN" + doc::DecodeName(type.sizes[s].name, doc::NameKind::Size);
                choices.push_back({FromUtf8(doc::ValveSizeName(named)), named.manufacturer,
                                   named.type, named.size});
            }
        }
    }
    return choices;
}

QStringList CProjectModel::SizeNames() const {
    QStringList names;
    for (const SizeChoice& choice : SizeChoices()) {
        names << choice.shown;
    }
    return names;
}

void CProjectModel::SetProject(doc::Project* project, QUndoStack* undo) {
    // The pointer changes between the two reset calls, so views drop their old indexes and ask for
    // everything again. Neither the old project nor the old stack is touched; commands left on a
    // stack reach the project through the model and would therefore act on the one set here.
    beginResetModel();
    m_pProject = project;
    m_pUndo = undo;
    endResetModel();
}

// The one list of editable columns: flags offers an editor by it and setData refuses by it. A
// column added here also needs a case in setData, whose default returns false.
bool CProjectModel::IsEditable(ReportColumn column) {
    switch (column) {
        case ReportColumn::kTag:
        case ReportColumn::kLocation:
        case ReportColumn::kValve:
        case ReportColumn::kDesignFlow:
        case ReportColumn::kDesignDp:
        case ReportColumn::kSetting:
        case ReportColumn::kMeasuredDp:
        case ReportColumn::kNote:
            return true;
        default:
            return false;
    }
}

int CProjectModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children, so Qt's convention asks for
    // 0 there.
    return parent.isValid() || m_pProject == nullptr ? 0 : m_pProject->ValveCount();
}

int CProjectModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : doc::kReportColumnCount;
}

QVariant CProjectModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= doc::kReportColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        return qtp::TranslatedUtf8(qtp::kDocumentContext, doc::ReportHeading(Column(section)));
    }
    return {};
}

Qt::ItemFlags CProjectModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && IsEditable(Column(index.column()))) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QVariant CProjectModel::data(const QModelIndex& index, int role) const {
    // Checked before the project is read, because an index kept by a caller may point past the
    // last valve after a removal.
    if (m_pProject == nullptr || !index.isValid() || index.row() >= m_pProject->ValveCount()) {
        return {};
    }
    const int row = index.row();
    const ReportColumn column = Column(index.column());
    const doc::ProjectValve& valve = m_pProject->Valve(row);
    const doc::ValveComputation& computed = m_pProject->Computed(row);
    switch (role) {
        case Qt::DisplayRole: {
            const std::string cell = doc::ReportCell(*m_pProject, row, column);
            if (column == ReportColumn::kStatus) {
                // The status is the one cell whose text is looked up in the translations; the
                // other text columns are shown as the report gives them.
                return qtp::TranslatedUtf8(qtp::kDocumentContext, cell);
            }
            return doc::IsNumericColumn(column) ? FieldText(cell) : FromUtf8(cell);
        }
        case Qt::EditRole:
            // What was typed, not the rounded text shown: an edit starts from the stored value.
            switch (column) {
                case ReportColumn::kDesignFlow:
                    // An absent value gives an empty text, which setData reads back as absent, so
                    // opening an editor and closing it unchanged does not turn "none" into 0. The
                    // numbers come without a unit, in the l/h or kPa that setData assumes.
                    return valve.noDesign ? QString()
                                          : FieldText(core::FormatShortest(valve.designFlowLh));
                case ReportColumn::kDesignDp:
                    return valve.designDpKpa ? FieldText(core::FormatShortest(*valve.designDpKpa))
                                             : QString();
                case ReportColumn::kSetting:
                    return valve.setting ? FieldText(core::FormatSetting(*valve.setting))
                                         : QString();
                case ReportColumn::kMeasuredDp:
                    return valve.measuredDpKpa
                               ? FieldText(core::FormatShortest(*valve.measuredDpKpa))
                               : QString();
                default:
                    return FromUtf8(doc::ReportCell(*m_pProject, row, column));
            }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Qt::AlignVCenter | (doc::IsNumericColumn(column) ? Qt::AlignRight : Qt::AlignLeft));
        case Qt::BackgroundRole:
            // Deviation takes the colour of the status, so the two cells of a row match.
            if (column == ReportColumn::kStatus || column == ReportColumn::kDeviation) {
                return QBrush(StatusColour(computed.status));
            }
            return {};
        case Qt::ForegroundRole:
            if (column == ReportColumn::kStatus || column == ReportColumn::kDeviation) {
                // The fills are light whatever the theme, so the text colour is fixed with them; a
                // dark theme's light text would hardly show on them.
                return QBrush(Qt::black);
            }
            return {};
        case Qt::ToolTipRole:
            // Only a proposal with two or more solutions gets a tooltip. Crossings at 1.5 and
            // 3.25, say, are both listed, each with two decimals.
            if (column == ReportColumn::kProposal && computed.solved &&
                computed.solved->crossings.settings.size() > 1) {
                QStringList settings;
                for (const float s : computed.solved->crossings.settings) {
                    settings << FieldText(core::FormatFixed(s, 2));
                }
                return QCoreApplication::translate("CProjectModel",
                                                   "Every setting that gives the Kv: %1")
                    .arg(settings.join(QStringLiteral(", ")));
            }
            return {};
        default:
            return {};
    }
}

// Works on a copy of the valve, so a text that fails to parse leaves the project as it was. A
// parse failure is reported to the refusal handler here, and a refusal by the project is reported
// in EditValve, so the handler hears of each once. A wrong role, index or column returns false
// without a report.
bool CProjectModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (m_pProject == nullptr || role != Qt::EditRole || !index.isValid() ||
        index.row() >= m_pProject->ValveCount() || !IsEditable(Column(index.column()))) {
        return false;
    }
    const int row = index.row();
    const ReportColumn column = Column(index.column());
    const QString text = value.toString();
    doc::ProjectValve valve = m_pProject->Valve(row);
    QString why;
    const char separator = FieldDecimalSeparator();
    // A quantity with an optional unit, stored in l/h or kPa; an empty optional cell clears it.
    const auto quantity = [&](bool optional, auto read, std::optional<double>* out) {
        // Only blank text for an optional value is caught here; blank text for a required one goes
        // on to the parser. On failure the output keeps its old content and the reason is left in
        // why, which is used once the switch is done.
        if (optional && text.trimmed().isEmpty()) {
            out->reset();
            return true;
        }
        const core::ParsedQuantity q = read(FieldInput(text));
        if (!q.ok()) {
            why = FromUtf8(q.error);
            return false;
        }
        *out = q.value;
        return true;
    };
    const auto flowLh = [&](const std::string& t) {
        return core::ParseFlow(t, core::FlowUnit::kLitresPerHour, core::ZeroIs::kRefused,
                               separator);
    };
    const auto dpKpa = [&](core::ZeroIs zero) {
        // Captured by value because this inner function outlives the call that made it; a
        // reference to zero would dangle by the time quantity runs it.
        return [zero, separator](const std::string& t) {
            return core::ParsePressure(t, core::PressureUnit::kKiloPascal, zero, separator);
        };
    };
    bool parsed = true;
    switch (column) {
        case ReportColumn::kTag:
            // Surrounding blanks are dropped so that " V-02 " and "V-02" are one tag. Location and
            // note are kept just as typed.
            valve.tag = text.trimmed().toStdString();
            break;
        case ReportColumn::kLocation:
            valve.location = text.toStdString();
            break;
        case ReportColumn::kNote:
            valve.note = text.toStdString();
            break;
        case ReportColumn::kValve: {
            // Another size of the project's catalogue, named as the column shows sizes.
            const std::vector<SizeChoice> choices = SizeChoices();
            auto it = choices.begin();
            // The match is exact except for surrounding blanks, and upper and lower case count as
            // different.
            while (it != choices.end() && it->shown != text.trimmed()) {
                ++it;
            }
            if (it == choices.end()) {
                why = QCoreApplication::translate("CProjectModel",
                                                  "%1 is no size of the project's valve data")
                          .arg(text.trimmed());
                parsed = false;
                // Leaves the switch, not just this block; the refusal is then reported by the
                // common code after it.
                break;
            }
            valve.manufacturer = it->manufacturer;
            valve.type = it->type;
            valve.size = it->size;
            break;
        }
        case ReportColumn::kDesignFlow: {
            // Emptied, the valve goes back to having no design.
            std::optional<double> flow;
            // The flow may be emptied only when the valve has no design heat. Then an empty cell
            // gives a flow of 0 with noDesign set, while "1200" gives 1200 l/h and clears
            // noDesign.
            parsed = quantity(!valve.designHeatW, flowLh, &flow);
            valve.designFlowLh = flow.value_or(0.0);
            valve.noDesign = parsed && !flow;
            break;
        }
        case ReportColumn::kDesignDp:
            parsed = quantity(true, dpKpa(core::ZeroIs::kRefused), &valve.designDpKpa);
            break;
        case ReportColumn::kMeasuredDp:
            // Zero is accepted as a measured pressure but refused as a design pressure above.
            parsed = quantity(true, dpKpa(core::ZeroIs::kAllowed), &valve.measuredDpKpa);
            break;
        case ReportColumn::kSetting: {
            // Cleared first, so that an empty cell needs nothing more to remove the setting. If
            // the text is refused, the cleared copy is thrown away and the project keeps its old
            // setting.
            valve.setting.reset();
            if (text.trimmed().isEmpty()) {
                break;
            }
            // A setting made on the handwheel, kept as its table node.
            const core::ParsedQuantity number =
                core::ParseNumber(FieldInput(text), core::Sign::kPositive, separator);
            // Converted before the number is known to be good; the result is used only in branches
            // that test number.ok().
            const core::Setting setting = core::SettingFromDecimal(number.value);
            std::string problem;
            // With a known size the setting is checked against that size. Without one only the
            // step of the handwheel can be checked, so 2.345 is refused for its third decimal but
            // no range applies.
            if (number.ok() && valve.pSize != nullptr) {
                problem = core::SettingProblem(valve.pSize, setting, core::SettingFrom::kHandwheel,
                                               separator);
            } else if (number.ok() && !setting.IsHundredths()) {
                problem = QCoreApplication::translate(
                              "CProjectModel",
                              "has more than two decimals; a handwheel is set in hundredths")
                              .toStdString();
            }
            if (!number.ok() || !problem.empty()) {
                // The problem text is the rest of a sentence, so the typed text goes before it in
                // quotes: "2.345" has more than two decimals. A number error is shown as it
                // stands.
                why = number.ok()
                          ? QStringLiteral("\"%1\" ").arg(text.trimmed()) + FromUtf8(problem)
                          : FromUtf8(number.error);
                parsed = false;
                break;
            }
            valve.setting = setting.node;
            break;
        }
        default:
            return false;
    }
    if (!parsed) {
        if (m_fnRefused) {
            m_fnRefused(why);
        }
        return false;
    }
    // The tag is read from the project, not from the edited copy, so renaming V-02 to V-03 is
    // listed in the undo history under V-02.
    const QString what =
        QCoreApplication::translate("CProjectModel", "Edit %1 of %2")
            .arg(qtp::TranslatedUtf8(qtp::kDocumentContext, doc::ReportHeading(column)),
                 FromUtf8(m_pProject->Valve(row).tag));
    return EditValve(row, valve, what, &why);
}

bool CProjectModel::EditValve(int row, const doc::ProjectValve& valve, const QString& what,
                              QString* why) {
    if (m_pProject == nullptr || row < 0 || row >= m_pProject->ValveCount()) {
        return false;
    }
    // Copied before ReplaceRow, which overwrites the row that undo must bring back.
    doc::ProjectValve before = m_pProject->Valve(row);
    doc::ProjectFault fault;
    if (!ReplaceRow(row, valve, &fault)) {
        *why = ProjectFaultText(fault);
        if (m_fnRefused) {
            m_fnRefused(*why);
        }
        return false;
    }
    if (m_pUndo != nullptr) {
        // The state for redo is read back from the project, so redo restores what was stored even
        // where that differs from what was passed in. The stack owns the command from here on.
        m_pUndo->push(
            new ReplaceCommand(*this, row, std::move(before), m_pProject->Valve(row), what));
    }
    return true;
}

// Inserts the valves one by one after the last row, each checked against those already in, so two
// new valves with the same tag are refused as well. The change handler is called for each row,
// also during a rollback. An empty list returns false and adds no undo step.
bool CProjectModel::AddValves(const std::vector<doc::ProjectValve>& valves, const QString& what,
                              QString* why) {
    if (m_pProject == nullptr || valves.empty()) {
        return false;
    }
    const int first = m_pProject->ValveCount();
    for (std::size_t i = 0; i < valves.size(); ++i) {
        doc::ProjectFault fault;
        if (!InsertRow(first + static_cast<int>(i), valves[i], &fault)) {
            // Takes back what this call added, last row first. If the project had 5 valves and the
            // third new one is refused, rows 6 and 5 go and the count is 5 again.
            while (m_pProject->ValveCount() > first) {
                RemoveRow(m_pProject->ValveCount() - 1);
            }
            *why = ProjectFaultText(fault);
            return false;
        }
    }
    if (m_pUndo != nullptr) {
        std::vector<doc::ProjectValve> added;
        added.reserve(valves.size());
        // Everything from first to the end was added by this call, so these rows are the valves as
        // stored.
        for (int row = first; row < m_pProject->ValveCount(); ++row) {
            added.push_back(m_pProject->Valve(row));
        }
        m_pUndo->push(new AppendCommand(*this, first, std::move(added), what));
    }
    return true;
}

bool CProjectModel::AddValve(int row, const doc::ProjectValve& valve, QString* why) {
    if (m_pProject == nullptr) {
        return false;
    }
    doc::ProjectFault fault;
    // InsertRow accepts the row count itself as the position, which appends the valve.
    if (!InsertRow(row, valve, &fault)) {
        *why = ProjectFaultText(fault);
        if (m_fnRefused) {
            m_fnRefused(*why);
        }
        return false;
    }
    if (m_pUndo != nullptr) {
        m_pUndo->push(new InsertCommand(*this, row, m_pProject->Valve(row), false,
                                        QCoreApplication::translate("CProjectModel", "Add Valve")));
    }
    return true;
}

void CProjectModel::DeleteValve(int row) {
    if (m_pProject == nullptr || row < 0 || row >= m_pProject->ValveCount()) {
        return;
    }
    // The copy must be made before the removal, as it is what undo inserts again.
    doc::ProjectValve valve = m_pProject->Valve(row);
    RemoveRow(row);
    if (m_pUndo != nullptr) {
        m_pUndo->push(
            new InsertCommand(*this, row, std::move(valve), true,
                              QCoreApplication::translate("CProjectModel", "Remove Valve")));
    }
}

bool CProjectModel::EditHeader(const doc::ProjectHeader& header, QString* why) {
    if (m_pProject == nullptr) {
        return false;
    }
    HeaderFields before = HeaderFields::Of(m_pProject->Header());
    HeaderFields after = HeaderFields::Of(header);
    // Compares only the editable fields, so a header differing elsewhere counts as unchanged: the
    // call succeeds without signalling the views or adding an undo step.
    if (after == before) {
        return true;
    }
    doc::ProjectHeader edited = m_pProject->Header();
    after.Into(&edited);
    doc::ProjectFault fault;
    if (!ApplyHeader(edited, &fault)) {
        *why = ProjectFaultText(fault);
        if (m_fnRefused) {
            m_fnRefused(*why);
        }
        return false;
    }
    if (m_pUndo != nullptr) {
        m_pUndo->push(new HeaderCommand(*this, std::move(before), std::move(after)));
    }
    return true;
}

bool CProjectModel::ApplyHeader(const doc::ProjectHeader& header, doc::ProjectFault* fault) {
    // Takes the fault when the caller passed null, as the commands do, so the project is given a
    // real object to write to.
    doc::ProjectFault ignored;
    if (m_pProject == nullptr ||
        !m_pProject->SetHeader(header, fault != nullptr ? fault : &ignored)) {
        return false;
    }
    // The density and the tolerance enter every computed column.
    if (m_pProject->ValveCount() > 0) {
        emit dataChanged(index(0, 0),
                         index(m_pProject->ValveCount() - 1, doc::kReportColumnCount - 1));
    }
    // -1 tells the handler that the change belongs to no single row.
    Changed(-1);
    return true;
}

bool CProjectModel::ReplaceRow(int row, const doc::ProjectValve& valve, doc::ProjectFault* fault) {
    doc::ProjectFault ignored;
    if (m_pProject == nullptr ||
        !m_pProject->ReplaceValve(row, valve, fault != nullptr ? fault : &ignored)) {
        return false;
    }
    // The whole row is signalled, not just the edited cell, because the computed columns change
    // with the input.
    emit dataChanged(index(row, 0), index(row, doc::kReportColumnCount - 1));
    Changed(row);
    return true;
}

bool CProjectModel::InsertRow(int row, const doc::ProjectValve& valve, doc::ProjectFault* fault) {
    if (m_pProject == nullptr || row < 0 || row > m_pProject->ValveCount()) {
        return false;
    }
    // Checked before the view hears of a row, so that a refusal leaves it as it was; the
    // project's own refusal then gives the reason.
    doc::Project& project = *m_pProject;
    doc::ProjectFault ignored;
    doc::ProjectFault* out = fault != nullptr ? fault : &ignored;
    // The check gets a copy because it takes a pointer and may alter the valve. The tag is then
    // looked up as the check left it, and this copy is the one inserted.
    doc::ProjectValve checked = valve;
    doc::ProjectFault probe;
    if (!doc::CheckProjectValve(project.GetCatalogue(), &checked, &probe) ||
        project.FindTag(checked.tag) >= 0) {
        // The insertion is tried only to have the project write its reason to out. Should it be
        // accepted after all, it is undone at once, so the project and the views still agree and
        // the result stays false.
        if (project.InsertValve(row, valve, out)) {
            project.RemoveValve(row);
        }
        return false;
    }
    // Qt requires the row to be announced before the data changes and closed after it. The valve
    // is moved from in between, so checked must not be read afterwards.
    beginInsertRows(QModelIndex(), row, row);
    const bool inserted = project.InsertValve(row, std::move(checked), out);
    endInsertRows();
    // Called after endInsertRows, so a handler that reads the model finds the new row count in
    // place.
    if (inserted) {
        Changed(row);
    }
    return inserted;
}

// The range is checked before beginRemoveRows, since announcing a row that does not exist would
// upset the views. The handler gets -1 because the row it would name is gone.
void CProjectModel::RemoveRow(int row) {
    if (m_pProject == nullptr || row < 0 || row >= m_pProject->ValveCount()) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_pProject->RemoveValve(row);
    endRemoveRows();
    Changed(-1);
}

void CProjectModel::Changed(int row) {
    // No handler need be set, and calling an empty std::function throws.
    if (m_fnChanged) {
        m_fnChanged(row);
    }
}
