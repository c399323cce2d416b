#include "ui/document/lock_wait_notice.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include "addressbook/file/named_mutex.h"
#include "lang/lang.h"
#include "ui/services/qt_text.h"

namespace ui {
namespace {

// The notice whose wait is installed, so that an older one going away leaves a newer one's alone.
LockWaitNotice* installed = nullptr;

}  // namespace

LockWaitNotice::LockWaitNotice(const Lang* lang, QWidget* owner) : lang_(lang), owner_(owner) {
    hide_ = new QTimer(this);
    hide_->setSingleShot(true);
    // The wait asks every tenth of a second; once it stops asking, the lock was taken or given up.
    hide_->setInterval(250);
    connect(hide_, &QTimer::timeout, this, [this] {
        if (dialog_) dialog_->hide();
    });
    installed = this;
    addressbook::file::setBookLockWait({std::nullopt, [this](const std::wstring& book, std::chrono::milliseconds waited) {
        return keepWaiting(book, waited);
    }});
}

LockWaitNotice::~LockWaitNotice() {
    if (installed != this) return;
    installed = nullptr;
    addressbook::file::setBookLockWait({});
}

bool LockWaitNotice::isShown() const { return dialog_ && dialog_->isVisible(); }

bool LockWaitNotice::keepWaiting(const std::wstring& book, std::chrono::milliseconds waited) {
    // A book read ahead on a worker thread waits on quietly: the window takes it once it is read.
    if (!owner_ || QThread::currentThread() != owner_->thread()) return true;
    if (waited < kQuietWait) return true;
    if (!dialog_) {
        dialog_ = new QProgressDialog(owner_);
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setRange(0, 0);  // no end can be told
        dialog_->setMinimumDuration(0);
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
    }
    if (!dialog_->isVisible()) {
        const std::wstring waiting = lang_ ? lang_->text(L"lock_waiting") : std::wstring();
        const std::wstring cancel = lang_ ? lang_->text(L"cancel") : std::wstring();
        dialog_->setWindowTitle(toQString(lang_ ? lang_->text(L"lock_waiting_title") : std::wstring()));
        dialog_->setLabelText(toQString(waiting) + QStringLiteral("\n\n") + toQString(book));
        dialog_->setCancelButtonText(cancel.empty() ? QStringLiteral("Cancel") : toQString(cancel));
        dialog_->reset();
        dialog_->show();
    }
    hide_->start();
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

}  // namespace ui
