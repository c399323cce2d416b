#pragma once
// LegacyParser: reads the legacy CSV list; its export half is in legacy_writer.cpp.
// The legacy CSV address book: one destination per line, 18 columns, no header. Read by parse;
// written by compose and write for the export.
#include <string>

#include "formats/parser.h"

class LegacyParser : public Parser {
public:
    using Parser::Parser;

    int compose() override;
    bool write(const std::wstring& path) override;
    int parseBytes(std::string_view bytes) override;

    // The bytes compose built: CSV in the ANSI code page, rows closed by CR LF.
    const std::string& composed() const { return composed_; }

private:
    int read(std::string_view bytes);

    std::string composed_;
};
