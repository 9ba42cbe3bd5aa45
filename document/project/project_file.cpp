/*
 * Turns the JSON text of a project into a Project and back. Reading notes where each known
 * member's value starts, then seeks back and reads the values in a fixed order, while members it
 * does not know are kept as text. One streaming pass over the text comes first; if it fails, the
 * syntax is checked on its own and the text is read a second time to name the fault. The rules on
 * values are then applied by the header check and by the project taking its valves, and their
 * faults get a line by a further scan. Writing sends each object through one template that
 * restores the member order read and puts the unknown members back among the known ones.
 */
#include "document/project/project_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <span>
#include <unordered_set>

#include "core/kv_eval.h"
#include "core/number_format.h"
#include "document/json.h"
#include "document/json_scanner.h"
#include "document/valve_data/owned_catalogue.h"
#include "document/valve_data/published_library.h"
#include "document/valve_data/valve_data.h"
#include "document/valve_data/valve_names.h"
#include "framework/atomic_file.h"
#include "framework/file_kind.h"
#include "framework/text.h"

namespace doc {
namespace {

// A field's index in its table stands for it everywhere below: in the Place arrays, in the order
// tokens and in reads such as f[5]. Inserting or moving an entry therefore means correcting those
// indices too.
struct Field {
    std::string_view name;
    bool required;
};

// Table order is also the order in which a project is written when no other order was kept. A null
// catalogue passes as present because the member is required, and ReadProjectJson then takes null
// to mean the built-in one.
constexpr Field kProjectFields[] = {
    {"format", true},      {"version", true},  {"name", true},
    {"site", true},        {"engineer", true}, {"date", true},
    {"catalogue", true},   {"density", true},  {"tolerance_percent", true},
    {"instrument", false}, {"fluid", false},   {"valves", true},
};
constexpr Field kToleranceFields[] = {{"low", true}, {"high", true}};
// ReadInstrument looks names up here by the same index it uses for the places, so the first four
// entries must stay in step with its calls number(0) to number(3).
constexpr Field kInstrumentFields[] = {
    {"dp_error_percent", false}, {"dp_error_kpa", false},         {"min_dp_kpa", false},
    {"max_dp_kpa", false},       {"kv_tolerance_percent", false},
};
constexpr Field kFluidFields[] = {
    {"kind", true},
    {"concentration_percent", false},
    {"temperature_c", true},
};
// design_flow_lh is required unless the design is a heat load, which the reader checks.
constexpr Field kValveFields[] = {
    {"tag", true},
    {"location", true},
    {"manufacturer", true},
    {"type", true},
    {"size", true},
    {"design_flow_lh", false},
    {"design_heat_w", false},
    {"design_dt_k", false},
    {"design_dp_kpa", false},
    {"setting", false},
    {"measured_dp_kpa", false},
    {"readings", false},
    {"circuit", false},
    {"order", false},
    {"partner", false},
    {"note", true},
};
// Only the setting is required, so a reading that holds nothing but a setting is accepted.
constexpr Field kReadingFields[] = {
    {"setting", true}, {"dp_kpa", false},     {"closed_dp_kpa", false},
    {"time", false},   {"instrument", false},
};
// The kinds of fluid as a project names them.
constexpr std::pair<std::string_view, core::FluidKind> kFluidKinds[] = {
    {"water", core::FluidKind::kWater},
    {"ethylene_glycol", core::FluidKind::kEthyleneGlycol},
    {"propylene_glycol", core::FluidKind::kPropyleneGlycol},
};

// Where a known member's value starts, to be read once the object's members are all known.
struct Place {
    // Offset and line travel together because the scanner has to be given both when it is sent
    // back to a value.
    std::size_t offset = 0;
    int line = 0;
    JsonKind kind = JsonKind::Null;
    // Stays true for a null until EndObject clears it on optional members, which is why a null
    // followed by a second member of the same name still counts as a duplicate.
    bool present = false;
    bool null = false;  // given as null, which reads as absent
};

// The size of the fixed array in WriteOrder. The valve table has 16 entries and fills it exactly,
// so one more valve member needs a larger value here.
constexpr std::size_t kMaxFields = 16;
static_assert(std::size(kValveFields) <= kMaxFields && std::size(kProjectFields) <= kMaxFields);

// Reads the project's values from text that the scanner has checked, taking each object's
// members as met: known ones by their place, unknown ones as their text. The shape is checked
// here (members present, of the right JSON kind, in UTF-8); the rules on values are the
// model's own.
class Reader {
  public:
    // Keeps a view of the text and no copy, so the text must outlive the reader.
    explicit Reader(std::string_view text) : m_text(text), m_scan(text) {}

    const ProjectFault& Fault() const { return m_fault; }
    JsonScanner& Scan() { return m_scan; }

    // Returns false in all cases, so that a caller can record a fault and leave with one return
    // statement. A later fault replaces an earlier one.
    bool Fail(int line, const std::string& path, const std::string& reason) {
        m_fault = {path, reason, line};
        return false;
    }

    // An empty path is the project itself and adds no dot: "" and "name" give "name", while
    // "valves[0]" and "tag" give "valves[0].tag". LineOf takes such paths apart again.
    static std::string Join(const std::string& path, std::string_view member) {
        std::string joined = path;
        if (!joined.empty()) {
            joined += '.';
        }
        return joined += member;
    }

    // The value at the scan, skipped; its text.
    std::string_view SkipValue() {
        // The offset is taken after Peek, so that the kept text begins at the value itself.
        m_scan.Peek();
        const std::size_t from = m_scan.Offset();
        m_scan.Skip(m_depth);
        return m_text.substr(from, m_scan.Offset() - from);
    }

    // Takes one member of an object: known ones into places, unknown ones into kept; a member
    // twice is refused, as are more unknown members than the cap. The scan goes on after the
    // value unless a known one is left where it starts.
    bool Member(const std::string& path, std::span<const Field> fields, const std::string& name,
                Place* places, KeptMembers* kept, bool skipKnown = true) {
        // Peek comes first, so that the line and offset noted below are those of the value.
        const JsonKind kind = m_scan.Peek();
        const int line = m_scan.Line();
        std::size_t i = 0;
        while (i < fields.size() && name != fields[i].name) {
            ++i;
        }
        if (i < fields.size()) {
            if (places[i].present) {
                return Fail(line, Join(path, name), "the member appears twice");
            }
            // The null flag stays false here even for a null value; EndObject sets it once it is
            // known whether the member is optional.
            places[i] = {m_scan.Offset(), line, kind, true};
            m_order.push_back(static_cast<std::uint32_t>(i));
            // With skipKnown false the scan stays at the value. ReadProjectJson can do without the
            // skip, since it seeks to each outermost member itself.
            if (skipKnown) {
                m_scan.Skip(m_depth);
            }
            return true;
        }
        if (!m_unknownNames.insert(name).second) {
            return Fail(line, Join(path, name), "the member appears twice");
        }
        // The name is already in the set, so exactly kMaxUnknownMembers are accepted and the next
        // one is refused.
        if (m_unknownNames.size() > kMaxUnknownMembers) {
            return Fail(line, Join(path, name),
                        "more than " + std::to_string(kMaxUnknownMembers) +
                            " members that this program does not know in one object");
        }
        // The token must be made before AddUnknown: the count so far is the index the new member
        // is about to get, so the first unknown member is kUnknown + 0.
        m_order.push_back(KeptMembers::kUnknown + static_cast<std::uint32_t>(kept->UnknownCount()));
        kept->AddUnknown(name, SkipValue());
        return true;
    }

    // The order and the unknown names are held once for the whole reader, not per object. An inner
    // object may therefore be read only after EndObject has finished with the outer one, and this
    // is why values are read after all members are placed.
    void StartObject() {
        m_order.clear();
        m_unknownNames.clear();
    }

    // After an object's members: the order kept where it is not the usual one, an absent or
    // null optional member left out, a missing required one refused.
    bool EndObject(int line, const std::string& path, std::span<const Field> fields, Place* places,
                   KeptMembers* kept) {
        // Usual means no unknown members and known ones in rising table order. Gaps do not matter:
        // tokens 0, 1, 3 are usual and no order is stored, while 5, 2 (date before name) is
        // stored. A single unknown member makes the order worth keeping wherever it stands.
        bool usual = kept->UnknownCount() == 0;
        for (std::size_t k = 1; usual && k < m_order.size(); ++k) {
            usual = m_order[k - 1] < m_order[k];
        }
        if (!usual) {
            kept->SetOrder(m_order);
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // A null in a required member stays present, so the fault comes later from the reader
            // of that value, as "not a string" or "not a number", and not as "missing".
            if (places[i].present && places[i].kind == JsonKind::Null && !fields[i].required) {
                places[i].present = false;
                places[i].null = true;
            } else if (!places[i].present && fields[i].required) {
                // Where several members are missing, the first in table order is named, at the
                // line where the object starts, as there is no value to point to.
                return Fail(line, Join(path, fields[i].name), "missing");
            }
        }
        return true;
    }

    // The object at the scan, all its members taken.
    bool Object(const std::string& path, std::span<const Field> fields, Place* places,
                KeptMembers* kept) {
        const JsonKind kind = m_scan.Peek();
        const int line = m_scan.Line();
        if (kind != JsonKind::Object) {
            return Fail(line, path, "not a JSON object");
        }
        StartObject();
        std::fill(places, places + fields.size(), Place{});
        m_scan.Enter();
        bool more = false;
        // The loop ends in the same way at the object's end and when the scanner cannot go on.
        // During the streaming pass the two are told apart by StreamProject, which asks the
        // scanner for its error after each valve.
        for (bool first = true; m_scan.NextMember(first, &more, &m_name) && more; first = false) {
            if (!Member(path, fields, m_name, places, kept)) {
                return false;
            }
        }
        return EndObject(line, path, fields, places, kept);
    }

    // A value's path is the object's and the member's name, joined only for a refusal.
    bool String(const Place& at, const std::string& object, std::string_view member,
                std::string* out, bool capped = true) {
        const auto path = [&] { return Join(object, member); };
        // An absent member has kind Null and is refused here as well, so callers test for presence
        // before reading an optional text.
        if (at.kind != JsonKind::String) {
            return Fail(at.line, path(), "not a string");
        }
        // Seeking makes the reading order independent of the order in the file, but leaves the
        // scan after this value; a caller walking a list has to restore its position.
        m_scan.Seek(at.offset, at.line);
        out->clear();
        m_scan.String(out);
        if (!fw::IsValidUtf8(*out)) {
            return Fail(at.line, path(), "not valid UTF-8");
        }
        // The cap counts bytes after the JSON escapes are resolved, not characters. The catalogue
        // path is the one text read without it.
        if (capped && out->size() > kMaxProjectTextBytes) {
            return Fail(at.line, path(),
                        "the text is " + std::to_string(out->size()) + " bytes long, more than " +
                            std::to_string(kMaxProjectTextBytes) + Owner());
        }
        return true;
    }

    // Gives the number's characters as written, so that callers can convert them and also quote
    // them in a refusal.
    bool Digits(const Place& at, std::string_view* digits) {
        m_scan.Seek(at.offset, at.line);
        return m_scan.Number(digits);
    }

    bool Number(const Place& at, const std::string& object, std::string_view member, double* out) {
        const auto path = [&] { return Join(object, member); };
        std::string_view digits;
        if (at.kind != JsonKind::Number || !Digits(at, &digits)) {
            return Fail(at.line, path(), "not a number");
        }
        // The conversion must use up all the digits and give a finite value. For example, 1e400 is
        // out of range for a double and is refused here. std::from_chars ignores the locale, so
        // the decimal sign is a point on every system.
        const char* end = digits.data() + digits.size();
        const auto result = std::from_chars(digits.data(), end, *out);
        if (result.ec != std::errc() || result.ptr != end || !std::isfinite(*out)) {
            return Fail(at.line, path(), "the number " + std::string(digits) + " is too large");
        }
        return true;
    }

    // A null flow is a valve whose design is still to come, unless a heat load gives it.
    bool DesignFlow(const Place& at, const std::string& object, bool nullAllowed, ProjectValve* v) {
        if (!at.present) {
            // A valve has no design only when the flow is written as null and there is no heat
            // load. An absent flow gets this far only beside a heat load, as ReadValve has refused
            // the other case.
            v->noDesign = at.null && nullAllowed;
            return true;
        }
        return Number(at, object, "design_flow_lh", &v->designFlowLh);
    }

    // An absent member leaves the output as it was and counts as success, so a default already in
    // place survives.
    bool Optional(const Place& at, const std::string& object, std::string_view member,
                  std::optional<double>* out) {
        double value = 0;
        if (at.present) {
            if (!Number(at, object, member, &value)) {
                return false;
            }
            *out = value;
        }
        return true;
    }

    // A setting is read as the decimal written and kept as the table node of its hundredths,
    // the float the characteristic is evaluated at; a handwheel is set in hundredths.
    bool Setting(const Place& at, const std::string& object, std::string_view member,
                 std::optional<float>* out) {
        const auto path = [&] { return Join(object, member); };
        if (!at.present) {
            return true;
        }
        std::string_view digits;
        if (at.kind != JsonKind::Number || !Digits(at, &digits)) {
            return Fail(at.line, path(), "not a number");
        }
        double value = 0;
        const char* end = digits.data() + digits.size();
        const auto result = std::from_chars(digits.data(), end, value);
        if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
            return Fail(at.line, path(),
                        "the setting " + std::string(digits) + " is not a position");
        }
        // The check on decimals covers positions from 0 up to but not including kMaxKvPosition: in
        // that range 2.55 passes and 2.555 is refused. A value outside it gets no message about
        // decimals and is handed on as its node.
        const core::Setting setting = core::SettingFromDecimal(value);
        if (value >= 0 && value < core::kMaxKvPosition && !setting.IsHundredths()) {
            return Fail(at.line, path(),
                        "the setting " + std::string(digits) +
                            " has more than two decimals; a handwheel is set in hundredths");
        }
        *out = setting.node;
        return true;
    }

    // Absent leaves the output unchanged. Once the kind is known to be Bool the value can only be
    // true or false, so comparing its first four characters is enough to tell them apart.
    bool Bool(const Place& at, const std::string& object, std::string_view member, bool* out) {
        if (!at.present) {
            return true;
        }
        if (at.kind != JsonKind::Bool) {
            return Fail(at.line, Join(object, member), "not true or false");
        }
        *out = m_text.substr(at.offset, 4) == "true";
        return true;
    }

    bool Integer(const Place& at, const std::string& object, std::string_view member,
                 std::optional<int>* out) {
        std::optional<double> value;
        if (!Optional(at, object, member, &value)) {
            return false;
        }
        if (value) {
            // The bound of 1e9 lies below the largest 32-bit int, 2147483647, so the cast cannot
            // overflow. The test is on the value and not the spelling: 3.0 is taken as 3, while
            // 3.5 is refused.
            if (!(*value == std::floor(*value) && std::fabs(*value) < 1e9)) {
                return Fail(at.line, Join(object, member), "not a whole number");
            }
            *out = static_cast<int>(*value);
        }
        return true;
    }

    // The readings list of a valve: the last one counts and lands in the valve's own members.
    bool Readings(const Place& at, const std::string& object, ProjectValve* v) {
        if (!at.present) {
            return true;
        }
        const std::string path = Join(object, "readings");
        if (at.kind != JsonKind::Array) {
            return Fail(at.line, path, "not a JSON array");
        }
        // Member has already skipped over this array once while placing the valve's members; the
        // scan now goes back to enter it.
        m_scan.Seek(at.offset, at.line);
        m_scan.Peek();
        m_scan.Enter();
        std::vector<ProjectReading> list;
        std::vector<std::size_t> ends;
        bool more = false;
        for (bool first = true; m_scan.NextItem(first, &more) && more; first = false) {
            // The index is taken before the new reading is added, so the first item is called
            // readings[0].
            const std::string item = path + "[" + std::to_string(list.size()) + "]";
            Place f[std::size(kReadingFields)];
            ProjectReading& reading = list.emplace_back();
            if (!Object(item, kReadingFields, f, &reading.kept)) {
                return false;
            }
            // Reading the values below seeks back into the object just taken. The position after
            // its closing brace is saved here and restored at the end of the round, or NextItem
            // would go on from the middle of the reading.
            const std::size_t end = m_scan.Offset();
            const int endLine = m_scan.Line();
            std::optional<float> setting;
            if (!Setting(f[0], item, "setting", &setting) ||
                !Optional(f[1], item, "dp_kpa", &reading.dpKpa) ||
                !Optional(f[2], item, "closed_dp_kpa", &reading.closedDpKpa) ||
                (f[3].present && !String(f[3], item, "time", &reading.time)) ||
                (f[4].present && !String(f[4], item, "instrument", &reading.instrument))) {
                return false;
            }
            // The setting has a value here: EndObject refuses a reading without one, and a null is
            // refused as not a number.
            reading.setting = *setting;
            m_scan.Seek(end, endLine);
        }
        // Set even for an empty list, so that the valve remembers which of the two forms the file
        // used.
        v->readingsList = true;
        if (!list.empty()) {
            // With three readings in the file, the third fills the valve's own setting, pressures,
            // time, instrument and unknown members, and the first two stay in earlierReadings. The
            // emptied last item must be removed from the list, or it would count twice.
            ProjectReading& last = list.back();
            v->setting = last.setting;
            v->measuredDpKpa = last.dpKpa;
            v->closedDpKpa = last.closedDpKpa;
            v->readingTime = std::move(last.time);
            v->readingInstrument = std::move(last.instrument);
            v->keptReading = std::move(last.kept);
            list.pop_back();
        }
        v->earlierReadings = std::move(list);
        return true;
    }

    // How deep the values of the objects read next stand, for the check of nesting.
    void SetDepth(int depth) { m_depth = depth; }

    // Names the valve whose texts are read next in a refusal of a long text; its tag stays
    // where it is while they are read, and nullptr ends it.
    void SetOwner(const std::string* tag) { m_owner = tag; }
    // Gives nothing outside a valve and for a valve with an empty tag, so the message then simply
    // ends after the limit.
    std::string Owner() const {
        return m_owner == nullptr || m_owner->empty() ? std::string()
                                                      : " (valve \"" + OneLine(*m_owner) + "\")";
    }

  private:
    std::string_view m_text;
    JsonScanner m_scan;
    ProjectFault m_fault;
    // One buffer for member names, used again for each member of each object.
    std::string m_name;
    const std::string* m_owner = nullptr;
    // Starts at 1 for the values directly inside the project. Only the streaming pass raises it,
    // while it is among the valves.
    int m_depth = 1;
    // The tokens of the current object in the order met: a table index for a known member,
    // kUnknown plus a running number for an unknown one.
    std::vector<std::uint32_t> m_order;
    std::unordered_set<std::string> m_unknownNames;
};

// The line of the value a JSON path names, or of the nearest value on the way to it, found by
// scanning the checked text again: needed only for a refusal.
int LineOf(std::string_view text, const std::vector<JsonTopMember>& top, int rootLine,
           const std::string& path) {
    // For a path of one name, such as "density", there is no separator and pos is npos. The loop
    // below then does not run and the member's own line is returned.
    std::size_t pos = path.find_first_of(".[");
    const std::string first = path.substr(0, pos);
    const auto member = std::find_if(top.begin(), top.end(),
                                     [&](const JsonTopMember& m) { return m.name == first; });
    // A path whose first member is not in the text, such as one that is missing, falls back to the
    // line where the project starts.
    if (member == top.end()) {
        return rootLine;
    }
    JsonScanner scan(text);
    scan.Seek(member->offset, member->line);
    int line = member->line;
    std::string name;
    bool more = false;
    // Each round goes one step down. For "valves[2].tag" the first name finds the array, the first
    // round enters it and stops at the third item, and the second enters that object and stops at
    // tag. When a step cannot be taken, the line of the last value reached stands.
    while (pos < path.size()) {
        if (path[pos] == '.') {
            ++pos;
        }
        if (path[pos] == '[') {
            const std::size_t close = path.find(']', pos);
            const std::size_t index = std::stoul(path.substr(pos + 1, close - pos - 1));
            if (scan.Peek() != JsonKind::Array) {
                break;
            }
            scan.Enter();
            std::size_t k = 0;
            bool found = false;
            for (bool start = true; scan.NextItem(start, &more) && more; start = false, ++k) {
                if (k == index) {
                    found = true;
                    break;
                }
                scan.Skip(1);
            }
            if (!found) {
                break;
            }
            // Moves on to the item itself before the line is taken, as the item may start on a
            // later line than the comma or bracket before it.
            scan.Peek();
            line = scan.Line();
            pos = close + 1;
            continue;
        }
        const std::size_t end = path.find_first_of(".[", pos);
        const std::string wanted = path.substr(pos, end - pos);
        if (scan.Peek() != JsonKind::Object) {
            break;
        }
        scan.Enter();
        bool found = false;
        for (bool start = true; scan.NextMember(start, &more, &name) && more; start = false) {
            if (name == wanted) {
                found = true;
                break;
            }
            scan.Skip(1);
        }
        if (!found) {
            break;
        }
        scan.Peek();
        line = scan.Line();
        pos = end == std::string::npos ? path.size() : end;
    }
    return line;
}

// Keeps the final slash, so a relative path can be appended directly: "a/b/p.json" gives "a/b/". A
// bare file name gives an empty folder, which leaves the path relative to the working directory.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Takes the whole object first and only then reads the values by their places. On success the scan
// stands just after the valve's closing brace, as both loops over the valves need to find the next
// item.
bool ReadValve(Reader& r, const std::string& path, ProjectValve* v) {
    Place f[std::size(kValveFields)];
    if (!r.Object(path, kValveFields, f, &v->kept)) {
        return false;
    }
    const std::size_t end = r.Scan().Offset();
    const int endLine = r.Scan().Line();
    // The tag is read with no owner set, since it cannot name the valve in a message about itself.
    r.SetOwner(nullptr);
    if (!r.String(f[0], path, "tag", &v->tag)) {
        return false;
    }
    r.SetOwner(&v->tag);
    // The flow may be absent only beside a heat load, but a null flow is enough without one. A
    // null heat load counts as absent here, because EndObject has cleared its present flag.
    if (!f[5].present && !f[5].null && !f[6].present) {
        return r.Fail(f[0].line, Reader::Join(path, "design_flow_lh"), "missing");
    }
    // The last reading lands in the same members as setting and measured_dp_kpa, so having both
    // would leave two sources for one value. Nulls count as absent: a null setting may stand
    // beside a list.
    if (f[11].present && (f[9].present || f[10].present)) {
        return r.Fail(f[11].line, Reader::Join(path, "readings"),
                      "give the readings or the setting and measured_dp_kpa, not both");
    }
    // The chain stops at the first fault, so the order of these calls decides which one is named
    // when a valve has several. It follows the field table, not the file.
    const bool read =
        r.String(f[1], path, "location", &v->location) &&
        r.String(f[2], path, "manufacturer", &v->manufacturer) &&
        r.String(f[3], path, "type", &v->type) && r.String(f[4], path, "size", &v->size) &&
        r.DesignFlow(f[5], path, !f[6].present, v) &&
        r.Optional(f[6], path, "design_heat_w", &v->designHeatW) &&
        r.Optional(f[7], path, "design_dt_k", &v->designDtK) &&
        r.Optional(f[8], path, "design_dp_kpa", &v->designDpKpa) &&
        r.Setting(f[9], path, "setting", &v->setting) &&
        r.Optional(f[10], path, "measured_dp_kpa", &v->measuredDpKpa) &&
        r.Readings(f[11], path, v) &&
        (!f[12].present || r.String(f[12], path, "circuit", &v->circuit)) &&
        r.Integer(f[13], path, "order", &v->order) && r.Bool(f[14], path, "partner", &v->partner) &&
        r.String(f[15], path, "note", &v->note);
    // The owner points into this valve, so it is dropped before the valve is left behind.
    r.SetOwner(nullptr);
    r.Scan().Seek(end, endLine);
    return read;
}

bool ReadInstrument(Reader& r, const Place& at, ProjectHeader* h) {
    if (!at.present) {
        return true;
    }
    const std::string path = "instrument";
    Place f[std::size(kInstrumentFields)];
    r.Scan().Seek(at.offset, at.line);
    if (!r.Object(path, kInstrumentFields, f, &h->keptInstrument)) {
        return false;
    }
    core::Instrument& i = h->instrument;
    // An absent or null number leaves the value that the header's instrument already had.
    const auto number = [&](int k, double* out) {
        std::optional<double> value;
        if (!r.Optional(f[k], path, kInstrumentFields[k].name, &value)) {
            return false;
        }
        if (value) {
            *out = *value;
        }
        return true;
    };
    // Set for an empty object too, so an instrument given as {} is still written back as an
    // instrument.
    h->hasInstrument = true;
    return number(0, &i.dpErrorPercent) && number(1, &i.dpErrorKpa) && number(2, &i.minDpKpa) &&
           number(3, &i.maxDpKpa) &&
           r.Optional(f[4], path, "kv_tolerance_percent", &i.kvTolerancePercent);
}

bool ReadFluid(Reader& r, const Place& at, ProjectHeader* h) {
    if (!at.present) {
        return true;
    }
    const std::string path = "fluid";
    Place f[std::size(kFluidFields)];
    r.Scan().Seek(at.offset, at.line);
    if (!r.Object(path, kFluidFields, f, &h->keptFluid)) {
        return false;
    }
    std::string kind;
    core::Fluid fluid;
    std::optional<double> percent;
    if (!r.String(f[0], path, "kind", &kind) ||
        !r.Optional(f[1], path, "concentration_percent", &percent) ||
        !r.Number(f[2], path, "temperature_c", &fluid.temperatureC)) {
        return false;
    }
    const auto known = std::find_if(std::begin(kFluidKinds), std::end(kFluidKinds),
                                    [&](const auto& k) { return k.first == kind; });
    if (known == std::end(kFluidKinds)) {
        return r.Fail(f[0].line, "fluid.kind",
                      "unknown fluid \"" + OneLine(kind) +
                          "\"; fluids: water, ethylene_glycol, propylene_glycol");
    }
    fluid.kind = known->second;
    // For water a concentration is not needed, and one that is given is not stored, though it
    // still has to be a number to get past the reads above.
    if (fluid.kind != core::FluidKind::kWater) {
        if (!percent) {
            return r.Fail(f[0].line, "fluid.concentration_percent", "missing");
        }
        fluid.concentrationPercent = *percent;
    }
    h->fluid = fluid;
    const core::FluidLookup found = core::LookUpFluid(fluid);
    if (!found.ok()) {
        return r.Fail(f[0].line, "fluid", found.error);
    }
    // The fluid's own density replaces the one read from the file. ReadProjectJson must therefore
    // read the density member before it calls this function.
    h->density = found.properties.density;
    return true;
}

// The members of an object in the order read, the known ones at their place, the known ones
// that were not there after the known member before them.
std::vector<std::uint32_t> WriteOrder(const KeptMembers& kept, std::size_t fieldCount) {
    std::vector<std::uint32_t> order = kept.Order();
    if (order.empty()) {
        // An empty order stands for the usual one: known members in table order, then the unknown
        // ones in the order they were added.
        for (std::uint32_t i = 0; i < fieldCount; ++i) {
            order.push_back(i);
        }
        for (std::size_t u = 0; u < kept.UnknownCount(); ++u) {
            order.push_back(KeptMembers::kUnknown + static_cast<std::uint32_t>(u));
        }
        return order;
    }
    bool present[kMaxFields] = {};
    for (const std::uint32_t token : order) {
        if (token < fieldCount) {
            present[token] = true;
        }
    }
    // Going upwards guarantees that i - 1 is already in the list when i is placed. With five
    // fields and the order 2, U, 0 read (U unknown), 1 goes after 0, 3 after 2 and 4 after 3,
    // giving 2, 3, 4, U, 0, 1.
    for (std::uint32_t i = 0; i < fieldCount; ++i) {
        if (present[i]) {
            continue;
        }
        auto at = order.begin();
        if (i > 0) {
            at = std::find(order.begin(), order.end(), i - 1) + 1;
        }
        order.insert(at, i);
    }
    return order;
}

// Writes an unknown member's value as the tree writer lays it out, so that a rewrite is the
// same whether the value was read from a file or written by this program.
void WriteKept(std::string_view source, int indent, std::string* out) {
    JsonNode node;
    int line = 0;
    std::string why;
    // A value that does not parse is put out exactly as it was kept, so it is not lost.
    if (ParseJson(source, &node, &line, &why)) {
        WriteJson(node, indent, out);
    } else {
        *out += source;
    }
}

// Writes an object of known members (their JSON given by value()) and kept unknown ones; a known
// member for which written() is false is left out, as the members an older file never had.
template <typename ValueOf, typename Written>
void WriteObject(const KeptMembers& kept, std::span<const Field> fields, int indent,
                 const ValueOf& value, const Written& written, std::string* out) {
    // Members that will not be written are removed only after all have been placed, since
    // WriteOrder needs each field as the anchor of the next. The commas depend on this as well:
    // the last token left must be one that is really written.
    std::vector<std::uint32_t> order = WriteOrder(kept, fields.size());
    std::erase_if(order, [&](std::uint32_t token) {
        return token < fields.size() && !written(fields[token].name);
    });
    *out += "{\n";
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The indent is that of the line holding the closing brace, and members stand two further
        // in. The opening brace goes wherever the caller has got to, usually after a member's
        // name.
        out->append(static_cast<std::size_t>(indent + 2), ' ');
        if (order[i] < fields.size()) {
            *out += JsonQuote(fields[order[i]].name) + ": ";
            value(fields[order[i]].name, out);
        } else {
            const std::size_t u = order[i] - KeptMembers::kUnknown;
            *out += JsonQuote(kept.Name(u)) + ": ";
            WriteKept(kept.Value(u), indent + 2, out);
        }
        *out += i + 1 < order.size() ? ",\n" : "\n";
    }
    out->append(static_cast<std::size_t>(indent), ' ');
    *out += "}";
}

// For objects whose known members are all written without condition, as the tolerance is.
template <typename ValueOf>
void WriteObject(const KeptMembers& kept, std::span<const Field> fields, int indent,
                 const ValueOf& value, std::string* out) {
    WriteObject(
        kept, fields, indent, value, [](std::string_view) { return true; }, out);
}

std::string OrNull(const std::optional<double>& value) {
    return value ? JsonDouble(*value) : "null";
}

// Serves the earlier readings and also the last one, whose values lie in the valve's own members;
// hence the separate arguments. Optional values that are absent or empty are left out, so a dp_kpa
// read as null does not come back as null.
void WriteReading(float setting, const std::optional<double>& dp,
                  const std::optional<double>& closed, const std::string& time,
                  const std::string& instrument, const KeptMembers& kept, int indent,
                  std::string* out) {
    WriteObject(
        kept, kReadingFields, indent,
        [&](std::string_view name, std::string* o) {
            if (name == "setting") {
                *o += core::FormatSetting(setting);
            } else if (name == "dp_kpa") {
                *o += OrNull(dp);
            } else if (name == "closed_dp_kpa") {
                *o += OrNull(closed);
            } else if (name == "time") {
                *o += JsonQuote(time);
            } else {
                *o += JsonQuote(instrument);
            }
        },
        [&](std::string_view name) {
            return name == "setting" || (name == "dp_kpa" && dp) ||
                   (name == "closed_dp_kpa" && closed) || (name == "time" && !time.empty()) ||
                   (name == "instrument" && !instrument.empty());
        },
        out);
}

// The reverse of Reader::Readings: the earlier readings first, then the one held in the valve's
// own members as the last item.
void WriteReadings(const ProjectValve& v, int indent, std::string* out) {
    if (v.ReadingsCount() == 0) {
        *out += "[]";
        return;
    }
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    *out += "[\n";
    for (const ProjectReading& r : v.earlierReadings) {
        *out += pad;
        WriteReading(r.setting, r.dpKpa, r.closedDpKpa, r.time, r.instrument, r.kept, indent + 2,
                     out);
        *out += v.setting ? ",\n" : "\n";
    }
    if (v.setting) {
        *out += pad;
        WriteReading(*v.setting, v.measuredDpKpa, v.closedDpKpa, v.readingTime, v.readingInstrument,
                     v.keptReading, indent + 2, out);
        *out += "\n";
    }
    out->append(static_cast<std::size_t>(indent), ' ');
    *out += "]";
}

// The second function given to WriteObject decides which members appear, the first how they are
// written. They depend on each other: the order, for instance, is dereferenced without a test
// because it is written only when it has a value.
void WriteValve(const ProjectValve& v, int indent, std::string* out) {
    const bool list = v.WritesReadingsList();
    const bool heat = v.designHeatW.has_value();
    WriteObject(
        v.kept, kValveFields, indent,
        [&](std::string_view name, std::string* o) {
            if (name == "tag") {
                *o += JsonQuote(v.tag);
            } else if (name == "location") {
                *o += JsonQuote(v.location);
            } else if (name == "manufacturer") {
                *o += JsonQuote(v.manufacturer);
            } else if (name == "type") {
                *o += JsonQuote(v.type);
            } else if (name == "size") {
                *o += JsonQuote(v.size);
            } else if (name == "design_flow_lh") {
                *o += v.noDesign ? std::string("null") : JsonDouble(v.designFlowLh);
            } else if (name == "design_heat_w") {
                *o += OrNull(v.designHeatW);
            } else if (name == "design_dt_k") {
                *o += OrNull(v.designDtK);
            } else if (name == "design_dp_kpa") {
                *o += OrNull(v.designDpKpa);
            } else if (name == "setting") {
                *o += v.setting ? core::FormatSetting(*v.setting) : "null";
            } else if (name == "measured_dp_kpa") {
                *o += OrNull(v.measuredDpKpa);
            } else if (name == "readings") {
                WriteReadings(v, indent + 2, o);
            } else if (name == "circuit") {
                *o += JsonQuote(v.circuit);
            } else if (name == "order") {
                *o += std::to_string(*v.order);
            } else if (name == "partner") {
                *o += v.partner ? "true" : "false";
            } else {
                *o += JsonQuote(v.note);
            }
        },
        [&](std::string_view name) {
            // A design is written either as a flow or as a heat load with its temperature
            // difference. A valve read with both keeps only the heat load in the file. Without a
            // heat load the flow is always written, as null when there is no design yet.
            if (name == "design_flow_lh") {
                return !heat;
            }
            if (name == "design_heat_w" || name == "design_dt_k") {
                return heat;
            }
            // Either this pair or the list is written, never both, because ReadValve refuses a
            // valve that has the two together.
            if (name == "setting" || name == "measured_dp_kpa") {
                return !list;
            }
            if (name == "readings") {
                return list;
            }
            if (name == "circuit") {
                return !v.circuit.empty();
            }
            if (name == "order") {
                return v.order.has_value();
            }
            if (name == "partner") {
                return v.partner;
            }
            // The rest are written even when they hold nothing: an absent design_dp_kpa comes out
            // as null, an absent note as an empty text.
            return true;
        },
        out);
}

// Once there is an instrument, its first four numbers are all written, including those the file
// left out, so the values in use become visible in the file. Only the Kv tolerance is omitted when
// it has no value.
void WriteInstrument(const ProjectHeader& h, std::string* out) {
    const core::Instrument& i = h.instrument;
    WriteObject(
        h.keptInstrument, kInstrumentFields, 2,
        [&](std::string_view name, std::string* o) {
            *o += name == "dp_error_percent" ? JsonDouble(i.dpErrorPercent)
                  : name == "dp_error_kpa"   ? JsonDouble(i.dpErrorKpa)
                  : name == "min_dp_kpa"     ? JsonDouble(i.minDpKpa)
                  : name == "max_dp_kpa"     ? JsonDouble(i.maxDpKpa)
                                             : OrNull(i.kvTolerancePercent);
        },
        [&](std::string_view name) {
            return name != "kv_tolerance_percent" || i.kvTolerancePercent.has_value();
        },
        out);
}

// Needs a header whose fluid is set, as it is dereferenced at once; ProjectJson calls it only
// then.
void WriteFluid(const ProjectHeader& h, std::string* out) {
    const core::Fluid& f = *h.fluid;
    WriteObject(
        h.keptFluid, kFluidFields, 2,
        [&](std::string_view name, std::string* o) {
            if (name == "kind") {
                // Looks the name up from the kind in the table that ReadFluid searches the other
                // way round, so one entry there serves both directions.
                for (const auto& [text, kind] : kFluidKinds) {
                    if (kind == f.kind) {
                        *o += JsonQuote(std::string(text));
                    }
                }
            } else if (name == "concentration_percent") {
                *o += JsonDouble(f.concentrationPercent);
            } else {
                *o += JsonDouble(f.temperatureC);
            }
        },
        [&](std::string_view name) {
            return name != "concentration_percent" || f.kind != core::FluidKind::kWater;
        },
        out);
}

}  // namespace

// Puts the parts together as in "p.json:12: valves[0].tag: missing". The line is left out when it
// is not above 0, and the path when the fault concerns the whole text.
std::string FormatProjectFault(const std::string& name, const ProjectFault& fault) {
    std::string text = name;
    if (fault.line > 0) {
        text += ':';
        text += std::to_string(fault.line);
    }
    text += ": ";
    if (!fault.path.empty()) {
        text += fault.path + ": ";
    }
    return text + fault.reason;
}

namespace {

// The fewest bytes a valve takes in a file: its required members, every one empty or 0.
constexpr std::size_t kLeastValveBytes =
    sizeof(R"({"tag":"","location":"","manufacturer":"","type":"","size":"",)"
           R"("design_flow_lh":0,"note":""})") -
    1;

// The whole text in one pass: its syntax checked, the outermost members listed and the valves
// read as they pass. False at the first fault of any kind, which the checking pass then names
// as it would have (a syntax fault before any other).
bool StreamProject(Reader& r, std::vector<JsonTopMember>* top, int* rootLine,
                   std::vector<ProjectValve>* valves) {
    // The same scanner that the reader uses, by reference: ReadValve moves it on, and this loop
    // continues from where it was left.
    JsonScanner& scan = r.Scan();
    if (scan.Peek() != JsonKind::Object || scan.AtEnd()) {
        return false;
    }
    *rootLine = scan.Line();
    scan.Enter();
    std::string name;
    bool more = false;
    bool read = false;
    for (bool first = true;; first = false) {
        if (!scan.NextMember(first, &more, &name)) {
            return false;
        }
        if (!more) {
            break;
        }
        // The same cap that ReadProjectJson gives to the checking pass, which then reports the
        // excess.
        if (top->size() >= std::size(kProjectFields) + kMaxUnknownMembers) {
            return false;
        }
        const JsonKind kind = scan.Peek();
        top->push_back({name, scan.Offset(), scan.Line()});
        // Only the first valves array is read here. A second one is skipped but still listed, so
        // that Member refuses it as a duplicate later, and a value that is not an array is refused
        // once the header has been read.
        if (name != "valves" || read || kind != JsonKind::Array) {
            if (!scan.Skip(1)) {
                return false;
            }
            continue;
        }
        read = true;
        // Room for as many valves as the text can hold: pages not written to cost nothing, and
        // the valves are never moved while they are read.
        valves->reserve(std::min(kMaxProjectValves, scan.Remaining() / kLeastValveBytes + 1));
        scan.Enter();
        // A valve's members stand three deep: the project, its valves, the valve.
        r.SetDepth(3);
        for (bool item = true;; item = false) {
            if (!scan.NextItem(item, &more)) {
                return false;
            }
            if (!more) {
                break;
            }
            // Too many valves only stop this pass; the message is made when the valves are read a
            // second time.
            if (valves->size() == kMaxProjectValves) {
                return false;
            }
            if (!ReadValve(r, "valves[" + std::to_string(valves->size()) + "]",
                           &valves->emplace_back()) ||
                !scan.Error().empty()) {
                return false;
            }
        }
        // The remaining outermost members stand directly in the project again, so their values are
        // checked from depth 1.
        r.SetDepth(1);
    }
    return scan.Finish();
}

}  // namespace

// Faults are looked for in a fixed sequence: syntax, format and version, the header's members, the
// valves' members, the header's values, the catalogue, and last the valves' values. The first one
// found ends the reading, with the fault filled in and nullptr returned.
std::unique_ptr<Project> ReadProjectJson(std::string_view text, const std::string& projectPath,
                                         ProjectFault* fault) {
    std::vector<JsonTopMember> top;
    std::vector<ProjectValve> valves;
    int rootLine = 1;
    JsonKind rootKind = JsonKind::Object;
    Reader r(text);
    const bool streamed = StreamProject(r, &top, &rootLine, &valves);
    if (!streamed) {
        // The syntax first, of the whole text, as a fault there is named before any other;
        // then everything is read again in the order its rules are checked.
        top.clear();
        // Swapping with an empty vector gives back the memory at once, which clear() would not do;
        // the space reserved for the abandoned pass can be large.
        std::vector<ProjectValve>().swap(valves);
        std::size_t values = 0;
        JsonScanner check(text);
        rootKind = check.Peek();
        rootLine = check.Line();
        if (!check.CheckDocument(static_cast<std::size_t>(-1),
                                 std::size(kProjectFields) + kMaxUnknownMembers, &top, &values)) {
            *fault = {"", check.Error(), check.Line()};
            return nullptr;
        }
        // A new reader also drops the depth, owner and member names that the abandoned pass may
        // have left behind, the owner being a pointer into valves that no longer exist.
        r = Reader(text);
    }
    if (rootKind != JsonKind::Object) {
        r.Fail(rootLine, "", "a project file is a JSON object");
        *fault = r.Fault();
        return nullptr;
    }
    const auto find = [&](std::string_view name) -> const JsonTopMember* {
        for (const JsonTopMember& m : top) {
            if (m.name == name) {
                return &m;
            }
        }
        return nullptr;
    };
    // Leaves the scan at the value, so a String or Number call right after it reads that same
    // member.
    const auto kindAt = [&](const JsonTopMember& m) {
        r.Scan().Seek(m.offset, m.line);
        return r.Scan().Peek();
    };
    // The format and version first: a file of another kind is named as such, not by its first
    // missing member.
    const JsonTopMember* format = find("format");
    std::string formatText;
    if (format != nullptr && kindAt(*format) == JsonKind::String) {
        r.Scan().String(&formatText);
    }
    if (format == nullptr || formatText != kProjectFormat || kindAt(*format) != JsonKind::String) {
        *fault = {"format",
                  "not a project file: the format must be \"" + std::string(kProjectFormat) + "\"",
                  format != nullptr ? format->line : rootLine};
        return nullptr;
    }
    const JsonTopMember* version = find("version");
    std::string_view versionText;
    // The version is compared as written and not as a number, so only the plain digits match: the
    // right number followed by ".0" is refused.
    const bool versionNumber =
        version != nullptr && kindAt(*version) == JsonKind::Number && r.Scan().Number(&versionText);
    if (!versionNumber || versionText != std::to_string(kProjectVersion)) {
        *fault = {"version",
                  (version == nullptr ? std::string("missing")
                                      : "version " +
                                            (versionNumber ? std::string(versionText)
                                                           : std::string("that is not a number")) +
                                            " is not one this program reads") +
                      " (it reads version " + std::to_string(kProjectVersion) + ")",
                  version != nullptr ? version->line : rootLine};
        return nullptr;
    }

    ProjectHeader header;
    Place f[std::size(kProjectFields)];
    // The outermost members have been listed already, so the steps of Object are done here by hand
    // from that list: StartObject, Member for each, then EndObject in the chain below.
    r.StartObject();
    for (const JsonTopMember& m : top) {
        r.Scan().Seek(m.offset, m.line);
        if (!r.Member("", kProjectFields, m.name, f, &header.kept, false)) {
            *fault = r.Fault();
            return nullptr;
        }
    }
    Place tol[std::size(kToleranceFields)];
    std::string catalogue;
    const std::string root;
    const std::string tolerance = "tolerance_percent";
    // Returns true so that moving the scan can be one link in the chain below. Object starts
    // wherever the scan stands, whereas String and Number seek for themselves.
    const auto at = [&](const Place& place) {
        r.Scan().Seek(place.offset, place.line);
        return true;
    };
    // EndObject must come first: it finds missing members and stores the order before reading the
    // tolerance clears it. The density comes before ReadFluid, which may replace it. A null
    // catalogue skips the text read and is the one required member that may be null.
    if (!r.EndObject(rootLine, "", kProjectFields, f, &header.kept) ||
        !r.String(f[2], root, "name", &header.name) ||
        !r.String(f[3], root, "site", &header.site) ||
        !r.String(f[4], root, "engineer", &header.engineer) ||
        !r.String(f[5], root, "date", &header.date) ||
        (f[6].kind != JsonKind::Null && !r.String(f[6], root, "catalogue", &catalogue, false)) ||
        !r.Number(f[7], root, "density", &header.density) || !at(f[8]) ||
        !r.Object(tolerance, kToleranceFields, tol, &header.keptTolerance) ||
        !r.Number(tol[0], tolerance, "low", &header.tolerance.lowPercent) ||
        !r.Number(tol[1], tolerance, "high", &header.tolerance.highPercent) ||
        !ReadInstrument(r, f[9], &header) || !ReadFluid(r, f[10], &header)) {
        *fault = r.Fault();
        return nullptr;
    }
    if (f[6].kind != JsonKind::Null) {
        // Refusing an empty path here also lets the code below look at its first character without
        // a test.
        if (catalogue.empty()) {
            *fault = {"catalogue", "the path is empty; null names the built-in catalogue",
                      f[6].line};
            return nullptr;
        }
        header.cataloguePath = catalogue;
    }
    if (f[11].kind != JsonKind::Array) {
        *fault = {"valves", "not a JSON array", f[11].line};
        return nullptr;
    }
    // After a successful streaming pass the valves are already there. Otherwise they are read now,
    // after the header, so that a fault in the header is named before one in a valve.
    if (!streamed) {
        for (const JsonTopMember& m : top) {
            if (m.offset == f[11].offset) {
                valves.reserve(std::min(m.items, kMaxProjectValves));
            }
        }
        JsonScanner& scan = r.Scan();
        scan.Seek(f[11].offset, f[11].line);
        scan.Peek();
        scan.Enter();
        bool more = false;
        for (bool first = true; scan.NextItem(first, &more) && more; first = false) {
            const std::string path = "valves[" + std::to_string(valves.size()) + "]";
            // Checked before the item is read, so the fault names the first valve over the limit
            // and the line on which it starts.
            if (valves.size() == kMaxProjectValves) {
                scan.Peek();
                *fault = {path, "more than " + std::to_string(kMaxProjectValves) + " valves",
                          scan.Line()};
                return nullptr;
            }
            if (!ReadValve(r, path, &valves.emplace_back())) {
                *fault = r.Fault();
                return nullptr;
            }
        }
    }
    // The rules on values know paths but not the text, so the line of their fault is found
    // afterwards by LineOf.
    if (!CheckProjectHeader(header, fault)) {
        fault->line = LineOf(text, top, rootLine, fault->path);
        return nullptr;
    }

    std::shared_ptr<const OwnedCatalogue> owned;
    if (header.cataloguePath) {
        const std::string& path = *header.cataloguePath;
        // A relative catalogue path counts from the folder of the project file: "cat.json" in
        // "jobs/p.json" becomes "jobs/cat.json". An absolute path is used unchanged.
        const std::string resolved = path.front() == '/' ? path : FolderOf(projectPath) + path;
        std::string error;
        // The reserved name is the shipped library; a file of that name is "./published".
        owned = path == kPublishedLibraryName ? ReadPublishedLibrary(&error)
                                              : ReadCatalogueFile(resolved, &error);
        if (owned == nullptr) {
            *fault = {"catalogue", error, f[6].line};
            return nullptr;
        }
    }
    // The header is moved away here and must not be used afterwards.
    auto project = std::make_unique<Project>(std::move(header), std::move(owned));
    if (!project->SetValves(std::move(valves), fault)) {
        fault->line = LineOf(text, top, rootLine, fault->path);
        return nullptr;
    }
    return project;
}

// If the file cannot be read, only the error is filled in and the fault stays as it was. If its
// content is refused, the fault has the details and the error the same in one line. The fault may
// be nullptr for callers who need just the line.
std::unique_ptr<Project> ReadProjectFile(const std::string& path, std::string* error,
                                         ProjectFault* fault) {
    std::string bytes;
    if (!fw::ReadRegularFile(path, kMaxProjectFileBytes, &bytes, error)) {
        return nullptr;
    }
    ProjectFault local;
    ProjectFault& f = fault != nullptr ? *fault : local;
    std::unique_ptr<Project> project = ReadProjectJson(bytes, path, &f);
    if (project == nullptr) {
        *error = FormatProjectFault(path, f);
    }
    return project;
}

// Builds the whole text in memory. Format and version are written from this program's constants,
// not from anything the project holds.
std::string ProjectJson(const Project& project) {
    const ProjectHeader& h = project.Header();
    std::string out;
    WriteObject(
        h.kept, kProjectFields, 0,
        [&](std::string_view name, std::string* o) {
            if (name == "format") {
                *o += JsonQuote(kProjectFormat);
            } else if (name == "version") {
                *o += std::to_string(kProjectVersion);
            } else if (name == "name") {
                *o += JsonQuote(h.name);
            } else if (name == "site") {
                *o += JsonQuote(h.site);
            } else if (name == "engineer") {
                *o += JsonQuote(h.engineer);
            } else if (name == "date") {
                *o += JsonQuote(h.date);
            } else if (name == "catalogue") {
                *o += h.cataloguePath ? JsonQuote(*h.cataloguePath) : "null";
            } else if (name == "density") {
                *o += JsonDouble(h.density);
            } else if (name == "tolerance_percent") {
                // The inner object is written into the same output with an indent of 2, so its
                // members stand at 4 and its closing brace lines up with the project's members.
                WriteObject(
                    h.keptTolerance, kToleranceFields, 2,
                    [&](std::string_view bound, std::string* t) {
                        *t += JsonDouble(bound == "low" ? h.tolerance.lowPercent
                                                        : h.tolerance.highPercent);
                    },
                    o);
            } else if (name == "instrument") {
                WriteInstrument(h, o);
            } else if (name == "fluid") {
                WriteFluid(h, o);
            } else {
                if (project.ValveCount() == 0) {
                    *o += "[]";
                    return;
                }
                *o += "[\n";
                for (int i = 0; i < project.ValveCount(); ++i) {
                    *o += "    ";
                    WriteValve(project.Valve(i), 4, o);
                    *o += i + 1 < project.ValveCount() ? ",\n" : "\n";
                }
                *o += "  ]";
            }
        },
        [&](std::string_view name) {
            // The instrument and the fluid are the optional members of a project and are left out
            // when it has none; the others are written each time.
            return (name != "instrument" || h.hasInstrument) && (name != "fluid" || h.fluid);
        },
        &out);
    return out + "\n";
}

// The text is complete before the file is touched, so nothing is left half built in it.
bool WriteProjectFile(const Project& project, const std::string& path, std::string* error) {
    const std::string text = ProjectJson(project);
    return fw::WriteFileAtomically(path, text.data(), text.size(), error);
}

}  // namespace doc
