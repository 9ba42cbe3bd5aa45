/*
 * Checks how the words or indices a user types are matched to one size of a catalogue, and what is
 * said when they fit none or several. All tests share a constant catalogue built from static
 * arrays, whose names clash on purpose. FindSizeByNames and FindSizeByIndex must return a
 * reference into those arrays, and TakeSizeFilter the indices of a manufacturer and type. Refusals
 * must be a CliError with the usage status.
 */
#include "cli/size_selection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_error.h"
#include "cli/size_filter.h"

using core::Catalogue;
using core::Manufacturer;
using core::ValveSize;
using core::ValveType;

namespace {

// A small catalogue in which names collide the way only a file from outside could make them.
const std::uint16_t kPositions[] = {100, 200};
const std::uint16_t kKv[] = {10, 20};
// "15" and "DN15" both answer to DN15, which makes the first two sizes ambiguous; "20" has no
// rival.
const ValveSize kSizes[] = {
    {"15", kPositions, kKv, 2, 3},
    {"DN15", kPositions, kKv, 2, 3},
    {"20", kPositions, kKv, 2, 3},
};
// The first two types are both shown as A->B, though their bytes differ. The third starts at the
// last element of kSizes, so its only size has index 0 there but is kSizes[2].
const ValveType kTypes[] = {
    {"A\xAD"
     "B",
     "AB", kSizes, 3},
    {"A->B", "AB2", kSizes, 3},
    {"taraud\xE9", "T", kSizes + 2, 1},
};
const std::int32_t kTypeCount = 3;
const Manufacturer kMakers[] = {
    {"Maker", kTypes, &kTypeCount},
};
const Catalogue kCatalogue{kMakers, 1};

struct Found {
    const char* manufacturer;
    const char* type;
    const char* size;
    int m, t, s;
};

// The name typed with U+00AD fits only type 0, while the arrow form would fit two types. A size is
// found with or without the DN in front.
TEST(FindSizeByNames, MatchesDecodedNamesExactly) {
    const Found cases[] = {
        {"Maker",
         "A\xC2\xAD"
         "B",
         "20", 0, 0, 2},  // the soft hyphen typed as U+00AD
        {"Maker", "taraud\xC3\xA9", "DN20", 0, 2, 0},
        {"Maker", "taraud\xC3\xA9", "20", 0, 2, 0},
    };
    for (const Found& c : cases) {
        const cli::SizeRef ref = cli::FindSizeByNames(kCatalogue, c.manufacturer, c.type, c.size);
        EXPECT_EQ(ref.manufacturer, c.m) << c.type << " " << c.size;
        EXPECT_EQ(ref.type, c.t) << c.type << " " << c.size;
        EXPECT_EQ(ref.size, c.s) << c.type << " " << c.size;
        // The result must point at the catalogue's own entry, not at a copy.
        EXPECT_EQ(ref.pSize, &ref.pType->sizes[ref.size]);
    }
}

struct Refused {
    const char* manufacturer;
    const char* type;
    const char* size;
    const char* message;
};

// Matching respects case, so "maker" is unknown. Asking for "DN15" finds "15" by adding DN and
// "DN15" as it stands; the second is listed as DNDN15 because the list puts DN before every size
// name.
TEST(FindSizeByNames, UnknownOrAmbiguousNamesTheCandidates) {
    const Refused cases[] = {
        {"maker", "A->B", "15", "unknown manufacturer \"maker\"; candidates: Maker"},
        {"Maker", "A-B", "15",
         "unknown type of Maker \"A-B\"; candidates: A->B, A->B, taraud\xC3\xA9"},
        {"Maker", "A->B", "15",
         "ambiguous type of Maker \"A->B\"; candidates: A->B (index 0), A->B (index 1); use "
         "--index"},
        {"Maker",
         "A\xC2\xAD"
         "B",
         "DN15",
         "ambiguous size of Maker A->B \"DN15\"; candidates: DN15 (index 0), DNDN15 (index 1); "
         "use --index"},
        {"Maker", "taraud\xC3\xA9", "15",
         "unknown size of Maker taraud\xC3\xA9 \"15\"; "
         "candidates: DN20"},
    };
    for (const Refused& c : cases) {
        try {
            cli::FindSizeByNames(kCatalogue, c.manufacturer, c.type, c.size);
            // Reached only when nothing was thrown. The failure is recorded, and the loop goes on
            // with the next case.
            ADD_FAILURE() << "accepted " << c.type << " " << c.size;
        } catch (const cli::CliError& error) {
            EXPECT_EQ(error.Status(), cli::kExitUsage);
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// select takes no --index, so its filter names the same candidates without pointing to one.
TEST(TakeSizeFilter, MatchesLikeFindSizeByNamesWithoutAnIndexHint) {
    // A manufacturer and a type are enough here; no size has to be given.
    const core::SizeFilter filter = cli::TakeSizeFilter(kCatalogue, {"Maker", "taraud\xC3\xA9"});
    EXPECT_EQ(filter.manufacturer, 0);
    EXPECT_EQ(filter.type, 2);
    const struct {
        std::vector<std::string> positional;
        const char* message;
    } cases[] = {
        {{"maker"}, "unknown manufacturer \"maker\"; candidates: Maker"},
        {{"Maker", "A-B"}, "unknown type of Maker \"A-B\"; candidates: A->B, A->B, taraud\xC3\xA9"},
        {{"Maker", "A->B"}, "ambiguous type of Maker \"A->B\"; candidates: A->B, A->B"},
    };
    for (const auto& c : cases) {
        try {
            cli::TakeSizeFilter(kCatalogue, c.positional);
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const cli::CliError& error) {
            EXPECT_EQ(error.Status(), cli::kExitUsage);
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(FindSizeByIndex, TakesThreeIndicesInRange) {
    const cli::SizeRef ref = cli::FindSizeByIndex(kCatalogue, "0,2,0");
    // Type 2 begins at kSizes + 2, so its size 0 is the third entry of the shared array.
    EXPECT_EQ(ref.pSize, &kSizes[2]);

    // Refused are a wrong number of parts, empty parts, signs, spaces and letters, and a number
    // too large for 32 bits. 1,0,0 and 0,3,0 and 0,2,1 are well formed, but each is one past the
    // last manufacturer, type or size.
    const char* const refused[] = {
        "",      "0",     "0,0",   "0,0,0,", "0,,0",   "-1,0,0",         "+0,0,0",
        "1,0,0", "0,3,0", "0,2,1", "0,0,x",  " 0,0,0", "0,0,99999999999"};
    for (const char* text : refused) {
        try {
            cli::FindSizeByIndex(kCatalogue, text);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const cli::CliError& error) {
            EXPECT_EQ(error.Status(), cli::kExitUsage) << text;
        }
    }
}

}  // namespace
