#include "ui/catalogue/tree_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/catalogue.h"
#include "platform/qt/cp1252.h"
#include "ui/catalogue/valve_tree.h"

namespace {

constexpr QLatin1StringView kDn("DN");

// A warm yellow that leaves the text under it readable, on a plain row and a selected one.
const QColor kHighlight(255, 200, 0, 120);

// Every item of the tree in order, parents before their children.
template <typename F>
void ForEachItem(QTreeWidgetItem* item, F&& f) {
    f(item);
    for (int i = 0; i < item->childCount(); ++i) {
        ForEachItem(item->child(i), f);
    }
}
template <typename F>
void ForEachItem(QTreeWidget& tree, F&& f) {
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        ForEachItem(tree.topLevelItem(i), f);
    }
}

void SetHidden(QTreeWidgetItem* item, bool hidden) {
    // Each change of a row's hidden state costs the view a persistent index; most keystrokes
    // leave most rows as they were.
    if (item->isHidden() != hidden) {
        item->setHidden(hidden);
    }
}

// A label that elides its text to its width instead of asking the pane to be as wide as it.
class ElidedLabel final : public QLabel {
  public:
    explicit ElidedLabel(QWidget* parent) : QLabel(parent) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setTextFormat(Qt::PlainText);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect().adjusted(indent(), 0, 0, 0);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};

}  // namespace

FilterMatch MatchFilter(const QString& name, const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) {
        return {};
    }
    const qsizetype at = name.indexOf(wanted, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        return {at, wanted.size()};
    }
    // "dn 15" for "DN15": the size's number follows the prefix directly in the tree.
    if (wanted.startsWith(kDn, Qt::CaseInsensitive) && name.startsWith(kDn)) {
        const QString number = wanted.mid(kDn.size()).trimmed();
        if (!number.isEmpty() &&
            QStringView(name).mid(kDn.size()).startsWith(number, Qt::CaseInsensitive)) {
            return {0, kDn.size() + number.size()};
        }
    }
    return {};
}

QStringList FilterWords(const QString& text) {
    // "dn 15" is one word, the size, as it is when typed alone.
    static const QRegularExpression dnSpace(QStringLiteral("\\b(dn)\\s+(?=\\d)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return QString(text)
        .replace(dnSpace, QStringLiteral("\\1"))
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool MatchesAcrossLevels(const QTreeWidgetItem* item, const QString& text) {
    if (MatchFilter(item->text(0), text).Found()) {
        return true;
    }
    // "ta stad 15": every word names the item or one above it, one word the item itself.
    const QStringList words = FilterWords(text);
    if (words.size() < 2) {
        return false;
    }
    bool own = false;
    for (const QString& word : words) {
        if (MatchFilter(item->text(0), word).Found()) {
            own = true;
            continue;
        }
        bool above = false;
        for (const QTreeWidgetItem* up = item->parent(); up != nullptr && !above;
             up = up->parent()) {
            above = MatchFilter(up->text(0), word).Found();
        }
        if (!above) {
            return false;
        }
    }
    return own;
}

TreeFilter::TreeFilter(QTreeWidget& tree) : QObject(&tree), m_tree(tree) {
    // A tree rebuilt for another catalogue has new items: what was remembered of the old ones
    // means nothing, and the text still in the field applies to the new ones.
    QAbstractItemModel* model = m_tree.model();
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_expanded.clear();
        m_bRemembered = false;
    });
    // A size selected elsewhere (a project row, a size that fits) is brought into sight.
    connect(&m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (IsActive()) {
            Filter();
        }
    });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int, int) {
                if (!parent.isValid() && IsActive()) {
                    Filter();
                }
            });
}

void TreeFilter::Remember() {
    m_expanded.clear();
    ForEachItem(m_tree, [this](QTreeWidgetItem* item) {
        if (item->isExpanded()) {
            m_expanded.insert(item);
        }
    });
    m_bRemembered = true;
}

void TreeFilter::Restore() {
    ForEachItem(m_tree, [this](QTreeWidgetItem* item) {
        SetHidden(item, false);
        item->setExpanded(m_bRemembered && m_expanded.contains(item));
    });
    // The item chosen last, before or while filtering, stays in sight.
    if (QTreeWidgetItem* current = m_tree.currentItem()) {
        for (QTreeWidgetItem* up = current->parent(); up != nullptr; up = up->parent()) {
            up->setExpanded(true);
        }
        m_tree.scrollToItem(current);
    }
    m_expanded.clear();
    m_bRemembered = false;
    m_pKeptCurrent = nullptr;
}

int TreeFilter::Apply(const QString& text) {
    const QString wanted = text.trimmed();
    if (wanted == m_text) {
        return IsActive() ? Filter() : 0;
    }
    if (m_text.isEmpty() && !m_bRemembered) {
        Remember();
    }
    m_text = wanted;
    m_tree.setUpdatesEnabled(false);
    int matches = 0;
    if (IsActive()) {
        matches = Filter();
    } else {
        Restore();
    }
    m_tree.setUpdatesEnabled(true);
    m_tree.viewport()->update();
    return matches;
}

int TreeFilter::Filter() {
    if (!m_bRemembered) {
        Remember();
    }
    int matches = 0;
    m_pKeptCurrent = nullptr;
    const QTreeWidgetItem* current = m_tree.currentItem();
    // Returns whether the item or anything under it matches or is the current item; shown is
    // whether an item above it matched, which shows everything under that match.
    const auto walk = [&](const auto& self, QTreeWidgetItem* item, bool shown) -> bool {
        const bool own = MatchesAcrossLevels(item, m_text);
        matches += own ? 1 : 0;
        bool below = false;
        for (int i = 0; i < item->childCount(); ++i) {
            below = self(self, item->child(i), shown || own) || below;
        }
        // The selected size never goes out of sight, though it does not match.
        const bool kept = item == current && !(shown || own);
        if (kept) {
            m_pKeptCurrent = item;
        }
        SetHidden(item, !(shown || own || below || kept));
        // The way to every match is opened, and a match shows what lies directly under it.
        const bool open = (own || below) && item->childCount() > 0;
        if (item->isExpanded() != open) {
            item->setExpanded(open);
        }
        return own || below || kept;
    };
    for (int i = 0; i < m_tree.topLevelItemCount(); ++i) {
        walk(walk, m_tree.topLevelItem(i), false);
    }
    return matches;
}

QTreeWidgetItem* TreeFilter::FirstMatch() const {
    QTreeWidgetItem* first = nullptr;
    if (!IsActive()) {
        return nullptr;
    }
    ForEachItem(m_tree, [&](QTreeWidgetItem* item) {
        if (first == nullptr && MatchesAcrossLevels(item, m_text)) {
            first = item;
        }
    });
    return first;
}

FilterHighlightDelegate::FilterHighlightDelegate(const TreeFilter& filter, QObject* parent)
    : QStyledItemDelegate(parent), m_filter(filter) {}

QRect FilterHighlightDelegate::MatchRect(const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    if (!m_filter.IsActive()) {
        return {};
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    FilterMatch match = MatchFilter(opt.text, m_filter.Text());
    // Matched across levels: the first word that names this item itself.
    for (const QString& word : FilterWords(m_filter.Text())) {
        if (match.Found()) {
            break;
        }
        match = MatchFilter(opt.text, word);
    }
    if (!match.Found()) {
        return {};
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // The style draws the text this far inside its rectangle.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QFontMetrics metrics(opt.font);
    const int x = textRect.left() + margin + metrics.horizontalAdvance(opt.text.left(match.start));
    const int w = metrics.horizontalAdvance(opt.text.mid(match.start, match.length));
    return QRect(x, textRect.top() + 1, w, textRect.height() - 2);
}

QSize FilterHighlightDelegate::sizeHint(const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    if (option.font != m_sizesFont || option.decorationSize != m_sizesDecoration) {
        m_sizes.clear();
        m_sizesFont = option.font;
        m_sizesDecoration = option.decorationSize;
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto it = m_sizes.constFind(text);
    if (it != m_sizes.constEnd()) {
        return *it;
    }
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    m_sizes.insert(text, size);
    return size;
}

void FilterHighlightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QRect rect = MatchRect(option, index);
    if (!rect.isEmpty()) {
        painter->fillRect(rect, kHighlight);
    }
}

int CTreePane::WidthToShow(const core::Catalogue& catalogue) const {
    QStyleOptionViewItem option;
    option.initFrom(m_pTree);
    option.font = m_pTree->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.decorationSize = m_pTree->iconSize();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.decorationAlignment = Qt::AlignCenter;
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.textElideMode = Qt::ElideNone;
    option.widget = m_pTree;
    QStyle* style = m_pTree->style();
    int widest = 0;
    // As the tree shows them: manufacturers at the top, types one step in with their arrow,
    // sizes two steps in with their prefix.
    // Names repeat across types ("DN15" in most of them), and each is measured once per depth.
    QSet<QString> measured[3];
    const auto measure = [&](const QString& text, int depth) {
        if (measured[depth].contains(text)) {
            return;
        }
        measured[depth].insert(text);
        option.text = text;
        const QSize size =
            style->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_pTree);
        widest = std::max(widest, depth * m_pTree->indentation() + size.width());
    };
    for (int m = 0; m < catalogue.count; ++m) {
        const core::Manufacturer& maker = catalogue.manufacturers[m];
        measure(qtp::FromCp1252(maker.name), 0);
        for (int t = 0; t < *maker.typeCount; ++t) {
            const core::ValveType& type = maker.types[t];
            measure(qtp::FromCp1252(type.name).replace(QChar(0xAD), QStringLiteral("->")), 1);
            for (int s = 0; s < type.sizeCount; ++s) {
                measure(kDn + qtp::FromCp1252(type.sizes[s].name), 2);
            }
        }
    }
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pTree);
    return widest + scrollBar + 2 * m_pTree->frameWidth();
}

CTreePane::CTreePane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TreePane"));
    m_pSource = new ElidedLabel(this);
    m_pSource->setObjectName(QStringLiteral("CatalogueSource"));
    m_pSource->setIndent(2);
    m_pField = new QLineEdit(this);
    m_pField->setObjectName(QStringLiteral("ValveFilter"));
    m_pField->setPlaceholderText(QCoreApplication::translate("CTreePane", "Filter valves"));
    m_pField->setClearButtonEnabled(true);
    m_pTree = new CValveTree(this);
    m_pFilter = new TreeFilter(*m_pTree);
    m_pTree->setItemDelegate(new FilterHighlightDelegate(*m_pFilter, m_pTree));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pSource);
    layout->addWidget(m_pField);
    layout->addWidget(m_pTree, 1);
    setFocusProxy(m_pTree);

    m_pField->installEventFilter(this);
    m_pNoMatch = new QLabel(this);
    m_pNoMatch->setObjectName(QStringLiteral("NoMatch"));
    m_pNoMatch->setIndent(2);
    m_pNoMatch->setWordWrap(true);
    m_pNoMatch->hide();
    layout->insertWidget(2, m_pNoMatch);
    connect(m_pField, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int matches = m_pFilter->Apply(text);
        const bool none = m_pFilter->IsActive() && matches == 0;
        if (none) {
            m_pNoMatch->setText(
                QCoreApplication::translate("CTreePane", "No valve matches \u201C%1\u201D.")
                    .arg(m_pFilter->Text()));
        }
        m_pNoMatch->setVisible(none);
    });
}

void CTreePane::SetSource(const QString& text, const QString& toolTip) {
    m_pSource->setText(text);
    m_pSource->setToolTip(toolTip);
}

void CTreePane::FocusFilter() {
    m_pField->setFocus(Qt::ShortcutFocusReason);
    m_pField->selectAll();
}

void CTreePane::EnterTree() {
    QTreeWidgetItem* current = m_pTree->currentItem();
    // The selected size kept in sight only for being selected is not what the text asks for.
    if (current == nullptr || current->isHidden() || current == m_pFilter->KeptCurrent() ||
        (current->parent() != nullptr && current->parent()->isHidden())) {
        if (QTreeWidgetItem* first = m_pFilter->FirstMatch()) {
            m_pTree->setCurrentItem(first);
        }
    }
    if (QTreeWidgetItem* item = m_pTree->currentItem()) {
        m_pTree->scrollToItem(item);
    }
    m_pTree->setFocus(Qt::TabFocusReason);
}

bool CTreePane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            switch (key->key()) {
                case Qt::Key_Escape:
                    m_pField->clear();
                    return true;
                case Qt::Key_Return:
                case Qt::Key_Enter:
                case Qt::Key_Down:
                    EnterTree();
                    return true;
                default:
                    break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
