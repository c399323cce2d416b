/*
 * Converts between std::wstring and QString through platform::toUtf16 and fromUtf16, copying
 * UTF-16 code units directly, so Qt neither checks nor replaces any unit.
 */
#include "ui/services/qt_text.h"

#include "platform/utf16.h"

namespace ui {

QString toQString(const std::wstring& text) {
    const std::u16string units = platform::toUtf16(text);
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

std::wstring toWString(const QString& text) {
    return platform::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                   static_cast<std::size_t>(text.size())));
}

}  // namespace ui
