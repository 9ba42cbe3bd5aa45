/*
 * Carries out the commands that add a valve size or edit its Kv table, with undo. A command builds
 * a draft, the dialog edits it, and Apply turns the result into a whole new catalogue, which a
 * CatalogueEdit on the undo stack exchanges with the document's. Each step keeps the catalogue
 * that is not on show, so undo and redo are the same exchange in opposite directions. The
 * program's edit history decides whether this stack or another one answers Undo and Redo.
 */
#include "ui/catalogue/kv_table_editor.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTreeWidgetItem>
#include <QUndoCommand>
#include <memory>
#include <string>
#include <utility>

#include "document/quentorix_doc.h"
#include "res/command_ids.h"
#include "ui/catalogue/kv_table_dialog.h"
#include "ui/catalogue/valve_tree.h"
#include "ui/main_frame.h"
#include "ui/modal_runner.h"
#include "ui/quentorix_app.h"

namespace {

// One table put in: the catalogue after it, and what was on show before, swapped each way.
class CatalogueEdit final : public QUndoCommand {
  public:
    // Takes ownership of the new catalogue but changes nothing yet; the exchange happens in redo.
    CatalogueEdit(CQuentorixApp& app, std::unique_ptr<doc::OwnedCatalogue> next,
                  doc::CatalogueSource source, core::SizeIndex placed)
        : QUndoCommand(QCoreApplication::translate("KvTableEditor", "Kv Table")),
          m_app(app),
          m_other(std::move(next)),
          m_otherSource(source),
          m_placed(placed) {}

    // Also runs the first time, because QUndoStack::push calls it. Path and modified flag are read
    // before Swap, which may clear the path, and before the flag is set.
    void redo() override {
        doc::CQuentorixDoc& document = *m_app.GetDocument();
        m_path = document.GetPathName();
        m_modified = document.IsModified();
        Swap(true);
        document.SetModifiedFlag(true);
        Show(m_placed);
    }
    // Swap(false) leaves the path alone, so path and flag are put back here, after the old
    // catalogue is in place.
    void undo() override {
        doc::CQuentorixDoc& document = *m_app.GetDocument();
        Swap(false);
        document.SetPathName(m_path);
        document.SetModifiedFlag(m_modified);
        Show(m_shownBefore);
    }

  private:
    // With A on show and B in m_other, one call leaves B on show and A in m_other, and the next
    // reverses it. The sources change places too, so the document's source is read before
    // SwapCatalogue replaces it.
    void Swap(bool forward) {
        doc::CQuentorixDoc& document = *m_app.GetDocument();
        const doc::CatalogueSource source = document.GetCatalogueSource();
        if (forward) {
            // Taken before the exchange, while the indices still refer to the old catalogue.
            m_shownBefore = {document.m_nManufacturer, document.m_nType, document.m_nSize};
        }
        m_other = document.SwapCatalogue(std::move(m_other), m_otherSource);
        m_otherSource = source;
        // A new user catalogue has no file until Save As gives it one.
        if (forward && document.GetCatalogueSource() == doc::CatalogueSource::UserCatalogue) {
            document.SetPathName("");
        }
    }
    // The tree is brought up to date first, then walked by maker, type and size index. Qt returns
    // null for an index out of range, so a size that is not in the tree leaves the selection
    // alone.
    void Show(const core::SizeIndex& size) {
        m_app.ShowCatalogueOnShow();
        CValveTree* tree = m_app.GetMainFrame()->Tree();
        QTreeWidgetItem* maker = tree->topLevelItem(size.manufacturer);
        QTreeWidgetItem* type = maker != nullptr ? maker->child(size.type) : nullptr;
        QTreeWidgetItem* item = type != nullptr ? type->child(size.size) : nullptr;
        if (item != nullptr) {
            tree->setCurrentItem(item);
            tree->scrollToItem(item);
        }
    }

    CQuentorixApp& m_app;
    std::unique_ptr<doc::OwnedCatalogue> m_other;
    doc::CatalogueSource m_otherSource;
    core::SizeIndex m_placed;
    // Selection, path and flag are captured by redo for the undo that follows it.
    core::SizeIndex m_shownBefore{};
    std::string m_path;
    bool m_modified = false;
};

}  // namespace

bool CKvTableEditor::OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) {
    doc::CQuentorixDoc* document = m_app.GetDocument();
    const bool shown = document != nullptr && document->m_pSize != nullptr;
    // An Update only sets the enabled state; another code runs the action if enabled. Both return
    // true, so a disabled command still counts as handled.
    const auto handle = [&](bool enabled, auto&& run) {
        if (code == fw::CommandCode::Update) {
            if (ui != nullptr) {
                ui->Enable(enabled);
            }
            return true;
        }
        if (enabled) {
            run();
        }
        return true;
    };
    switch (id) {
        case res::ID_EDIT_NEW_VALVE_SIZE:
            return handle(document != nullptr, [this] { NewValveSize(); });
        case res::ID_EDIT_KV_TABLE:
            return handle(shown, [this] { EditKvTable(); });
        // Undo and Redo are this editor's when its step is the program's next in time.
        case res::ID_EDIT_UNDO:
            // When another stack's step comes next, the comparison fails and false is returned,
            // which leaves the command to other handlers.
            return m_app.EditHistory().NextUndo() == &m_undo &&
                   handle(true, [this] { m_undo.undo(); });
        case res::ID_EDIT_REDO:
            return m_app.EditHistory().NextRedo() == &m_undo &&
                   handle(true, [this] { m_undo.redo(); });
        default:
            return false;
    }
}

CKvTableEditor::CKvTableEditor(CQuentorixApp& app) : m_app(app) {
    m_app.EditHistory().Watch(&m_undo);
}

// The history holds a pointer to m_undo, so it has to drop it here, before the member is
// destroyed.
CKvTableEditor::~CKvTableEditor() {
    m_app.EditHistory().Forget(&m_undo);
}

bool CKvTableEditor::NewValveSize() {
    doc::KvTableDraft draft;
    const doc::CQuentorixDoc& document = *m_app.GetDocument();
    // A size of the same type is the likeliest next one typed from the same data sheet.
    if (document.m_pSize != nullptr) {
        const doc::KvTableDraft shown = doc::DraftOfSize(
            {document.m_pManufacturers, document.m_nManufacturers}, document.CatalogueOwner(),
            document.m_nManufacturer, document.m_nType, document.m_nSize);
        draft.manufacturer = shown.manufacturer;
        draft.type = shown.type;
    }
    return RunDialog(draft, false);
}

bool CKvTableEditor::EditKvTable() {
    const doc::CQuentorixDoc& document = *m_app.GetDocument();
    if (document.m_pSize == nullptr) {
        return false;
    }
    return RunDialog(doc::DraftOfSize({document.m_pManufacturers, document.m_nManufacturers},
                                      document.CatalogueOwner(), document.m_nManufacturer,
                                      document.m_nType, document.m_nSize),
                     true);
}

// An Accepted result alone is not enough: the last check must have passed as well. The draft is
// read while the dialog's widgets still exist.
bool CKvTableEditor::RunDialog(const doc::KvTableDraft& draft, bool editing) {
    CKvTableDialog dialog(draft, m_app.GetMainFrame());
    if (RunModal(dialog) != QDialog::Accepted || !dialog.CanAccept()) {
        return false;
    }
    return Apply(dialog.Draft(), editing);
}

bool CKvTableEditor::Apply(const doc::KvTableDraft& draft, bool editing) {
    doc::CQuentorixDoc& document = *m_app.GetDocument();
    const doc::CatalogueSource source = document.GetCatalogueSource();
    // Only a CSV or user catalogue that the document owns is extended. For others, such as the
    // built-in one, the base is empty, so the result is a user catalogue holding just the drafted
    // table.
    const bool intoShown = (source == doc::CatalogueSource::CsvFile ||
                            source == doc::CatalogueSource::UserCatalogue) &&
                           document.CatalogueOwner() != nullptr;
    const core::Catalogue base =
        intoShown ? core::Catalogue{document.m_pManufacturers, document.m_nManufacturers}
                  : core::Catalogue{nullptr, 0};
    const core::SizeIndex selected{document.m_nManufacturer, document.m_nType, document.m_nSize};
    core::SizeIndex placed{};
    std::string error;
    // The selected indices are passed only when editing within the shown catalogue; against an
    // empty base they would refer to nothing. Null means that no existing size is named for
    // replacement.
    std::unique_ptr<doc::OwnedCatalogue> next =
        doc::WithKvTable(base, intoShown ? document.CatalogueOwner() : nullptr, draft,
                         intoShown && editing ? &selected : nullptr, &placed, &error);
    // Nothing has been pushed at this point, so after the warning the document and the undo stack
    // are as before.
    if (next == nullptr) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Quentorix"),
                        QString::fromStdString(error), QMessageBox::Ok, m_app.GetMainFrame());
        RunModal(box);
        return false;
    }
    // The stack takes ownership of the command and runs its redo at once, which puts the catalogue
    // on show. An extended CSV catalogue keeps its source and with it its path.
    m_undo.push(new CatalogueEdit(
        m_app, std::move(next), intoShown ? source : doc::CatalogueSource::UserCatalogue, placed));
    return true;
}
