/*
 * Converts between field text and the core's number text, treating every locale decimal point but
 * a comma as '.'.
 */
#include "ui/field_numbers.h"

#include <QLocale>

#include "core/number_format.h"

char FieldDecimalSeparator() {
    return QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

QString FieldText(const std::string& text) {
    return QString::fromStdString(core::LocalizeDecimal(text, FieldDecimalSeparator()));
}

std::string FieldInput(const QString& text) {
    return text.toStdString();
}
