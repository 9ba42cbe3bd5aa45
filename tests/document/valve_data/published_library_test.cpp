/*
 * Compares the library's CSV file and the text built into the program with a transcription
 * fixture, byte for byte, then looks up each fixture line in the parsed catalogue. That search
 * runs from text to catalogue only, so the catalogue's own sizes and points are counted afterwards
 * to show up extra ones. The order of lines matters, as a line's place among those of its size is
 * its point index.
 */
#include "document/valve_data/published_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "document/valve_data/provenance.h"

namespace {

// Binary mode keeps line ends as they are, which the byte comparisons need. A missing file reads
// as an empty string, so the first test rules that out before comparing.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Split(const std::string& line) {
    // The transcription quotes nothing: its sources hold no comma.
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Stops after six commas and leaves the rest as the seventh field. A line with fewer commas
    // gives fewer fields, which the caller's size check catches.
    for (std::size_t at = line.find(','); fields.size() < 6 && at != std::string::npos;
         at = line.find(',', start)) {
        fields.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// The program carries exactly the reviewed file, which is exactly the transcription as it was
// checked against its sources.
TEST(PublishedLibrary, ShippedFileIsTheTranscription) {
    const std::string transcription = ReadAll(QX_FIXTURES_DIR "/published_kv_transcription.csv");
    ASSERT_FALSE(transcription.empty());
    EXPECT_EQ(ReadAll(QX_LIBRARY_CSV), transcription);
    EXPECT_EQ(std::string(doc::PublishedLibraryText()), transcription);
}

// Every line of the transcription is a table point of the library with the very digits it
// was printed with, its values published and its source named.
TEST(PublishedLibrary, EveryTranscribedPointReadsBackWithItsDigitsAndSource) {
    std::string error;
    const std::unique_ptr<doc::OwnedCatalogue> library = doc::ReadPublishedLibrary(&error);
    ASSERT_NE(library, nullptr) << error;
    const core::Catalogue& c = library->View();

    std::istringstream lines(ReadAll(QX_FIXTURES_DIR "/published_kv_transcription.csv"));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "manufacturer,type,size,position,kv,values,source");
    int points = 0;
    std::string lastSize;
    int index = 0;
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = Split(line);
        ASSERT_EQ(f.size(), 7u) << line;
        const core::ValveSize* size = nullptr;
        int m = 0;
        int t = 0;
        int s = 0;
        // After a match, s stays on the size found, but t and m are each stepped once more before
        // their conditions end the loops. A match at 0, 1, 2 leaves m = 1, t = 2, s = 2, hence the
        // m - 1 and t - 1 below.
        for (m = 0; m < c.count && size == nullptr; ++m) {
            for (t = 0; t < *c.manufacturers[m].typeCount && size == nullptr; ++t) {
                const core::ValveType& type = c.manufacturers[m].types[t];
                for (s = 0; s < type.sizeCount; ++s) {
                    if (c.manufacturers[m].name == f[0] && type.name == f[1] &&
                        type.sizes[s].name == f[2]) {
                        size = &type.sizes[s];
                        break;
                    }
                }
            }
        }
        ASSERT_NE(size, nullptr) << line;
        const std::string key = f[0] + "|" + f[1] + "|" + f[2];
        // Consecutive lines of one size count up from 0; a new key starts again at 0.
        index = key == lastSize ? index + 1 : 0;
        lastSize = key;
        ASSERT_LT(index, size->pointCount) << line;
        // Positions are stored in hundredths, so "2.5" must be 250. Rounding is needed because the
        // product can fall just beside the whole number.
        EXPECT_EQ(size->positions[index], std::lround(std::strtod(f[3].c_str(), nullptr) * 100))
            << line;
        // A correctly rounded division gives the double the printed decimal reads as.
        EXPECT_EQ(core::GetPointKv(size, index), std::strtod(f[4].c_str(), nullptr)) << line;
        const doc::Provenance p = doc::ProvenanceOf(c, library.get(), m - 1, t - 1, s);
        EXPECT_EQ(p.values, core::ValuesKind::Published) << line;
        EXPECT_EQ(p.source, f[6]) << line;
        ++points;
    }
    EXPECT_EQ(points, 163);
    int sizes = 0;
    int total = 0;
    for (int m = 0; m < c.count; ++m) {
        for (int t = 0; t < *c.manufacturers[m].typeCount; ++t) {
            sizes += c.manufacturers[m].types[t].sizeCount;
            for (int s = 0; s < c.manufacturers[m].types[t].sizeCount; ++s) {
                total += c.manufacturers[m].types[t].sizes[s].pointCount;
            }
        }
    }
    // These totals are fixed numbers and must change together with the transcription.
    EXPECT_EQ(sizes, 10);
    EXPECT_EQ(total, 163);
}

}  // namespace
