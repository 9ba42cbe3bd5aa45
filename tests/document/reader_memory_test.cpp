// The readers of outside JSON, projects and valve data, held to their memory bound: a file of
// any shape below the file-size cap costs at most 16 bytes per input byte plus 20 MB at its
// peak. Each shape is read in this program of its own, the peak resident size measured by the
// kernel (VmHWM, reset before each read), never by time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "document/project/project_file.h"
#include "document/valve_data/valve_data.h"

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
        ASSERT_TRUE(ResetPeak());
        const std::size_t before = PeakResident();
        std::string error;
        bool read = false;
        if (std::string(shape.file).ends_with(".qxproj")) {
            read = doc::ReadProjectFile(path, &error) != nullptr;
        } else {
            read = doc::ReadCatalogueFile(path, &error) != nullptr;
        }
        const std::size_t peak = PeakResident();
        std::remove(path.c_str());
        EXPECT_EQ(read, shape.accepted) << error;
        EXPECT_LE(peak - before, 16 * bytes + 20 * kMiB)
            << (peak - before) / kMiB << " MiB for " << bytes / kMiB << " MiB";
        std::printf("%-45s %5zu MiB in, %5zu MiB peak above the start\n", shape.name, bytes / kMiB,
                    (peak - before) / kMiB);
    }
}

}  // namespace
