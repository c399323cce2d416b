#pragma once
// Keeps one line edit within its byte limit while the user types, pastes or drops text; text the
// program puts into the field is left as it is.
#include <QObject>
#include <QString>
#include <cstddef>
#include <string>

#include "ui/services/byte_limit.h"

class QLineEdit;

namespace ui {

// How a change is limited: the text before and after it, the caret after it (UTF-16 units), the
// byte limit and the code page.
using LimitRule = LimitedText (*)(const std::wstring& previous, const std::wstring& current, std::size_t caret,
                                  std::size_t limitBytes, const std::string& codePage);

class FieldLimiter : public QObject {
    Q_OBJECT
public:
    // codePage empty: the process's ANSI code page.
    FieldLimiter(QLineEdit* edit, std::size_t limitBytes, std::string codePage = {}, LimitRule rule = limitText);

    std::size_t limitBytes() const { return limitBytes_; }

signals:
    // After every change the user makes, once the text has been limited; never for text the
    // program sets.
    void textSettled(const QString& text);

private:
    void onTextEdited(const QString& text);
    void onTextChanged();

    QLineEdit* edit_;
    std::size_t limitBytes_;
    std::string codePage_;
    LimitRule rule_;
    QString previous_;
    bool busy_ = false;
};

}  // namespace ui
