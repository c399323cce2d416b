#pragma once
// A main window on scripted services, with its own documents folder, marker file and settings.
#include "ui/main_window/main_dialog.h"
#include "ui/main_window/destination_list_model.h"

#include "support/model_support.h"
#include "support/ui_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <fstream>
#include <memory>

namespace uitest {

using Names = std::vector<std::wstring>;

// The names the destination list shows, below the new-entry row.
inline Names shownNames(const CAddressBookEditorDlg& d) {
    Names names;
    for (int row = 1; row < d.listModel()->rowCount(); ++row) {
        names.push_back(d.listModel()->index(row, 0).data().toString().toStdWString());
    }
    return names;
}

// Answers file choices from a queue of (path, filter index); an empty queue cancels.
class ScriptedChoices : public ui::FileDialogService {
public:
    bool choose(QWidget*, ui::FileChoice& choice) override {
        requests.push_back(choice);
        if (answers.empty()) return false;
        const auto [path, filter] = answers.front();
        answers.pop_front();
        if (path.empty()) return false;
        choice.path = path;
        choice.filterIndex = filter;
        return true;
    }
    std::vector<ui::FileChoice> requests;
    std::deque<std::pair<std::wstring, int>> answers;
};

// Replaces the field's text as the user does (select all, then paste or delete), which the field
// limits and the window sees as an edit, unlike setText.
inline void typeOver(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    if (text.isEmpty()) {
        edit->del();
    } else {
        edit->insert(text);
    }
}

class EditorFixture {
public:
    explicit EditorFixture(bool japanese) : japanese_(japanese), set_(japanese), lang_(shippedLang(japanese)) {
        messages = std::make_shared<ScriptedMessages>();
        files = std::make_shared<ScriptedFiles>();
        recent = std::make_shared<MemoryRecentFiles>();
    }

    std::wstring path(const QString& name) const { return dir_.filePath(name).toStdWString(); }
    const Lang* lang() const { return lang_.get(); }
    bool japanese() const { return japanese_; }

    // Writes a book with these destinations to name in the fixture's folder.
    std::wstring writeBook(const QString& name, const std::vector<Entry>& entries, const std::wstring& bookName = L"Book") {
        const std::wstring file = path(name);
        auto book = addressbook::createBook(!japanese_, true, file);
        book->setName(bookName);
        for (const Entry& e : entries) addEntry(*book, e);
        if (book->save() != 0) return {};
        return file;
    }

    void writeMarker(const std::string& content) {
        std::ofstream(markerFile(), std::ios::binary | std::ios::trunc) << content;
    }

    ui::EditorServices services() const {
        ui::EditorServices s;
        s.messages = messages;
        s.files = files;
        s.recentFiles = recent;
        s.markerFile = markerFile();
        s.documentsFolder = path(QStringLiteral("Documents"));
        s.codePage = japanese_ ? "CP932" : "CP1252";
        return s;
    }

    std::unique_ptr<CAddressBookEditorDlg> dialog(const std::wstring& target = {}, bool driverLaunched = false) {
        return std::make_unique<CAddressBookEditorDlg>(!japanese_, const_cast<Lang*>(lang_.get()), driverLaunched,
                                                       target, nullptr, services());
    }

    // A dialog initialised on a book of these destinations, shown offscreen.
    std::unique_ptr<CAddressBookEditorDlg> openOn(const std::vector<Entry>& entries) {
        auto d = dialog(writeBook(QStringLiteral("book.zab"), entries));
        if (!d->initialise()) return nullptr;
        d->show();
        return d;
    }

    std::wstring text(const wchar_t* key) const { return lang_->text(key); }

    std::shared_ptr<ScriptedMessages> messages;
    std::shared_ptr<ScriptedFiles> files;
    std::shared_ptr<MemoryRecentFiles> recent;

private:
    std::string markerFile() const { return dir_.filePath(QStringLiteral("destination")).toStdString(); }

    bool japanese_;
    QTemporaryDir dir_;
    ResourceSet set_;
    std::unique_ptr<Lang> lang_;
};

}  // namespace uitest
