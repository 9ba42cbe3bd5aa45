#include <unistd.h>

#include <string>
#include <utility>

#include "core/kv_eval.h"
#include "document/quentorix_doc.h"
#include "document/valve_data/published_library.h"
#include "document/valve_data/valve_data.h"
#include "document/valve_data/valve_data_csv.h"
#include "framework/atomic_file.h"
#include "framework/file_kind.h"
#include "framework/services.h"
#include "framework/translate.h"

namespace doc {

namespace {

constexpr char kFailedToSave[] = QX_TRANSLATE_NOOP("document", "Failed to save document.");

CatalogueSource SourceOf(CatalogueFileKind kind) {
    switch (kind) {
        case CatalogueFileKind::Packed:
            return CatalogueSource::PackedFile;
        case CatalogueFileKind::Csv:
            return CatalogueSource::CsvFile;
        case CatalogueFileKind::Json:
            return CatalogueSource::JsonFile;
    }
    return CatalogueSource::BuiltIn;
}

}  // namespace

bool CQuentorixDoc::OnOpenDocument(const std::string& path) {
    m_strOpenError.clear();
    // Started with a file name, the document is opened without ever being new; give it the
    // state of a new document first, so the views' initial update finds a selected size.
    if (m_pManufacturers == nullptr) {
        UseBuiltInCatalogue();
    }
    // A FIFO or a device would block the read; only a regular file counts as openable. Its
    // first bytes tell a packed file without the usual extension from valve data.
    struct stat st {};
    std::string reason;
    const int fd = fw::OpenRegularFile(path, &st, &reason);
    if (fd < 0) {
        m_strOpenError = path + ": " + reason;
        return false;
    }
    char head[4] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    const CatalogueFileKind kind =
        GuessCatalogueFileKind(path, std::string_view(head, got > 0 ? std::size_t(got) : 0));

    // Everything is read and checked before the document changes at all.
    std::string error;
    std::unique_ptr<OwnedCatalogue> read = ReadCatalogueFile(path, &error);
    if (!read) {
        m_strOpenError = error;
        return false;
    }
    const core::Catalogue& view = read->View();
    if (view.count <= 0) {
        m_strOpenError = path + ": the file holds no valve sizes";
        return false;
    }

    fw::Document::OnOpenDocument(path);
    ShowOpenedCatalogue(std::move(read), SourceOf(kind));
    return true;
}

bool CQuentorixDoc::OpenPublishedLibrary() {
    m_strOpenError.clear();
    if (m_pManufacturers == nullptr) {
        UseBuiltInCatalogue();
    }
    std::string error;
    std::unique_ptr<OwnedCatalogue> read = ReadPublishedLibrary(&error);
    if (!read || read->View().count <= 0) {
        m_strOpenError = error;
        return false;
    }
    // No path: nothing may write the library back, and Save As starts as for the built-in one.
    fw::Document::OnOpenDocument("");
    SetTitle("Published data");
    ShowOpenedCatalogue(std::move(read), CatalogueSource::Library);
    return true;
}

const OwnedCatalogue* CQuentorixDoc::CatalogueOwner() const {
    return m_pOpenedCatalogue != nullptr &&
                   m_pOpenedCatalogue->View().manufacturers == m_pManufacturers
               ? m_pOpenedCatalogue.get()
               : nullptr;
}

Provenance CQuentorixDoc::GetProvenance(int nManufacturer, int nType, int nSize) const {
    return ProvenanceOf(core::Catalogue{m_pManufacturers, m_nManufacturers}, CatalogueOwner(),
                        nManufacturer, nType, nSize);
}

std::unique_ptr<OwnedCatalogue> CQuentorixDoc::SwapCatalogue(std::unique_ptr<OwnedCatalogue> next,
                                                             CatalogueSource source) {
    std::unique_ptr<OwnedCatalogue> previous =
        CatalogueOwner() != nullptr ? std::move(m_pOpenedCatalogue) : nullptr;
    if (next == nullptr) {
        UseBuiltInCatalogue();
        m_pOpenedCatalogue.reset();
        m_pLoadedCatalogue.reset();
        core::ClearKvCache();
        m_source = CatalogueSource::BuiltIn;
        return previous;
    }
    ShowOpenedCatalogue(std::move(next), source);
    return previous;
}

void CQuentorixDoc::ShowOpenedCatalogue(std::unique_ptr<OwnedCatalogue> read,
                                        CatalogueSource source) {
    const core::Catalogue& view = read->View();
    // The old records stay alive until nothing points to them any more.
    std::unique_ptr<OwnedCatalogue> previous = std::move(m_pOpenedCatalogue);
    m_pOpenedCatalogue = std::move(read);
    m_pManufacturers = view.manufacturers;
    m_nManufacturers = view.count;
    m_nManufacturer = 0;
    m_nType = 0;
    m_nSize = 0;
    m_pSize = &m_pManufacturers[0].types[0].sizes[0];
    m_nStep = 0;
    m_nSelRow = -1;
    m_nRows = 0;
    BuildRows();
    previous.reset();
    m_pLoadedCatalogue.reset();
    // Freed records may be reused at the same addresses; a Kv cached for them would be stale.
    core::ClearKvCache();
    m_source = source;
}

bool CQuentorixDoc::CanSaveToOwnFile() const {
    return m_nManufacturers > 0 && !GetPathName().empty() &&
           (m_source == CatalogueSource::PackedFile || m_source == CatalogueSource::CsvFile);
}

bool CQuentorixDoc::SaveValveCsv(const std::string& path) {
    m_strSaveError.clear();
    if (m_nManufacturers == 0) {
        return false;
    }
    const core::Catalogue catalogue{m_pManufacturers, m_nManufacturers};
    // Only the owner of the records on show knows their sources.
    const OwnedCatalogue* notes =
        m_pOpenedCatalogue != nullptr &&
                m_pOpenedCatalogue->View().manufacturers == m_pManufacturers
            ? m_pOpenedCatalogue.get()
            : nullptr;
    const std::string text = WriteValveCsv(catalogue, notes);
    // A packed file from outside may hold names valve data refuses (two types that differ only
    // in letter case); such a CSV file would not open again, so it is not written.
    std::string unreadable;
    if (ReadValveCsv(text, path, &unreadable) == nullptr) {
        m_strSaveError = "the CSV file would not read back: " + unreadable;
        fw::GetServices().messageBoxes->Show(
            fw::Translate("document", kFailedToSave, fw::TextEncoding::Cp1252) + "\n" +
                m_strSaveError,
            fw::MB_ICONEXCLAMATION);
        return false;
    }
    fw::AtomicFile file;
    if (path.empty() || !file.Open(path) || !file.Write(text.data(), text.size()) ||
        !file.Commit()) {
        m_strSaveError = path.empty()            ? "no file name"
                         : file.Reason().empty() ? "cannot write the file"
                                                 : file.Reason();
        file.Abort();
        fw::GetServices().messageBoxes->Show(
            fw::Translate("document", kFailedToSave, fw::TextEncoding::Cp1252) + "\n" +
                m_strSaveError,
            fw::MB_ICONEXCLAMATION);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CQuentorixDoc::SaveCatalogueAs(const std::string& path, CatalogueFileKind kind) {
    if (kind == CatalogueFileKind::Json) {
        return false;
    }
    const bool packed = kind == CatalogueFileKind::Packed;
    if (!(packed ? OnSaveDocument(path) : SaveValveCsv(path))) {
        return false;
    }
    SetPathName(path);
    m_source = SourceOf(kind);
    return true;
}

void CQuentorixDoc::OnFileSave() {
    if (!CanSaveToOwnFile()) {
        return;
    }
    // A copy: a save that re-reads its image must not see the path change under it.
    const std::string path = GetPathName();
    if (m_source == CatalogueSource::PackedFile) {
        OnSaveDocument(path);
    } else {
        SaveValveCsv(path);
    }
}

}  // namespace doc
