// The peer of the editor's start-up: a minimal Qt dialog, linked with Qt Widgets alone, that
// prints the milliseconds from its launch to its first paint and ends (see startup_window.cpp).
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "first_paint.h"

int main(int argc, char** argv) {
    startup::sinceMain.start();
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Minimal"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("A minimal dialog.")));
    layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    startup::FirstPaint watch(&dialog);
    dialog.show();
    return application.exec();
}
