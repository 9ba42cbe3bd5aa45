#pragma once

#include <cstdio>
#include <string>

#include "framework/services.h"

namespace cli {

// Shows the document's message boxes as error lines on stderr while it lives (or only keeps
// them, when quiet), and puts the previous message boxes back when it goes.
class StderrMessageBoxes final : public fw::MessageBoxes {
  public:
    explicit StderrMessageBoxes(std::string context, bool quiet = false)
        : m_context(std::move(context)), m_quiet(quiet) {
        fw::Services s = fw::GetServices();
        s.messageBoxes = this;
        m_previous = fw::SetServices(s);
    }
    ~StderrMessageBoxes() override { fw::SetServices(m_previous); }
    StderrMessageBoxes(const StderrMessageBoxes&) = delete;
    StderrMessageBoxes& operator=(const StderrMessageBoxes&) = delete;

    int Show(const std::string& text, unsigned) override {
        if (!m_quiet) {
            std::fprintf(stderr, "quentorix-cli: %s%s\n", m_context.c_str(), text.c_str());
        }
        last = text;
        ++shown;
        return 1;
    }

    int shown = 0;
    std::string last;

  private:
    std::string m_context;
    bool m_quiet;
    fw::Services m_previous;
};

}  // namespace cli
