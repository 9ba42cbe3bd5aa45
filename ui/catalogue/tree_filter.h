#pragma once

#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

class CValveTree;
namespace core {
struct Catalogue;
}
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Where a filter text occurs in an item's name: the start and length of the matched part, or a
// negative start when it does not. Case does not matter; a "DN" before a size's number may be
// left out or written with a space ("dn 15"), and the arrow of a type is typed as "->".
struct FilterMatch {
    qsizetype start = -1;
    qsizetype length = 0;
    bool Found() const { return start >= 0; }
};
FilterMatch MatchFilter(const QString& name, const QString& text);
// Whether an item of the tree matches a filter text: by its own name, or word by word across
// its levels ("ta stad 15", "stad dn15"), each word naming the item or one above it and at
// least one the item itself.
bool MatchesAcrossLevels(const QTreeWidgetItem* item, const QString& text);
// The words of a filter text, "dn 15" kept as one.
QStringList FilterWords(const QString& text);

// Narrows a tree to the items whose names contain a text, the way to each of them and what lies
// under them, and opens the way to every match. The tree's own expanded items and its current
// item are remembered when filtering starts and come back when the text is cleared. Filtering
// only hides and shows items: it never changes the current item or the selection.
class TreeFilter final : public QObject {
  public:
    explicit TreeFilter(QTreeWidget& tree);

    // Filters by text; an empty text shows the whole tree again. Returns the number of items
    // whose own names match (0 for an empty text).
    int Apply(const QString& text);
    const QString& Text() const { return m_text; }
    bool IsActive() const { return !m_text.isEmpty(); }
    // The first item, in tree order, that matches; null when none does.
    QTreeWidgetItem* FirstMatch() const;
    // The current item when it is shown only for being current: it does not match the text.
    const QTreeWidgetItem* KeptCurrent() const { return m_pKeptCurrent; }

  private:
    void Remember();
    void Restore();
    int Filter();

    QTreeWidget& m_tree;
    QString m_text;
    QSet<QTreeWidgetItem*> m_expanded;
    bool m_bRemembered = false;
    const QTreeWidgetItem* m_pKeptCurrent = nullptr;
};

// Draws an item as usual, then lays a highlight over the part of its name that matches the
// filter, so that a match is found at a glance.
class FilterHighlightDelegate final : public QStyledItemDelegate {
  public:
    FilterHighlightDelegate(const TreeFilter& filter, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The style's size of an item, remembered by name: the tree sizes its column to the widest
    // shown name at every change of what is shown, and measuring text is what that costs.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The part of the item's text the highlight covers, in view coordinates; empty when the
    // filter is off or the name does not match.
    QRect MatchRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  private:
    const TreeFilter& m_filter;
    mutable QHash<QString, QSize> m_sizes;
    mutable QFont m_sizesFont;
    mutable QSize m_sizesDecoration;
};

// The tree pane: a line naming the catalogue on show, then the filter field above the
// catalogue tree. Esc in the field clears it; Enter
// or Down moves into the tree, onto the current item when it is shown and else onto the first
// match.
class CTreePane final : public QWidget {
  public:
    explicit CTreePane(QWidget* parent = nullptr);

    CValveTree* Tree() const { return m_pTree; }
    QLineEdit* FilterField() const { return m_pField; }
    QLabel* NoMatchLine() const { return m_pNoMatch; }
    // The first line: which catalogue the tree shows, elided to the pane's width.
    QLabel* SourceLine() const { return m_pSource; }
    void SetSource(const QString& text, const QString& toolTip);
    TreeFilter& Filter() { return *m_pFilter; }
    // Puts the keyboard focus into the field with its text selected, to type over it.
    void FocusFilter();
    // The pane's width that shows every name of a catalogue whole, at its depth in the tree,
    // with the vertical scroll bar beside the names.
    int WidthToShow(const core::Catalogue& catalogue) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void EnterTree();

    QLabel* m_pSource = nullptr;
    QLineEdit* m_pField = nullptr;
    QLabel* m_pNoMatch = nullptr;  // says that nothing matches the text
    CValveTree* m_pTree = nullptr;
    TreeFilter* m_pFilter = nullptr;
};
