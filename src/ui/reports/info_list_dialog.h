#pragma once
// Common ground of the read-only dialogs that show a two-column list (item and value) under a
// caption, with an OK button. The content is built at construction; a dialog that could not be
// built ends at once with Rejected when run.
#include <QDialog>
#include <string>

class Lang;
class QTreeWidget;

namespace ui {

class InfoListDialog : public QDialog {
    Q_OBJECT
public:
    int exec() override;

    // False when the content could not be built (no object, no layout, an error).
    bool isReady() const { return ready_; }
    QTreeWidget* list() const { return list_; }

protected:
    InfoListDialog(int templateId, const Lang* lang, const wchar_t* titleKey, const wchar_t* captionKey,
                   QWidget* parent);

    std::wstring text(const wchar_t* key) const;
    void addRow(const std::wstring& item, const std::wstring& value);
    void setReady(bool ready) { ready_ = ready && list_ != nullptr; }

private:
    const Lang* lang_;
    QTreeWidget* list_ = nullptr;
    bool ready_ = false;
};

}  // namespace ui
