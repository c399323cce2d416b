#pragma once
// The find field above a list: a placeholder, Ctrl+F anywhere in its window puts the caret in
// it, Escape empties it (an empty field leaves Escape to the window, which closes).
#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

class FilterBox : public QObject {
    Q_OBJECT
public:
    // window owns the Ctrl+F shortcut; edit may be null (a layout without the field: no filter).
    FilterBox(QLineEdit* edit, QWidget* window, const QString& placeholder);

    QString text() const;
    QLineEdit* edit() const { return edit_; }

signals:
    void changed(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
};

// The "shown of total" count under a filtered list, from the catalogue's pattern.
QString findCountText(const std::wstring& pattern, int shown, int total);

}  // namespace ui
