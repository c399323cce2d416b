/*
 * Reads every .htm page of the namespace as plain text and counts each search word without regard
 * to case. A page is a hit only when all the words occur in it, and its score is the sum of their
 * counts.
 */
#include "ui/help/window/help_search.h"

#include <QHelpEngineCore>
#include <QTextDocument>

#include <algorithm>

namespace ui {

std::vector<HelpHit> searchHelp(QHelpEngineCore& engine, const QString& helpNamespace, const QString& words) {
    const QStringList wanted = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (wanted.isEmpty()) return {};
    struct Found {
        HelpHit hit;
        qsizetype count;
    };
    std::vector<Found> found;
    for (const QUrl& page : engine.files(helpNamespace, QString(), QStringLiteral("htm"))) {
        QTextDocument document;
        document.setHtml(QString::fromUtf8(engine.fileData(page)));
        const QString text = document.toPlainText();
        qsizetype count = 0;
        for (const QString& word : wanted) {
            const qsizetype times = text.count(word, Qt::CaseInsensitive);
            // A missing word rules the page out: with words "a b" counted 3 and 0, the page is not
            // a hit, although its running count is 3.
            if (times == 0) {
                count = 0;
                break;
            }
            count += times;
        }
        if (count > 0) found.push_back({{page, document.metaInformation(QTextDocument::DocumentTitle)}, count});
    }
    // stable_sort keeps the engine's file order among pages with equal count and equal title.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.count != b.count) return a.count > b.count;
        return a.hit.title.localeAwareCompare(b.hit.title) < 0;
    });
    std::vector<HelpHit> hits;
    for (Found& f : found) hits.push_back(std::move(f.hit));
    return hits;
}

}  // namespace ui
