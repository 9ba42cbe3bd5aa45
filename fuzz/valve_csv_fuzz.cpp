// Feeds arbitrary bytes to the valve-data CSV reader. A refusal must be one line naming the
// input; an accepted catalogue must hold only what the records promise, and its export must
// read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "document/valve_data/valve_data_csv.h"
#include "fuzz/catalogue_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto read = doc::ReadValveCsv(text, "in.csv", &error);
    if (!read) {
        if (error.rfind("in.csv:", 0) != 0 || error.find('\n') != std::string::npos) {
            std::abort();
        }
        return 0;
    }
    fuzz::Walk(read->View());
    const std::string written = doc::WriteValveCsv(read->View(), read.get());
    const auto again = doc::ReadValveCsv(written, "out.csv", &error);
    if (!again || doc::WriteValveCsv(again->View(), again.get()) != written) {
        std::abort();
    }
    return 0;
}
