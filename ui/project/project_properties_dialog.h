#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <optional>
#include <string>

#include "document/project/project.h"

class CFluidPicker;
class QComboBox;
class QLabel;
class QLineEdit;

// The header of a balancing project: its name, site, engineer and date as free text, the
// fluid (or its density) and the flow tolerance. OK is taken only for values the project accepts; a
// refused one is named in the dialog, which stays open, so that nothing half-changed results.
class CProjectPropertiesDialog final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CProjectPropertiesDialog)

  public:
    explicit CProjectPropertiesDialog(const doc::ProjectHeader& header, QWidget* parent = nullptr);

    // The header as edited; valid once the dialog has been accepted.
    const doc::ProjectHeader& Header() const { return m_header; }

    QLineEdit* NameField() const { return m_pName; }
    QLineEdit* SiteField() const { return m_pSite; }
    QLineEdit* EngineerField() const { return m_pEngineer; }
    QLineEdit* DateField() const { return m_pDate; }
    QLineEdit* DensityField() const { return m_pDensity; }
    CFluidPicker* FluidPicker() const { return m_pFluid; }
    QLineEdit* LowField() const { return m_pLow; }
    QLineEdit* HighField() const { return m_pHigh; }
    QLabel* CatalogueLabel() const { return m_pCatalogue; }
    // Makes the project's valve data the built-in catalogue (nothing), the published library
    // or a data file (its absolute path); Header() then names it.
    void ChooseCatalogue(const std::optional<std::string>& path);
    // The valve data file chosen with the file dialog (through the modal runner).
    void ChooseCatalogueFile();
    // Why the values were refused; empty while none were.
    QLabel* Message() const { return m_pMessage; }

    void accept() override;

  private:
    // Reads the fields into a header; false with why when a number cannot be read or the
    // project refuses it.
    bool Read(doc::ProjectHeader* header, QString* why) const;

    doc::ProjectHeader m_header;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pSite = nullptr;
    QLineEdit* m_pEngineer = nullptr;
    QLineEdit* m_pDate = nullptr;
    QLineEdit* m_pDensity = nullptr;
    CFluidPicker* m_pFluid = nullptr;
    QLineEdit* m_pLow = nullptr;
    QLineEdit* m_pHigh = nullptr;
    QLabel* m_pCatalogue = nullptr;
    std::optional<std::string> m_cataloguePath;
    QLabel* m_pMessage = nullptr;
};
