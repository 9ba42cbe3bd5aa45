#pragma once

#include <QString>
#include <string>

// Numbers in the desktop's fields: typed with the locale's decimal separator and read by
// core/units (the other of "." and "," refused there), shown in the locale's form from the text
// core/number_format writes, so that a value shown can be edited and typed back.
//
//   core::ParseFlow(FieldInput(field->text()), unit, zero, FieldDecimalSeparator())
//   label->setText(FieldText(core::FormatFlow(flowLh, unit)))

// The decimal separator of the user's locale (QLocale()): ',' or '.'.
char FieldDecimalSeparator();

// Text of core/number_format with its decimal points in the locale's separator.
QString FieldText(const std::string& text);

// A field's text as core/units reads it (UTF-8).
std::string FieldInput(const QString& text);
