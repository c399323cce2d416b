/*
 * Builds a qthelp address: both "x.htm" and "/x.htm" become path "/doc/x.htm" under the namespace
 * host.
 */
#include "ui/help/help_url.h"

namespace ui {

QUrl topicUrl(const QString& helpNamespace, const QString& topic) {
    QUrl url;
    url.setScheme(QStringLiteral("qthelp"));
    url.setHost(helpNamespace);
    url.setPath(QStringLiteral("/doc") + (topic.startsWith(QLatin1Char('/')) ? topic : QLatin1Char('/') + topic));
    return url;
}

}  // namespace ui
