#include "app/code_page_check.h"

#include <QString>

#include "lang/lang.h"
#include "ui/services/message_service.h"
#include "ui/services/text_format.h"

namespace app {

bool acceptCodePageSetting(const std::string& unusableSetting, const Lang& lang, ui::MessageService& messages) {
    if (unusableSetting.empty()) return true;
    const std::wstring value = QString::fromLocal8Bit(unusableSetting).toStdWString();
    std::wstring format = lang.text(L"warning_codepage_unknown");
    // Without a catalogue the editor still must not start on a code page it cannot use.
    if (format.empty()) format = L"The code page \"%s\" set in ZAB_ANSI_CODEPAGE does not exist.";
    messages.show(nullptr, QString::fromStdWString(lang.text(L"dialog_error")),
                  QString::fromStdWString(ui::formatWithText(format, value)), ui::MessageStyle::Warning);
    return false;
}

}  // namespace app
