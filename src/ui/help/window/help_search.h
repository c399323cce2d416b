#pragma once
// Full-text search over the help pages. The pages are few and short, so they are read and matched
// as they stand: a plain match also finds words inside Japanese text, which has no spaces between
// words for a word index to split on.
#include <QString>
#include <QUrl>
#include <vector>

class QHelpEngineCore;

namespace ui {

struct HelpHit {
    QUrl page;
    QString title;
};

// The pages of the help registered under helpNamespace whose text holds every blank-separated
// word of words, ignoring case; the page holding the words most often first, then by title.
// No words find nothing.
std::vector<HelpHit> searchHelp(QHelpEngineCore& engine, const QString& helpNamespace, const QString& words);

}  // namespace ui
