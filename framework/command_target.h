#pragma once

namespace fw {

// Collects what an update query answers for one command: enabled state and check mark.
// A query that nobody answers leaves the command disabled.
class CmdUI {
  public:
    explicit CmdUI(unsigned id) : m_nID(id) {}
    virtual ~CmdUI() = default;

    virtual void Enable(bool on = true) {
        m_bEnabled = on;
        m_bHandled = true;
    }
    virtual void SetCheck(int check = 1) { m_nCheck = check; }

    unsigned m_nID;
    bool m_bEnabled = false;
    bool m_bHandled = false;  // an update handler answered
    int m_nCheck = 0;
};

enum class CommandCode {
    Execute,  // carry the command out
    Update,   // answer an update query through the CmdUI
};

// Anything that answers commands: the document, the views, the frame, the application.
class CommandTarget {
  public:
    virtual ~CommandTarget() = default;

    // Returns true when this target handled the command (Execute) or answered the query
    // (Update, ui != nullptr). A target that has a command handler but no update handler
    // answers the query by enabling the command.
    virtual bool OnCmdMsg(unsigned id, CommandCode code, CmdUI* ui) {
        (void)id;
        (void)code;
        (void)ui;
        return false;
    }
};

// Helpers for the switch statements that stand in for message maps.
inline bool HandleCommand(CommandCode code, CmdUI* ui, auto&& execute) {
    if (code == CommandCode::Execute) {
        execute();
    } else if (ui != nullptr) {
        ui->Enable(true);
    }
    return true;
}

}  // namespace fw
