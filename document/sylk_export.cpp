/*
 * Writes the document's settings table as SYLK text and puts it on the clipboard together with a
 * tab-separated version. Copying empties the shared byte buffer, lets BuildSylk append the records
 * to it through a small chained writer, and then hands it over. Both texts take their rows from a
 * SettingsTable over the document, so they agree row for row.
 */
#include <charconv>
#include <cstring>

#include "core/kv_eval.h"
#include "document/quentorix_doc.h"
#include "document/settings_table.h"

namespace doc {

namespace {

// Writes the records of one SYLK text into a byte buffer, each ended by CR LF.
class SylkWriter {
  public:
    explicit SylkWriter(CByteBuffer& buffer) : m_buffer(buffer) {}

    SylkWriter& Text(const char* s) {
        m_buffer.AppendText(s);
        return *this;
    }
    SylkWriter& Quoted(const char* s) {
        m_buffer.AppendByte('"');
        m_buffer.AppendText(s);
        m_buffer.AppendByte('"');
        return *this;
    }
    SylkWriter& Int(int v) {
        // A 32-bit int takes at most 11 characters, as in -2147483648, which leaves room for the
        // terminator.
        char text[16];
        *std::to_chars(text, text + sizeof text - 1, v).ptr = '\0';
        return Text(text);
    }
    SylkWriter& Zeros(int n) {
        for (int i = 0; i < n; ++i) {
            m_buffer.AppendByte('0');
        }
        return *this;
    }
    // Six digits after a point whatever the locale, as "%f" prints in the C locale.
    SylkWriter& Fixed(double v) {
        // The largest double has 309 digits before the point; with sign, point and six decimals
        // that is 317 characters, so the conversion fits.
        char text[400];
        *std::to_chars(text, text + sizeof text - 1, v, std::chars_format::fixed, 6).ptr = '\0';
        return Text(text);
    }
    void End() {
        m_buffer.AppendByte('\r');
        m_buffer.AppendByte('\n');
    }

  private:
    CByteBuffer& m_buffer;
};

}  // namespace

void CQuentorixDoc::OnEditCopy() {
    CByteBufferRelease release(m_buffer);
    // BuildSylk only appends, so text from an earlier use must be gone before it starts.
    m_buffer.Free();
    if (m_nManufacturers == 0 || m_pSize == nullptr) {
        return;
    }
    // The cells carry every digit and the number formats round them; the plain text carries
    // the strings the table shows.
    const SettingsTable table(*this);
    BuildSylk(table.PositionDecimals(), table.SizeKvDecimals());
    m_buffer.CopyToClipboard(fw::ClipboardFormat::Sylk, table.TabText());
}

void CQuentorixDoc::BuildSylk(int nPosDecimals, int nKvDecimals) {
    if (m_nManufacturers == 0 || m_pSize == nullptr) {
        return;
    }
    const int a = nPosDecimals;
    const int b = nKvDecimals;
    const SettingsTable table(*this);
    SylkWriter w(m_buffer);
    // SYLK numbers the P records from 0 in file order: General is 0, positions 1, Kv 2, and the
    // red variants 3 and 4. The F records below refer to these numbers, so the order must not
    // change.
    w.Text("ID;PQuentorix").End();
    w.Text("P;PGeneral").End();
    w.Text("P;P0.").Zeros(a).End();
    w.Text("P;P0.").Zeros(b).End();
    w.Text("P;P[Red]0.").Zeros(a).End();
    w.Text("P;P[Red]0.").Zeros(b).End();
    // Three title rows, an empty one and the captions come before the data, so 10 rows give Y15
    // and row k stands at k + 6.
    w.Text("B;Y").Int(table.Rows() + 5).Text(";X2").End();
    w.Text("O;L").End();
    w.Text("F;SM8;R1").End();
    w.Text("F;SM8;R2").End();
    w.Text("F;SM8;R3").End();
    w.Text("F;SD;R5").End();
    w.Text("F;P1;FF").Int(a).Text("G;C1").End();
    w.Text("F;P2;FF").Int(b).Text("G;C2").End();
    w.Text("C;Y1;X1;K").Quoted(table.ManufacturerLine().c_str()).End();
    w.Text("C;Y2;X1;K").Quoted(table.TypeLine().c_str()).End();
    w.Text("C;Y3;X1;K").Quoted(table.SizeLine().c_str()).End();
    w.Text("C;Y5;X1;K").Quoted(SettingsTable::kPositionCaption).End();
    // Without a Y field the cell stays on the row of the record before it, here row 5.
    w.Text("C;X2;K").Quoted(SettingsTable::kKvCaption).End();
    for (int k = 0; k < table.Rows(); ++k) {
        const float p = table.Position(k);
        const double kv = table.KvExact(k);
        // Table points are shown in red. The F record sets both format and cell, so the C record
        // after it needs no coordinates; other rows keep their column's format.
        if (table.IsTablePoint(k)) {
            w.Text("F;P3;FF").Int(a).Text("G;Y").Int(k + 6).Text(";X1").End();
            w.Text("C;K").Fixed(p).End();
            w.Text("F;P4;FF").Int(b).Text("G;X2").End();
            w.Text("C;K").Fixed(kv).End();
        } else {
            w.Text("C;Y").Int(k + 6).Text(";X1;K").Fixed(p).End();
            w.Text("C;X2;K").Fixed(kv).End();
        }
    }
    w.Text("E").End();
}

}  // namespace doc
