/*
 * Builds the form for a project header and turns what was typed back into a header. The
 * constructor fills the fields from a copy of the header it is given, and the choice of valve data
 * is kept apart in its own member until OK. On OK, accept() works on a fresh copy, has Read()
 * parse and check the fields, and replaces the stored header only when everything passed. A
 * refusal leaves that stored header as it was and shows the reason in the message line.
 */
#include "ui/project/project_properties_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include "core/number_format.h"
#include "core/units.h"
#include "document/valve_data/published_library.h"
#include "ui/balancing/fluid_picker.h"
#include "ui/field_numbers.h"
#include "ui/modal_runner.h"
#include "ui/project/project_model.h"

namespace {

// The length is passed along, so a zero byte inside the text does not cut it short.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The shortest text that reads back as the same number, in the locale's form, so that an
// unchanged field gives the value it showed.
QString Shortest(double value) {
    return FieldText(core::FormatShortest(value));
}

// A percentage as typed: a number with an optional sign and "%".
core::ParsedQuantity ParsePercent(const QString& typed) {
    QString text = typed.trimmed();
    if (text.endsWith('%')) {
        text.chop(1);
        text = text.trimmed();
    }
    return core::ParseNumber(FieldInput(text), core::Sign::kAny, FieldDecimalSeparator());
}

}  // namespace

CProjectPropertiesDialog::CProjectPropertiesDialog(const doc::ProjectHeader& header,
                                                   QWidget* parent)
    : QDialog(parent), m_header(header) {
    setWindowTitle(tr("Project Properties"));
    auto* form = new QFormLayout;
    const auto field = [&](const QString& label, const std::string& text) {
        auto* edit = new QLineEdit(FromUtf8(text), this);
        // The form makes the edit the label's buddy, so the letter marked with "&" moves the focus
        // to it.
        form->addRow(label, edit);
        return edit;
    };
    m_pName = field(tr("&Name:"), header.name);
    m_pSite = field(tr("&Site:"), header.site);
    m_pEngineer = field(tr("&Engineer:"), header.engineer);
    m_pDate = field(tr("&Date:"), header.date);
    m_pDate->setPlaceholderText(tr("YYYY-MM-DD"));

    // The density edit must exist before the fluid picker, which is given a pointer to it and
    // works with it.
    m_pDensity = new QLineEdit(Shortest(header.density), this);
    m_pFluid = new CFluidPicker(m_pDensity, this);
    auto* densityRow = new QHBoxLayout;
    densityRow->setContentsMargins(0, 0, 0, 0);
    densityRow->addWidget(m_pDensity, 1);
    densityRow->addWidget(new QLabel(QStringLiteral("kg/m\u00B3"), this));
    form->addRow(tr("Densit&y:"), densityRow);
    form->addRow(tr("Fl&uid:"), m_pFluid);
    // The fluid is set last in this group, once the density edit and the picker are both in place.
    m_pFluid->SetFluid(header.fluid);

    const auto percent = [&](const QString& label, double value) {
        auto* edit = new QLineEdit(Shortest(value), this);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(edit, 1);
        row->addWidget(new QLabel(QStringLiteral("%"), this));
        form->addRow(label, row);
        return edit;
    };
    m_pLow = percent(tr("Tolerance &low:"), header.tolerance.lowPercent);
    m_pHigh = percent(tr("Tolerance &high:"), header.tolerance.highPercent);

    // The valve data the project's valves are evaluated on: the built-in catalogue, the
    // published library or a file of one's own.
    m_pCatalogue = new QLabel(this);
    m_pCatalogue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The button only opens its menu. Each entry ends in ChooseCatalogue(), directly or after the
    // file dialog, so the label and the stored choice change together.
    auto* choose = new QPushButton(tr("&Change"), this);
    auto* choices = new QMenu(choose);
    choices->addAction(tr("Built-in catalogue"), this, [this] { ChooseCatalogue(std::nullopt); });
    choices->addAction(tr("Published data"), this,
                       [this] { ChooseCatalogue(std::string(doc::kPublishedLibraryName)); });
    choices->addAction(tr("Valve data file..."), this, [this] { ChooseCatalogueFile(); });
    choose->setMenu(choices);
    auto* catalogueRow = new QHBoxLayout;
    catalogueRow->setContentsMargins(0, 0, 0, 0);
    catalogueRow->addWidget(m_pCatalogue, 1);
    catalogueRow->addWidget(choose);
    form->addRow(tr("Valve data:"), catalogueRow);
    // The label has to exist by now, since this call writes to it. It also sets m_cataloguePath,
    // which accept() copies into the header even when the user never touches the button.
    ChooseCatalogue(header.cataloguePath);

    m_pMessage = new QLabel(this);
    m_pMessage->setWordWrap(true);
    m_pMessage->setStyleSheet(QStringLiteral("color: #b00000"));
    m_pMessage->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // QDialog::accept is virtual, so the OK button reaches the override below and its checks, not
    // the base version.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pMessage);
    layout->addWidget(buttons);
}

// Fills the header field by field and stops at the first refusal, so on false the header may be
// half written. Callers must pass a copy they can throw away, as accept() does. Fields without an
// edit here, such as the catalogue path, keep the values the caller put in.
bool CProjectPropertiesDialog::Read(doc::ProjectHeader* header, QString* why) const {
    header->name = m_pName->text().toStdString();
    header->site = m_pSite->text().toStdString();
    header->engineer = m_pEngineer->text().toStdString();
    header->date = m_pDate->text().trimmed().toStdString();
    // The picker's own error is asked for before its fluid is taken, and before the density is
    // parsed, so a bad fluid is the one named when both are wrong.
    if (!m_pFluid->Error().isEmpty()) {
        *why = tr("Fluid: ") + m_pFluid->Error();
        return false;
    }
    header->fluid = m_pFluid->Fluid();
    const core::ParsedQuantity density =
        core::ParseDensity(FieldInput(m_pDensity->text()), FieldDecimalSeparator());
    if (!density.ok()) {
        *why = tr("Density: ") + FromUtf8(density.error);
        return false;
    }
    header->density = density.value;
    // Both limits go through the same steps, each tuple pairing an edit with the header field it
    // fills and the name used in the message. Low comes first, so it is the one reported when both
    // are unreadable.
    for (auto [edit, out, name] :
         {std::tuple{m_pLow, &header->tolerance.lowPercent, QT_TR_NOOP("low")},
          std::tuple{m_pHigh, &header->tolerance.highPercent, QT_TR_NOOP("high")}}) {
        const core::ParsedQuantity value = ParsePercent(edit->text());
        if (!value.ok()) {
            *why = tr("Tolerance %1: ").arg(tr(name)) + FromUtf8(value.error);
            return false;
        }
        *out = value.value;
    }
    // The single values can be read by now; this asks the project whether it accepts the header as
    // a whole, including the catalogue path that accept() set beforehand.
    doc::ProjectFault fault;
    if (!doc::CheckProjectHeader(*header, &fault)) {
        *why = ProjectFaultText(fault);
        return false;
    }
    return true;
}

// No value means the built-in catalogue, the library's fixed name means the published data, and
// other text is shown as a file path. Nothing is loaded or checked here; the header itself is
// untouched until OK.
void CProjectPropertiesDialog::ChooseCatalogue(const std::optional<std::string>& path) {
    m_cataloguePath = path;
    m_pCatalogue->setText(!path                                 ? tr("built-in catalogue")
                          : *path == doc::kPublishedLibraryName ? tr("published data")
                                                                : FromUtf8(*path));
}

void CProjectPropertiesDialog::ChooseCatalogueFile() {
    QFileDialog dialog(this, tr("Valve Data"), QString(),
                       tr("Catalogue files (*.TSK *.tsk *.csv *.json);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        // Stored as an absolute path, so it does not depend on the working directory. Cancelling
        // the file dialog keeps the earlier choice.
        ChooseCatalogue(QFileInfo(dialog.selectedFiles().front()).absoluteFilePath().toStdString());
    }
}

void CProjectPropertiesDialog::accept() {
    // Edits go to a copy, so a refused OK followed by Cancel still leaves Header() with the
    // original values.
    doc::ProjectHeader header = m_header;
    header.cataloguePath = m_cataloguePath;
    QString why;
    if (!Read(&header, &why)) {
        m_pMessage->setText(why);
        m_pMessage->show();
        // Returning without calling QDialog::accept() is what keeps the dialog open.
        return;
    }
    m_header = std::move(header);
    QDialog::accept();
}
