// Time from launch to the first painted window: the editor's start-up on a book, or a minimal
// Qt dialog as the peer. startup_ratio.py runs both side by side. The launcher passes its clock
// (CLOCK_REALTIME, ns) in ZAB_BENCH_LAUNCHED_NS; the program prints milliseconds since then
// once its window has been painted, and ends. With ZAB_BENCH_PHASES set it also reports the
// phases of the editor's start-up on stderr.
//
//   startup_window minimal
//   startup_window editor BOOK
//   startup_window make-book BOOK COUNT [japanese]
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "addressbook/book.h"
#include "addressbook/create_book.h"
#include "addressbook/editable_person.h"
#include "app/resource_set.h"
#include "app/single_instance.h"
#include "app/startup_values.h"
#include "lang/lang.h"
#include "ui/main_window/main_dialog.h"

namespace {

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

QElapsedTimer sinceMain;
bool phases = false;

void phase(const char* name) {
    if (phases) std::fprintf(stderr, "%-28s %8.2f ms\n", name, sinceMain.nsecsElapsed() / 1e6);
}

// Prints the time since launch once window has painted, then quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // The rest of the window paints in the same pass; measure once it is through.
            QTimer::singleShot(0, [] {
                phase("painted");
                const char* launched = std::getenv("ZAB_BENCH_LAUNCHED_NS");
                const double ms = launched ? (nowNs() - std::atoll(launched)) / 1e6 : sinceMain.nsecsElapsed() / 1e6;
                std::printf("%.3f\n", ms);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

int minimal(QApplication& application) {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Minimal"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("A minimal dialog.")));
    layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    FirstPaint watch(&dialog);
    dialog.show();
    return application.exec();
}

// The editor's own start-up, as the application runs it when the driver names a book.
int editor(QApplication& application, const std::wstring& book) {
    const std::wstring folder = app::editorFolder();
    const std::wstring name = app::instanceName(L"startup_window", app::currentUserName());
    app::InstanceLock lock;
    if (!lock.acquire(name)) return 2;
    phase("instance lock");
    Lang lang(app::wordingFolder(folder));
    phase("catalogue read");
    const bool registered = app::registerResourceSet(folder, lang.language());
    const bool westernLayout = app::westernLayout(lang.language(), registered);
    phase("resource set registered");
    CAddressBookEditorDlg dialog(westernLayout, &lang, true, book, nullptr);
    phase("dialog and layout built");
    app::InstanceServer server(QString::fromStdWString(name), [] {});
    server.listen(app::instanceSocketName(name));
    phase("instance socket");
    if (!dialog.initialise()) return 3;
    phase("book opened and listed");
    FirstPaint watch(&dialog);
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
    sinceMain.start();
    phases = std::getenv("ZAB_BENCH_PHASES") != nullptr;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make-book" && argc >= 4) {
        return makeBook(QString::fromLocal8Bit(argv[2]).toStdWString(), std::atoi(argv[3]),
                        argc > 4 && std::string(argv[4]) == "japanese");
    }
    QApplication application(argc, argv);
    phase("application");
    if (mode == "minimal") return minimal(application);
    if (mode == "editor" && argc >= 3) return editor(application, QString::fromLocal8Bit(argv[2]).toStdWString());
    std::fprintf(stderr, "usage: startup_window minimal | editor BOOK | make-book BOOK COUNT [japanese]\n");
    return 64;
}
