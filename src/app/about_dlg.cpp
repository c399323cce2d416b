/*
 * Builds the About box as a list of text lines. The constructor installs the layout and finds the
 * list and the OK button. OnInitDialog fills the title, the button and the list from the catalogue
 * and from the executable's version block, and exec runs that fill once before the modal loop.
 * When the layout fails, list_ stays null, so every addLine does nothing and exec rejects at once.
 * picojsonNoticeLines turns the embedded notice into display lines, and lines reads the list back
 * as wide strings.
 */
#include "app/about_dlg.h"

#include "app/file_version.h"
#include "lang/lang.h"
#include "platform/environment.h"
#include "platform/utf16.h"
#include "ui/help/help_service.h"
#include "ui/help/help_topics.h"
#include "ui/services/layout_loader.h"
#include "ui/services/qt_text.h"

#include <QListWidget>
#include <QPushButton>
#include <exception>

namespace app {

extern const char kPicojsonNotice[];

const wchar_t* const kChineseCopyright = L"版权所有 (C) 2024 ORVANE。保留所有权利。";

// Splits on '\n'. A last piece without a newline still becomes a line, and the loop stops once
// rest is empty, so a trailing newline adds no empty line. For example, "  * Permission is granted
// \r" yields "Permission is granted", and " *" yields an empty line that separates paragraphs.
std::vector<std::wstring> picojsonNoticeLines() {
    std::vector<std::wstring> lines;
    std::string_view rest(kPicojsonNotice);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The comment's margin: blanks, one '*', one blank.
        const std::size_t star = line.find_first_not_of(" \t");
        if (star != std::string_view::npos && line[star] == '*') {
            line.remove_prefix(star + 1);
            if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        }
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
        lines.push_back(platform::fromUtf8(std::string(line)));
    }
    // The comment opens and closes on lines of their own.
    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

void showAboutBox(QWidget* parent, const Lang* catalogue) {
    CAboutDlg dialog(catalogue, parent);
    dialog.exec();
}

}  // namespace app

namespace {

constexpr int kTemplate = 136;
constexpr std::uint16_t kSimplifiedChinese = 2052;
const wchar_t* const kSeparator = L"--------------------------------";

}  // namespace

// When the layout cannot be installed, the help key and the controls are skipped and list_ stays
// null, which hasLayout and exec rely on.
CAboutDlg::CAboutDlg(const Lang* catalogue, QWidget* parent) : QDialog(parent), catalogue_(catalogue) {
    if (!ui::installLayout(this, kTemplate)) return;
    ui::addHelpKey(this, catalogue, ui::helpTopicForTemplate(kTemplate));
    list_ = findChild<QListWidget*>(QStringLiteral("aboutList"));
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("okButton")))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// A null catalogue gives an empty text for every key.
std::wstring CAboutDlg::text(const wchar_t* key) const { return catalogue_ ? catalogue_->text(key) : std::wstring(); }

void CAboutDlg::addLine(const std::wstring& line) {
    if (list_) list_->addItem(ui::toQString(line));
}

bool CAboutDlg::OnInitDialog() {
    // Set before any work, so exec does not fill the list again after a fill that threw part-way.
    initialised_ = true;
    try {
        setWindowTitle(ui::toQString(text(L"dialog_about")));
        if (auto* ok = findChild<QPushButton*>(QStringLiteral("okButton"))) ok->setText(ui::toQString(text(L"ok")));

        // Without a readable block both lines still appear, with empty values.
        const auto version = app::FileVersion::create(app::executablePath());
        // Without a readable version block the label is still shown, followed by a blank and an
        // empty value.
        addLine(text(L"about_version") + L" " + (version ? version->fileVersion() : std::wstring()));
        if (platform::userUiLanguage() == kSimplifiedChinese)
            addLine(app::kChineseCopyright);
        else
            addLine(version ? version->legalCopyright() : std::wstring());
        // Two empty lines separate the editor's own lines from the library notice.
        addLine(L"");
        addLine(L"");
        addLine(kSeparator);
        addLine(L"picojson");
        addLine(kSeparator);
        for (const std::wstring& line : app::picojsonNoticeLines()) addLine(line);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int CAboutDlg::exec() {
    // Without its layout the box cannot be built, as a missing template would not be.
    if (!hasLayout()) {
        setResult(Rejected);
        return Rejected;
    }
    // Tests may already have filled the box. The result is ignored, so the box opens with whatever
    // was filled.
    if (!initialised_) OnInitDialog();
    return QDialog::exec();
}

std::vector<std::wstring> CAboutDlg::lines() const {
    std::vector<std::wstring> out;
    if (!list_) return out;
    for (int i = 0; i < list_->count(); ++i) out.push_back(ui::toWString(list_->item(i)->text()));
    return out;
}
