// The editor's start-up as the application runs it when the driver names a book, timed from
// launch to the first paint of its window; startup_minimal is the peer, and window_ratios.py
// runs both side by side. The launcher passes its clock (CLOCK_REALTIME, ns) in
// ZAB_BENCH_LAUNCHED_NS; the program prints the milliseconds since then and ends. With
// ZAB_BENCH_PHASES set it also reports the phases of the start-up on stderr.
//
//   startup_window editor BOOK
//   startup_window make-book BOOK COUNT [japanese]
#include <QApplication>
#include <QElapsedTimer>
#include <QUiLoader>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "addressbook/book.h"
#include "addressbook/create_book.h"
#include "addressbook/editable_person.h"
#include "app/early_start.h"
#include "app/font_warm_up.h"
#include "app/resource_set.h"
#include "app/single_instance.h"
#include "app/startup_values.h"
#include "lang/lang.h"
#include "ui/main_window/main_dialog.h"

#include "first_paint.h"

namespace {

using startup::phase;
using startup::phases;

// The editor's own start-up, as the application runs it when the driver names a book.
int editor(QApplication& application, app::FontWarmUp& fonts, app::EarlyStart& early, const std::wstring& book) {
    const std::wstring folder = app::editorFolder();
    const std::wstring name = app::instanceName(L"startup_window", app::currentUserName());
    app::InstanceLock lock;
    if (!lock.acquire(name)) return 2;
    phase("instance lock");
    Lang& lang = *early.lang;
    const bool registered = app::registerResourceSet(folder, lang.language());
    const bool westernLayout = app::westernLayout(lang.language(), registered);
    phase("resource set registered");
    ui::EditorServices services;
    services.preload = early.book;
    services.fontsReady = [&fonts] {
        fonts.wait();
        phase("font configuration read");
    };
    CAddressBookEditorDlg dialog(westernLayout, &lang, true, book, nullptr, services);
    phase("dialog and layout built");
    app::InstanceServer server(QString::fromStdWString(name), [] {});
    server.listen(app::instanceSocketName(name));
    phase("instance socket");
    if (phases) {
        // The parts of opening, each on its own (the dialog then does them again).
        QElapsedTimer part;
        part.start();
        auto probe = addressbook::createBook(westernLayout, true, book);
        const int loaded = probe->load();
        std::fprintf(stderr, "%-28s %8.2f ms (probe, code %d)\n", "book load alone", part.nsecsElapsed() / 1e6, loaded);
    }
    if (!dialog.initialise()) return 3;
    phase("book opened and listed");
    if (phases) {
        QElapsedTimer part;
        part.start();
        dialog.rebuildList();
        std::fprintf(stderr, "%-28s %8.2f ms (probe)\n", "list rebuilt alone", part.nsecsElapsed() / 1e6);
    }
    startup::FirstPaint watch(&dialog, [] {
        // What a loader made with the plugin folders costs (it loads the designer plugins).
        QElapsedTimer probe;
        probe.start();
        QUiLoader withPlugins;
        std::fprintf(stderr, "%-28s %8.2f ms (probe)\n", "loader with plugin folders", probe.nsecsElapsed() / 1e6);
    });
    dialog.show();
    phase("shown");
    return application.exec();
}

int makeBook(const std::wstring& path, int count, bool japanese) {
    auto book = addressbook::createBook(!japanese, true, path);
    book->setName(L"Bench");
    for (int i = 0; i < count; ++i) {
        const std::wstring n = std::to_wstring((i * 7919) % count);
        auto person = book->createPerson();
        addressbook::PersonValues values;
        values.add(0, L"Yamada Taro " + n).add(2, L"Orchard Trading " + std::to_wstring(i % 37));
        if (japanese) values.add(1, L"\u3084\u307e\u3060 " + n);
        values.add(4, L"Sales " + std::to_wstring(i % 11)).add(100, L"03-1234-" + n);
        values.add(200, L"taro" + n + L"@mail.example.co.jp");
        if (!person->setAll(values) || !book->addPerson(person)) return 4;
    }
    return book->save() == 0 ? 0 : 5;
}

}  // namespace

int main(int argc, char** argv) {
    startup::sinceMain.start();
    startup::phases = std::getenv("ZAB_BENCH_PHASES") != nullptr;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make-book" && argc >= 4) {
        return makeBook(QString::fromLocal8Bit(argv[2]).toStdWString(), std::atoi(argv[3]),
                        argc > 4 && std::string(argv[4]) == "japanese");
    }
    app::FontWarmUp fonts;
    // As the application begins them when the driver names a book.
    app::EarlyStart early;
    const std::wstring book = argc >= 3 ? QString::fromLocal8Bit(argv[2]).toStdWString() : std::wstring();
    if (mode == "editor" && !book.empty()) {
        early.lang = std::make_unique<Lang>(app::wordingFolder(app::editorFolder()));
        early.book = app::readBookAhead(*early.lang, book);
        phase("catalogue read, book begun");
    }
    QApplication application(argc, argv);
    phase("application");
    if (mode == "editor" && !book.empty()) return editor(application, fonts, early, book);
    std::fprintf(stderr, "usage: startup_window editor BOOK | make-book BOOK COUNT [japanese]\n");
    return 64;
}
