#pragma once

#include <string>
#include <vector>

#include "core/catalogue.h"
#include "document/quentorix_doc.h"
#include "framework/command_target.h"
#include "framework/view.h"
#include "tests/support/builtin_lookup.h"

// What a view was told: OnUpdate with its sender and hint.
struct Notice {
    const fw::View* view;
    const fw::View* sender;
    long hint;
    bool operator==(const Notice&) const = default;
};

// A view that logs its updates and answers the commands it is given, logging every offer.
class TestView final : public fw::View {
  public:
    TestView(std::vector<Notice>& notices, std::vector<const fw::View*>& offers)
        : m_notices(notices), m_offers(offers) {}

    void OnUpdate(fw::View* sender, long hint) override {
        m_notices.push_back({this, sender, hint});
    }
    bool OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) override {
        m_offers.push_back(this);
        for (const unsigned handled : commands) {
            if (handled == id) {
                ++executed;
                return fw::HandleCommand(code, ui, [] {});
            }
        }
        return false;
    }

    std::vector<unsigned> commands;
    int executed = 0;

  private:
    std::vector<Notice>& m_notices;
    std::vector<const fw::View*>& m_offers;
};

// A new document on the built-in catalogue with the three views of the main frame.
class DocWithViews {
  public:
    DocWithViews() : tree(notices, offers), chart(notices, offers), table(notices, offers) {
        doc.OnNewDocument();
        tree.Attach(&doc, nullptr);
        chart.Attach(&doc, nullptr);
        table.Attach(&doc, nullptr);
    }
    void Select(const SizeIndex& i, fw::View* sender = nullptr) {
        doc.SelectSize(i.m, i.t, i.s, sender);
    }
    // Selects the row at this position (which must be a row) by the nearest-row search.
    void SelectRowAt(float position) { doc.SelectRow(doc.FindNearestRow(position)); }
    float SelectedPosition() const {
        return doc.m_nSelRow < 0 ? -1.0f : doc.GetRowPosition(doc.m_nSelRow, nullptr);
    }

    std::vector<Notice> notices;
    std::vector<const fw::View*> offers;
    doc::CQuentorixDoc doc;
    TestView tree, chart, table;
};

// The built-in catalogue with a view over the host at cx x cy, initially updated, on the size
// named: what the window shows once the user has picked that size.
inline void OpenOnBuiltInSize(doc::CQuentorixDoc& doc, fw::View& view, fw::ViewHost& host, int cx,
                              int cy, const char* manufacturer, const char* type,
                              const char* size) {
    doc.OnNewDocument();
    view.Attach(&doc, &host);
    view.OnCreate();
    view.OnSize(cx, cy);
    doc.SendInitialUpdate();
    const SizeIndex index = FindBuiltInSize(manufacturer, type, size);
    doc.SelectSize(index.m, index.t, index.s, nullptr);
}
