// Draws the editor's windows offscreen on small sample books and saves them as the pictures in
// docs/: the two layouts, the find field at work, and the group editor.
//
//   window_shots OUTPUT_FOLDER     (run from the build's bin folder, beside the resource sets)
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QResource>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "addressbook/address.h"
#include "addressbook/book.h"
#include "addressbook/create_book.h"
#include "addressbook/editable_group.h"
#include "addressbook/editable_person.h"
#include "addressbook/group.h"
#include "app/resource_set.h"
#include "app/startup_values.h"
#include "lang/lang.h"
#include "ui/groups/edit_group_dialog.h"
#include "ui/main_window/main_dialog.h"

namespace {

// Values for one sample destination; the western samples leave reading empty, and an empty fax or
// mail gives the destination no such address.
struct Sample {
    std::wstring name, reading, company, department, fax, mail;
};

const std::vector<Sample> kWestern = {
    {L"Anna Becker", L"", L"Northwind Trading", L"Sales", L"030-1234-5678", L"anna.becker@northwind.example"},
    {L"Ben Carter", L"", L"Harbour Logistics", L"Dispatch", L"040-2222-1000", L""},
    {L"Clara Diaz", L"", L"Northwind Trading", L"Accounts", L"030-1234-5690", L"clara.diaz@northwind.example"},
    {L"David Evans", L"", L"Evans & Sons", L"", L"0161-555-0199", L""},
    {L"Front desk", L"", L"Lakeside Clinic", L"Reception", L"020-7946-0018", L""},
    {L"Grace Hall", L"", L"Summit Legal", L"Contracts", L"", L"grace.hall@summit.example"},
};

const std::vector<Sample> kJapanese = {
    {L"山田太郎", L"やまだたろう", L"東和商事", L"営業部", L"03-1234-5678", L"yamada@towa.example.jp"},
    {L"佐藤花子", L"さとうはなこ", L"みなと物産", L"経理課", L"06-2345-6789", L""},
    {L"鈴木一郎", L"すずきいちろう", L"北斗電機", L"技術部", L"011-222-3333", L""},
    {L"田中次郎", L"たなかじろう", L"青空運輸", L"配送センター", L"092-444-5555", L""},
    {L"総務部", L"そうむぶ", L"東和商事", L"", L"03-1234-5600", L""},
};

// Builds and saves a book at path and returns that path for the editor to open. The western book
// is made with nonJapanese set, so key 1 is given only in the Japanese book. Name, company and
// department go to keys 0, 2 and 4; fax and mail go to addresses 100 and 200.
std::wstring makeBook(const QString& path, const std::wstring& title, const std::vector<Sample>& samples, bool japanese) {
    auto book = addressbook::createBook(!japanese, true, path.toStdWString());
    book->setName(title);
    for (const Sample& s : samples) {
        auto person = book->createPerson();
        addressbook::PersonValues values;
        values.add(0, s.name).add(2, s.company).add(4, s.department);
        if (japanese) values.add(1, s.reading);
        values.add(100, s.fax).add(200, s.mail);
        // setAll commits nothing unless every value passes and the address set is complete; a
        // sample that fails is left out and the shots go on.
        if (person->setAll(values)) book->addPerson(person);
    }
    auto group = book->createGroup();
    group->set(1000, japanese ? L"営業先" : L"Northwind");
    if (japanese) group->set(1001, L"えいぎょうさき");
    book->addGroup(group);
    // Each address whose destination's company (key 2, read through the address) contains the text
    // joins the group, so for the western book both Northwind Trading destinations join with their
    // fax and mail addresses.
    for (addressbook::Group* g : book->groups()) {
        for (addressbook::Address* address : book->addresses()) {
            if (address->property(2).find(japanese ? L"東和" : L"Northwind") != std::wstring::npos) g->addMember(address, 0);
        }
    }
    // The editor receives only the path, so the book has to be on disk before it opens.
    book->save();
    return path.toStdWString();
}

// A few passes of the event loop let pending layout and paint events run before a window is
// grabbed.
void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Renders the window to a pixmap and writes it in the format its .png suffix names, reporting each
// file on stdout.
bool save(QWidget* window, const QString& file) {
    settle();
    const bool ok = window->grab().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(file));
    return ok;
}

bool shoot(const QString& out, bool japanese) {
    const std::wstring folder = app::editorFolder();
    const std::wstring language = japanese ? L"japanese" : L"english";
    // Set before Lang and the dialogs below are constructed.
    setenv("ZAB_UI_LANGID", japanese ? "0x0411" : "0x0409", 1);
    Lang lang(app::wordingFolder(folder));
    if (!app::registerResourceSet(folder, language)) return false;
    // The temporary folder and the book in it are deleted when shoot returns.
    QTemporaryDir temp;
    const std::wstring book = makeBook(temp.filePath(japanese ? "取引先.zab" : "Customers.zab"),
                                       japanese ? L"取引先" : L"Customers", japanese ? kJapanese : kWestern, japanese);
    bool ok = true;
    {
        CAddressBookEditorDlg dialog(!japanese, &lang, true, book, nullptr);
        if (!dialog.initialise()) return false;
        dialog.resize(680, 700);
        dialog.show();
        ok &= save(&dialog, out + (japanese ? "/editor-japanese.png" : "/editor-western.png"));
        if (!japanese) {
            // The find field at work: part of a company name.
            dialog.controls().filterEdit->setText(QStringLiteral("north"));
            // Row 1 is the second row of the list as filtered.
            dialog.controls().destinationList->selectRow(1);
            ok &= save(&dialog, out + "/editor-find.png");
        }
        // Opens as a child of the editor, on the book the editor has loaded.
        EditGroupDialog groups(!japanese, dialog.book(), &lang, {}, &dialog);
        if (groups.initialise()) {
            groups.show();
            ok &= save(&groups, out + (japanese ? "/groups-japanese.png" : "/groups-western.png"));
        }
    }
    // Releases this language's resource set before the next call registers its own.
    QResource::unregisterResource(QString::fromStdWString(app::resourceSetPath(folder, language)));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // The Japanese samples need the driver's Japanese code page; the western ones are plain ASCII.
    setenv("ZAB_ANSI_CODEPAGE", "CP932", 1);
    QApplication application(argc, argv);
    // Arguments are checked after QApplication is built, which may take its own options out of
    // argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_shots OUTPUT_FOLDER\n");
        return 64;
    }
    // A relative folder is made absolute against the current folder; mkpath creates missing
    // parents and also succeeds when the folder exists.
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    // && stops at the first failure, so a failed western run skips the Japanese shots.
    const bool ok = shoot(out, false) && shoot(out, true);
    return ok ? 0 : 1;
}
