/*
 * Registers with Qt the bundle that resourceSetPath names for the language, returning QResource's
 * success flag.
 */
#include "app/resource_set.h"

#include <QResource>
#include <QString>

#include "app/startup_values.h"

namespace app {

bool registerResourceSet(const std::wstring& editorFolder, const std::wstring& language) {
    return QResource::registerResource(
        QString::fromStdWString(resourceSetPath(editorFolder, language)));
}

}  // namespace app
