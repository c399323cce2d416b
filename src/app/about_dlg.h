#pragma once
// CAboutDlg.
// The About box: the editor's version and copyright from its own version block, then the licence
// notice of the JSON library the catalogue is read with.
#include <QDialog>
#include <string>
#include <vector>

class Lang;
class QListWidget;

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    // catalogue may be null (every text is then empty).
    explicit CAboutDlg(const Lang* catalogue, QWidget* parent = nullptr);

    // Fills title, button and list; false when filling stopped early on an error (the dialog
    // still opens with what was filled). exec calls it once; tests call it without a modal loop.
    bool OnInitDialog();
    // Without its layout ends at once with Rejected.
    int exec() override;

    bool hasLayout() const { return list_ != nullptr; }
    QListWidget* list() const { return list_; }
    std::vector<std::wstring> lines() const;

private:
    std::wstring text(const wchar_t* key) const;
    void addLine(const std::wstring& line);

    const Lang* catalogue_;
    QListWidget* list_ = nullptr;
    bool initialised_ = false;
};

namespace app {

// The copyright line shown instead of the version block's one for Simplified Chinese (2052).
extern const wchar_t* const kChineseCopyright;

// picojson's notice one line per list line, its paragraphs apart by an empty line.
std::vector<std::wstring> picojsonNoticeLines();

// The main dialog's About command: the box, modal over parent.
void showAboutBox(QWidget* parent, const Lang* catalogue);

}  // namespace app
