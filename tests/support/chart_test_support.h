#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue.h"
#include "core/kv_eval.h"
#include "document/quentorix_doc.h"
#include "framework/menu.h"
#include "framework/print_services.h"
#include "framework/services.h"
#include "tests/support/doc_test_support.h"
#include "tests/support/recording_dc.h"
#include "views/chart_view.h"

namespace charttest {

// With the recording device context's default metrics every text is 7 pixels a character and
// 16 high, so W = 7, H = 16, G = 16/4 + 16/9 = 5, X0 = G + 4W = 33, B = G + H = 21, and the
// plot may use the client area less 40 pixels across and 28 pixels down.
constexpr int kW = 7;
constexpr int kH = 16;
constexpr int kG = 5;
constexpr int kX0 = 33;
constexpr int kB = 21;
constexpr int kExtraX = kX0 + kW;
constexpr int kExtraY = kB + kW;

constexpr fw::Color kGrey = fw::Rgb(128, 128, 128);
constexpr fw::Color kBlack = fw::Rgb(0, 0, 0);
constexpr fw::Color kRed = fw::Rgb(255, 0, 0);
constexpr fw::Color kYellow = fw::Rgb(255, 255, 0);

// The window around the chart: records repaint requests and the popup menu it was asked to
// show, and answers the popup with a preset command.
class FakeHost final : public fw::ViewHost {
  public:
    fw::Rect client{0, 0, 640, 480};
    std::vector<fw::Rect> invalidated;  // a whole-view repaint is recorded as the client area
    std::vector<fw::Menu> popups;
    std::vector<fw::Point> popupPositions;
    unsigned popupAnswer = 0;

    fw::Rect GetClientRect() const override { return client; }
    void Invalidate(const fw::Rect* rect, bool erase) override {
        (void)erase;
        invalidated.push_back(rect != nullptr ? *rect : client);
    }
    std::unique_ptr<fw::DeviceContext> GetDC() override {
        return std::make_unique<fw::RecordingDC>();
    }
    unsigned TrackPopupMenu(const fw::Menu& menu, fw::Point screen) override {
        popups.push_back(menu);
        popupPositions.push_back(screen);
        return popupAnswer;
    }
};

// Settings kept in memory for one test.
class MapProfile final : public fw::Profile {
  public:
    std::map<std::pair<std::string, std::string>, int> values;
    std::vector<std::string> writes;  // "section/entry" in the order written

    int GetInt(const std::string& section, const std::string& entry, int def) override {
        const auto it = values.find({section, entry});
        return it == values.end() ? def : it->second;
    }
    bool WriteInt(const std::string& section, const std::string& entry, int value) override {
        values[{section, entry}] = value;
        writes.push_back(section + "/" + entry);
        return true;
    }
    int Get(const std::string& section, const std::string& entry) const {
        const auto it = values.find({section, entry});
        return it == values.end() ? -12345 : it->second;
    }
};

// A locale and a printer to order.
class FakePrintServices final : public fw::PrintServices {
  public:
    bool inches = false;
    bool hasOrientation = true;
    std::vector<bool> landscapeCalls;

    bool LocaleUsesInches() override { return inches; }
    bool PrinterHasOrientation() override { return hasOrientation; }
    void SetPrinterLandscape(bool landscape) override { landscapeCalls.push_back(landscape); }
};

// Installs a profile and print services for a scope.
class ScopedSettings {
  public:
    ScopedSettings(MapProfile& profile, FakePrintServices& print)
        : m_services({nullptr, nullptr, nullptr, &profile}),
          m_previousPrint(fw::SetPrintServices(&print)) {}
    ~ScopedSettings() { fw::SetPrintServices(m_previousPrint); }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

  private:
    fw::ScopedServices m_services;
    fw::PrintServices* m_previousPrint = nullptr;
};

// A catalogue of one manufacturer, one type and one size, Kv stored in hundredths (or as
// floats), for characteristics the built-in catalogue does not have.
class OneSizeCatalogue {
  public:
    OneSizeCatalogue(std::vector<std::uint16_t> positions, const std::vector<double>& kv,
                     bool floatKv = false)
        : m_positions(std::move(positions)) {
        for (double k : kv) {
            m_kvU16.push_back(static_cast<std::uint16_t>(k * 100.0 + 0.5));
            m_kvFloat.push_back(static_cast<float>(k));
        }
        m_size = core::ValveSize{"15", m_positions.data(),
                                 floatKv ? static_cast<const void*>(m_kvFloat.data())
                                         : static_cast<const void*>(m_kvU16.data()),
                                 static_cast<std::int32_t>(m_positions.size()), floatKv ? 0 : 3};
        m_type = core::ValveType{"Test", "T", &m_size, 1};
        m_manufacturer = core::Manufacturer{"Maker", &m_type, &m_typeCount};
    }
    OneSizeCatalogue(const OneSizeCatalogue&) = delete;
    OneSizeCatalogue& operator=(const OneSizeCatalogue&) = delete;

    // Makes this the document's catalogue with its size selected, as a loaded catalogue is.
    void Install(doc::CQuentorixDoc& doc) const {
        // Another test's record may have lived at the same address.
        core::ClearKvCache();
        doc.m_pManufacturers = &m_manufacturer;
        doc.m_nManufacturers = 1;
        doc.SelectSize(0, 0, 0, nullptr);
    }

  private:
    std::vector<std::uint16_t> m_positions;
    std::vector<std::uint16_t> m_kvU16;
    std::vector<float> m_kvFloat;
    core::ValveSize m_size{};
    core::ValveType m_type{};
    std::int32_t m_typeCount = 1;
    core::Manufacturer m_manufacturer{};
};

// A document on the built-in catalogue with a chart in a window of cx x cy pixels.
class ChartFixture {
  public:
    explicit ChartFixture(int cx = 440, int cy = 428) : m_settings(profile, print) {
        doc.OnNewDocument();
        view.Attach(&doc, &host);
        view.OnCreate();
        Resize(cx, cy);
        doc.SendInitialUpdate();
    }

    void Resize(int cx, int cy) {
        host.client = {0, 0, cx, cy};
        view.OnSize(cx, cy);
    }

    void Select(const char* manufacturer, const char* type, const char* size) {
        const SizeIndex index = FindBuiltInSize(manufacturer, type, size);
        doc.SelectSize(index.m, index.t, index.s, nullptr);
    }

    // Draws the screen chart with the given repaint area (the whole client area when null).
    std::unique_ptr<fw::RecordingDC> Draw(const fw::Rect* clip = nullptr) {
        auto dc = std::make_unique<fw::RecordingDC>();
        dc->horzRes = dc->physicalWidth = host.client.right;
        dc->vertRes = dc->physicalHeight = host.client.bottom;
        dc->clip = clip != nullptr ? *clip : host.client;
        view.OnDraw(dc.get());
        return dc;
    }

    int YBase() const { return host.client.bottom - kB; }

    MapProfile profile;
    FakePrintServices print;

  private:
    ScopedSettings m_settings;

  public:
    doc::CQuentorixDoc doc;
    FakeHost host;
    CQuentorixView view;
};

using Op = fw::RecordingDC::Op;

// A tick mark or axis line: where it stands and its half-length.
struct Tick {
    int at;
    int half;
    bool operator==(const Tick&) const = default;
};

// Vertical axis-pen lines of the form (x, yBase - len) to (x, yBase + len + 1): position ticks.
inline std::vector<Tick> PositionTicks(const fw::RecordingDC& dc, int yBase,
                                       fw::Color axis = kGrey) {
    std::vector<Tick> ticks;
    for (const auto& c : dc.Calls(Op::LineTo)) {
        const int len = yBase - c.rect.top;
        if (c.pen == fw::Pen{axis, 0} && c.rect.left == c.rect.right && len >= 0 &&
            c.rect.bottom == yBase + len + 1) {
            ticks.push_back({c.rect.left, len});
        }
    }
    return ticks;
}

// Horizontal axis-pen lines of the form (x0 - len, y) to (x0 + len + 1, y): Kv ticks.
inline std::vector<Tick> KvTicks(const fw::RecordingDC& dc, int x0, fw::Color axis = kGrey) {
    std::vector<Tick> ticks;
    for (const auto& c : dc.Calls(Op::LineTo)) {
        const int len = x0 - c.rect.left;
        if (c.pen == fw::Pen{axis, 0} && c.rect.top == c.rect.bottom && len >= 0 &&
            c.rect.right == x0 + len + 1) {
            ticks.push_back({c.rect.top, len});
        }
    }
    return ticks;
}

// Texts drawn with the alignment at the given x (any x when x is INT_MIN).
inline std::vector<std::string> Texts(const fw::RecordingDC& dc, fw::TextAlign align, int x) {
    std::vector<std::string> texts;
    for (const auto& c : dc.Calls(Op::TextOut)) {
        if (c.align == align && c.rect.left == x) {
            texts.push_back(c.text);
        }
    }
    return texts;
}

// The lines drawn with a pen of this colour.
inline std::vector<fw::RecordingDC::Call> LinesIn(const fw::RecordingDC& dc, fw::Color color) {
    std::vector<fw::RecordingDC::Call> lines;
    for (const auto& c : dc.Calls(Op::LineTo)) {
        if (c.pen.color == color) {
            lines.push_back(c);
        }
    }
    return lines;
}

}  // namespace charttest
