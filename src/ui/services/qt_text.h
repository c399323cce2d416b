#pragma once
// Conversions between the core's wide strings and QString that keep lone surrogates as they are
// (QString::fromStdWString would replace them).
#include <QString>
#include <string>

namespace ui {

QString toQString(const std::wstring& text);
std::wstring toWString(const QString& text);

}  // namespace ui
