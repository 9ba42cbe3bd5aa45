#pragma once

#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <utility>

#include "framework/view.h"
#include "platform/qt/view_host.h"

namespace doc {
class CQuentorixDoc;
struct Provenance;
}  // namespace doc

// The catalogue tree, the left pane: manufacturers, their valve types and the types' sizes in
// catalogue order. Choosing a size makes it the document's selected size. The tree is rebuilt at
// every initial update and otherwise never follows the document.
class CValveTree final : public QTreeWidget, public fw::View {
  public:
    // Item data of manufacturers and types: not a size.
    static constexpr std::uint32_t kNoSize = 0xFFFFFFFFu;
    // Item roles: the packed indices, and the image indexes shown unselected and selected.
    static constexpr int kDataRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;
    static constexpr int kSelectedImageRole = Qt::UserRole + 2;

    explicit CValveTree(QWidget* parent = nullptr);
    ~CValveTree() override;

    doc::CQuentorixDoc* GetDocument() const;

    int OnCreate() override;
    void OnInitialUpdate() override;
    void OnUpdate(fw::View* sender, long hint) override;
    void OnSelChanged(QTreeWidgetItem* item);

    // A size's item data: manufacturer in bits 20-31, type in 10-19, size in 0-9.
    static std::uint32_t PackIndices(int nManufacturer, int nType, int nSize) {
        return (static_cast<std::uint32_t>(nManufacturer) << 20) |
               (static_cast<std::uint32_t>(nType) << 10) | static_cast<std::uint32_t>(nSize);
    }

    fw::ViewHost& Host() { return m_host; }
    // Called when the tree gets the keyboard focus, so the frame can make it the active view.
    void SetFocusHandler(std::function<void()> handler) { m_fnFocus = std::move(handler); }

  protected:
    // No lines and no expand buttons: a branch opens by double-click or from the keyboard.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
    void focusInEvent(QFocusEvent* event) override;

    // A size item's tooltip: what its values are and their source, in a sentence.
    static QString ProvenanceToolTip(const doc::Provenance& provenance);

  private:
    static void MarkProvenance(QTreeWidgetItem* item, const doc::Provenance& provenance);
    QTreeWidgetItem* NewItem(QTreeWidgetItem* parent, const char* text, int image,
                             int selectedImage, std::uint32_t itemData) const;

    qtp::WidgetViewHost m_host;
    std::function<void()> m_fnFocus;
    QIcon m_images[4];
};
