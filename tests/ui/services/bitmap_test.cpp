/*
 * Checks that withTopLeftTransparent makes every pixel exactly equal to the top-left colour
 * transparent, far corners included, and that Bitmap paints its pixmap over the background with
 * that colour left out.
 */
#include "ui/services/bitmap.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Eight by eight white image with black at (4, 4) and near-white at (5, 5).
QImage whiteWithBlackCentre() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(4, 4, qRgb(0, 0, 0));
    image.setPixel(5, 5, qRgb(254, 255, 255));  // close to white is not white
    return image;
}

TEST(Bitmap, TopLeftColourBecomesTransparent) {
    const QImage result = ui::withTopLeftTransparent(whiteWithBlackCentre());
    EXPECT_EQ(qAlpha(result.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(result.pixel(7, 7)), 0);
    EXPECT_EQ(result.pixel(4, 4), qRgb(0, 0, 0));
    EXPECT_EQ(result.pixel(5, 5), qRgb(254, 255, 255));
    EXPECT_TRUE(ui::withTopLeftTransparent(QImage()).isNull());
}

TEST(Bitmap, PaintsOverTheBackgroundWithWhiteLeftOut) {
    Bitmap bitmap;
    bitmap.setPixmap(QPixmap::fromImage(whiteWithBlackCentre()));
    bitmap.resize(8, 8);
    QImage canvas(8, 8, QImage::Format_ARGB32);
    canvas.fill(Qt::red);
    // The red canvas shows through where white was, while black is painted fully opaque.
    bitmap.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(canvas.pixel(0, 0), QColor(Qt::red).rgba());
    EXPECT_EQ(canvas.pixel(4, 4), qRgba(0, 0, 0, 255));
}

}  // namespace
