#pragma once

#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/fluid.h"

class QComboBox;
class QLineEdit;

// The fluid beside a density field: water or a glycol at a concentration and a temperature,
// whose density it writes into the field from the property tables, or "Typed density", which
// leaves the field to the user. Typing a density switches to that entry.
class CFluidPicker final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(CFluidPicker)

  public:
    CFluidPicker(QLineEdit* density, QWidget* parent);

    // None while the density is typed.
    std::optional<core::Fluid> Fluid() const;
    // Shows the fluid and writes its density, or switches to the typed density.
    void SetFluid(const std::optional<core::Fluid>& fluid);
    // Why the fluid chosen has no properties (outside the tables, frozen, a field unreadable),
    // empty when it has them or the density is typed.
    QString Error() const { return m_error; }
    // The properties of the fluid chosen, when it has them.
    std::optional<core::FluidProperties> Properties() const { return m_properties; }

    QComboBox* KindBox() const { return m_pKind; }
    QLineEdit* ConcentrationField() const { return m_pConcentration; }
    QLineEdit* TemperatureField() const { return m_pTemperature; }

    // Called after every change of the fluid, the density written or not.
    std::function<void()> onChanged;

  private:
    void Pick();

    QLineEdit* m_pDensity;
    QComboBox* m_pKind = nullptr;
    QLineEdit* m_pConcentration = nullptr;
    QLineEdit* m_pTemperature = nullptr;
    QString m_error;
    std::optional<core::FluidProperties> m_properties;
};
