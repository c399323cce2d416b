#include "ui/services/layout_loader.h"

#include "ui/services/bitmap.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QUiLoader>
#include <QVBoxLayout>
#include <memory>

namespace ui {
namespace {

// The layouts use no designer plugins, but a loader loads every one it finds in the plugin
// folders when it is made (Qt Quick's among them), which costs more than the rest of the
// start-up. Make it with no plugin folders, and give the application its folders back.
class NoPluginFolders {
public:
    NoPluginFolders() : saved_(QCoreApplication::libraryPaths()) { QCoreApplication::setLibraryPaths({}); }
    ~NoPluginFolders() { QCoreApplication::setLibraryPaths(saved_); }
    NoPluginFolders(const NoPluginFolders&) = delete;
    NoPluginFolders& operator=(const NoPluginFolders&) = delete;

private:
    QStringList saved_;
};

class Loader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        if (className == QLatin1String("Bitmap")) {
            auto* bitmap = new Bitmap(parent);
            bitmap->setObjectName(name);
            return bitmap;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

}  // namespace

QWidget* loadLayout(int templateId, QWidget* parent) {
    QFile file(QStringLiteral(":/dialogs/%1.ui").arg(templateId));
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const auto loader = [] {
        const NoPluginFolders quiet;
        return std::make_unique<Loader>();
    }();
    return loader->load(&file, parent);
}

bool installLayout(QWidget* dialog, int templateId) {
    QWidget* content = loadLayout(templateId, dialog);
    if (!content) return false;
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    dialog->resize(content->size());
    dialog->setMinimumSize(content->minimumSize());
    return true;
}

QString iconPath(int iconId) { return QStringLiteral(":/icons/%1.png").arg(iconId); }

}  // namespace ui
