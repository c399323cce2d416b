#pragma once
// While another program (the fax driver, zabtool, another user's editor) holds the lock of a book,
// a load or save waits for it without end, as the driver does; this shows the user that the
// editor waits, and for which file, and lets them give up. Giving up makes that load or save fail
// as one that could not reach the file, with the window's edits kept.
#include <QObject>
#include <QPointer>
#include <chrono>
#include <string>

class Lang;
class QProgressDialog;
class QTimer;
class QWidget;

namespace ui {

class LockWaitNotice : public QObject {
public:
    // Takes over the process's book-lock wait until destroyed.
    LockWaitNotice(const Lang* lang, QWidget* owner);
    ~LockWaitNotice() override;

    // How long a wait goes unshown: most locks are held for a moment only.
    static constexpr std::chrono::milliseconds kQuietWait{300};

    // What the lock's wait asks every tenth of a second; public for the tests.
    bool keepWaiting(const std::wstring& book, std::chrono::milliseconds waited);
    bool isShown() const;

private:
    const Lang* lang_;
    QPointer<QWidget> owner_;
    QProgressDialog* dialog_ = nullptr;
    QTimer* hide_ = nullptr;
};

}  // namespace ui
