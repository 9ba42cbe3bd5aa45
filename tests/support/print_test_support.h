#pragma once

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <string>
#include <vector>

#include "framework/services.h"

namespace printtest {

// Message boxes that only remember what they were asked to show.
class RecordingBoxes final : public fw::MessageBoxes {
  public:
    std::vector<std::string> texts;
    int Show(const std::string& text, unsigned) override {
        texts.push_back(text);
        return 1;
    }
};

// Installs the recording message boxes for a scope.
class ScopedBoxes {
  public:
    explicit ScopedBoxes(RecordingBoxes& boxes) : m_services({nullptr, &boxes, nullptr, nullptr}) {}
    ScopedBoxes(const ScopedBoxes&) = delete;
    ScopedBoxes& operator=(const ScopedBoxes&) = delete;

  private:
    fw::ScopedServices m_services;
};

// What a PDF file says about its pages: how many, and the first one's size in points.
struct PdfPages {
    bool readable = false;
    int count = 0;
    double width = 0;
    double height = 0;
};

inline PdfPages ReadPdfPages(const QString& path) {
    PdfPages pages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return pages;
    }
    const QString text = QString::fromLatin1(file.readAll());
    pages.readable = text.startsWith(QLatin1String("%PDF-"));
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    pages.count = static_cast<int>(text.count(page));
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)"));
    const QRegularExpressionMatch m = box.match(text);
    if (m.hasMatch()) {
        pages.width = m.captured(3).toDouble() - m.captured(1).toDouble();
        pages.height = m.captured(4).toDouble() - m.captured(2).toDouble();
    }
    return pages;
}

}  // namespace printtest
