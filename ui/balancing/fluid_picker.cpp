/*
 * Fills a density field from a chosen fluid, its temperature and, for glycols, its concentration.
 * Choosing a kind, editing either number and SetFluid() all end in Pick(), which looks the fluid
 * up, writes the density into the line edit handed to the constructor, keeps the properties or an
 * error text, and calls onChanged. Typing a density by hand goes the other way and puts the kind
 * back to the typed entry.
 */
#include "ui/balancing/fluid_picker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <string>

#include "core/number_format.h"
#include "core/units.h"
#include "ui/field_numbers.h"

namespace {

// The kind box's entries: the typed density first, then the kinds in core's order.
constexpr int kTyped = 0;

// Fluid() undoes this shift by subtracting 1, so the box's entries must stay in the order of
// core::FluidKind.
int EntryOf(core::FluidKind kind) {
    return 1 + static_cast<int>(kind);
}

}  // namespace

CFluidPicker::CFluidPicker(QLineEdit* density, QWidget* parent)
    : QWidget(parent), m_pDensity(density) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_pKind = new QComboBox(this);
    m_pKind->addItem(tr("Typed density"));
    m_pKind->addItem(tr("Water"));
    m_pKind->addItem(tr("Ethylene glycol"));
    m_pKind->addItem(tr("Propylene glycol"));
    m_pKind->setToolTip(
        tr("Water from IAPWS-95 at 0.3 MPa; glycols in water by mass, 10 to 60 %, from Melinder's "
           "correlations"));
    m_pConcentration = new QLineEdit(QStringLiteral("30"), this);
    m_pConcentration->setToolTip(tr("Glycol in percent by mass, 10 to 60"));
    m_pTemperature = new QLineEdit(QStringLiteral("20"), this);
    m_pTemperature->setToolTip(tr("The fluid's temperature"));
    const int digits = 5 * m_pTemperature->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    m_pConcentration->setMaximumWidth(digits);
    m_pTemperature->setMaximumWidth(digits);
    row->addWidget(m_pKind, 1);
    row->addWidget(m_pConcentration);
    row->addWidget(new QLabel(QStringLiteral("%"), this));
    row->addWidget(m_pTemperature);
    row->addWidget(new QLabel(QString::fromUtf8("\u00B0C"), this));
    connect(m_pKind, &QComboBox::activated, this, [this] { Pick(); });
    // textEdited fires for the user's typing but not for setText(), so SetFluid() can fill both
    // fields without a lookup on half-set values.
    for (QLineEdit* field : {m_pConcentration, m_pTemperature}) {
        connect(field, &QLineEdit::textEdited, this, [this] { Pick(); });
    }
    // Pick() writes the density with setText(), which does not come back here; only a typed
    // density drops the fluid, and its text is kept.
    connect(m_pDensity, &QLineEdit::textEdited, this, [this] {
        if (m_pKind->currentIndex() != kTyped) {
            const QSignalBlocker block(m_pKind);
            m_pKind->setCurrentIndex(kTyped);
            Pick();
        }
    });
    // The box starts on the typed entry, so this disables both number fields.
    Pick();
}

// Does not check that the numbers parsed; Pick() does so before it calls this.
std::optional<core::Fluid> CFluidPicker::Fluid() const {
    const int entry = m_pKind->currentIndex();
    if (entry == kTyped) {
        return std::nullopt;
    }
    core::Fluid fluid;
    fluid.kind = static_cast<core::FluidKind>(entry - 1);
    const core::ParsedQuantity x = core::ParseNumber(
        FieldInput(m_pConcentration->text()), core::Sign::kPositive, FieldDecimalSeparator());
    const core::ParsedQuantity t = core::ParseNumber(FieldInput(m_pTemperature->text()),
                                                     core::Sign::kAny, FieldDecimalSeparator());
    fluid.concentrationPercent = fluid.kind == core::FluidKind::kWater ? 0.0 : x.value;
    fluid.temperatureC = t.value;
    return fluid;
}

// Without a fluid, both number fields keep their text; water leaves the concentration as it was.
void CFluidPicker::SetFluid(const std::optional<core::Fluid>& fluid) {
    {
        const QSignalBlocker block(m_pKind);
        m_pKind->setCurrentIndex(fluid ? EntryOf(fluid->kind) : kTyped);
    }
    if (fluid) {
        if (fluid->kind != core::FluidKind::kWater) {
            m_pConcentration->setText(FieldText(core::FormatShortest(fluid->concentrationPercent)));
        }
        m_pTemperature->setText(FieldText(core::FormatShortest(fluid->temperatureC)));
    }
    Pick();
}

void CFluidPicker::Pick() {
    const int entry = m_pKind->currentIndex();
    // Entries 0 (typed) and 1 (water) take no concentration; 2 and 3 do.
    const bool glycol = entry > EntryOf(core::FluidKind::kWater);
    m_pConcentration->setEnabled(glycol);
    m_pTemperature->setEnabled(entry != kTyped);
    m_error.clear();
    m_properties.reset();
    if (entry != kTyped) {
        const core::ParsedQuantity x = core::ParseNumber(
            FieldInput(m_pConcentration->text()), core::Sign::kPositive, FieldDecimalSeparator());
        const core::ParsedQuantity t = core::ParseNumber(FieldInput(m_pTemperature->text()),
                                                         core::Sign::kAny, FieldDecimalSeparator());
        // Water skips this check, so bad text in the disabled concentration field cannot block it.
        if (glycol && !x.ok()) {
            m_error = tr("Concentration ") + QString::fromStdString(x.error);
        } else if (!t.ok()) {
            m_error = tr("Temperature ") + QString::fromStdString(t.error);
        } else {
            const core::FluidLookup found = core::LookUpFluid(*Fluid());
            if (found.ok()) {
                m_properties = found.properties;
                // The field gets rounded text, while m_properties keeps the density as looked up.
                // On an error the field keeps its previous text.
                m_pDensity->setText(FieldText(core::FormatRounded(found.properties.density, 6)));
                // setText() clears the modified flag, so it is set again for the density to count
                // as an edit.
                m_pDensity->setModified(true);
            } else {
                QString error = QString::fromStdString(found.error);
                error[0] = error[0].toUpper();
                m_error = error + QLatin1Char('.');
            }
        }
    }
    // Called last, also after an error or for a typed density, so the listener finds the field,
    // properties and error already in agreement.
    if (onChanged) {
        onChanged();
    }
}
