/*
 * Offers SYLK data to other programs through Qt's clipboard. Both setters end in Put, where a null
 * text pointer means that no plain text is offered.
 */
#include "platform/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include "platform/qt/cp1252.h"

namespace qtp {

bool QtClipboard::SetData(fw::ClipboardFormat format, const std::uint8_t* data, std::size_t size) {
    return Put(format, data, size, nullptr);
}

bool QtClipboard::SetDataWithText(fw::ClipboardFormat format, const std::uint8_t* data,
                                  std::size_t size, const std::string& text) {
    return Put(format, data, size, &text);
}

bool QtClipboard::Put(fw::ClipboardFormat format, const std::uint8_t* data, std::size_t size,
                      const std::string* text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Refused before anything is placed, so the clipboard keeps what it held.
    if (clipboard == nullptr || format != fw::ClipboardFormat::Sylk) {
        return false;
    }
    auto* mime = new QMimeData;
    // QByteArray copies the bytes, so the caller's buffer need not outlive the call.
    mime->setData(QString::fromLatin1(kSylkMimeType),
                  QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (text != nullptr) {
        mime->setText(FromCp1252(*text));
    }
    // The clipboard takes ownership of mime, so it must not be deleted here.
    clipboard->setMimeData(mime);
    return true;
}

}  // namespace qtp
