/*
 * Checks by a table of paths and opening characters how a project file is told from a valve
 * catalogue.
 */
#include "document/project/project_file_kind.h"

#include <gtest/gtest.h>

namespace {

TEST(ProjectFileKind, TellsAProjectFromACatalogueByNameAndFirstCharacter) {
    struct Case {
        const char* path;
        const char* head;
        bool project;
    };
    // The ending .qxproj decides alone, in either case and even before "[". For .json the first
    // character after a byte order mark and white space decides, and "{" means a project.
    const Case cases[] = {
        {"/site/school.qxproj", "", true},
        {"/site/SCHOOL.QXPROJ", "[", true},
        {"/site/school.json", "{\"format\": \"quentorix-project\"", true},
        {"/site/school.JSON", "\xEF\xBB\xBF\r\n  {", true},
        {"/site/own.json", "[{\"manufacturer\": \"TA\"", false},
        {"/site/own.json", "  \n[", false},
        {"/site/empty.json", "   ", false},
        {"/site/valves.TSK", "{", false},
        {"/site/valves.csv", "{", false},
        {"/site/qxproj", "{", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc::IsProjectFile(c.path, c.head), c.project) << c.path << " " << c.head;
    }
}

}  // namespace
