/*
 * Checks the valves and header of a project, computes what follows from them and keeps the results
 * beside the valves. A valve coming in has its heat load turned into a design flow, then its
 * fields checked and its size looked up, then its tag compared with the others; the project
 * changes after all of that has passed. m_valves and m_computed run in parallel, so a row added to
 * or taken from one must be added to or taken from the other. Inner checks name the bare field in
 * a fault, and the Project methods put the row in front.
 */
#include "document/project/project.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/flow.h"
#include "core/heat_load.h"
#include "core/kv_eval.h"
#include "core/number_format.h"
#include "core/units.h"
#include "document/json.h"
#include "document/valve_data/owned_catalogue.h"
#include "document/valve_data/valve_names.h"
#include "framework/translate.h"

namespace doc {
namespace {

// Below this many valves a row is solved faster than a thread is started.
constexpr std::size_t kValvesPerThread = 2000;

// How many parts InParts splits n valves into: one for a small project.
std::size_t Parts(std::size_t n) {
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into one
    // core and stops at eight.
    const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    // The division rounds down, so 3999 valves stay in one part and 5000 make two, however many
    // more cores there are.
    return std::max<std::size_t>(1, std::min(cores, n / kValvesPerThread));
}

// Runs work(part, from, to) over [0, n) split into Parts(n) parts, each on a core of its own:
// a large project is checked and solved on several cores. Each valve's values depend on it
// alone and the calculations share no state, so the rows come out the same in any split.
template <typename Work>
void InParts(std::size_t n, const Work& work) {
    const std::size_t parts = Parts(n);
    // A small project runs on the calling thread and starts no other.
    if (parts == 1) {
        work(0, 0, n);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    for (std::size_t k = 1; k < parts; ++k) {
        // Neighbouring parts share the same bound, so no row is missed or done twice: 7001 rows in
        // 3 parts split at 2333 and 4667. work is captured by reference, which holds because every
        // thread is joined before this function returns.
        threads.emplace_back([&work, k, n, parts] { work(k, n * k / parts, n * (k + 1) / parts); });
    }
    // The calling thread does part 0 itself, which is why one thread fewer than the parts is
    // started.
    work(0, 0, n / parts);
    for (std::thread& thread : threads) {
        thread.join();
    }
}

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    quoted += OneLine(text);
    return quoted += "\"";
}

// The catalogue name a project name stands for, in the catalogue's bytes; nothing matches a
// name Windows-1252 cannot hold.
std::string Encoded(const std::string& utf8, NameKind kind) {
    std::string bytes;
    std::string why;
    // An empty result stands for a name that could not be encoded. Callers must test for it before
    // comparing, and the reason in why is dropped because they word their own.
    return EncodeName(utf8, kind, &bytes, &why) ? bytes : std::string();
}

// Fills the fault and returns false, so that a check can refuse with a single return statement.
// The line is reset to 0 so that a fault object used before does not keep an old one.
bool Fail(ProjectFault* fault, const std::string& path, const std::string& reason) {
    fault->path = path;
    fault->reason = reason;
    fault->line = 0;
    return false;
}

// Row 3 with "size" gives "valves[3].size"; an empty field gives "valves[3]", for a fault of the
// row itself.
std::string ValvePath(int row, const std::string& field) {
    return "valves[" + std::to_string(row) + "]" + (field.empty() ? "" : "." + field);
}

// "TA STAD DN15", for messages.
std::string SizeName(const ProjectValve& valve) {
    const std::string size = valve.size.rfind("DN", 0) == 0 ? valve.size : "DN" + valve.size;
    return valve.manufacturer + " " + valve.type + " " + size;
}

}  // namespace

// The data is held by a unique_ptr, so a copy needs a Data of its own; an object with nothing kept
// copies as a null pointer and allocates nothing.
KeptMembers::KeptMembers(const KeptMembers& other)
    : m_data(other.m_data ? std::make_unique<Data>(*other.m_data) : nullptr) {}

KeptMembers& KeptMembers::operator=(const KeptMembers& other) {
    if (this != &other) {
        m_data = other.m_data ? std::make_unique<Data>(*other.m_data) : nullptr;
    }
    return *this;
}

KeptMembers::~KeptMembers() = default;

// Creates the data on the first write. Reading methods do not call it, so an object that is only
// read stays at one null pointer.
KeptMembers::Data& KeptMembers::Own() {
    if (!m_data) {
        m_data = std::make_unique<Data>();
    }
    return *m_data;
}

// Needs i below UnknownCount(), since m_data is used without a test. The view points into the
// shared text and must not be used after another AddUnknown or once the object is gone.
std::string_view KeptMembers::Name(std::size_t i) const {
    const std::vector<std::uint32_t>& ends = m_data->ends;
    // A name starts where the value before it ends. Members a: 12 and b: true are stored as
    // "a12btrue" with ends 1, 3, 4, 8, so name 1 runs from 3 to 4 and value 1 from 4 to 8.
    const std::uint32_t from = i == 0 ? 0 : ends[2 * i - 1];
    return std::string_view(m_data->text).substr(from, ends[2 * i] - from);
}

std::string_view KeptMembers::Value(std::size_t i) const {
    const std::vector<std::uint32_t>& ends = m_data->ends;
    return std::string_view(m_data->text).substr(ends[2 * i], ends[2 * i + 1] - ends[2 * i]);
}

// Each call must push exactly two ends, the name's and then the value's: UnknownCount halves the
// number of ends, and Name and Value index them in pairs.
void KeptMembers::AddUnknown(std::string_view name, std::string_view valueText) {
    Data& data = Own();
    data.text += name;
    data.ends.push_back(static_cast<std::uint32_t>(data.text.size()));
    data.text += valueText;
    data.ends.push_back(static_cast<std::uint32_t>(data.text.size()));
}

const std::vector<std::uint32_t>& KeptMembers::Order() const {
    // A reference is returned, so the empty order has to be an object that outlives the call.
    static const std::vector<std::uint32_t> kUsual;
    return m_data ? m_data->order : kUsual;
}

void KeptMembers::SetOrder(const std::vector<std::uint32_t>& order) {
    Own().order = order;
}

// The switch has no default; a value outside the enumerators reaches the last return and reads as
// "not set".
const char* StatusName(ValveStatus status) {
    switch (status) {
        case ValveStatus::kNotSet:
            return QX_TRANSLATE_NOOP("document", "not set");
        case ValveStatus::kNotMeasured:
            return QX_TRANSLATE_NOOP("document", "not measured");
        case ValveStatus::kWithin:
            return QX_TRANSLATE_NOOP("document", "within");
        case ValveStatus::kLow:
            return QX_TRANSLATE_NOOP("document", "low");
        case ValveStatus::kHigh:
            return QX_TRANSLATE_NOOP("document", "high");
        case ValveStatus::kNoDesign:
            return QX_TRANSLATE_NOOP("document", "no design");
    }
    return QX_TRANSLATE_NOOP("document", "not set");
}

// Works in stages and returns at the first input that is missing: the proposal needs a design Δp,
// the Kv a setting, and the flow, deviation, reading and correction a measured Δp. The status set
// on leaving tells which stage was reached. The valve must have passed CheckValve, because pSize
// and the design flow are used here without a test.
ValveComputation ComputeValve(const ProjectValve& valve, double density, const Tolerance& tolerance,
                              const ValveComputation* previous,
                              const core::Instrument& instrument) {
    ValveComputation c;
    const core::ValveSize* size = valve.pSize;
    if (valve.noDesign) {
        // Only what the handwheel gives is known; a flow is judged against a design.
        if (valve.setting) {
            c.kvAtSetting = core::GetKvUncached(size, *valve.setting, core::kHalfWindow);
        }
        c.status = ValveStatus::kNoDesign;
        return c;
    }
    if (valve.designDpKpa) {
        // The inputs are recorded whether the answer is solved anew or taken over, so that the
        // next computation of this row can compare against them.
        c.solvedSize = size;
        c.solvedFlowLh = valve.designFlowLh;
        c.solvedDpKpa = *valve.designDpKpa;
        c.solvedDensity = density;
        // The doubles are compared exactly on purpose: any change of an input, however small, must
        // solve again. Nothing here depends on previous being the same valve, only on the solver's
        // inputs being equal.
        if (previous != nullptr && previous->solved && previous->solvedSize == size &&
            previous->solvedFlowLh == valve.designFlowLh &&
            previous->solvedDpKpa == *valve.designDpKpa && previous->solvedDensity == density) {
            c.solved = previous->solved;
        } else {
            c.solved = core::ProposeSetting(size, valve.designFlowLh, *valve.designDpKpa, density);
        }
        c.kvRequired = c.solved->kvRequired;
        // The required Kv is kept even when no setting reaches it; only the proposal stays absent
        // then.
        if (c.solved->found()) {
            c.proposal = c.solved->proposalRounded;
        }
    }
    if (!valve.setting) {
        c.status = ValveStatus::kNotSet;
        return c;
    }
    c.kvAtSetting = core::GetKvUncached(size, *valve.setting, core::kHalfWindow);
    if (!valve.measuredDpKpa) {
        c.status = ValveStatus::kNotMeasured;
        return c;
    }
    c.measuredFlowLh = core::FlowFromKv(*c.kvAtSetting, *valve.measuredDpKpa, density);
    // For a design flow of 500 l/h a measured 460 gives -8 % and 440 gives -12 %; with bounds of
    // -10 and 10 the first is within and the second low. The division relies on the design flow
    // being above 0, which CheckValve demands of a valve with a design.
    const double deviation = (*c.measuredFlowLh - valve.designFlowLh) / valve.designFlowLh * 100.0;
    c.deviationPercent = deviation;
    c.status = deviation < tolerance.lowPercent    ? ValveStatus::kLow
               : deviation > tolerance.highPercent ? ValveStatus::kHigh
                                                   : ValveStatus::kWithin;
    c.reading =
        core::AssessReading(size, *c.measuredFlowLh, *valve.measuredDpKpa, valve.designFlowLh,
                            density, tolerance.lowPercent, tolerance.highPercent, instrument);
    core::Correction correction =
        core::CorrectSetting(size, {*c.kvAtSetting, *valve.measuredDpKpa, valve.closedDpKpa},
                             valve.designFlowLh, density);
    // Without a usable correction the member stays absent, while the flow, the status and the
    // reading's assessment are kept.
    if (correction.ok()) {
        c.correction = ValveCorrection{correction.kind, correction.kvCorrected,
                                       correction.settingCorrected, correction.flowPredictedLh};
    }
    return c;
}

// Narrows the search from manufacturer to type to size and stops at the first level without a
// match, which is the field it reports. Names are encoded once and then compared byte for byte
// with the catalogue's. The pointer returned leads into the catalogue's records, so those must
// outlive each valve that keeps it as pSize.
const core::ValveSize* FindProjectSize(const core::Catalogue& catalogue, const ProjectValve& valve,
                                       std::string* field, std::string* reason) {
    const std::string maker = Encoded(valve.manufacturer, NameKind::Manufacturer);
    const core::Manufacturer* m = nullptr;
    // An empty name skips the loop, so a name that cannot be encoded ends as "no manufacturer"
    // instead of being compared.
    for (int i = 0; i < catalogue.count && !maker.empty(); ++i) {
        if (maker == catalogue.manufacturers[i].name) {
            m = &catalogue.manufacturers[i];
            break;
        }
    }
    if (m == nullptr) {
        *field = "manufacturer";
        *reason = "no manufacturer " + Quoted(valve.manufacturer);
        return nullptr;
    }
    const std::string type = Encoded(valve.type, NameKind::Type);
    const core::ValveType* t = nullptr;
    // typeCount is itself a pointer to the count, hence the dereference.
    for (int i = 0; i < *m->typeCount && !type.empty(); ++i) {
        if (type == m->types[i].name) {
            t = &m->types[i];
            break;
        }
    }
    if (t == nullptr) {
        *field = "type";
        *reason = "no type " + Quoted(valve.type) + " of " + OneLine(valve.manufacturer);
        return nullptr;
    }
    const std::string& given = valve.size;
    // Two spellings are tried: "DN15" is looked for as "15" and also as "DN15", for a catalogue
    // whose own size name begins with DN. A plain "15" is looked for only as "15".
    const std::string size =
        Encoded(given.rfind("DN", 0) == 0 ? given.substr(2) : given, NameKind::Size);
    const std::string exact = Encoded(given, NameKind::Size);
    for (int i = 0; i < t->sizeCount; ++i) {
        const char* name = t->sizes[i].name;
        if ((!size.empty() && size == name) || (!exact.empty() && exact == name)) {
            return &t->sizes[i];
        }
    }
    *field = "size";
    *reason = "no size " + Quoted(given) + " of " + OneLine(valve.manufacturer) + " " +
              OneLine(DecodeName(t->name, NameKind::Type));
    return nullptr;
}

namespace {

// The sizes that names have found, so that a project of many valves of few sizes looks each
// name up once: "TA\x1FSTAD\x1FDN15".
struct SizeCache {
    std::unordered_map<std::string, const core::ValveSize*> sizes;
    std::string key;  // reused, so that a look-up allocates nothing
};

const core::ValveSize* FindSize(const core::Catalogue& catalogue, const ProjectValve& valve,
                                std::string* field, std::string* reason, SizeCache* cache) {
    // A single edit passes no cache and goes straight to the catalogue.
    if (cache == nullptr) {
        return FindProjectSize(catalogue, valve, field, reason);
    }
    std::string& key = cache->key;
    key = valve.manufacturer;
    // The separator keeps different names from running together into one key: without it "AB" with
    // "C" and "A" with "BC" would look the same.
    key += '\x1F';
    key += valve.type;
    key += '\x1F';
    key += valve.size;
    const auto known = cache->sizes.find(key);
    if (known != cache->sizes.end()) {
        return known->second;
    }
    const core::ValveSize* size = FindProjectSize(catalogue, valve, field, reason);
    // Only sizes that were found are stored. A failed look-up has to run in full each time,
    // because it also fills field and reason, which a cached null could not.
    if (size != nullptr) {
        cache->sizes.emplace(key, size);
    }
    return size;
}

// Counts bytes of UTF-8, not characters: 1000 bytes pass and 1001 are refused, and a letter such
// as Δ takes two of them.
bool CheckText(const std::string& text, const char* field, const char* what, ProjectFault* fault) {
    if (text.size() <= kMaxProjectTextBytes) {
        return true;
    }
    return Fail(fault, field,
                std::string(what) + " is " + std::to_string(text.size()) +
                    " bytes long, more than " + std::to_string(kMaxProjectTextBytes));
}

// The closed Δp of a reading is the whole pressure the circuit has: above the Δp read open.
bool CheckClosedDp(const std::optional<double>& closed, const std::optional<double>& open,
                   const std::string& field, ProjectFault* fault) {
    if (!closed) {
        return true;
    }
    if (!(std::isfinite(*closed) && *closed > 0)) {
        return Fail(fault, field,
                    "closed \xCE\x94p " + JsonDouble(*closed) + " kPa is not above 0");
    }
    // Equal readings are refused too: 40 kPa closed needs less than 40 kPa open. Written as a
    // negation, the test also refuses an open value that is not a number, which matters because
    // CheckValve looks at the measured Δp only after this.
    if (open && !(*closed > *open)) {
        return Fail(fault, field,
                    "closed \xCE\x94p " + JsonDouble(*closed) +
                        " kPa is not above the \xCE\x94p measured open, " + JsonDouble(*open) +
                        " kPa: the readings are inconsistent");
    }
    return true;
}

// Checks what can be judged without the valve's size: texts, pressures and the heat load. The
// settings of the earlier readings have to wait until CheckValve has found the size, whose table
// they are checked against.
bool CheckReadings(const ProjectValve& valve, ProjectFault* fault) {
    if (!CheckText(valve.readingTime, "readings", "the reading's time", fault) ||
        !CheckText(valve.readingInstrument, "readings", "the reading's instrument", fault) ||
        !CheckClosedDp(valve.closedDpKpa, valve.measuredDpKpa,
                       valve.WritesReadingsList() ? "readings" : "closed_dp_kpa", fault)) {
        return false;
    }
    for (std::size_t i = 0; i < valve.earlierReadings.size(); ++i) {
        const ProjectReading& r = valve.earlierReadings[i];
        const std::string field = "readings[" + std::to_string(i) + "]";
        // Zero is allowed, as for the valve's own measured Δp.
        if (r.dpKpa && !(std::isfinite(*r.dpKpa) && *r.dpKpa >= 0)) {
            return Fail(fault, field + ".dp_kpa",
                        "\xCE\x94p " + JsonDouble(*r.dpKpa) + " kPa is negative");
        }
        if (!CheckClosedDp(r.closedDpKpa, r.dpKpa, field + ".closed_dp_kpa", fault) ||
            !CheckText(r.time, "readings", "the reading's time", fault) ||
            !CheckText(r.instrument, "readings", "the reading's instrument", fault)) {
            return false;
        }
    }
    // An absent value counts as positive, since the test before has already refused a heat load
    // with one half missing.
    const auto positive = [](const std::optional<double>& v) {
        return !v || (std::isfinite(*v) && *v > 0);
    };
    if (valve.designHeatW.has_value() != valve.designDtK.has_value()) {
        // The path names the missing half: a heat given alone points to design_dt_k, a temperature
        // difference alone to design_heat_w.
        return Fail(fault, valve.designHeatW ? "design_dt_k" : "design_heat_w",
                    "a heat load needs both design_heat_w and design_dt_k");
    }
    if (!positive(valve.designHeatW) || !positive(valve.designDtK)) {
        // When both are wrong the heat is named first.
        return Fail(fault, positive(valve.designHeatW) ? "design_dt_k" : "design_heat_w",
                    "the heat load and its temperature difference must be above 0");
    }
    return true;
}

bool CheckCircuit(const ProjectValve& valve, ProjectFault* fault) {
    if (!CheckText(valve.circuit, "circuit", "the circuit", fault)) {
        return false;
    }
    if (valve.order && *valve.order < 1) {
        return Fail(fault, "order",
                    "order " + std::to_string(*valve.order) +
                        " is below 1 (1 is the valve nearest the partner valve)");
    }
    // Outside a circuit an order or a partner mark has nothing to refer to; with both given the
    // order is the one named.
    if (valve.circuit.empty() && (valve.order || valve.partner)) {
        return Fail(fault, valve.order ? "order" : "partner",
                    "a valve takes an order or is a partner valve only in a circuit");
    }
    return true;
}

// Runs the checks from the cheap to the one that needs the catalogue and stops at the first fault,
// whose path is the bare field name. The cache may be null. ApplyHeatLoad has to come before it,
// or a valve given as a heat load would be judged by a design flow not yet worked out.
bool CheckValve(const core::Catalogue& catalogue, ProjectValve* valve, ProjectFault* fault,
                SizeCache* cache) {
    if (valve->tag.empty()) {
        return Fail(fault, "tag", "the tag is empty");
    }
    if (!CheckText(valve->tag, "tag", "the tag", fault) ||
        !CheckText(valve->location, "location", "the location", fault) ||
        !CheckText(valve->note, "note", "the note", fault) || !CheckReadings(*valve, fault) ||
        !CheckCircuit(*valve, fault)) {
        return false;
    }
    const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    // A valve without a design is let off the flow check only; a design Δp it carries must still
    // be above 0.
    if (!valve->noDesign && !positive(valve->designFlowLh)) {
        return Fail(fault, "design_flow_lh",
                    "design flow " + JsonDouble(valve->designFlowLh) + " l/h is not above 0");
    }
    if (valve->designDpKpa && !positive(*valve->designDpKpa)) {
        return Fail(fault, "design_dp_kpa",
                    "design \xCE\x94p " + JsonDouble(*valve->designDpKpa) + " kPa is not above 0");
    }
    if (valve->measuredDpKpa &&
        !(std::isfinite(*valve->measuredDpKpa) && *valve->measuredDpKpa >= 0)) {
        return Fail(fault, "measured_dp_kpa",
                    "measured \xCE\x94p " + JsonDouble(*valve->measuredDpKpa) + " kPa is negative");
    }

    std::string field;
    std::string reason;
    const core::ValveSize* size = FindSize(catalogue, *valve, &field, &reason, cache);
    if (size == nullptr) {
        return Fail(fault, field, reason);
    }
    if (valve->setting) {
        // The handwheel cannot be set beyond the table, and the characteristic is not
        // extrapolated: a setting outside it is a typing error, not a measurement. Compared as
        // the decimals people write, so that the last table position is inside on every size.
        const core::Setting setting = core::SettingFromPosition(*valve->setting);
        const std::string problem =
            core::SettingProblem(size, setting, core::SettingFrom::kHandwheel);
        if (!problem.empty()) {
            // The size is named only for a setting beyond the table, where the text about the
            // problem goes on with "of TA STAD DN15".
            const bool outside = !core::IsWithinTable(size, setting);
            return Fail(fault, "setting",
                        "setting " + core::FormatSetting(setting) + " " + problem +
                            (outside ? " of " + OneLine(SizeName(*valve)) : std::string()));
        }
    }
    for (std::size_t i = 0; i < valve->earlierReadings.size(); ++i) {
        const core::Setting setting = core::SettingFromPosition(valve->earlierReadings[i].setting);
        const std::string problem =
            core::SettingProblem(size, setting, core::SettingFrom::kHandwheel);
        if (!problem.empty()) {
            return Fail(fault, "readings[" + std::to_string(i) + "].setting",
                        "setting " + core::FormatSetting(setting) + " " + problem);
        }
    }
    // Set last, so a refused valve does not get a new size. ComputeValve depends on this pointer.
    valve->pSize = size;
    return true;
}

// The design flow of a valve given as a heat load, from the project's fluid.
bool ApplyHeatLoad(const ProjectHeader& header, ProjectValve* valve, ProjectFault* fault) {
    if (!valve->designHeatW || !valve->designDtK) {
        return true;
    }
    if (!header.fluid) {
        return Fail(fault, "design_heat_w",
                    "a heat load needs the project's fluid, whose specific heat turns it into a "
                    "flow");
    }
    const core::FluidLookup found = core::LookUpFluid(*header.fluid);
    if (!found.ok() || !(*valve->designHeatW > 0) || !(*valve->designDtK > 0)) {
        return true;  // the header's and the valve's own checks name these
    }
    const core::ParsedQuantity flow =
        core::HeatLoadFlow(*valve->designHeatW, *valve->designDtK, found.properties.density,
                           found.properties.specificHeat);
    if (!flow.ok()) {
        return Fail(fault, "design_heat_w", flow.error);
    }
    valve->designFlowLh = flow.value;
    return true;
}

}  // namespace

// Takes a single valve, so the look-up runs without a cache.
bool CheckProjectValve(const core::Catalogue& catalogue, ProjectValve* valve, ProjectFault* fault) {
    return CheckValve(catalogue, valve, fault, nullptr);
}

bool CheckProjectHeader(const ProjectHeader& header, ProjectFault* fault) {
    // Written as a negated range so that a density that is not a number, for which both
    // comparisons are false, is refused as well.
    if (!(header.density >= core::kMinDensity && header.density <= core::kMaxDensity)) {
        return Fail(
            fault, "density",
            "density " + JsonDouble(header.density) + " kg/m\xC2\xB3 is outside 500 to 2000");
    }
    if (header.fluid) {
        const core::FluidLookup found = core::LookUpFluid(*header.fluid);
        if (!found.ok()) {
            return Fail(fault, "fluid", found.error);
        }
    }
    const core::Instrument& i = header.instrument;
    const auto notNegative = [](double v) { return std::isfinite(v) && v >= 0; };
    if (!notNegative(i.dpErrorPercent) || !notNegative(i.dpErrorKpa)) {
        return Fail(fault,
                    notNegative(i.dpErrorPercent) ? "instrument.dp_error_kpa"
                                                  : "instrument.dp_error_percent",
                    "the instrument's error must be a number not below 0");
    }
    // The maximum must lie strictly above the minimum, so a range from 0 to 0 is refused. A bad
    // minimum is named before a bad maximum.
    if (!notNegative(i.minDpKpa) || !(std::isfinite(i.maxDpKpa) && i.maxDpKpa > i.minDpKpa)) {
        return Fail(fault,
                    notNegative(i.minDpKpa) ? "instrument.max_dp_kpa" : "instrument.min_dp_kpa",
                    "the instrument's range must run from a minimum not below 0 to a maximum "
                    "above it");
    }
    if (i.kvTolerancePercent && !notNegative(*i.kvTolerancePercent)) {
        return Fail(fault, "instrument.kv_tolerance_percent",
                    "the Kv tolerance must be a number not below 0");
    }
    const Tolerance& t = header.tolerance;
    if (!std::isfinite(t.lowPercent) || t.lowPercent > 0) {
        return Fail(fault, "tolerance_percent.low",
                    "the low bound " + JsonDouble(t.lowPercent) + " % is above 0");
    }
    if (!std::isfinite(t.highPercent) || t.highPercent < 0) {
        return Fail(fault, "tolerance_percent.high",
                    "the high bound " + JsonDouble(t.highPercent) + " % is below 0");
    }
    return true;
}

Project::Project() : m_catalogue(core::BuiltInCatalogue) {}

// The owner is declared before m_catalogue in the class and so is initialised first; swapping the
// two members would make View() run on an owner not yet set. The header is taken as given, without
// CheckProjectHeader.
Project::Project(ProjectHeader header, std::shared_ptr<const OwnedCatalogue> catalogue)
    : m_header(std::move(header)),
      m_catalogueOwner(std::move(catalogue)),
      m_catalogue(m_catalogueOwner ? m_catalogueOwner->View() : core::BuiltInCatalogue) {}

Project::~Project() = default;
Project::Project(Project&&) noexcept = default;
Project& Project::operator=(Project&&) noexcept = default;

bool Project::SetHeader(ProjectHeader header, ProjectFault* fault) {
    // The fluid's density replaces the one in the header before the check, so the range test sees
    // the value that will be used. An unknown fluid is left for CheckProjectHeader to name.
    if (header.fluid) {
        const core::FluidLookup found = core::LookUpFluid(*header.fluid);
        if (found.ok()) {
            header.density = found.properties.density;
        }
    }
    if (!CheckProjectHeader(header, fault)) {
        return false;
    }
    // Heat loads turn into flows through the fluid: all of them are worked out before any
    // changes, so that a refusal leaves the project as it was.
    std::vector<std::pair<std::size_t, double>> flows;
    for (std::size_t i = 0; i < m_valves.size(); ++i) {
        if (!m_valves[i].designHeatW) {
            continue;
        }
        // The flow is worked out on a copy, because ApplyHeatLoad writes into the valve and a
        // later row may still refuse the header.
        ProjectValve valve = m_valves[i];
        if (!ApplyHeatLoad(header, &valve, fault)) {
            fault->path = ValvePath(static_cast<int>(i), fault->path);
            return false;
        }
        flows.emplace_back(i, valve.designFlowLh);
    }
    // From here nothing is refused. Header and flows must both be in place before Recompute, which
    // reads them for every row.
    m_header = std::move(header);
    for (const auto& [i, flow] : flows) {
        m_valves[i].designFlowLh = flow;
    }
    Recompute();
    return true;
}

// Compares the tags byte for byte, row by row; as tags are unique in the project, the first match
// is the only one.
int Project::FindTag(const std::string& tag) const {
    for (std::size_t i = 0; i < m_valves.size(); ++i) {
        if (m_valves[i].tag == tag) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Checks against the project as it stands and changes only the valve passed in, which gets its
// design flow and pSize. replacedRow is the row whose tag may be met again, so a valve can be
// replaced under its own tag; an insertion passes -1, which excuses no row.
bool Project::CheckEdit(int row, ProjectValve* valve, int replacedRow, ProjectFault* fault) const {
    if (!ApplyHeatLoad(m_header, valve, fault) || !CheckProjectValve(m_catalogue, valve, fault)) {
        fault->path = ValvePath(row, fault->path);
        return false;
    }
    const int other = FindTag(valve->tag);
    if (other >= 0 && other != replacedRow) {
        return Fail(fault, ValvePath(row, "tag"),
                    "the tag " + Quoted(valve->tag) + " is already that of valves[" +
                        std::to_string(other) + "]");
    }
    return true;
}

bool Project::SetValves(std::vector<ProjectValve> valves, ProjectFault* fault) {
    // Each valve is checked on its own, on several cores for a large project; the first fault
    // in the order of the valves is the one named, as a check valve by valve would name it.
    const std::size_t n = valves.size();
    // One slot for each part, holding n while no fault is found. Each thread writes only to its
    // own slots and its own valves, so no lock is needed; the count must come from the same
    // Parts(n) that InParts uses.
    std::vector<std::size_t> firstBad(Parts(n), n);
    std::vector<ProjectFault> faults(firstBad.size());
    InParts(n, [&](std::size_t part, std::size_t from, std::size_t to) {
        // A cache for each part, since threads could not share one without a lock.
        SizeCache sizes;
        for (std::size_t i = from; i < to; ++i) {
            if (!ApplyHeatLoad(m_header, &valves[i], &faults[part]) ||
                !CheckValve(m_catalogue, &valves[i], &faults[part], &sizes)) {
                firstBad[part] = i;
                // The rest of the part is skipped, because a later row cannot be the first fault.
                return;
            }
        }
    });
    std::size_t bad = n;
    // Parts cover rising rows, so the first part with a fault holds the lowest one: with 8000
    // valves in 4 parts, faults at rows 2100 and 6500 sit in parts 1 and 3, and row 2100 is named.
    for (std::size_t part = 0; part < firstBad.size() && bad == n; ++part) {
        if (firstBad[part] < n) {
            bad = firstBad[part];
            *fault = faults[part];
            fault->path = ValvePath(static_cast<int>(bad), fault->path);
        }
    }
    // Views of the tags in valves, which stay where they are while this map lives.
    std::unordered_map<std::string_view, int> tags;
    tags.reserve(bad);
    // Only rows before the bad one are compared. A repeated tag among them comes earlier in the
    // order, so it replaces the fault found above: a bad row 7 gives way to a repeated tag in row
    // 5.
    for (std::size_t i = 0; i < bad; ++i) {
        const int row = static_cast<int>(i);
        const auto [at, inserted] = tags.emplace(valves[i].tag, row);
        if (!inserted) {
            return Fail(fault, ValvePath(row, "tag"),
                        "the tag " + Quoted(valves[i].tag) + " is already that of valves[" +
                            std::to_string(at->second) + "]");
        }
    }
    if (bad < n) {
        return false;
    }
    // The old computed rows stay until Recompute and serve as its previous answers. They may
    // belong to other valves, which does no harm because ComputeValve compares the solver's inputs
    // before it takes one over.
    m_valves = std::move(valves);
    Recompute();
    return true;
}

bool Project::InsertValve(int row, ProjectValve valve, ProjectFault* fault) {
    if (row < 0 || row > ValveCount()) {
        return Fail(fault, ValvePath(row, ""), "no such row");
    }
    if (!CheckEdit(row, &valve, -1, fault)) {
        return false;
    }
    // Computed before the insertion, as the valve is moved away by it. A new row has no earlier
    // answer to take over.
    const ValveComputation computed =
        ComputeValve(valve, m_header.density, m_header.tolerance, nullptr, m_header.instrument);
    m_valves.insert(m_valves.begin() + row, std::move(valve));
    // Both vectors get the row at the same place, or every later row would show another valve's
    // results.
    m_computed.insert(m_computed.begin() + row, computed);
    return true;
}

bool Project::ReplaceValve(int row, ProjectValve valve, ProjectFault* fault) {
    if (row < 0 || row >= ValveCount()) {
        return Fail(fault, ValvePath(row, ""), "no such row");
    }
    if (!CheckEdit(row, &valve, row, fault)) {
        return false;
    }
    m_valves[static_cast<std::size_t>(row)] = std::move(valve);
    // The row's old computation is still there, so a change of the measured Δp or the note alone
    // does not run the solver again.
    RecomputeValve(row);
    return true;
}

// A row out of range is ignored without a fault.
void Project::RemoveValve(int row) {
    if (row < 0 || row >= ValveCount()) {
        return;
    }
    m_valves.erase(m_valves.begin() + row);
    m_computed.erase(m_computed.begin() + row);
}

void Project::Recompute() {
    // Sized before the threads start, so that each writes to an element that already exists and
    // the vector never moves under them.
    m_computed.resize(m_valves.size());
    InParts(m_valves.size(), [this](std::size_t, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            // The old value serves as previous and is overwritten only after the call has returned
            // its result.
            m_computed[i] = ComputeValve(m_valves[i], m_header.density, m_header.tolerance,
                                         &m_computed[i], m_header.instrument);
        }
    });
}

// A row out of range throws through at(), unlike in RemoveValve.
void Project::RecomputeValve(int row) {
    const auto i = static_cast<std::size_t>(row);
    m_computed.at(i) = ComputeValve(m_valves.at(i), m_header.density, m_header.tolerance,
                                    &m_computed.at(i), m_header.instrument);
}

// Counts from the stored statuses and computes nothing, so it is as current as the last
// recomputation; each row adds to one count, and valves is the number of rows.
ProjectTotals Project::Totals() const {
    ProjectTotals totals;
    totals.valves = ValveCount();
    for (const ValveComputation& c : m_computed) {
        switch (c.status) {
            case ValveStatus::kNotSet:
                ++totals.notSet;
                break;
            case ValveStatus::kNotMeasured:
                ++totals.notMeasured;
                break;
            case ValveStatus::kWithin:
                ++totals.within;
                break;
            case ValveStatus::kLow:
                ++totals.low;
                break;
            case ValveStatus::kHigh:
                ++totals.high;
                break;
            case ValveStatus::kNoDesign:
                ++totals.noDesign;
                break;
        }
    }
    return totals;
}

}  // namespace doc
