#pragma once
// Shared helpers of the dialog tests: the shipped catalogue in either language, a registered
// resource set, scripted message and file-dialog services.
#include "lang/lang.h"
#include "ui/services/file_dialog_service.h"
#include "ui/services/message_service.h"
#include "ui/services/settings_store.h"

#include <QResource>
#include <QString>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

// The shipped catalogue; its index picks the language from the user-interface language id.
inline std::unique_ptr<Lang> shippedLang(bool japanese) {
    setenv("ZAB_UI_LANGID", japanese ? "0x0411" : "0x0409", 1);
    auto lang = std::make_unique<Lang>(L"" ZAB_SOURCE_DIR "/resources/wording/");
    unsetenv("ZAB_UI_LANGID");
    return lang;
}

// Registers one of the two built resource sets for the life of the object.
class ResourceSet {
public:
    explicit ResourceSet(bool japanese)
        : path_(QStringLiteral(ZAB_BIN_DIR "/%1").arg(japanese ? "resource_jp.rcc" : "resource_other.rcc")),
          registered_(QResource::registerResource(path_)) {}
    ~ResourceSet() {
        if (registered_) QResource::unregisterResource(path_);
    }
    ResourceSet(const ResourceSet&) = delete;
    ResourceSet& operator=(const ResourceSet&) = delete;
    bool registered() const { return registered_; }

private:
    QString path_;
    bool registered_;
};

struct ShownMessage {
    QString title;
    QString text;
    ui::MessageStyle style;
};

// Records every box and answers from a queue (OK, or No for a question, when the queue is empty).
class ScriptedMessages : public ui::MessageService {
public:
    int show(QWidget*, const QString& title, const QString& text, ui::MessageStyle style) override {
        shown.push_back({title, text, style});
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return style == ui::MessageStyle::Warning ? ui::IdOk : ui::IdNo;
    }
    std::vector<ShownMessage> shown;
    std::deque<int> answers;
};

// Records every request and answers from a queue of paths; an empty queue or an empty path
// cancels.
class ScriptedFiles : public ui::FileDialogService {
public:
    bool choose(QWidget*, ui::FileChoice& choice) override {
        requests.push_back(choice);
        if (answers.empty()) return false;
        const std::wstring path = answers.front();
        answers.pop_front();
        if (path.empty()) return false;
        choice.path = path;
        return true;
    }
    std::vector<ui::FileChoice> requests;
    std::deque<std::wstring> answers;
};

class MemoryRecentFiles : public ui::RecentFilesStore {
public:
    std::vector<std::wstring> load() override {
        ++loads;
        return files;
    }
    void store(const std::vector<std::wstring>& list) override {
        ++stores;
        files = list;
    }
    std::vector<std::wstring> files;
    int loads = 0;
    int stores = 0;
};

}  // namespace uitest
