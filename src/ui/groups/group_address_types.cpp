/*
 * Holds the fixed table of the three destination types, maps a member's destination type to an
 * image position, and builds the 16 by 16 type icons from bitmap resources with magenta made
 * transparent.
 */
#include "ui/groups/group_address_types.h"

#include <QPixmap>
#include <QString>

namespace ui {

const std::array<GroupAddressType, 3>& groupAddressTypes() {
    // Built once on the first call. The order matches imageIndexOf: key 100 is at position 0, 200
    // at 1 and 300 at 2.
    static const std::array<GroupAddressType, 3> types = {{
        {L"group_address_type_fax", L"column_fax", 100, 6010},
        {L"group_address_type_mail", L"column_mail", 200, 6030},
        {L"group_address_type_ipfax", L"column_ipfax", 300, 6020},
    }};
    return types;
}

int imageIndexOf(int destinationType) {
    switch (destinationType) {
    case 200:
        return 1;
    case 300:
        return 2;
    default:
        return 0;
    }
}

QImage withMagentaTransparent(const QImage& image) {
    if (image.isNull()) return image;
    // Converted to ARGB32 so each scan line is an array of QRgb and an alpha value can be written.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = qRgb(255, 0, 255);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Compares only the RGB bits, so a magenta pixel matches whatever its alpha; 0 is
            // fully transparent black.
            if ((line[x] & 0x00FFFFFFu) == (mask & 0x00FFFFFFu)) line[x] = 0;
        }
    }
    return result;
}

QIcon groupTypeIcon(int position) {
    const auto& types = groupAddressTypes();
    if (position < 0 || position >= static_cast<int>(types.size())) return {};
    // The resource name is the bitmap id; for example, position 1 loads :/bitmaps/6030.png.
    const QImage image(QStringLiteral(":/bitmaps/%1.png").arg(types[static_cast<std::size_t>(position)].bitmapId));
    if (image.isNull()) return {};
    return QIcon(QPixmap::fromImage(withMagentaTransparent(image).scaled(16, 16)));
}

}  // namespace ui
