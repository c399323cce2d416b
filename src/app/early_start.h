#pragma once
// What the editor begins before its application object exists: the catalogue, and the reading of
// the book the command line names, which then overlaps the rest of the start-up.
#include <memory>
#include <string>
#include <vector>

#include "lang/lang.h"

namespace ui {
class BookPreload;
}

namespace app {

struct EarlyStart {
    std::unique_ptr<Lang> lang;
    // Null when the command line names no book.
    std::shared_ptr<ui::BookPreload> book;
};

// The command line's parameters, without the program, as the application object will give them.
std::vector<std::wstring> parametersOf(int argc, char** argv);

// Reads the catalogue beside the editor and starts reading the book parameters name.
EarlyStart startEarly(const std::vector<std::wstring>& parameters);

// Starts reading book as the main window will open it under the catalogue lang.
std::shared_ptr<ui::BookPreload> readBookAhead(const Lang& lang, const std::wstring& book);

}  // namespace app
