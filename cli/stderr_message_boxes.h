#pragma once

#include <cstdio>
#include <string>
#include <utility>

#include "cli/text_escape.h"
#include "document/quentorix_doc.h"
#include "framework/services.h"

namespace cli {

// Shows the document's message boxes as error lines on stderr while it lives (or only keeps
// them, when quiet), and puts the previous message boxes back when it goes. Given the document,
// a line also names why its save failed, which the box's own text leaves out.
class StderrMessageBoxes final : public fw::MessageBoxes {
  public:
    explicit StderrMessageBoxes(std::string context, const doc::CQuentorixDoc* doc = nullptr,
                                bool quiet = false)
        : m_context(std::move(context)), m_doc(doc), m_quiet(quiet) {}
    StderrMessageBoxes(const StderrMessageBoxes&) = delete;
    StderrMessageBoxes& operator=(const StderrMessageBoxes&) = delete;

    int Show(const std::string& text, unsigned) override {
        if (!m_quiet) {
            const std::string reason = m_doc != nullptr ? m_doc->LastSaveError() : std::string();
            const std::string line =
                m_context + text + (reason.empty() ? std::string() : " (" + reason + ")");
            std::fprintf(stderr, "quentorix-cli: %s\n", EscapeControls(line).c_str());
        }
        last = text;
        ++shown;
        return 1;
    }

    int shown = 0;
    std::string last;

  private:
    std::string m_context;
    const doc::CQuentorixDoc* m_doc;
    bool m_quiet;
    // Last, so that the boxes are installed only once the rest is set up.
    fw::ScopedServices m_scope{{nullptr, this, nullptr, nullptr}};
};

}  // namespace cli
