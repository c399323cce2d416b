#pragma once
// Keeps one line edit within its byte limit while the user types or pastes.
#include <QObject>
#include <QString>
#include <cstddef>
#include <string>

class QLineEdit;

namespace ui {

class FieldLimiter : public QObject {
    Q_OBJECT
public:
    // codePage empty: the process's ANSI code page.
    FieldLimiter(QLineEdit* edit, std::size_t limitBytes, std::string codePage = {});

    std::size_t limitBytes() const { return limitBytes_; }

signals:
    // After every change of the field, once the text has been limited.
    void textSettled(const QString& text);

private:
    void onTextChanged(const QString& text);

    QLineEdit* edit_;
    std::size_t limitBytes_;
    std::string codePage_;
    QString previous_;
    bool busy_ = false;
};

}  // namespace ui
