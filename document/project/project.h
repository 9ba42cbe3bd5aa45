#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/catalogue.h"
#include "core/correction.h"
#include "core/fluid.h"
#include "core/reading_confidence.h"
#include "core/setting_solver.h"

// A balancing project: the valves of a building, each with its size, design flow, the setting
// made on site and the pressure drop measured there, and what follows from them. What follows
// is computed with the balancing calculations and never stored.

namespace doc {

class OwnedCatalogue;

// Members of a JSON object that the program does not know, kept as their source text so that
// a rewrite loses none of them, and the order of all the object's members as read, so that each
// is written back where it stood. A known member is named in the order by its index among the
// object's known members, an unknown one by kUnknown plus its index here. An empty order means
// the known members in their usual order and nothing unknown, which is what most objects hold.
class KeptMembers {
  public:
    static constexpr std::uint32_t kUnknown = 1u << 31;

    KeptMembers() = default;
    KeptMembers(const KeptMembers& other);
    KeptMembers& operator=(const KeptMembers& other);
    KeptMembers(KeptMembers&&) noexcept = default;
    KeptMembers& operator=(KeptMembers&&) noexcept = default;
    ~KeptMembers();

    std::size_t UnknownCount() const { return m_data ? m_data->ends.size() / 2 : 0; }
    std::string_view Name(std::size_t i) const;
    // The value's JSON text as it was read.
    std::string_view Value(std::size_t i) const;
    // Appends an unknown member; the order is the caller's to set.
    void AddUnknown(std::string_view name, std::string_view valueText);
    // The order of all members as read; empty for the usual order.
    const std::vector<std::uint32_t>& Order() const;
    void SetOrder(const std::vector<std::uint32_t>& order);

  private:
    // Most objects hold nothing unknown in the usual order, and then cost one pointer.
    struct Data {
        std::vector<std::uint32_t> order;
        // The unknown members' names and values, one after the other, and where each ends.
        std::string text;
        std::vector<std::uint32_t> ends;  // name end, value end, name end, ...
    };
    Data& Own();

    std::unique_ptr<Data> m_data;
};

// The most bytes of one text of a project (a tag, location, note, name...): a text that long
// is already no label, and a longer one would run across a report.
inline constexpr std::size_t kMaxProjectTextBytes = 1000;

// A flow deviation in percent is within tolerance when low <= deviation <= high: a valve
// exactly on a bound passes.
struct Tolerance {
    double lowPercent = -10.0;
    double highPercent = 10.0;
};

struct ProjectHeader {
    std::string name;
    std::string site;
    std::string engineer;
    std::string date;  // as written; ISO 8601 (2024-05-17) is what the program writes
    // The valve data file, as written in the project (relative to the project file's folder);
    // nothing for the built-in catalogue.
    std::optional<std::string> cataloguePath;
    double density = 1000.0;  // kg/m³; the fluid's when one is given
    Tolerance tolerance;
    // The instrument the readings were taken with; written only when the file had it or it was
    // edited, so that older projects are rewritten as they were.
    core::Instrument instrument;
    bool hasInstrument = false;
    // The fluid, when the project names one instead of a bare density.
    std::optional<core::Fluid> fluid;
    KeptMembers kept;            // of the project object
    KeptMembers keptTolerance;   // of tolerance_percent
    KeptMembers keptInstrument;  // of instrument
    KeptMembers keptFluid;       // of fluid
};

// A reading taken at a valve before the one that counts: the setting made there and what was
// measured, each but the setting optional.
struct ProjectReading {
    float setting = 0.0f;  // a table node, as ProjectValve::setting
    std::optional<double> dpKpa;
    std::optional<double> closedDpKpa;
    std::string time;
    std::string instrument;
    KeptMembers kept;
};

// One valve as the engineer records it. Names are UTF-8 as written in the project (the size
// with or without "DN"); pSize is the size they name in the project's catalogue.
struct ProjectValve {
    std::string tag;
    std::string location;
    std::string manufacturer;
    std::string type;
    std::string size;
    double designFlowLh = 0.0;
    std::optional<double> designDpKpa;
    // Added before its design is known: designFlowLh is then unused, nothing is proposed or
    // judged, and the file writes the flow as null.
    bool noDesign = false;
    // As set on site: the table node of a handwheel setting in hundredths (PositionFromHundredths;
    // core::SettingFromPosition gives the hundredths back), within the size's table positions.
    std::optional<float> setting;
    std::optional<double> measuredDpKpa;
    std::string note;
    const core::ValveSize* pSize = nullptr;
    KeptMembers kept;
    // The last reading is setting and measuredDpKpa above, with these; the ones before it, oldest
    // first, are kept as they were. A valve with one plain reading is written as `setting` and
    // `measured_dp_kpa`; with more, or one with more than these, as a `readings` list.
    std::optional<double> closedDpKpa;
    std::string readingTime;
    std::string readingInstrument;
    KeptMembers keptReading;
    std::vector<ProjectReading> earlierReadings;
    bool readingsList = false;  // the file gave them as a list
    // The design flow as a heat load and a temperature difference; designFlowLh then follows
    // from them and the project's fluid, and is not written.
    std::optional<double> designHeatW;
    std::optional<double> designDtK;
    // The circuit the valve is balanced in by the proportional method, its place there (1 is
    // nearest the partner valve), and whether it is the circuit's partner valve.
    std::string circuit;
    std::optional<int> order;
    bool partner = false;

    // Readings in the list: the earlier ones and the last when a setting is made.
    int ReadingsCount() const {
        return static_cast<int>(earlierReadings.size()) + (setting ? 1 : 0);
    }
    // Whether the readings are written as a list rather than the plain setting and Δp.
    bool WritesReadingsList() const {
        return readingsList || !earlierReadings.empty() || closedDpKpa || !readingTime.empty() ||
               !readingInstrument.empty() || keptReading.UnknownCount() > 0;
    }
};

enum class ValveStatus { kNotSet, kNotMeasured, kWithin, kLow, kHigh, kNoDesign };

// What a row keeps of core::Correction: the answer without its texts, so that a large project
// stays small; the report words it from these.
struct ValveCorrection {
    core::CorrectionKind kind = core::CorrectionKind::kEstimate;
    std::optional<double> kvCorrected;
    std::optional<float> settingCorrected;
    std::optional<double> flowPredictedLh;
};

// "not set", "not measured", "within", "low", "high".
const char* StatusName(ValveStatus status);

// What the balancing calculations make of a valve. Each value is absent where it cannot be
// computed: the required Kv and the proposal without a design Δp (and the proposal also where
// no setting reaches the Kv), everything at the setting without a setting, the measured flow and
// its deviation without a measured Δp.
struct ValveComputation {
    std::optional<double> kvRequired;
    // The whole answer of the solver when a design Δp is given: every crossing, and why none.
    std::optional<core::SettingProposal> solved;
    // The proposal as the handwheel is set: the first crossing rounded to its resolution.
    std::optional<float> proposal;
    std::optional<double> kvAtSetting;
    std::optional<double> measuredFlowLh;
    // Of the measured flow from the design flow, in percent (positive for more flow).
    std::optional<double> deviationPercent;
    ValveStatus status = ValveStatus::kNotSet;
    // With a measured flow above zero: the setting that brings the valve to its design flow, and
    // how far the reading can be trusted.
    std::optional<ValveCorrection> correction;
    std::optional<core::ReadingAssessment> reading;
    // What the solved proposal was computed from.
    const core::ValveSize* solvedSize = nullptr;
    double solvedFlowLh = 0.0;
    double solvedDpKpa = 0.0;
    double solvedDensity = 0.0;
};

// Computes a valve whose pSize is set: the setting's Kv is the characteristic the chart draws
// (GetKv with the document's half-window), uncached so that the chart's cache stays its own.
// The solver's answer is the costly part and depends on the size, the design flow and Δp and
// the density alone: given the computation of the same valve before, it is taken over when
// those are unchanged.
// The correction and the reading's band follow from the last reading and the instrument.
ValveComputation ComputeValve(const ProjectValve& valve, double density, const Tolerance& tolerance,
                              const ValveComputation* previous = nullptr,
                              const core::Instrument& instrument = core::Instrument{});

// How many valves have each status.
struct ProjectTotals {
    int within = 0;
    int low = 0;
    int high = 0;
    int notMeasured = 0;
    int notSet = 0;
    int noDesign = 0;
    int valves = 0;
};

// A fault of a project or of one of its fields: the JSON path of the field ("valves[3].size",
// empty for the document as a whole), the reason, and the line in the file (0 when edited).
struct ProjectFault {
    std::string path;
    std::string reason;
    int line = 0;
};

// Finds the size that a valve's manufacturer, type and size name in the catalogue, matched as
// the command line matches them (the type's arrow as "->" or U+00AD, the size with or without
// "DN"). On failure: null, with the field at fault ("manufacturer", "type" or "size") and the
// reason (`no size "DN17" of TA STAD`).
const core::ValveSize* FindProjectSize(const core::Catalogue& catalogue, const ProjectValve& valve,
                                       std::string* field, std::string* reason);

// Checks a valve's values and finds its size (setting pSize): the tag not empty, the design
// flow and design Δp finite and above 0, the measured Δp finite and not negative, the setting
// within the size's first and last table positions, the tag, location and note at most
// kMaxProjectTextBytes long. Does not check that the tag is unique.
// On failure: false, with fault->path the field's name.
bool CheckProjectValve(const core::Catalogue& catalogue, ProjectValve* valve, ProjectFault* fault);

// Checks the density (500 to 2000 kg/m³) and the tolerance (low <= 0 <= high, finite).
bool CheckProjectHeader(const ProjectHeader& header, ProjectFault* fault);

// The project in memory: a table of valves with their computed columns, kept current on every
// edit. Rows are in the order of the file. Every edit is checked first and changes nothing when
// refused, so a table model can offer it directly and undo by putting back the previous valve.
class Project {
  public:
    // An empty project on the built-in catalogue.
    Project();
    // A project on a catalogue read from a file (kept alive by the project), or on the
    // built-in one when catalogue is null.
    Project(ProjectHeader header, std::shared_ptr<const OwnedCatalogue> catalogue);
    ~Project();
    Project(Project&&) noexcept;
    Project& operator=(Project&&) noexcept;

    const ProjectHeader& Header() const { return m_header; }
    // Replaces the header; refused (nothing changed) when CheckProjectHeader refuses it.
    // Recomputes every row, since the density and the tolerance enter all of them.
    bool SetHeader(ProjectHeader header, ProjectFault* fault);

    const core::Catalogue& GetCatalogue() const { return m_catalogue; }
    // The owner of the catalogue's records when they were read from valve data; null for the
    // built-in catalogue.
    const OwnedCatalogue* CatalogueOwner() const { return m_catalogueOwner.get(); }

    int ValveCount() const { return static_cast<int>(m_valves.size()); }
    const ProjectValve& Valve(int row) const { return m_valves.at(static_cast<std::size_t>(row)); }
    const ValveComputation& Computed(int row) const {
        return m_computed.at(static_cast<std::size_t>(row));
    }
    // The row of a tag, or -1.
    int FindTag(const std::string& tag) const;

    // Replaces every valve, all or nothing: each is checked as InsertValve checks it, and the
    // tags are unique among them. What a reader uses after it has read the values.
    bool SetValves(std::vector<ProjectValve> valves, ProjectFault* fault);

    // Insert (row == ValveCount() appends), replace or remove one valve; the inserted or
    // replacing valve is checked (CheckProjectValve, and its tag unique) and its row alone is
    // recomputed. A refused edit changes nothing; fault->path is "valves[ROW].FIELD".
    bool InsertValve(int row, ProjectValve valve, ProjectFault* fault);
    bool ReplaceValve(int row, ProjectValve valve, ProjectFault* fault);
    void RemoveValve(int row);

    // Recomputes every row; edits do it for what they touch, so this is needed only for a
    // measurement of its cost.
    void Recompute();
    void RecomputeValve(int row);

    ProjectTotals Totals() const;

  private:
    // Checks a valve that is to stand in row, its tag unique among the other rows.
    bool CheckEdit(int row, ProjectValve* valve, int replacedRow, ProjectFault* fault) const;

    ProjectHeader m_header;
    std::shared_ptr<const OwnedCatalogue> m_catalogueOwner;
    core::Catalogue m_catalogue{};
    std::vector<ProjectValve> m_valves;
    std::vector<ValveComputation> m_computed;
};

}  // namespace doc
