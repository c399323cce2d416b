#pragma once
// A decorative picture drawn with the colour of its top-left pixel transparent, so that bitmaps
// painted on a plain background blend with the dialog.
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace ui {

// The image with every pixel of the top-left pixel's colour made fully transparent.
QImage withTopLeftTransparent(const QImage& image);

}  // namespace ui

class Bitmap : public QLabel {
    Q_OBJECT
public:
    explicit Bitmap(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 cachedKey_ = 0;
    QPixmap cached_;
};
