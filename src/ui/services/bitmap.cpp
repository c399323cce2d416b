/*
 * Draws a label's pixmap with its top-left colour keyed out, converting only when the pixmap
 * changes and painting the cached result at the widget's origin.
 */
#include "ui/services/bitmap.h"

#include <QPainter>

namespace ui {

QImage withTopLeftTransparent(const QImage& image) {
    if (image.isNull()) return image;
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced opaque on both sides, so pixels that differ only in alpha still match the
    // key; matches become 0, transparent black.
    const QRgb key = result.pixel(0, 0) | 0xFF000000u;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
        }
    }
    return result;
}

}  // namespace ui

Bitmap::Bitmap(QWidget* parent) : QLabel(parent) {}

void Bitmap::paintEvent(QPaintEvent* event) {
    const QPixmap source = pixmap();
    if (source.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    // A new pixmap comes with a new cacheKey, so the conversion runs once per picture, not on
    // every paint.
    if (source.cacheKey() != cachedKey_) {
        cached_ = QPixmap::fromImage(ui::withTopLeftTransparent(source.toImage()));
        cachedKey_ = source.cacheKey();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, cached_);
}
