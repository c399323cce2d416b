/*
 * Implements the single help window. obtain opens a read-only QHelpEngine on the collection, takes
 * its first registered namespace and keeps the window in a file-level QPointer, which discard
 * empties by deleting the window. The constructor puts back and forward buttons above a splitter
 * with the contents, index and search tabs and the HelpBrowser. It ties the browser history to the
 * buttons and page changes to the contents selection. showTopic turns a page path into a qthelp
 * address. event and followModalWindow attach the window to the modal dialog that is running, and
 * the size is saved on hide and on discard.
 */
#include "ui/help/window/help_window.h"

#include "ui/help/window/help_browser.h"
#include "ui/help/help_url.h"
#include "ui/help/window/help_search.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace ui {

namespace {

// QPointer turns null when the window is deleted, so instance and obtain see no deleted window.
QPointer<HelpWindow> openWindow;

// Used when no size is stored or the stored size is empty.
const QSize kDefaultSize(820, 580);

QString sizeKey() { return QStringLiteral("AddressBook2/helpWindowSize"); }

QSettings editorSettings() { return QSettings(QStringLiteral("ORVANE"), QStringLiteral("PC FAX")); }

// Starts disabled; the browser's backwardAvailable and forwardAvailable signals enable it once
// there is history.
QToolButton* arrowButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& caption, QKeySequence key) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setShortcut(key);
    button->setEnabled(false);
    return button;
}

}  // namespace

HelpWindow* HelpWindow::instance() { return openWindow; }

HelpWindow* HelpWindow::obtain(const HelpTexts& texts, const QString& collection) {
    // Reuses the window on the same collection, with its history; the texts passed this time are
    // not applied.
    if (openWindow && openWindow->collection_ == collection) return openWindow;
    // A window on another collection is closed first, even when the new one then fails to open.
    discard();
    if (!QFileInfo(collection).isFile()) return nullptr;
    auto engine = std::make_unique<QHelpEngine>(collection);
    // The help may lie in a folder the user cannot write to; the engine only reads.
    engine->setReadOnly(true);
    engine->setUsesFilterEngine(true);
    // False when the file cannot be set up as a help collection.
    if (!engine->setupData()) return nullptr;
    const QStringList namespaces = engine->registeredDocumentations();
    // Only the first registered namespace is used; none means nothing to show.
    if (namespaces.isEmpty()) return nullptr;
    openWindow = new HelpWindow(texts, std::move(engine), collection, namespaces.first());
    return openWindow;
}

void HelpWindow::discard() {
    if (!openWindow) return;
    // A visible window stores its size here; a hidden one stored it in hideEvent.
    if (openWindow->isVisible()) openWindow->storeSize();
    delete openWindow.data();
}

HelpWindow::HelpWindow(const HelpTexts& texts, std::unique_ptr<QHelpEngine> engine, QString collection,
                       QString helpNamespace)
    : QWidget(nullptr, Qt::Window),
      engine_(std::move(engine)),
      collection_(std::move(collection)),
      namespace_(std::move(helpNamespace)) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(texts.title);

    back_ = arrowButton(this, QStyle::SP_ArrowBack, texts.back, QKeySequence::Back);
    forward_ = arrowButton(this, QStyle::SP_ArrowForward, texts.forward, QKeySequence::Forward);
    auto* bar = new QHBoxLayout;
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addStretch();

    splitter_ = new QSplitter(Qt::Horizontal, this);
    tabs_ = new QTabWidget(splitter_);
    browser_ = new HelpBrowser(engine_.get(), splitter_);
    tabs_->addTab(makeContentsTab(), texts.contents);
    tabs_->addTab(makeIndexTab(), texts.index);
    tabs_->addTab(makeSearchTab(texts.search), texts.search);
    // Index 1 is the browser, so it takes the extra width when the window grows.
    splitter_->setStretchFactor(1, 1);
    // Starting split of 300 and 600 pixels between the tabs and the browser.
    splitter_->setSizes({300, 600});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter_);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    // Every new page, whether it was opened from a tab or from a link, is marked in the contents
    // tree.
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::selectInContents);


    const QSize stored = editorSettings().value(sizeKey()).toSize();
    // An invalid size (nothing stored) or an empty one falls back to 820 by 580.
    resize(stored.isValid() && !stored.isEmpty() ? stored : kDefaultSize);
}

HelpWindow::~HelpWindow() {
    // Before the views: they drop the engine's models as those go, while the engine would reach
    // for views that are already gone.
    engine_.reset();
}

QWidget* HelpWindow::makeContentsTab() {
    QHelpContentWidget* contents = engine_->contentWidget();
    connect(contents, &QHelpContentWidget::linkActivated, browser_, [this](const QUrl& page) { browser_->setSource(page); });
    // When the tree is filled, it is expanded and the page already shown is marked, since
    // selectInContents found nothing while the tree was empty.
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contents] {
        contents->expandAll();
        selectInContents(currentPage());
    });
    return contents;
}

QWidget* HelpWindow::makeIndexTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    indexFilter_ = new QLineEdit(page);
    QHelpIndexWidget* index = engine_->indexWidget();
    layout->addWidget(indexFilter_);
    layout->addWidget(index);
    // Each keystroke narrows the index to the keywords that match the typed text.
    connect(indexFilter_, &QLineEdit::textChanged, index, [index](const QString& typed) { index->filterIndices(typed); });
    // Enter opens the keyword currently selected in the filtered index.
    connect(indexFilter_, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    const auto open = [this](const QHelpLink& document) { browser_->setSource(document.url); };
    connect(index, &QHelpIndexWidget::documentActivated, this, open);
    // A keyword on several pages opens the first of them.
    connect(index, &QHelpIndexWidget::documentsActivated, this, [open](const QList<QHelpLink>& documents) {
        if (!documents.isEmpty()) open(documents.first());
    });
    return page;
}

QWidget* HelpWindow::makeSearchTab(const QString& searchText) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    searchEdit_ = new QLineEdit(page);
    auto* go = new QPushButton(searchText, page);
    row->addWidget(searchEdit_);
    row->addWidget(go);
    results_ = new QListWidget(page);
    layout->addLayout(row);
    layout->addWidget(results_);
    // Enter in the field and the button both search for the field's current text.
    const auto start = [this] { search(searchEdit_->text()); };
    connect(searchEdit_, &QLineEdit::returnPressed, this, start);
    connect(go, &QPushButton::clicked, this, start);
    connect(results_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { browser_->setSource(item->data(Qt::UserRole).toUrl()); });
    return page;
}

void HelpWindow::showTopic(const QString& topic) {
    // The page enters the browser history, so back returns to the page shown before it.
    browser_->setSource(topicUrl(namespace_, topic));
    show();
    // The window is attached to the running modal dialog first, so raising and activating it are
    // not stopped by that dialog.
    followModalWindow();
    raise();
    activateWindow();
}

void HelpWindow::search(const QString& words) {
    // Keeps the field showing the words when search is called directly rather than from the field.
    if (searchEdit_->text() != words) searchEdit_->setText(words);
    results_->clear();
    for (const HelpHit& hit : searchHelp(*engine_, namespace_, words)) {
        auto* item = new QListWidgetItem(hit.title, results_);
        item->setData(Qt::UserRole, hit.page);
    }
    // The best-scoring hit is selected, so activating it from the keyboard opens it at once.
    if (results_->count() > 0) results_->setCurrentRow(0);
}

QUrl HelpWindow::currentPage() const { return browser_->source(); }

QHelpContentWidget* HelpWindow::contents() const { return engine_->contentWidget(); }

QHelpIndexWidget* HelpWindow::index() const { return engine_->indexWidget(); }

void HelpWindow::selectInContents(const QUrl& page) {
    QHelpContentWidget* contents = engine_->contentWidget();
    // Invalid for a page outside the table of contents or while the tree is empty; the selection
    // then stays as it was.
    const QModelIndex at = contents->indexOf(page);
    if (at.isValid()) contents->setCurrentIndex(at);
}

bool HelpWindow::event(QEvent* event) {
    // A dialog that opens modally blocks every window that is not its own; the help window joins
    // the dialog in front so that it stays usable.
    if (event->type() == QEvent::WindowBlocked) QTimer::singleShot(0, this, &HelpWindow::followModalWindow);
    return QWidget::event(event);
}

void HelpWindow::followModalWindow() {
    QWindow* own = windowHandle();
    QWindow* modal = QGuiApplication::modalWindow();
    // Skipped when the window has no native handle yet, no dialog is modal, or the window already
    // follows that dialog.
    if (own && modal && modal != own && own->transientParent() != modal) own->setTransientParent(modal);
}

void HelpWindow::hideEvent(QHideEvent* event) {
    // Every hide, including a close by the user, saves the size for the next window.
    storeSize();
    QWidget::hideEvent(event);
}

// Written under the key that the constructor reads.
void HelpWindow::storeSize() const { editorSettings().setValue(sizeKey(), size()); }

}  // namespace ui
