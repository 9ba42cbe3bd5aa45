#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/services.h"

namespace qtp {

// The MIME type under which spreadsheets on Linux look for SYLK data.
inline constexpr char kSylkMimeType[] = "application/x-openoffice-sylk;windows_formatname=\"Sylk\"";

// The system clipboard. SYLK goes on it as the exact bytes for spreadsheets that read SYLK and,
// when the caller gives it, as plain text (decoded from Windows-1252) for everything else. No
// HTML or RTF is offered, because a spreadsheet would prefer them to the SYLK cells and their
// number formats.
class QtClipboard final : public fw::Clipboard {
  public:
    bool SetData(fw::ClipboardFormat format, const std::uint8_t* data, std::size_t size) override;
    bool SetDataWithText(fw::ClipboardFormat format, const std::uint8_t* data, std::size_t size,
                         const std::string& text) override;

  private:
    bool Put(fw::ClipboardFormat format, const std::uint8_t* data, std::size_t size,
             const std::string* text);
};

}  // namespace qtp
