/*
 * Prints the Kv of one size at each position given on the command line. TakeSize consumes the
 * tokens that name the size and leaves the rest as positions; each is parsed strictly, checked
 * against the size's table and evaluated. The lines collect in one string that is written after
 * the last position, so one bad position among several means that nothing is printed.
 */
#include <charconv>
#include <cmath>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/cp1252.h"
#include "cli/output.h"
#include "cli/size_selection.h"
#include "core/kv_eval.h"
#include "core/number_format.h"

using core::FormatExact;
using core::FormatFixed;
using core::GetKv;
using core::GetKvDecimals;
using core::GetPositionDecimals;
using core::kHalfWindow;
using core::kMaxKvPosition;
using core::PositionFromHundredths;
using core::ValveSize;

namespace cli {
namespace {

// A position as the whole token in plain decimal notation, refused unless GetKv may take it.
float ParsePosition(const std::string& token) {
    const std::string quoted = "position \"" + token + "\"";
    double value = 0;
    const char* end = token.data() + token.size();
    // from_chars ignores the locale and takes neither leading blanks nor a plus sign. It stops at
    // the first character that does not fit, so \"1.5x\" leaves ptr short of end and is refused.
    const auto result = std::from_chars(token.data(), end, value);
    if (token.empty() || result.ptr != end || result.ec == std::errc::invalid_argument) {
        throw UsageError(quoted + " is not a number");
    }
    // An out-of-range result leaves value at its initial 0, which would pass every check below, so
    // the case must be settled here from the text alone. 1e-400 is too small to read, 1e400 is too
    // large, and -1e400 is reported as negative.
    if (result.ec == std::errc::result_out_of_range) {
        const bool tiny =
            token.find("e-") != std::string::npos || token.find("E-") != std::string::npos;
        throw UsageError(quoted + (token[0] == '-' ? " is negative"
                                   : tiny          ? " is too small to read"
                                                   : " is at or above 65536"));
    }
    // from_chars also accepts the words nan and inf. NaN compares false with everything, so the
    // range checks below would let it through.
    if (std::isnan(value)) {
        throw UsageError(quoted + " is not a number");
    }
    if (std::isinf(value)) {
        throw UsageError(quoted + " is infinite");
    }
    if (value < 0) {
        throw UsageError(quoted + " is negative");
    }
    // The float the evaluation works on decides, since rounding may carry it up to 65536.
    if (value >= kMaxKvPosition || static_cast<float>(value) >= kMaxKvPosition) {
        throw UsageError(quoted + " is at or above 65536");
    }
    // The result stays below 65536. Floats just under that value lie 1/256 apart, so 65535.999
    // would round up to 65536, and the check on the cast value above has refused it.
    return static_cast<float>(value);
}

int RunKv(const Args& args) {
    std::vector<std::string> tokens;
    const SizeRef ref = TakeSize(args, &tokens);
    if (tokens.empty()) {
        throw UsageError("no position given");
    }
    const ValveSize* size = ref.pSize;
    // The first and last entries serve as the table's lower and upper bound, which needs at least
    // one point and positions in ascending order.
    const float first = PositionFromHundredths(size->positions[0]);
    const float last = PositionFromHundredths(size->positions[size->pointCount - 1]);
    const bool extrapolate = args.Has("--extrapolate");
    const bool exact = args.Has("--exact");
    const int kvDecimals = GetKvDecimals(size);

    std::string out;
    for (const std::string& token : tokens) {
        const float position = ParsePosition(token);
        // Both ends belong to the table: a position equal to first or last passes without
        // --extrapolate.
        if (!extrapolate && (position < first || position > last)) {
            const int decimals = GetPositionDecimals(size);
            throw UsageError("position " + token + " is outside the table of " + DescribeSize(ref) +
                             ", " + FormatFixed(first, decimals) + " to " +
                             FormatFixed(last, decimals) + " (use --extrapolate)");
        }
        const double kv = GetKv(size, position, kHalfWindow);
        // Beyond the table the straight line of its last points may fall through zero: no
        // valve has a Kv there.
        if ((position < first || position > last) && !(kv > 0 && std::isfinite(kv))) {
            // The condition is a negated test so that a NaN, for which kv > 0 is false, also ends
            // up here. Inside the table a Kv of 0 is not refused but printed.
            const int decimals = GetPositionDecimals(size);
            throw UsageError("position " + token + " lies where the characteristic of " +
                             DescribeSize(ref) + ", extrapolated beyond its table (" +
                             FormatFixed(first, decimals) + " to " + FormatFixed(last, decimals) +
                             "), leaves the positive range");
        }
        // Rounded like the desktop table, which shows the Kv as a 32-bit float.
        out += token + "\t" +
               (exact ? FormatExact(kv) : FormatFixed(static_cast<float>(kv), kvDecimals)) + "\n";
    }
    WriteOutput("", out);
    return kExitOk;
}

}  // namespace

extern const Command kKvCommand;
const Command kKvCommand{
    "kv",
    "Kv of a size at setting positions",
    "Usage: quentorix-cli kv MANUFACTURER TYPE SIZE POS... [--exact] [--extrapolate]\n"
    "       quentorix-cli kv --index M,T,S POS... [--exact] [--extrapolate]\n"
    "\n"
    "Prints one line per position: POS, a tab, and the Kv at that setting position with\n"
    "the size's Kv decimals. A position is a plain decimal number (1.5).\n"
    "\n"
    "  --index M,T,S   the size by 0-based indices instead of names\n"
    "  --exact         the Kv with all digits of the double result (%.17g)\n"
    "  --extrapolate   accept positions outside the size's first..last table position\n"
    "\n"
    "Negative positions, NaN, infinity and positions at or above 65536 are always refused.\n",
    {{"--index", true}, {"--exact", false}, {"--extrapolate", false}},
    RunKv,
};

}  // namespace cli
