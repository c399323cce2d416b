#pragma once
// VCardParser: the "vcard" format.
// vCard files (2.1, 3.0 and 4.0, any mix of cards and versions in one file): what mail clients,
// phones and web mail export. Read by parse and parseBytes; written as 4.0 by compose and write.
#include <string>
#include <string_view>

#include "formats/parser.h"

class VCardParser : public Parser {
public:
    using Parser::Parser;

    int parse(const std::wstring& path) override;
    // Reads a whole file's bytes into records; a ParseResult code.
    int parseBytes(std::string_view bytes) override;

    int compose() override;
    bool write(const std::wstring& path) override;

    // Dialled in place of the "+" of a foreign fax number; empty for the language's default.
    void setInternationalPrefix(std::wstring digits) { internationalPrefix_ = std::move(digits); }

    // The bytes compose built: UTF-8, CR LF, folded at 75 octets.
    const std::string& composed() const { return composed_; }

private:
    int readBytes(std::string_view bytes);

    std::wstring internationalPrefix_;
    std::string composed_;
};
