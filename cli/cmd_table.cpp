#include <algorithm>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/cp1252.h"
#include "cli/number_format.h"
#include "cli/output.h"
#include "cli/size_selection.h"
#include "cli/table_sylk.h"
#include "core/kv_eval.h"

using core::BuildRows;
using core::GetKv;
using core::GetKvDecimals;
using core::GetLastKv;
using core::GetPositionDecimals;
using core::GetRowPositionDecimals;
using core::GetTableKvDecimals;
using core::kHalfWindow;
using core::ValveSize;

namespace cli {
namespace {

struct StepName {
    const char* name;
    int step;
};

constexpr StepName kSteps[] = {
    {"table", 0}, {"0.1", 10}, {"0.05", 20}, {"0.02", 50}, {"0.01", 100},
};

int ParseStep(const std::string& text) {
    for (const StepName& entry : kSteps) {
        if (text == entry.name) {
            return entry.step;
        }
    }
    throw UsageError("unknown step \"" + text + "\"; steps: table, 0.1, 0.05, 0.02, 0.01");
}

// The settings table's rows as printed: position and Kv with the table's decimals.
struct Row {
    std::string position;
    std::string kv;
    bool isPoint;
};

std::vector<Row> FormatRows(const ValveSize* size, int step) {
    std::vector<float> positions;
    std::vector<unsigned> isPoint;
    const int count = BuildRows(size, step, positions, isPoint);
    const int positionDecimals = GetRowPositionDecimals(GetPositionDecimals(size), step);
    const int kvDecimals = GetTableKvDecimals(GetKvDecimals(size), step, GetLastKv(size));
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The desktop table shows the Kv as a 32-bit float.
        const float kv = static_cast<float>(GetKv(size, positions[i], kHalfWindow));
        rows.push_back({FormatFixed(positions[i], positionDecimals), FormatFixed(kv, kvDecimals),
                        isPoint[i] != 0});
    }
    return rows;
}

std::string PadLeft(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// Like the desktop table: the three name lines, an empty line, the captions, then the rows
// right-aligned in a position column as wide as "88.88" and a Kv column as wide as "888.888",
// one space apart, each widened when a value needs more.
std::string TextTable(const SizeRef& ref, const std::vector<Row>& rows) {
    std::size_t positionWidth = 5;
    std::size_t kvWidth = 7;
    for (const Row& row : rows) {
        positionWidth = std::max(positionWidth, row.position.size());
        kvWidth = std::max(kvWidth, row.kv.size());
    }
    std::string out = Cp1252ToUtf8(ref.pManufacturer->name) + "\n" +
                      Cp1252ToUtf8(TypeDisplayName(ref.pType->name)) + "\n" + "DN" +
                      Cp1252ToUtf8(ref.pSize->name) + "\n\n";
    out += "Pos" + std::string(positionWidth + 1 - 3, ' ') + "Kv\n";
    for (const Row& row : rows) {
        out += PadLeft(row.position, positionWidth) + " " + PadLeft(row.kv, kvWidth) + "\n";
    }
    return out;
}

std::string CsvTable(const std::vector<Row>& rows) {
    std::string out = "position,kv,table_point\n";
    for (const Row& row : rows) {
        out += row.position + "," + row.kv + "," + (row.isPoint ? "1" : "0") + "\n";
    }
    return out;
}

int RunTable(const Args& args) {
    const SizeRef ref = TakeOnlySize(args);
    const int step = ParseStep(args.Value("--step", "table"));
    const std::string format = args.Value("--format", "text");
    const std::string path = args.Value("-o", "");
    if (args.Has("-o") && path.empty()) {
        throw UsageError("option -o needs a file name");
    }
    std::string out;
    if (format == "text") {
        out = TextTable(ref, FormatRows(ref.pSize, step));
    } else if (format == "csv") {
        out = CsvTable(FormatRows(ref.pSize, step));
    } else if (format == "sylk") {
        out = TableSylk(ref, step);
    } else {
        throw UsageError("unknown format \"" + format + "\"; formats: text, csv, sylk");
    }
    WriteOutput(path, out);
    return kExitOk;
}

}  // namespace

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
