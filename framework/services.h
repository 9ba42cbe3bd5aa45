#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fw {

// Clipboard formats the program puts data under.
enum class ClipboardFormat { Sylk };

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's contents with the bytes; returns false and leaves the previous
    // contents when the clipboard cannot be had.
    virtual bool SetData(ClipboardFormat format, const std::uint8_t* data, std::size_t size) = 0;
    // Like SetData, and offers text (Windows-1252 bytes) beside the bytes for programs that
    // cannot read the format. A clipboard without plain text keeps only the bytes.
    virtual bool SetDataWithText(ClipboardFormat format, const std::uint8_t* data, std::size_t size,
                                 const std::string& text) {
        (void)text;
        return SetData(format, data, size);
    }
};

// Message box styles the program uses.
enum MessageBoxStyle : unsigned {
    MB_OK = 0x0,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
};

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows text (Windows-1252 bytes) modally; returns the button pressed (1 for OK).
    virtual int Show(const std::string& text, unsigned style) = 0;
};

class WaitCursor {
  public:
    virtual ~WaitCursor() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

// Per-user settings by section and value name.
class Profile {
  public:
    virtual ~Profile() = default;
    // The stored integer, or def when the value is missing or not an integer.
    virtual int GetInt(const std::string& section, const std::string& entry, int def) = 0;
    virtual bool WriteInt(const std::string& section, const std::string& entry, int value) = 0;
};

// The services of the running program. Each starts as a harmless stand-in (no clipboard,
// boxes that only record, an in-memory profile) until the platform or a test installs its own.
struct Services {
    Clipboard* clipboard = nullptr;
    MessageBoxes* messageBoxes = nullptr;
    WaitCursor* waitCursor = nullptr;
    Profile* profile = nullptr;
};

// The current services; never null members.
Services& GetServices();
// Installs services; null members fall back to the stand-ins. Returns the previous set.
Services SetServices(const Services& services);

// Installs services for a scope: members of overrides that are not null replace the current
// service of their kind, the others stay. The previous set comes back at the scope's end.
class ScopedServices {
  public:
    explicit ScopedServices(const Services& overrides);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

  private:
    Services m_previous;
};

// A wait cursor for a scope.
class ScopedWaitCursor {
  public:
    ScopedWaitCursor() { GetServices().waitCursor->Begin(); }
    ~ScopedWaitCursor() { GetServices().waitCursor->End(); }
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};

}  // namespace fw
