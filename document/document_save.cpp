#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "document/byte_buffer.h"
#include "document/packed/packed_reader.h"
#include "document/packed/packed_writer.h"
#include "document/quentorix_doc.h"
#include "framework/atomic_file.h"
#include "framework/services.h"

namespace doc {

namespace {

constexpr char kInvalidFilename[] = "Invalid filename.";
constexpr char kFailedToSave[] = "Failed to save document.";

// Begins the wait cursor and ends it exactly once, early where a message must follow it.
class WaitCursor {
  public:
    WaitCursor() { fw::GetServices().waitCursor->Begin(); }
    ~WaitCursor() { End(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void End() {
        if (m_active) {
            m_active = false;
            fw::GetServices().waitCursor->End();
        }
    }

  private:
    bool m_active = true;
};

void Report(const char* text) {
    fw::GetServices().messageBoxes->Show(text, fw::MB_ICONEXCLAMATION);
}

}  // namespace

bool CQuentorixDoc::OnSaveDocument(const std::string& path) {
    m_strSaveError.clear();
    if (m_nManufacturers == 0) {
        return false;
    }
    // The image lives in the buffer only while the save runs.
    CByteBufferRelease release(m_buffer);
    WaitCursor cursor;
    try {
        CPackedWriter writer;
        if (!writer.Pack(this)) {
            return false;
        }
        // Read back completely before anything is written: a file the reader would refuse
        // never replaces the target.
        std::unique_ptr<PackedCatalogue> readBack = writer.TakeReadBack();
        // The image goes to a temporary file beside the target, which replaces the target only
        // once completely written and closed; an existing file survives every failure.
        fw::AtomicFile file;
        if (path.empty() || !file.Open(path)) {
            m_strSaveError = path.empty() ? "no file name" : file.Reason();
            Report(kInvalidFilename);
            return false;
        }
        if (!m_buffer.WriteTo(file) || !file.Commit()) {
            m_strSaveError = file.Reason().empty() ? "cannot write the file" : file.Reason();
            file.Abort();
            cursor.End();
            Report(kFailedToSave);
            return false;
        }
        InstallPackedCatalogue(std::move(readBack));
        SendInitialUpdate();
    } catch (const std::exception& error) {
        m_strSaveError = error.what();
        cursor.End();
        Report(kFailedToSave);
        return false;
    }
    m_buffer.Free();
    cursor.End();
    SetModifiedFlag(false);
    return true;
}

// The new catalogue is built completely before the old one is released, so the document never
// refers to freed records, not even when reading fails.
void CQuentorixDoc::LoadPackedCatalogue() {
    PackedReadResult read =
        ReadPackedImage(m_buffer.m_pData, m_buffer.m_nLength, PackedSource::OwnImage);
    if (!read.catalogue) {
        throw std::runtime_error("cannot re-read the packed image: " + read.error);
    }
    InstallPackedCatalogue(std::move(read.catalogue));
}

void CQuentorixDoc::InstallPackedCatalogue(std::unique_ptr<PackedCatalogue> catalogue) {
    FreeLoadedCatalogue();
    m_pLoadedCatalogue = std::move(catalogue);
    m_pManufacturers = m_pLoadedCatalogue->manufacturers.get();
    m_nManufacturers = m_pLoadedCatalogue->nManufacturers;
    m_nManufacturer = 0;
    m_nType = 0;
    m_nSize = 0;
    m_nStep = 0;
    m_nSelRow = -1;
    m_nRows = 0;
    // An image in which no manufacturer remains leaves an empty catalogue with nothing selected.
    m_pSize = m_nManufacturers > 0 ? &m_pManufacturers[0].types[0].sizes[0] : nullptr;
    BuildRows();
}

}  // namespace doc
