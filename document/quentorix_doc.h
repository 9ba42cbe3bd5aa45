#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "document/byte_buffer.h"
#include "document/packed/packed_reader.h"
#include "document/valve_data/owned_catalogue.h"
#include "document/valve_data/provenance.h"
#include "document/valve_data/valve_data.h"
#include "framework/document.h"

namespace fw {
class View;
}

namespace doc {

// Update hints passed to UpdateAllViews.
enum : long {
    HINT_NEWSIZE = 0,  // another size is selected (also the initial update)
    HINT_NEWSTEP = 1,  // the row list was rebuilt for another step
    HINT_NEWROW = 2,   // only the selected row changed
};

// Where the catalogue on show comes from.
enum class CatalogueSource { BuiltIn, PackedFile, CsvFile, JsonFile, Library, UserCatalogue };

// The one document: the current catalogue, the selected size, the row list of the settings
// table and the selected row.
class CQuentorixDoc : public fw::Document {
  public:
    CQuentorixDoc();
    ~CQuentorixDoc() override;

    // Back to the built-in catalogue, untitled, on its first size.
    bool OnNewDocument() override;
    // Reads a catalogue file (packed, CSV or JSON) and shows it from its first size; the
    // document then stands for the file. A file that cannot be read or breaks a rule changes
    // nothing (catalogue, selection, path, title) and leaves its one-line reason in
    // LastOpenError(). A document that had no catalogue yet (started with a file name) attaches
    // the built-in one first, so that its views always find a selected size.
    bool OnOpenDocument(const std::string& path) override;
    // Shows the published library shipped with the program, untitled, from its first size;
    // it is never written back (Save is off, Save As writes a copy).
    bool OpenPublishedLibrary();
    // What the values of size s of type t of manufacturer m of the catalogue on show are, and
    // where they come from.
    Provenance GetProvenance(int nManufacturer, int nType, int nSize) const;
    // The owner of the records on show when they were read from valve data; null otherwise.
    const OwnedCatalogue* CatalogueOwner() const;
    // "PATH:LINE: what is wrong" of the last open that failed; empty after one that worked.
    const std::string& LastOpenError() const { return m_strOpenError; }
    CatalogueSource GetCatalogueSource() const { return m_source; }
    // Writes the packed file of the current catalogue (and shows the re-read image).
    bool OnSaveDocument(const std::string& path) override;
    // Writes the current catalogue as valve-data CSV, atomically; the sources read from a CSV
    // file are written again. False with LastSaveError() set and a message box shown.
    bool SaveValveCsv(const std::string& path);
    // Saves in a format (packed or CSV), after which the document stands for the new file.
    bool SaveCatalogueAs(const std::string& path, CatalogueFileKind kind);
    // Whether Save can write the file the catalogue came from: a packed file or CSV.
    bool CanSaveToOwnFile() const;
    void OnFileSave();
    // Why the last save failed, e.g. "no space left on device"; empty after a save that worked.
    // The message box keeps its fixed text; the command-line tool names the reason.
    const std::string& LastSaveError() const { return m_strSaveError; }
    bool OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) override;

    // Puts a catalogue in the place of the one on show, keeping the document's path, and gives
    // back the records it replaced when they were owned (null for the built-in catalogue);
    // with null, the built-in catalogue is shown. The first size is selected.
    std::unique_ptr<OwnedCatalogue> SwapCatalogue(std::unique_ptr<OwnedCatalogue> next,
                                                  CatalogueSource source);

  private:
    // Makes a catalogue that was read and checked the one on show, from its first size.
    void ShowOpenedCatalogue(std::unique_ptr<OwnedCatalogue> read, CatalogueSource source);

  public:
    void OnUpdateFileSave(fw::CmdUI* ui);
    void OnEditCopy();
    void BuildSylk(int nPosDecimals, int nKvDecimals);

    void UseBuiltInCatalogue();
    void FreeLoadedCatalogue();
    void LoadPackedCatalogue();
    // Shows a decoded catalogue in place of the current one; nothing in it can fail.
    void InstallPackedCatalogue(std::unique_ptr<PackedCatalogue> catalogue);

    void SelectSize(int nManufacturer, int nType, int nSize, fw::View* sender);
    void SetStep(int nStep);
    void SelectRow(int nRow);
    void BuildRows();

    float GetRowPosition(int nRow, int* pIsPoint) const;
    int FindNearestRow(float position) const;
    // The step whose rows hold a setting exactly: the current one when its rows do, else the
    // coarsest that does (table points first, then 0.1 down to 0.01); -1 when none does.
    int FindStepShowing(float position) const;
    float GetKv(float position) const;
    double GetKvExact(float position) const;  // unrounded, for the SYLK text
    double GetLastKv() const;
    int GetKvDecimals() const;
    int GetPositionDecimals() const;
    const char* GetTypeName(int nManufacturer, int nType, char chArrow);
    const char* GetSizeTitle(int nManufacturer, int nType, int nSize);
    // The selected size's type; null without a catalogue.
    const core::ValveType* GetSelectedType() const;

    // Offers a command to every view but the one to skip, in view order.
    bool RouteCmdToViews(fw::View* skip, unsigned id, fw::CommandCode code, fw::CmdUI* ui);

    int m_nStep = 0;
    // The desktop keeps the user's step from size to size; SelectSize otherwise goes back to
    // the table points, as the command-line tool relies on.
    bool m_bKeepStepOnNewSize = false;
    int m_nRows = 0;
    int m_nSelRow = -1;
    std::vector<float> m_aRowPos;
    std::vector<unsigned> m_aRowIsPoint;
    int m_nHalfWindow = 3;
    int m_nManufacturer = 0;
    int m_nType = 0;
    int m_nSize = 0;
    const core::ValveSize* m_pSize = nullptr;
    const core::Manufacturer* m_pManufacturers = nullptr;
    int m_nManufacturers = 0;
    char* m_pszTypeName = nullptr;
    char* m_pszSizeTitle = nullptr;
    int m_nSizeTitleAlloc = 0;
    // The catalogue read from the packed image, with every name and array its records point
    // to; m_pManufacturers points into it while it is the catalogue in use.
    std::unique_ptr<PackedCatalogue> m_pLoadedCatalogue;
    // The catalogue of the file last opened, with its CSV notes; m_pManufacturers points into
    // it while it is the catalogue in use.
    std::unique_ptr<OwnedCatalogue> m_pOpenedCatalogue;
    CatalogueSource m_source = CatalogueSource::BuiltIn;
    CByteBuffer m_buffer;
    std::string m_strSaveError;
    std::string m_strOpenError;
};

}  // namespace doc
