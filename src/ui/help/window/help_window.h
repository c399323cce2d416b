#pragma once
// The editor's own help window: contents, index and full-text search beside a text browser with
// back and forward. It is not modal: it stays usable while the dialogs run, whichever of them is
// in front. One window per process; it remembers its size in the per-user settings.
#include <QString>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "ui/help/help_window_calls.h"

class QHelpContentWidget;
class QHelpEngine;
class QHelpIndexWidget;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace ui {

class HelpBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // The open window, or null.
    static HelpWindow* instance();
    // The window on collection, made with texts when there is none or when the open one shows
    // another collection. Null when collection cannot be opened as a help collection.
    static HelpWindow* obtain(const HelpTexts& texts, const QString& collection);
    // Closes and deletes the open window; the application calls it before it ends.
    static void discard();

    ~HelpWindow() override;

    const QString& collection() const { return collection_; }
    // Shows topic (a page path such as "/Orvadres/IDH_ADDRBOOK_DLG.htm") and brings the window
    // in front of the dialog that is running.
    void showTopic(const QString& topic);
    // The full-text search of the search tab: lists the pages that hold words.
    void search(const QString& words);

    QUrl currentPage() const;
    HelpBrowser* browser() const { return browser_; }
    QTabWidget* tabs() const { return tabs_; }
    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }
    QHelpContentWidget* contents() const;
    QHelpIndexWidget* index() const;
    QLineEdit* indexFilter() const { return indexFilter_; }
    QLineEdit* searchEdit() const { return searchEdit_; }
    QListWidget* searchResults() const { return results_; }

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    HelpWindow(const HelpTexts& texts, std::unique_ptr<QHelpEngine> engine, QString collection, QString helpNamespace);
    QWidget* makeContentsTab();
    QWidget* makeIndexTab();
    QWidget* makeSearchTab(const QString& searchText);
    void followModalWindow();
    void selectInContents(const QUrl& page);
    void storeSize() const;

    std::unique_ptr<QHelpEngine> engine_;
    QString collection_;
    QString namespace_;
    QSplitter* splitter_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    HelpBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QLineEdit* indexFilter_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QListWidget* results_ = nullptr;
};

}  // namespace ui
