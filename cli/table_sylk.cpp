/*
 * Obtains the SYLK text by running a temporary document through its own copy command, with a
 * capturing clipboard installed as a service just for that call.
 */
#include "cli/table_sylk.h"

#include <cstdint>

#include "cli/catalogue_option.h"
#include "cli/cli_error.h"
#include "document/quentorix_doc.h"
#include "framework/services.h"

using doc::CQuentorixDoc;

namespace cli {
namespace {

// A clipboard that keeps what the document puts on it, so the tool writes the very bytes the
// desktop Copy command hands over.
class CapturingClipboard : public fw::Clipboard {
  public:
    bool SetData(fw::ClipboardFormat format, const std::uint8_t* data, std::size_t size) override {
        // Refusing other formats keeps their bytes from overwriting the captured SYLK text.
        if (format != fw::ClipboardFormat::Sylk) {
            return false;
        }
        m_bytes.assign(reinterpret_cast<const char*>(data), size);
        m_bHasData = true;
        return true;
    }
    bool HasData() const { return m_bHasData; }
    const std::string& Bytes() const { return m_bytes; }

  private:
    std::string m_bytes;
    // Kept apart from the bytes, so that an empty payload still differs from a copy that delivered
    // nothing.
    bool m_bHasData = false;
};

}  // namespace

std::string TableSylk(const SizeRef& ref, int step) {
    CQuentorixDoc doc;
    if (!doc.OnNewDocument()) {
        throw Failure("the document could not be created");
    }
    // The catalogue goes in before the selection, because the three indices count in
    // ref.catalogue.
    UseCatalogue(doc, ref.catalogue);
    doc.SelectSize(ref.manufacturer, ref.type, ref.size, nullptr);
    doc.SetStep(step);
    CapturingClipboard clipboard;
    {
        // The inner block takes the clipboard out of service before its contents are read.
        fw::ScopedServices scoped({&clipboard, nullptr, nullptr, nullptr});
        doc.OnEditCopy();
    }
    if (!clipboard.HasData()) {
        throw Failure("the SYLK text of " + DescribeSize(ref) + " could not be made");
    }
    return clipboard.Bytes();
}

}  // namespace cli
