#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

#include "framework/services.h"

namespace qtp {

// The MIME type under which spreadsheets on Linux look for SYLK data.
inline constexpr char kSylkMimeType[] = "application/x-openoffice-sylk;windows_formatname=\"Sylk\"";

// The system clipboard. SYLK goes on it twice: as the exact bytes for spreadsheets that read
// SYLK, and as tab-separated text for everything else. No HTML or RTF is offered, because a
// spreadsheet would prefer them to the SYLK cells and their number formats.
class QtClipboard final : public fw::Clipboard {
  public:
    bool SetData(fw::ClipboardFormat format, const std::uint8_t* data, std::size_t size) override;
};

// The cells of a SYLK text as tab-separated lines, one per spreadsheet row, with the fixed
// decimals of the F records applied to numbers and names decoded from Windows-1252.
QString SylkToTabText(const std::uint8_t* data, std::size_t size);

}  // namespace qtp
