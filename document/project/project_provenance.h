#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "document/project/project.h"
#include "document/valve_data/provenance.h"

namespace doc {

// What the values of each valve's size are, looked up once per size of the project's catalogue.
class ProjectProvenance {
  public:
    explicit ProjectProvenance(const Project& project);

    // The provenance of the valve in row; own for a valve without a size.
    const Provenance& Row(int row) const;
    // Whether any valve's values must be checked against the data sheet.
    bool AnyNeedsCheck() const { return m_anyNeedsCheck; }

  private:
    const Project& m_project;
    std::unordered_map<const core::ValveSize*, Provenance> m_bySize;
    Provenance m_own;
    bool m_anyNeedsCheck = false;
};

// The report's lines about its valve data: the warning (kCheckValveDataWarning) first when any
// valve's values are illustrative or given, then one line per kind of data, "Valve data of
// V-101, V-102: published: SOURCE", in the order the valves come ("Valve data of every
// valve: ..." when all of them rest on the same).
std::vector<std::string> ReportDataLines(const Project& project);

}  // namespace doc
