/*
 * Maps message kind numbers to catalogue keys, buttons and argument use, and shows a kind as a
 * box. show gets the text through text, which looks up the kind's format and fills it with the
 * caller's argument or the destination limit, then looks up the title and hands both to the
 * MessageService with the kind's style.
 */
#include "ui/services/message_kinds.h"

#include "lang/lang.h"
#include "ui/services/qt_text.h"
#include "ui/services/text_format.h"

#include <array>

namespace ui {
namespace {

constexpr const wchar_t* kError = L"dialog_error";
constexpr const wchar_t* kWarning = L"dialog_warning";
using enum MessageStyle;
using enum MessageArgument;

// Kind n is entry n-1, so the order here is the numbering callers use; moving an entry changes
// which message a number shows.
constexpr std::array<MessageKind, 26> kKinds = {{
    {L"warning_no_addressbookname", kError, Warning, None},
    {L"warning_no_name", kError, Warning, None},
    {L"warning_no_name_furigana", kError, Warning, None},
    {L"warning_no_company", kError, Warning, None},
    {L"warning_no_company_furigana", kError, Warning, None},
    {L"warning_illegal_department_name", kError, Warning, None},
    {L"warning_illegal_fax", kError, Warning, None},
    {L"warning_illegal_mail", kError, Warning, None},
    {L"warning_illegal_ipfax", kError, Warning, None},
    {L"warning_illegal_device", kError, Warning, None},
    {L"warning_illegal_address", kError, Warning, None},
    {L"warning_max_phone", kError, Warning, Limit},
    {L"warning_delete_phone", kWarning, YesNo, Text},
    {L"warning_no_phone_info", kError, Warning, None},
    {L"warning_opne_file", kError, Warning, Text},
    {L"warning_illegal_file", kError, Warning, None},
    {L"warning_file_cannot_create", kError, Warning, None},
    {L"warning_file_cannot_save", kError, Warning, None},
    {L"warning_quit_addressbook", kWarning, YesNoCancel, None},
    {L"warning_cancel_addressbook", kWarning, YesNo, None},
    {L"warning_import_filesize", kError, Warning, Text},
    {L"warning_import_illegal_file", kError, Warning, Text},
    {L"warning_import_cannot_open", kError, Warning, Text},
    {L"warning_export_commas", kWarning, Warning, None},
    {L"warning_export_file_cannot_save", kError, Warning, Text},
    {L"warning_import_out_of_memory", kError, Warning, Text},
}};

// A null catalogue gives an empty text, so show displays nothing.
std::wstring lookUp(const Lang* lang, const wchar_t* key) { return lang ? lang->text(key) : std::wstring(); }

}  // namespace

const MessageKind* messageKind(int kind) {
    // Rejects 0, negatives and numbers past the table before the 1-based kind becomes an index.
    if (kind < 1 || kind > static_cast<int>(kKinds.size())) return nullptr;
    return &kKinds[static_cast<std::size_t>(kind - 1)];
}

std::wstring MessageRoutine::text(int kind, const std::wstring& argument) const {
    const MessageKind* info = messageKind(kind);
    if (!info) return {};
    const std::wstring format = lookUp(lang_, info->messageKey);
    switch (info->argument) {
    case Text:
        return formatWithText(format, argument);
    case Limit:
        // The caller's argument is ignored here; the format always gets kMaxDestinations.
        return formatWithNumber(format, kMaxDestinations);
    case None:
        break;
    }
    return format;
}

int MessageRoutine::show(int kind, const std::wstring& argument) const {
    const MessageKind* info = messageKind(kind);
    if (!info) return 0;
    const std::wstring message = text(kind, argument);
    // An empty text returns 0 without showing a box; an empty title alone does not stop it.
    if (message.empty()) return 0;
    return service_.show(owner_, toQString(lookUp(lang_, info->titleKey)), toQString(message), info->style);
}

}  // namespace ui
