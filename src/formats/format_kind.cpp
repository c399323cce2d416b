/*
 * Maps format selectors and format names to FormatKind and back. Names are matched exactly and are
 * case-sensitive.
 */
#include "formats/format_kind.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, FormatKind>, 5> kNames{{
    {"legacy", FormatKind::Legacy},
    {"tamsin", FormatKind::Tamsin},
    {"wrenlet", FormatKind::Wrenlet},
    {"vcard", FormatKind::VCard},
    {"mailcsv", FormatKind::MailCsv},
}};

}  // namespace

FormatKind formatKindOfSelector(int selector) {
    // Selector 3 gives VCard; 0, 7 or -1 give Legacy.
    return selector >= 1 && selector <= 4 ? static_cast<FormatKind>(selector) : FormatKind::Legacy;
}

std::string formatName(FormatKind kind) {
    for (const auto& [name, named] : kNames) {
        if (named == kind) return std::string(name);
    }
    return "legacy";
}

std::optional<FormatKind> formatKindNamed(std::string_view name) {
    // The manual and the README have long documented "csv" for a mail client's CSV.
    if (name == "csv") return FormatKind::MailCsv;
    for (const auto& [known, kind] : kNames) {
        if (known == name) return kind;
    }
    return std::nullopt;
}
