#include "app/early_start.h"

#include <QDir>
#include <QString>

#include "app/command_line.h"
#include "app/startup_values.h"
#include "lang/lang.h"
#include "ui/main_window/book_preload.h"
#include "ui/main_window/destination_sort.h"
#include "ui/services/marker_file.h"

namespace app {

std::vector<std::wstring> parametersOf(int argc, char** argv) {
    std::vector<std::wstring> parameters;
    for (int i = 1; i < argc; ++i) parameters.push_back(QString::fromLocal8Bit(argv[i]).toStdWString());
    return parameters;
}

EarlyStart startEarly(const std::vector<std::wstring>& parameters) {
    EarlyStart early;
    early.lang = std::make_unique<Lang>(wordingFolder(editorFolder()));
    CMyCommandLineInfo commandLine;
    parseCommandLine(commandLine, parameters);
    const std::wstring book = bookToOpen(commandLine, QDir::currentPath().toStdWString());
    if (!book.empty()) early.book = readBookAhead(*early.lang, book);
    return early;
}

std::shared_ptr<ui::BookPreload> readBookAhead(const Lang& lang, const std::wstring& book) {
    // As the main window decides: the layout by the catalogue's language, the line types by the
    // marker file, the list by its first sort. A window that decides otherwise reads the book
    // again itself.
    const ui::SortState sort;
    auto preload = std::make_shared<ui::BookPreload>();
    preload->start(lang.language() != L"japanese", ui::internationalLinesFromMarker(ui::markerFilePath()), book,
                   sort.column(), sort.ascending(sort.column()));
    return preload;
}

}  // namespace app
