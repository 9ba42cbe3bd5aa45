/*
 * Runs three documents through the Copy command, saves the clipboard bytes as .slk files, converts
 * these in one headless soffice run to CSV and compares each sheet with its document. The
 * documents stay in a vector because the second loop asks them again for row positions and exact
 * Kv values. The order matters: the files must be complete before soffice starts, and the scratch
 * directory goes last because the CSV files are read from it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "document/quentorix_doc.h"
#include "tests/support/doc_test_support.h"
#include "tests/support/test_clipboard.h"

using doc::CQuentorixDoc;

// Opens the Copy command's text in LibreOffice Calc, the spreadsheet most Linux users paste
// into, and checks what it shows. Skipped where LibreOffice is not installed.
namespace {

namespace fs = std::filesystem;

bool HaveSoffice() {
    const char* path = std::getenv("PATH");
    // An unset PATH becomes an empty list, since building a string from a null pointer is
    // undefined; the loop then finds nothing and the test is skipped.
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && ::access((fs::path(dir) / "soffice").c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Splits at each comma and strips one outer pair of quotes, so it suits only cells without commas
// or quotes of their own. An empty last field is dropped: "STAD," gives one cell. A file that
// cannot be opened gives no rows, which the caller's row count check reports.
std::vector<std::vector<std::string>> ReadCsv(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, ',')) {
            if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') {
                cell = cell.substr(1, cell.size() - 2);
            }
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// Counts characters of the text, so trailing zeros count: "1.50" gives 4 - 1 - 1 = 2, and "15"
// gives 0.
int DecimalsShown(const std::string& cell) {
    const std::size_t point = cell.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(cell.size() - point - 1);
}

struct SheetCase {
    const char* file;
    SizeIndex size;
    int step;
    const char* type;
    const char* title;
    int a, b;  // decimals the red table-point cells show
};

TEST(SylkInCalc, ShowsNamesHeadingsNumbersAndRedTablePointFormats) {
    if (!HaveSoffice()) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    // The third type name is stored with the byte 0xAD, which the sheet must show as "->". Its
    // literal is split because a hex escape would take the following B as another digit.
    const SheetCase cases[] = {
        {"stad", FindBuiltInSize("TA", "STAD", "10"), 10, "STAD", "DN10", 1, 2},
        {"float", FindBuiltInSize("Hattersley", "737NEW", "200"), 0, "737NEW", "DN200", 1, 2},
        {"arrow",
         FindBuiltInSize("Comap",
                         "750 A\xAD"
                         "B",
                         "15"),
         50, "750 A->B", "DN15", 2, 3},
    };
    // The process id keeps runs at the same time apart; removing the directory first clears what
    // an earlier run with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("qx_calc_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<CQuentorixDoc> docs(std::size(cases));
    std::string files;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CQuentorixDoc& doc = docs[i];
        doc.OnNewDocument();
        doc.SelectSize(cases[i].size.m, cases[i].size.t, cases[i].size.s, nullptr);
        doc.SetStep(cases[i].step);
        TestClipboard clipboard;
        doc.OnEditCopy();
        const fs::path file = dir / (std::string(cases[i].file) + ".slk");
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before soffice reads it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(clipboard.bytes.data()),
                   static_cast<std::streamsize>(clipboard.bytes.size()));
        files += " '" + file.string() + "'";
    }
    // Cells "as shown", so that the number formats the text asked for become visible.
    const std::string command = "soffice -env:UserInstallation=file://" +
                                (dir / "profile").string() +
                                " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,"
                                "76,1,,0,false,true,true' --outdir '" +
                                dir.string() + "'" + files + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SheetCase& c = cases[i];
        const CQuentorixDoc& doc = docs[i];
        SCOPED_TRACE(c.file);
        const auto rows = ReadCsv(dir / (std::string(c.file) + ".csv"));
        // Five rows precede the table, the headings being the fifth. This has to be an ASSERT, as
        // the indexing below relies on the count.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(doc.m_nRows + 5));
        EXPECT_EQ(rows[0][0], doc.m_pManufacturers[doc.m_nManufacturer].name);
        EXPECT_EQ(rows[1][0], c.type);
        EXPECT_EQ(rows[2][0], c.title);
        EXPECT_EQ(rows[4], (std::vector<std::string>{"Pos", "Kv"}));
        for (int k = 0; k < doc.m_nRows; ++k) {
            const auto& cells = rows[static_cast<std::size_t>(k + 5)];
            ASSERT_EQ(cells.size(), 2u) << "row " << k + 6;
            int isPoint = 0;
            const double position = doc.GetRowPosition(k, &isPoint);
            const double kv = doc.GetKvExact(static_cast<float>(position));
            const double shownPosition = std::stod(cells[0]);
            const double shownKv = std::stod(cells[1]);
            // Table points are shown rounded, so they may be off by half a unit of the last
            // decimal: 0.05 for one decimal, 0.005 for two. The other rows must agree to 1e-6.
            if (isPoint != 0) {
                EXPECT_EQ(DecimalsShown(cells[0]), c.a) << cells[0];
                EXPECT_EQ(DecimalsShown(cells[1]), c.b) << cells[1];
                EXPECT_NEAR(shownPosition, position, 0.5 * std::pow(10.0, -c.a));
                EXPECT_NEAR(shownKv, kv, 0.5 * std::pow(10.0, -c.b));
            } else {
                EXPECT_NEAR(shownPosition, position, 1e-6) << cells[0];
                EXPECT_NEAR(shownKv, kv, 1e-6) << cells[1];
            }
        }
    }
    fs::remove_all(dir);
}

}  // namespace
