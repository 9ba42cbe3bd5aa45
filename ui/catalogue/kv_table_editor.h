#pragma once

#include <QUndoStack>

#include "core/provenance.h"
#include "document/valve_data/kv_table_edit.h"
#include "framework/command_target.h"

class CQuentorixApp;

// Edit > New Valve Size and Edit Kv Table: runs the Kv table dialog and puts the table into
// the catalogue on show when that came from a CSV file or was typed here (Save writes it
// back), otherwise into a new user catalogue that Save As writes; the built-in catalogue, the
// library and packed files are never written. Each table put in is one step of Undo.
class CKvTableEditor final : public fw::CommandTarget {
  public:
    explicit CKvTableEditor(CQuentorixApp& app);
    ~CKvTableEditor() override;
    CKvTableEditor(const CKvTableEditor&) = delete;
    CKvTableEditor& operator=(const CKvTableEditor&) = delete;

    bool OnCmdMsg(unsigned id, fw::CommandCode code, fw::CmdUI* ui) override;

    // The dialog on an empty table (or the selected size's), then Apply; false when cancelled
    // or refused.
    bool NewValveSize();
    bool EditKvTable();
    // Puts a checked table in as one undoable step; the selected size when editing is replaced
    // where the catalogue on show takes the table. A refusal is shown and changes nothing.
    bool Apply(const doc::KvTableDraft& draft, bool editing);
    // Another catalogue is on show: the steps no longer apply to it.
    void Forget() { m_undo.clear(); }
    QUndoStack& UndoStack() { return m_undo; }

  private:
    bool RunDialog(const doc::KvTableDraft& draft, bool editing);

    CQuentorixApp& m_app;
    QUndoStack m_undo;
};
