/*
 * Prints the positions and Kv values of one valve size as a text table, CSV or SYLK. RunTable
 * checks the step and the output path, builds the whole output as a string and only then writes
 * it. The text and CSV forms read their rows from one doc::SettingsTable, whereas SYLK is made by
 * TableSylk from the size and the step.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/cp1252.h"
#include "cli/output.h"
#include "cli/size_selection.h"
#include "cli/table_sylk.h"
#include "cli/text_escape.h"
#include "document/settings_table.h"

using doc::SettingsTable;

namespace cli {
namespace {

// A negative result from the lookup means an unknown name. The message takes its list from
// doc::kTableSteps, so a step added there shows up without a change here.
int ParseStep(const std::string& text) {
    const int step = doc::FindTableStep(text);
    if (step >= 0) {
        return step;
    }
    std::string names;
    for (const doc::TableStep& entry : doc::kTableSteps) {
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    }
    throw UsageError("unknown step \"" + text + "\"; steps: " + names);
}

// Counts bytes, not characters, so it lines up only plain ASCII such as the numbers in this table.
// With a width of 5, "4.5" gets two blanks in front; longer text is returned unchanged.
std::string PadLeft(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// Like the desktop table: the three name lines, an empty line, the captions, then the rows
// right-aligned in a position column as wide as "88.88" and a Kv column as wide as "888.888",
// one space apart, each widened when a value needs more.
std::string TextTable(const SettingsTable& table) {
    std::vector<std::string> positions;
    std::vector<std::string> kvs;
    std::size_t positionWidth = 5;
    std::size_t kvWidth = 7;
    for (int row = 0; row < table.Rows(); ++row) {
        positions.push_back(table.PositionText(row));
        kvs.push_back(table.KvText(row));
        positionWidth = std::max(positionWidth, positions.back().size());
        kvWidth = std::max(kvWidth, kvs.back().size());
    }
    const std::string caption = SettingsTable::kPositionCaption;
    // Names from a file may hold control characters; shown as escapes they cannot forge lines.
    std::string out = EscapeControls(Cp1252ToUtf8(table.ManufacturerLine())) + "\n" +
                      EscapeControls(Cp1252ToUtf8(table.TypeLine())) + "\n" +
                      EscapeControls(Cp1252ToUtf8(table.SizeLine())) + "\n\n";
    // The caption fills the position column and the one blank after it. It must not be longer than
    // positionWidth + 1, which is at least 6, because the subtraction is unsigned.
    out += caption + std::string(positionWidth + 1 - caption.size(), ' ') +
           SettingsTable::kKvCaption + "\n";
    for (std::size_t row = 0; row < positions.size(); ++row) {
        out += PadLeft(positions[row], positionWidth) + " " + PadLeft(kvs[row], kvWidth) + "\n";
    }
    return out;
}

// Uses the same position and Kv strings as the text form, but without padding. The last field is 1
// for a row that is a table point and 0 for one that is not.
std::string CsvTable(const SettingsTable& table) {
    std::string out = "position,kv,table_point\n";
    for (int row = 0; row < table.Rows(); ++row) {
        out += table.PositionText(row) + "," + table.KvText(row) + "," +
               (table.IsTablePoint(row) ? "1" : "0") + "\n";
    }
    return out;
}

int RunTable(const Args& args) {
    const SizeRef ref = TakeOnlySize(args);
    const int step = ParseStep(args.Value("--step", "table"));
    const std::string format = args.Value("--format", "text");
    const std::string path = args.Value("-o", "");
    // An empty path means standard output further down, so without this test an empty name after
    // -o would be treated as if the option were absent.
    if (args.Has("-o") && path.empty()) {
        throw UsageError("option -o needs a file name");
    }
    std::string out;
    const SettingsTable table(*ref.pManufacturer, *ref.pType, *ref.pSize, step);
    if (format == "text") {
        out = TextTable(table);
    } else if (format == "csv") {
        out = CsvTable(table);
    } else if (format == "sylk") {
        out = TableSylk(ref, step);
    } else {
        // Thrown before WriteOutput is reached, so a mistyped format leaves an existing output
        // file as it was.
        throw UsageError("unknown format \"" + format + "\"; formats: text, csv, sylk");
    }
    WriteOutput(path, out);
    return kExitOk;
}

}  // namespace

// Gives the constant external linkage, which a const at namespace scope lacks by default.
extern const Command kTableCommand;
const Command kTableCommand{
    "table",
    "the settings table of a size, as text, CSV or SYLK",
    "Usage: quentorix-cli table MANUFACTURER TYPE SIZE [OPTIONS]\n"
    "       quentorix-cli table --index M,T,S [OPTIONS]\n"
    "\n"
    "Prints the settings table of a size: the positions of its rows and the Kv at each,\n"
    "with the decimals the desktop table uses.\n"
    "\n"
    "  --index M,T,S   the size by 0-based indices instead of names\n"
    "  --step S        table (the table points, the default), 0.1, 0.05, 0.02 or 0.01\n"
    "  --format F      text (as the desktop table shows it, the default),\n"
    "                  csv (header position,kv,table_point), or\n"
    "                  sylk (exactly what the desktop program's Copy puts on the clipboard)\n"
    "  -o FILE         write to FILE, replacing it only once complete, instead of stdout\n"
    "                  (-o - is stdout)\n",
    {{"--index", true}, {"--step", true}, {"--format", true}, {"-o", true}},
    RunTable,
};

}  // namespace cli
