#include "ui/services/layout_loader.h"

#include "ui/services/bitmap.h"

#include <QFile>
#include <QUiLoader>
#include <QVBoxLayout>

namespace ui {
namespace {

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
    Loader loader;
    return loader.load(&file, parent);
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
