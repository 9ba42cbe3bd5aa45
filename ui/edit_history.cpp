/*
 * Orders the edits of several undo stacks by giving each command a stamp from one shared clock.
 * Watch stamps what a stack already holds and then listens for index changes, on which Update
 * stamps new commands; NextUndo and NextRedo only compare stamps.
 */
#include "ui/edit_history.h"

#include <QUndoStack>
#include <algorithm>

CEditHistory::~CEditHistory() {
    for (const Track& track : m_tracks) {
        // The connected lambda holds this, so it must not outlive the history.
        QObject::disconnect(track.connection);
    }
}

void CEditHistory::Watch(QUndoStack* stack) {
    Forget(stack);
    m_tracks.push_back({stack, {}, {}});
    Update(m_tracks.back());
    // The lambda looks the track up by its stack, because a reference into m_tracks would dangle
    // once the vector grows or erases.
    m_tracks.back().connection = QObject::connect(stack, &QUndoStack::indexChanged, [this, stack] {
        for (Track& track : m_tracks) {
            if (track.stack == stack) {
                Update(track);
            }
        }
    });
}

void CEditHistory::Forget(QUndoStack* stack) {
    for (auto it = m_tracks.begin(); it != m_tracks.end();) {
        if (it->stack == stack) {
            QObject::disconnect(it->connection);
            it = m_tracks.erase(it);
        } else {
            ++it;
        }
    }
}

// A command not met before at its place is a new edit: a push replaces the commands that
// could have been redone, so it stands where they stood, and an undo or redo moves none.
void CEditHistory::Update(Track& track) {
    const int count = track.stack->count();
    // Shrinking drops entries of discarded commands; growing adds null ones, which the comparison
    // below then stamps.
    track.entries.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QUndoCommand* command = track.stack->command(i);
        Entry& entry = track.entries[static_cast<std::size_t>(i)];
        if (entry.command != command) {
            entry = {command, ++m_clock};
        }
    }
}

QUndoStack* CEditHistory::NextUndo() const {
    QUndoStack* next = nullptr;
    std::uint64_t latest = 0;
    for (const Track& track : m_tracks) {
        const int index = track.stack->index();
        // With stamps 1 and 3 on stack A and 2 on B, undo picks A, then B, then A.
        if (track.stack->canUndo() && index > 0 &&
            track.entries[static_cast<std::size_t>(index - 1)].stamp > latest) {
            latest = track.entries[static_cast<std::size_t>(index - 1)].stamp;
            next = track.stack;
        }
    }
    return next;
}

QUndoStack* CEditHistory::NextRedo() const {
    QUndoStack* next = nullptr;
    // Undone edits return oldest first: once 3 and then 2 are undone, 2 is the smaller stamp and
    // is redone first.
    std::uint64_t earliest = UINT64_MAX;
    for (const Track& track : m_tracks) {
        const auto index = static_cast<std::size_t>(track.stack->index());
        if (track.stack->canRedo() && index < track.entries.size() &&
            track.entries[index].stamp < earliest) {
            earliest = track.entries[index].stamp;
            next = track.stack;
        }
    }
    return next;
}
