/*
 * Fills a tree widget from the document's manufacturers, types and sizes, and turns a change of
 * current item into the document's selected size. OnCreate prepares the icons NewItem puts on
 * items, so it has to run before OnInitialUpdate builds the tree. Each size item carries its three
 * indices packed into one number, which OnSelChanged unpacks for SelectSize; the other items carry
 * kNoSize and select nothing.
 */
#include "ui/catalogue/valve_tree.h"

#include <QHeaderView>

#include "document/quentorix_doc.h"
#include "platform/qt/cp1252.h"
#include "ui/bitmaps.h"

using core::Manufacturer;
using core::ValveType;
using doc::CQuentorixDoc;
using doc::HINT_NEWSIZE;

namespace {
// The values are both positions in the image strip and indexes into m_images, so their order must
// follow the strip.
enum TreeImage { kClosedFolder = 0, kOpenFolder = 1, kBlueGreenBall = 2, kRedBall = 3 };
}

CValveTree::CValveTree(QWidget* parent) : QTreeWidget(parent), m_host(*viewport()) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
    setSortingEnabled(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(bitmaps::kImageWidth, bitmaps::kImageHeight));
    // Like a tree control, show whole names and scroll sideways rather than cut names short.
    setTextElideMode(Qt::ElideNone);
    // A stretched last section would tie the only column to the viewport's width; sized to its
    // contents, it can grow wider and bring up the horizontal scroll bar.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelChanged(current); });
}

CValveTree::~CValveTree() = default;

CQuentorixDoc* CValveTree::GetDocument() const {
    // The cast is unchecked, so the view may only be attached to a CQuentorixDoc. Null stays null,
    // and callers test for it.
    return static_cast<CQuentorixDoc*>(fw::View::GetDocument());
}

int CValveTree::OnCreate() {
    const QImage strip = bitmaps::TreeStrip();
    // A folder opens while its item is selected, a ball stays as it is; the views draw selected
    // items in the icon's Selected mode, which would otherwise be a tinted copy.
    const int selected[4] = {kOpenFolder, kOpenFolder, kBlueGreenBall, kRedBall};
    for (int i = 0; i < 4; ++i) {
        m_images[i] = QIcon(bitmaps::StripImage(strip, i));
        m_images[i].addPixmap(bitmaps::StripImage(strip, selected[i]), QIcon::Selected);
    }
    return 0;
}

QTreeWidgetItem* CValveTree::NewItem(QTreeWidgetItem* parent, const char* text, int image,
                                     int selectedImage, std::uint32_t itemData) const {
    // With a parent, the item is appended to it and owned by it at once; without one it belongs to
    // no tree until the caller adds it.
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem;
    item->setText(0, qtp::FromCp1252(text));
    item->setIcon(0, m_images[image]);
    item->setData(0, kDataRole, itemData);
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
    return item;
}

QString CValveTree::ProvenanceToolTip(const doc::Provenance& provenance) {
    const std::string text = doc::DescribeProvenance(provenance);
    QString tip = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // An empty string has no first character to index.
    if (!tip.isEmpty()) {
        tip[0] = tip[0].toUpper();
    }
    return tip;
}

void CValveTree::MarkProvenance(QTreeWidgetItem* item, const doc::Provenance& provenance) {
    item->setToolTip(0, ProvenanceToolTip(provenance));
    // Values that must not be used unchecked are set in italics, a mark that leaves the names
    // and the layout as they are.
    if (core::NeedsDataSheetCheck(provenance.values)) {
        QFont font = item->font(0);
        font.setItalic(true);
        item->setFont(0, font);
    }
}

void CValveTree::OnInitialUpdate() {
    clear();
    CQuentorixDoc* pDoc = GetDocument();
    if (pDoc != nullptr) {
        // Makers are gathered with their branches complete and added in one call, so a listener
        // for top-level rows, such as TreeFilter, sees whole branches.
        QList<QTreeWidgetItem*> roots;
        for (int m = 0; m < pDoc->m_nManufacturers; ++m) {
            const Manufacturer& maker = pDoc->m_pManufacturers[m];
            QTreeWidgetItem* hMaker =
                NewItem(nullptr, maker.name, kClosedFolder, kOpenFolder, kNoSize);
            for (int t = 0; t < *maker.typeCount; ++t) {
                QTreeWidgetItem* hType = NewItem(hMaker, pDoc->GetTypeName(m, t, '-'),
                                                 kClosedFolder, kOpenFolder, kNoSize);
                const ValveType& type = maker.types[t];
                for (int s = 0; s < type.sizeCount; ++s) {
                    // A size with no point or a single one gets the red ball, from two points on
                    // the blue-green one.
                    const int image = type.sizes[s].pointCount <= 1 ? kRedBall : kBlueGreenBall;
                    QTreeWidgetItem* item = NewItem(hType, pDoc->GetSizeTitle(m, t, s), image,
                                                    image, PackIndices(m, t, s));
                    MarkProvenance(item, pDoc->GetProvenance(m, t, s));
                }
            }
            roots.append(hMaker);
        }
        addTopLevelItems(roots);
    }
    fw::View::OnInitialUpdate();
}

void CValveTree::OnUpdate(fw::View* sender, long hint) {
    // Other hints stop here and leave the tree untouched.
    if (hint == HINT_NEWSIZE) {
        fw::View::OnUpdate(sender, hint);
    }
}

void CValveTree::OnSelChanged(QTreeWidgetItem* item) {
    // Clearing the tree can leave no current item.
    if (item == nullptr) {
        return;
    }
    const std::uint32_t code = item->data(0, kDataRole).toUInt();
    if (code == kNoSize) {
        return;
    }
    CQuentorixDoc* pDoc = GetDocument();
    if (pDoc != nullptr) {
        // Reverses PackIndices: manufacturer 2, type 3, size 5 is stored as 2097152 + 3072 + 5 =
        // 2100229, and the shifts and masks give 2, 3 and 5 back. Type and size must stay below
        // 1024, or they spill into the next field.
        pDoc->SelectSize(static_cast<int>(code >> 20), static_cast<int>((code >> 10) & 1023),
                         static_cast<int>(code & 1023), this);
    }
}

void CValveTree::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    // Calling an empty std::function throws, and the handler is optional.
    if (m_fnFocus) {
        m_fnFocus();
    }
}
