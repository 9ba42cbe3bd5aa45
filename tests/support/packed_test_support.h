#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue.h"
#include "document/byte_buffer.h"
#include "document/packed/packed_writer.h"
#include "framework/services.h"

// A catalogue built in a test: every string and array lives as long as the object, and records
// may share arrays by passing the same pointer twice.
class TestCatalogue {
  public:
    struct Type {
        const char* name;
        const char* shortName;
        std::vector<core::ValveSize> sizes;
    };

    const char* Str(std::string s) { return m_strings.emplace_back(std::move(s)).c_str(); }
    const std::uint16_t* U16(std::vector<std::uint16_t> v) {
        return m_u16.emplace_back(std::move(v)).data();
    }
    const float* F32(std::vector<float> v) { return m_f32.emplace_back(std::move(v)).data(); }

    core::ValveSize Size(const std::string& name, std::vector<std::uint16_t> positions,
                         std::vector<std::uint16_t> kv, int kvFormat = 3) {
        const int n = static_cast<int>(positions.size());
        return core::ValveSize{Str(name), U16(std::move(positions)), U16(std::move(kv)), n,
                               kvFormat};
    }
    core::ValveSize FloatSize(const std::string& name, std::vector<std::uint16_t> positions,
                              std::vector<float> kv) {
        const int n = static_cast<int>(positions.size());
        return core::ValveSize{Str(name), U16(std::move(positions)), F32(std::move(kv)), n, 0};
    }
    // A size of n points whose positions and Kv values share nothing with those of another tag.
    core::ValveSize Distinct(const std::string& name, int n, int tag) {
        std::vector<std::uint16_t> positions;
        std::vector<std::uint16_t> kv;
        for (int i = 0; i < n; ++i) {
            positions.push_back(static_cast<std::uint16_t>(i == 0 ? 0 : tag + i));
            kv.push_back(static_cast<std::uint16_t>(tag * 7 + i));
        }
        return Size(name, std::move(positions), std::move(kv));
    }

    void Add(const std::string& manufacturer, std::vector<Type> types) {
        m_pending.push_back({Str(manufacturer), std::move(types)});
    }

    // The catalogue of everything added; valid until the next Add.
    core::Catalogue Get() {
        m_manufacturers.clear();
        m_types.clear();
        m_counts.clear();
        for (auto& [name, types] : m_pending) {
            std::vector<core::ValveType>& records = m_types.emplace_back();
            for (Type& t : types) {
                records.push_back(core::ValveType{t.name, t.shortName, t.sizes.data(),
                                                  static_cast<std::int32_t>(t.sizes.size())});
            }
            m_counts.push_back(static_cast<std::int32_t>(records.size()));
            m_manufacturers.push_back(core::Manufacturer{name, records.data(), &m_counts.back()});
        }
        return core::Catalogue{m_manufacturers.data(),
                               static_cast<std::int32_t>(m_manufacturers.size())};
    }

  private:
    std::deque<std::string> m_strings;
    std::deque<std::vector<std::uint16_t>> m_u16;
    std::deque<std::vector<float>> m_f32;
    std::vector<std::pair<const char*, std::vector<Type>>> m_pending;
    std::vector<core::Manufacturer> m_manufacturers;
    std::deque<std::vector<core::ValveType>> m_types;
    std::deque<std::int32_t> m_counts;
};

// One maker with 31 sizes of 255 points, whose name is as long as it takes for the chunks to
// total exactly the given number of bytes; a one-byte name gives the smallest total reached.
class CatalogueOfChunkTotal {
  public:
    explicit CatalogueOfChunkTotal(int total) {
        TestCatalogue probe;
        Fill(probe, 1);
        doc::CByteBuffer out;
        doc::CPackedWriter writer;
        EXPECT_TRUE(writer.Pack(probe.Get(), 3, 0, out));
        EXPECT_LE(writer.GetChunkTotal(), total) << "this total needs a smaller catalogue";
        // Every byte of the maker's name adds one byte to the chunk total.
        Fill(m_cat, 1 + total - writer.GetChunkTotal());
    }
    core::Catalogue Get() { return m_cat.Get(); }

  private:
    static void Fill(TestCatalogue& cat, int nameLength) {
        std::vector<core::ValveSize> sizes;
        for (int i = 0; i < 31; ++i) {
            const std::string name = std::to_string(100 + i);
            sizes.push_back(cat.Distinct(name, 255, i + 1));
        }
        cat.Add(std::string(static_cast<std::size_t>(nameLength), 'M'), {{"T", "T", sizes}});
    }

    TestCatalogue m_cat;
};

// Reads a packed image by its record layout.
class ImageView {
  public:
    explicit ImageView(std::vector<std::uint8_t> image) : bytes(std::move(image)) {}
    explicit ImageView(const doc::CByteBuffer& b) : bytes(b.m_pData, b.m_pData + b.m_nLength) {}

    unsigned U16(std::size_t at) const { return (unsigned{bytes.at(at)} << 8) | bytes.at(at + 1); }
    unsigned Ref(std::size_t at) const { return U16(at + 1); }
    std::string StringAt(std::size_t at) const {
        return reinterpret_cast<const char*>(bytes.data() + at);
    }
    std::vector<unsigned> U16s(std::size_t at, int n) const {
        std::vector<unsigned> v;
        v.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            v.push_back(U16(at + 2 * static_cast<std::size_t>(i)));
        }
        return v;
    }

    std::size_t Manufacturer(int m) const { return 10 + 9 * static_cast<std::size_t>(m); }
    std::size_t Type(int m, int t) const {
        return Ref(Manufacturer(m) + 3) + 10 * static_cast<std::size_t>(t);
    }
    std::size_t Size(int m, int t, int s) const {
        return Ref(Type(m, t) + 6) + 11 * static_cast<std::size_t>(s);
    }
    unsigned Length() const { return U16(2); }

    std::vector<std::uint8_t> bytes;
};

// Writes both CRC copies for the image length stored at offset 2, so that a test can damage
// what lies behind the checksum.
inline void FixCrc(std::vector<std::uint8_t>& image) {
    const std::size_t length = (std::size_t{image[2]} << 8) | image[3];
    const unsigned crc = doc::Crc16(image.data() + 6, length - 8);
    for (const std::size_t at : {std::size_t{4}, length - 2}) {
        image[at] = static_cast<std::uint8_t>(crc >> 8);
        image[at + 1] = static_cast<std::uint8_t>(crc);
    }
}

// Message boxes that record what they were asked to show, installed for the fixture's life.
class RecordingBoxes final : public fw::MessageBoxes {
  public:
    RecordingBoxes() : m_services({nullptr, this, nullptr, nullptr}) {}
    RecordingBoxes(const RecordingBoxes&) = delete;
    RecordingBoxes& operator=(const RecordingBoxes&) = delete;

    int Show(const std::string& text, unsigned style) override {
        shown.push_back({text, style});
        return 1;
    }

    std::vector<std::pair<std::string, unsigned>> shown;

  private:
    fw::ScopedServices m_services;
};

// Whether two catalogues hold the same manufacturers, types and sizes in the same order, with
// the same names, positions, Kv values and kvFormat.
inline testing::AssertionResult SameCatalogue(const core::Catalogue& a, const core::Catalogue& b) {
    if (a.count != b.count) {
        return testing::AssertionFailure() << "manufacturers " << a.count << " vs " << b.count;
    }
    for (int m = 0; m < a.count; ++m) {
        const core::Manufacturer& ma = a.manufacturers[m];
        const core::Manufacturer& mb = b.manufacturers[m];
        if (std::strcmp(ma.name, mb.name) != 0 || *ma.typeCount != *mb.typeCount) {
            return testing::AssertionFailure() << "manufacturer " << m << " " << ma.name;
        }
        for (int t = 0; t < *ma.typeCount; ++t) {
            const core::ValveType& ta = ma.types[t];
            const core::ValveType& tb = mb.types[t];
            if (std::strcmp(ta.name, tb.name) != 0 ||
                std::strcmp(ta.shortName, tb.shortName) != 0 || ta.sizeCount != tb.sizeCount) {
                return testing::AssertionFailure() << ma.name << " type " << t << " " << ta.name;
            }
            for (int s = 0; s < ta.sizeCount; ++s) {
                const core::ValveSize& sa = ta.sizes[s];
                const core::ValveSize& sb = tb.sizes[s];
                const std::size_t kvBytes = sa.kvFormat == 0 ? 4 : 2;
                if (std::strcmp(sa.name, sb.name) != 0 || sa.pointCount != sb.pointCount ||
                    sa.kvFormat != sb.kvFormat ||
                    std::memcmp(sa.positions, sb.positions, 2 * sa.pointCount) != 0 ||
                    std::memcmp(sa.kv, sb.kv, kvBytes * sa.pointCount) != 0) {
                    return testing::AssertionFailure()
                           << ma.name << " " << ta.name << " size " << s << " " << sa.name;
                }
            }
        }
    }
    return testing::AssertionSuccess();
}
