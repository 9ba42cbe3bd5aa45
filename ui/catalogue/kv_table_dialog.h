#pragma once

#include <QDialog>
#include <memory>

#include "document/valve_data/kv_table_edit.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTableWidget;
namespace doc {
class CQuentorixDoc;
}
namespace qtp {
class ImageViewHost;
}
class CQuentorixView;

// Edit > New Valve Size and Edit Kv Table: the names, the source and the position/Kv rows of
// one size, typed or pasted from a spreadsheet in the locale's numbers, checked row by row by
// the valve data rules as they change and drawn by the chart's own code. OK stays off until
// the table is valid.
class CKvTableDialog final : public QDialog {
  public:
    explicit CKvTableDialog(const doc::KvTableDraft& draft, QWidget* parent = nullptr);
    ~CKvTableDialog() override;

    // The table as typed, with a point as its decimal separator.
    doc::KvTableDraft Draft() const;
    // Puts pasted spreadsheet rows in at the current row (all of them when the table is empty);
    // false, with the reason shown, when the text is not rows of two cells.
    bool PasteRows(const QString& text);

    QLineEdit* ManufacturerField() const { return m_pManufacturer; }
    QLineEdit* TypeField() const { return m_pType; }
    QLineEdit* SizeField() const { return m_pSize; }
    QLineEdit* SourceField() const { return m_pSource; }
    QTableWidget* Table() const { return m_pTable; }
    QLabel* Message() const { return m_pMessage; }
    QLabel* Preview() const { return m_pPreview; }
    bool CanAccept() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetRows(const std::vector<std::pair<std::string, std::string>>& rows, int at);
    void Check();

    QLineEdit* m_pManufacturer = nullptr;
    QLineEdit* m_pType = nullptr;
    QLineEdit* m_pSize = nullptr;
    QLineEdit* m_pSource = nullptr;
    QTableWidget* m_pTable = nullptr;
    QLabel* m_pMessage = nullptr;
    QLabel* m_pPreview = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
    // The preview: a document of the one size on show and the chart attached to it.
    std::unique_ptr<doc::CQuentorixDoc> m_pPreviewDoc;
    std::unique_ptr<qtp::ImageViewHost> m_pPreviewHost;
    std::unique_ptr<CQuentorixView> m_pPreviewChart;
};
