#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "document/project/project.h"

// The project file: JSON in UTF-8,
//   {"format": "quentorix-project", "version": 1, "name", "site", "engineer", "date",
//    "catalogue": null, "published" (the shipped library) or a path relative to the
//    project file's folder, "density",
//    "tolerance_percent": {"low", "high"},
//    "valves": [{"tag", "location", "manufacturer", "type", "size", "design_flow_lh",
//                "design_dp_kpa", "setting", "measured_dp_kpa", "note"}]}
// design_dp_kpa, setting and measured_dp_kpa may be null or left out; every other member is
// required. Members the program does not know are kept and written back where they stood.

namespace doc {

inline constexpr char kProjectFormat[] = "quentorix-project";
inline constexpr int kProjectVersion = 1;

// Largest project file read: some thousand times a large building's, small enough that a wrong
// file cannot make the reader take unbounded memory.
inline constexpr std::size_t kMaxProjectFileBytes = 64u << 20;

// Caps met while reading, each named in the refusal: valves in a project and members the
// program does not know in one object; a text is at most kMaxProjectTextBytes long.
inline constexpr std::size_t kMaxProjectValves = 200000;
inline constexpr std::size_t kMaxUnknownMembers = 10000;

// "NAME:LINE: PATH: REASON", the line and path left out where there is none.
std::string FormatProjectFault(const std::string& name, const ProjectFault& fault);

// Reads a project from its JSON text in one pass after its syntax is checked, keeping no tree:
// known members become the valve's values, unknown ones are kept as their text. The
// catalogue it names is read (ReadCatalogueFile) relative to the folder of projectPath. On the
// first fault: null, with the fault's JSON path (`valves[3].size`), reason
// (`no size "DN17" of TA STAD`) and line.
std::unique_ptr<Project> ReadProjectJson(std::string_view text, const std::string& projectPath,
                                         ProjectFault* fault);

// Reads a project file. On failure: null, with error one line ("PATH:LINE: PATH: REASON", or
// "PATH: why it cannot be read"), and fault, when given, the fault itself.
std::unique_ptr<Project> ReadProjectFile(const std::string& path, std::string* error,
                                         ProjectFault* fault = nullptr);

// The project as its file holds it, members in the order read, unknown ones kept, a value that
// is absent written as null, numbers as the shortest text that reads back the same.
std::string ProjectJson(const Project& project);

// Writes the project file atomically: a failure leaves an existing file as it was.
bool WriteProjectFile(const Project& project, const std::string& path, std::string* error);

}  // namespace doc
