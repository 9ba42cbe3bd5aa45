#pragma once

#include <QObject>
#include <cstdint>
#include <vector>

class QUndoCommand;
class QUndoStack;

// The program keeps its edits on more than one undo stack (the project's, the catalogue's), each
// with its own saved state. This puts them back into one order: Edit > Undo takes back the
// latest edit of all, and Redo the one undone last, whichever stack holds it.
class CEditHistory {
  public:
    CEditHistory() = default;
    CEditHistory(const CEditHistory&) = delete;
    CEditHistory& operator=(const CEditHistory&) = delete;
    ~CEditHistory();

    // Follows the stack from now on; it must outlive this history or be forgotten first.
    void Watch(QUndoStack* stack);
    void Forget(QUndoStack* stack);

    // The stack whose next undo (redo) is the program's next in time; null when none can.
    QUndoStack* NextUndo() const;
    QUndoStack* NextRedo() const;

  private:
    struct Entry {
        const QUndoCommand* command = nullptr;
        std::uint64_t stamp = 0;
    };
    struct Track {
        QUndoStack* stack = nullptr;
        std::vector<Entry> entries;  // one per command on the stack, stamped when pushed
        QMetaObject::Connection connection;
    };
    void Update(Track& track);

    std::vector<Track> m_tracks;
    std::uint64_t m_clock = 0;
};
