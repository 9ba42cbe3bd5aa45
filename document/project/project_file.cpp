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
#include <span>

#include "document/valve_data/owned_catalogue.h"
#include "document/valve_data/valve_data.h"
#include "document/valve_data/valve_names.h"
#include "framework/atomic_file.h"
#include "framework/file_kind.h"

namespace doc {
namespace {

using Kind = JsonNode::Kind;

struct Field {
    const char* name;
    bool required;
};

constexpr Field kProjectFields[] = {
    {"format", true},    {"version", true},  {"name", true},
    {"site", true},      {"engineer", true}, {"date", true},
    {"catalogue", true}, {"density", true},  {"tolerance_percent", true},
    {"valves", true},
};
constexpr Field kToleranceFields[] = {{"low", true}, {"high", true}};
constexpr Field kValveFields[] = {
    {"tag", true},
    {"location", true},
    {"manufacturer", true},
    {"type", true},
    {"size", true},
    {"design_flow_lh", true},
    {"design_dp_kpa", false},
    {"setting", false},
    {"measured_dp_kpa", false},
    {"note", true},
};

bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            return false;
        }
        unsigned code = extra == 0 ? c : c & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (d & 0x3Fu);
        }
        static const unsigned kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Converts the parsed value into the project's values, checking the shape: members present,
// of the right JSON kind, in UTF-8. The rules on values are the model's own.
class Reader {
  public:
    const ProjectFault& Fault() const { return m_fault; }

    bool Members(const JsonNode& object, const std::string& path, std::span<const Field> fields,
                 std::vector<const JsonNode*>* found, KeptMembers* kept) {
        if (object.kind != Kind::Object) {
            return Fail(object, path, "not a JSON object");
        }
        found->assign(fields.size(), nullptr);
        for (const auto& [key, value] : object.members) {
            kept->order.push_back(key);
            std::size_t i = 0;
            while (i < fields.size() && key != fields[i].name) {
                ++i;
            }
            const bool repeated = std::count(kept->order.begin(), kept->order.end(), key) > 1;
            if (repeated) {
                return Fail(value, Join(path, key), "the member appears twice");
            }
            if (i == fields.size()) {
                kept->unknown.emplace_back(key, value);
            } else {
                (*found)[i] = &value;
            }
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if ((*found)[i] != nullptr && (*found)[i]->kind == Kind::Null && !fields[i].required) {
                (*found)[i] = nullptr;
            } else if ((*found)[i] == nullptr && fields[i].required) {
                return Fail(object, Join(path, fields[i].name), "missing");
            }
        }
        return true;
    }

    bool String(const JsonNode* node, const std::string& path, std::string* out) {
        if (node->kind != Kind::String) {
            return Fail(*node, path, "not a string");
        }
        if (!IsUtf8(node->text)) {
            return Fail(*node, path, "not valid UTF-8");
        }
        *out = node->text;
        return true;
    }

    bool Number(const JsonNode* node, const std::string& path, double* out) {
        if (node->kind != Kind::Number) {
            return Fail(*node, path, "not a number");
        }
        const char* end = node->text.data() + node->text.size();
        const auto result = std::from_chars(node->text.data(), end, *out);
        if (result.ec != std::errc() || result.ptr != end || !std::isfinite(*out)) {
            return Fail(*node, path, "the number " + node->text + " is too large");
        }
        return true;
    }

    bool Optional(const JsonNode* node, const std::string& path, std::optional<double>* out) {
        double value = 0;
        if (node != nullptr) {
            if (!Number(node, path, &value)) {
                return false;
            }
            *out = value;
        }
        return true;
    }

    // A setting position is a float everywhere the characteristic is evaluated.
    bool Setting(const JsonNode* node, const std::string& path, std::optional<float>* out) {
        if (node == nullptr) {
            return true;
        }
        if (node->kind != Kind::Number) {
            return Fail(*node, path, "not a number");
        }
        float value = 0;
        const char* end = node->text.data() + node->text.size();
        const auto result = std::from_chars(node->text.data(), end, value);
        if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
            return Fail(*node, path, "the setting " + node->text + " is not a position");
        }
        *out = value;
        return true;
    }

    bool Fail(const JsonNode& at, const std::string& path, const std::string& reason) {
        m_fault = {path, reason, at.line};
        return false;
    }

    static std::string Join(const std::string& path, const std::string& member) {
        return path.empty() ? member : path + "." + member;
    }

  private:
    ProjectFault m_fault;
};

// The line of the value a JSON path names, or of the nearest value on the way to it.
int LineOf(const JsonNode& root, const std::string& path) {
    const JsonNode* node = &root;
    std::size_t pos = 0;
    while (pos < path.size()) {
        if (path[pos] == '.') {
            ++pos;
        }
        if (path[pos] == '[') {
            const std::size_t close = path.find(']', pos);
            const std::size_t index = std::stoul(path.substr(pos + 1, close - pos - 1));
            if (node->kind != Kind::Array || index >= node->items.size()) {
                break;
            }
            node = &node->items[index];
            pos = close + 1;
            continue;
        }
        const std::size_t end = path.find_first_of(".[", pos);
        const JsonNode* next = node->Find(path.substr(pos, end - pos));
        if (next == nullptr) {
            break;
        }
        node = next;
        pos = end == std::string::npos ? path.size() : end;
    }
    return node->line;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool ReadValve(Reader& r, const JsonNode& node, const std::string& path, ProjectValve* v) {
    std::vector<const JsonNode*> f;
    return r.Members(node, path, kValveFields, &f, &v->kept) &&
           r.String(f[0], path + ".tag", &v->tag) &&
           r.String(f[1], path + ".location", &v->location) &&
           r.String(f[2], path + ".manufacturer", &v->manufacturer) &&
           r.String(f[3], path + ".type", &v->type) && r.String(f[4], path + ".size", &v->size) &&
           r.Number(f[5], path + ".design_flow_lh", &v->designFlowLh) &&
           r.Optional(f[6], path + ".design_dp_kpa", &v->designDpKpa) &&
           r.Setting(f[7], path + ".setting", &v->setting) &&
           r.Optional(f[8], path + ".measured_dp_kpa", &v->measuredDpKpa) &&
           r.String(f[9], path + ".note", &v->note);
}

// The members of an object in the order read, the known ones at their place, the known ones
// that were not there after the known member before them.
std::vector<std::string> WriteOrder(const KeptMembers& kept, std::span<const Field> fields) {
    std::vector<std::string> order = kept.order;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (std::find(order.begin(), order.end(), fields[i].name) != order.end()) {
            continue;
        }
        auto at = order.begin();
        if (i > 0) {
            at = std::find(order.begin(), order.end(), fields[i - 1].name) + 1;
        }
        order.insert(at, fields[i].name);
    }
    return order;
}

// Writes an object of known members (their JSON given by value()) and kept unknown ones.
template <typename ValueOf>
void WriteObject(const KeptMembers& kept, std::span<const Field> fields, int indent,
                 const ValueOf& value, std::string* out) {
    const std::vector<std::string> order = WriteOrder(kept, fields);
    *out += "{\n";
    for (std::size_t i = 0; i < order.size(); ++i) {
        out->append(static_cast<std::size_t>(indent + 2), ' ');
        *out += JsonQuote(order[i]) + ": ";
        bool known = false;
        for (const Field& field : fields) {
            known = known || order[i] == field.name;
        }
        if (known) {
            value(order[i], out);
        } else {
            for (const auto& [key, node] : kept.unknown) {
                if (key == order[i]) {
                    WriteJson(node, indent + 2, out);
                    break;
                }
            }
        }
        *out += i + 1 < order.size() ? ",\n" : "\n";
    }
    out->append(static_cast<std::size_t>(indent), ' ');
    *out += "}";
}

std::string OrNull(const std::optional<double>& value) {
    return value ? JsonDouble(*value) : "null";
}

void WriteValve(const ProjectValve& v, int indent, std::string* out) {
    WriteObject(
        v.kept, kValveFields, indent,
        [&](const std::string& name, std::string* o) {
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
                *o += JsonDouble(v.designFlowLh);
            } else if (name == "design_dp_kpa") {
                *o += OrNull(v.designDpKpa);
            } else if (name == "setting") {
                *o += v.setting ? JsonFloat(*v.setting) : "null";
            } else if (name == "measured_dp_kpa") {
                *o += OrNull(v.measuredDpKpa);
            } else {
                *o += JsonQuote(v.note);
            }
        },
        out);
}

}  // namespace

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

std::unique_ptr<Project> ReadProjectJson(std::string_view text, const std::string& projectPath,
                                         ProjectFault* fault) {
    JsonNode root;
    int line = 0;
    std::string why;
    if (!ParseJson(text, &root, &line, &why)) {
        *fault = {"", why, line};
        return nullptr;
    }
    Reader r;
    if (root.kind != Kind::Object) {
        r.Fail(root, "", "a project file is a JSON object");
        *fault = r.Fault();
        return nullptr;
    }
    // The format and version first: a file of another kind is named as such, not by its first
    // missing member.
    const JsonNode* format = root.Find("format");
    if (format == nullptr || format->kind != Kind::String || format->text != kProjectFormat) {
        *fault = {"format",
                  "not a project file: the format must be \"" + std::string(kProjectFormat) + "\"",
                  format != nullptr ? format->line : root.line};
        return nullptr;
    }
    const JsonNode* version = root.Find("version");
    if (version == nullptr || version->kind != Kind::Number ||
        version->text != std::to_string(kProjectVersion)) {
        *fault = {
            "version",
            (version == nullptr
                 ? std::string("missing")
                 : "version " +
                       (version->kind == Kind::Number ? version->text : "that is not a number") +
                       " is not one this program reads") +
                " (it reads version " + std::to_string(kProjectVersion) + ")",
            version != nullptr ? version->line : root.line};
        return nullptr;
    }

    ProjectHeader header;
    std::vector<const JsonNode*> f;
    std::vector<const JsonNode*> tol;
    std::vector<ProjectValve> valves;
    std::string catalogue;
    if (!r.Members(root, "", kProjectFields, &f, &header.kept) ||
        !r.String(f[2], "name", &header.name) || !r.String(f[3], "site", &header.site) ||
        !r.String(f[4], "engineer", &header.engineer) || !r.String(f[5], "date", &header.date) ||
        (f[6]->kind != Kind::Null && !r.String(f[6], "catalogue", &catalogue)) ||
        !r.Number(f[7], "density", &header.density) ||
        !r.Members(*f[8], "tolerance_percent", kToleranceFields, &tol, &header.keptTolerance) ||
        !r.Number(tol[0], "tolerance_percent.low", &header.tolerance.lowPercent) ||
        !r.Number(tol[1], "tolerance_percent.high", &header.tolerance.highPercent)) {
        *fault = r.Fault();
        return nullptr;
    }
    if (f[6]->kind != Kind::Null) {
        if (catalogue.empty()) {
            *fault = {"catalogue", "the path is empty; null names the built-in catalogue",
                      f[6]->line};
            return nullptr;
        }
        header.cataloguePath = catalogue;
    }
    if (f[9]->kind != Kind::Array) {
        *fault = {"valves", "not a JSON array", f[9]->line};
        return nullptr;
    }
    valves.resize(f[9]->items.size());
    for (std::size_t i = 0; i < valves.size(); ++i) {
        if (!ReadValve(r, f[9]->items[i], "valves[" + std::to_string(i) + "]", &valves[i])) {
            *fault = r.Fault();
            return nullptr;
        }
    }
    if (!CheckProjectHeader(header, fault)) {
        fault->line = LineOf(root, fault->path);
        return nullptr;
    }

    std::shared_ptr<const OwnedCatalogue> owned;
    if (header.cataloguePath) {
        const std::string& path = *header.cataloguePath;
        const std::string resolved = path.front() == '/' ? path : FolderOf(projectPath) + path;
        std::string error;
        owned = ReadCatalogueFile(resolved, &error);
        if (owned == nullptr) {
            *fault = {"catalogue", error, f[6]->line};
            return nullptr;
        }
    }
    auto project = std::make_unique<Project>(std::move(header), std::move(owned));
    if (!project->SetValves(std::move(valves), fault)) {
        fault->line = LineOf(root, fault->path);
        return nullptr;
    }
    return project;
}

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

std::string ProjectJson(const Project& project) {
    const ProjectHeader& h = project.Header();
    std::string out;
    WriteObject(
        h.kept, kProjectFields, 0,
        [&](const std::string& name, std::string* o) {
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
                WriteObject(
                    h.keptTolerance, kToleranceFields, 2,
                    [&](const std::string& bound, std::string* t) {
                        *t += JsonDouble(bound == "low" ? h.tolerance.lowPercent
                                                        : h.tolerance.highPercent);
                    },
                    o);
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
        &out);
    return out + "\n";
}

bool WriteProjectFile(const Project& project, const std::string& path, std::string* error) {
    const std::string text = ProjectJson(project);
    return fw::WriteFileAtomically(path, text.data(), text.size(), error);
}

}  // namespace doc
