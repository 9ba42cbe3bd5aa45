#include "document/project/project_provenance.h"

#include <utility>

#include "framework/translate.h"

namespace doc {

ProjectProvenance::ProjectProvenance(const Project& project) : m_project(project) {
    const core::Catalogue& c = project.GetCatalogue();
    for (int m = 0; m < c.count; ++m) {
        for (int t = 0; t < *c.manufacturers[m].typeCount; ++t) {
            const core::ValveType& type = c.manufacturers[m].types[t];
            for (int s = 0; s < type.sizeCount; ++s) {
                // Types that share size records share their values too: the first one stays.
                m_bySize.emplace(&type.sizes[s],
                                 ProvenanceOf(c, project.CatalogueOwner(), m, t, s));
            }
        }
    }
    for (int row = 0; row < project.ValveCount(); ++row) {
        m_anyNeedsCheck = m_anyNeedsCheck || core::NeedsDataSheetCheck(Row(row).values);
    }
}

const Provenance& ProjectProvenance::Row(int row) const {
    const auto it = m_bySize.find(m_project.Valve(row).pSize);
    return it != m_bySize.end() ? it->second : m_own;
}

std::vector<std::string> ReportDataLines(const Project& project) {
    const ProjectProvenance provenance(project);
    std::vector<std::string> lines;
    if (provenance.AnyNeedsCheck()) {
        lines.emplace_back(kCheckValveDataWarning);
    }
    std::vector<std::pair<std::string, std::string>> groups;  // description, tags
    for (int row = 0; row < project.ValveCount(); ++row) {
        const std::string description = DescribeProvenance(provenance.Row(row));
        auto it = groups.begin();
        while (it != groups.end() && it->first != description) {
            ++it;
        }
        if (it == groups.end()) {
            groups.emplace_back(description, project.Valve(row).tag);
        } else {
            it->second += ", " + project.Valve(row).tag;
        }
    }
    // Valves of one kind of data are simply all of them; their tags are named only to tell
    // several kinds apart.
    if (groups.size() == 1) {
        lines.push_back(QX_TR("document", "Valve data of every valve: ") + groups.front().first);
        return lines;
    }
    for (const auto& [description, tags] : groups) {
        // "%1" stands for the tags, so that a translation may place them as its language needs.
        std::string line = QX_TR("document", "Valve data of %1: ");
        const std::size_t at = line.find("%1");
        if (at != std::string::npos) {
            line.replace(at, 2, tags);
        }
        line += description;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace doc
