// The readers of outside JSON, projects and valve data, held to their memory bound: a file of
// any shape below the file-size cap costs at most 16 bytes per input byte plus 20 MB at its
// peak. Each shape is read by this program started afresh as a child, the peak resident size
// measured by the kernel (VmHWM, reset before the read), never by time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "document/byte_buffer.h"
#include "document/packed/packed_writer.h"
#include "document/project/project_file.h"
#include "document/valve_data/owned_catalogue.h"
#include "document/valve_data/valve_data.h"
#include "document/valve_data/valve_data_csv.h"

namespace {

constexpr std::size_t kMiB = 1u << 20;

// The process's peak resident size in bytes since the last reset.
std::size_t PeakResident() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoul(line.substr(6)) * 1024;
        }
    }
    return 0;
}

bool ResetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    return static_cast<bool>(refs.flush());
}

std::string Repeated(const std::string& head, const std::string& item, std::size_t bytes,
                     const std::string& tail) {
    std::string text = head;
    text.reserve(bytes + head.size() + tail.size() + item.size());
    bool first = true;
    while (text.size() < bytes) {
        if (!first) {
            text += ',';
        }
        text += item;
        first = false;
    }
    return text + tail;
}

const std::string kHeader =
    R"({"format": "quentorix-project", "version": 1, "name": "n", "site": "", "engineer": "",
 "date": "", "catalogue": null, "density": 1000, "tolerance_percent": {"low": -10, "high": 10},
 "valves": [)";

std::string UnknownMembers(int count) {
    std::string members;
    for (int i = 0; i < count; ++i) {
        members += "\"u" + std::to_string(i) + "\":0,";
    }
    return members;
}

// CSV lines of 65,535 sizes of 16 points each, the most sizes a packed file holds: a million
// points, whose packed image shares its tables and fits in a few kilobytes.
std::string MillionPointsCsv() {
    std::string text = "manufacturer,type,size,position,kv\n";
    for (int i = 0; i < 65535; ++i) {
        const std::string size = std::string("M").append(std::to_string(i / 65025)) + ",T" +
                                 std::to_string(i / 255 % 255) + "," + std::to_string(i % 255);
        for (int p = 0; p < 16; ++p) {
            text += size + "," + std::to_string(p) + "," + std::to_string(p + 1) + "\n";
        }
    }
    return text;
}

std::string MillionPointsImage() {
    std::string error;
    const std::unique_ptr<doc::OwnedCatalogue> read =
        doc::ReadValveCsv(MillionPointsCsv(), "m.csv", &error);
    doc::CByteBuffer image;
    doc::CPackedWriter writer;
    if (read == nullptr || !writer.Pack(read->View(), 3, 0, image)) {
        ADD_FAILURE() << "the million points do not pack: " << error;
        return "";
    }
    return {reinterpret_cast<const char*>(image.m_pData), image.m_nLength};
}

// Reads the file its environment names with the reader its extension names, prints the peak
// above the start, whether it read and the error, and ends: this program run as a child, so
// that memory the parent once used and freed cannot hide the reader's peak.
bool ReadAsTheChild() {
    const char* path = std::getenv("QX_READER_MEMORY_FILE");
    if (path == nullptr || !ResetPeak()) {
        return false;
    }
    const std::size_t before = PeakResident();
    std::string error;
    bool read = false;
    if (std::string(path).ends_with(".qxproj")) {
        read = doc::ReadProjectFile(path, &error) != nullptr;
    } else {
        read = doc::ReadCatalogueFile(path, &error) != nullptr;
    }
    std::printf("%zu %d %s\n", PeakResident() - before, read ? 1 : 0, error.c_str());
    std::fflush(stdout);
    std::_Exit(0);
}

[[maybe_unused]] const bool kIsTheChild = ReadAsTheChild();

struct ChildRead {
    bool ran = false;
    std::size_t peak = 0;
    bool read = false;
    std::string error;
};

ChildRead ReadInAFreshProcess(const std::string& path) {
    ChildRead result;
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        return result;
    }
    const std::string command = "QX_READER_MEMORY_FILE='" + path + "' '" +
                                std::string(self, static_cast<std::size_t>(length)) + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::string out;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        out.append(chunk, got);
    }
    result.ran = ::pclose(pipe) == 0;
    unsigned long long peak = 0;
    int read = 0;
    int consumed = 0;
    result.ran = result.ran && std::sscanf(out.c_str(), "%llu %d %n", &peak, &read, &consumed) == 2;
    result.peak = static_cast<std::size_t>(peak);
    result.read = read != 0;
    result.error = out.substr(static_cast<std::size_t>(consumed));
    return result;
}

struct Shape {
    const char* name;
    std::function<std::string()> text;
    const char* file;  // its extension says which reader
    bool accepted;
};

TEST(ReaderMemory, EveryShapeStaysWithinItsBound) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory is not the reader's";
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's shadow memory is not the reader's";
#endif
#endif
    const std::size_t size = 32 * kMiB;
    const std::string valve =
        R"({"tag":"V","location":"","manufacturer":"TA","type":"STAD","size":"15",)"
        R"("design_flow_lh":300,"design_dp_kpa":10,"setting":2,"measured_dp_kpa":9,"note":""})";
    const Shape shapes[] = {
        {"project of zeros", [&] { return Repeated("[", "0", size, "]"); }, "p.qxproj", false},
        {"project of as many valves as it may hold",
         [&] {
             std::string text = kHeader;
             for (std::size_t i = 0; i < doc::kMaxProjectValves; ++i) {
                 text += i ? ",\n" : "";
                 text += valve;
                 text.insert(text.size() - valve.size() + 9, std::to_string(i));
             }
             return text + "]}";
         },
         "p.qxproj", true},
        {"project of tiny unknown members",
         [&] {
             const std::string item =
                 "{\"tag\":\"V\"," + UnknownMembers(1000) + valve.substr(valve.find("\"location"));
             return Repeated(kHeader, item, size, "]}");
         },
         "p.qxproj", false},
        {"project of the longest notes",
         [&] {
             std::string item = valve;
             item.replace(item.find("\"note\":\"\""), 9,
                          "\"note\":\"" + std::string(doc::kMaxProjectTextBytes, 'n') + "\"");
             return Repeated(kHeader, item, size, "]}");
         },
         "p.qxproj", false},
        {"valve data of zeros", [&] { return Repeated("[", "0", size, "]"); }, "v.json", false},
        {"valve data of numbers",
         [&] {
             return Repeated("[",
                             std::string("[").append(Repeated("", "1.2500000000", 400, "")) + "]",
                             size, "]");
         },
         "v.json", false},
        {"valve data of strings",
         [&] { return Repeated("[", "\"" + std::string(30, 's') + "\"", size, "]"); }, "v.json",
         false},
        {"valve data CSV of one line of 60 Mi commas",
         [] { return "manufacturer,type,size,position,kv\n" + std::string(60 * kMiB, ','); },
         "v.csv", false},
        {"valve data CSV of a million points", MillionPointsCsv, "v.csv", true},
        {"valve data CSV of the longest sources",
         [&] {
             return Repeated("manufacturer,type,size,position,kv,source\n",
                             "A,T,1,1,1," + std::string(4096, 's') + "\n", size, "");
         },
         "v.csv", false},
        {"packed image of a million points", MillionPointsImage, "v.TSK", true},
    };
    // A folder of this run's own: other tests write files of the same names to the temporary
    // folder at the same time.
    std::string pattern = ::testing::TempDir() + "/reader-memory-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string path = folder + "/" + shape.file;
        std::size_t bytes = 0;
        {
            const std::string text = shape.text();
            bytes = text.size();
            std::ofstream(path, std::ios::binary) << text;
        }
        ASSERT_LT(bytes, doc::kMaxProjectFileBytes);
        const ChildRead child = ReadInAFreshProcess(path);
        std::remove(path.c_str());
        ASSERT_TRUE(child.ran);
        EXPECT_EQ(child.read, shape.accepted) << child.error;
        EXPECT_LE(child.peak, 16 * bytes + 20 * kMiB)
            << child.peak / kMiB << " MiB for " << bytes / kMiB << " MiB";
        std::printf("%-45s %5zu MiB in, %5zu MiB peak above the start\n", shape.name, bytes / kMiB,
                    child.peak / kMiB);
    }
}

}  // namespace
