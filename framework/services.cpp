#include "framework/services.h"

#include <map>
#include <utility>

namespace fw {

namespace {

class NoClipboard final : public Clipboard {
  public:
    bool SetData(ClipboardFormat, const std::uint8_t*, std::size_t) override { return false; }
};

class SilentMessageBoxes final : public MessageBoxes {
  public:
    int Show(const std::string&, unsigned) override { return 1; }
};

class NoWaitCursor final : public WaitCursor {
  public:
    void Begin() override {}
    void End() override {}
};

class MemoryProfile final : public Profile {
  public:
    // A missing entry yields def and is not inserted, so a later call may pass another default.
    int GetInt(const std::string& section, const std::string& entry, int def) override {
        const auto it = m_values.find({section, entry});
        return it == m_values.end() ? def : it->second;
    }
    bool WriteInt(const std::string& section, const std::string& entry, int value) override {
        m_values[{section, entry}] = value;
        return true;
    }

  private:
    std::map<std::pair<std::string, std::string>, int> m_values;
};

Services Fallbacks() {
    static NoClipboard clipboard;
    static SilentMessageBoxes boxes;
    static NoWaitCursor cursor;
    static MemoryProfile profile;
    return Services{&clipboard, &boxes, &cursor, &profile};
}

Services WithFallbacks(const Services& s) {
    const Services f = Fallbacks();
    return Services{s.clipboard ? s.clipboard : f.clipboard,
                    s.messageBoxes ? s.messageBoxes : f.messageBoxes,
                    s.waitCursor ? s.waitCursor : f.waitCursor, s.profile ? s.profile : f.profile};
}

Services& Current() {
    static Services current = Fallbacks();
    return current;
}

}  // namespace

Services& GetServices() {
    return Current();
}

Services SetServices(const Services& services) {
    // Must be a copy: a reference would show the new set after the assignment.
    const Services previous = Current();
    Current() = WithFallbacks(services);
    return previous;
}

ScopedServices::ScopedServices(const Services& overrides) {
    Services services = GetServices();
    if (overrides.clipboard != nullptr) {
        services.clipboard = overrides.clipboard;
    }
    if (overrides.messageBoxes != nullptr) {
        services.messageBoxes = overrides.messageBoxes;
    }
    if (overrides.waitCursor != nullptr) {
        services.waitCursor = overrides.waitCursor;
    }
    if (overrides.profile != nullptr) {
        services.profile = overrides.profile;
    }
    m_previous = SetServices(services);
}

ScopedServices::~ScopedServices() {
    // Restores the whole set, so nested scopes have to end in reverse order of their start.
    SetServices(m_previous);
}

}  // namespace fw
