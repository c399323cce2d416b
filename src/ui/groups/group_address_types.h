#pragma once
// The three destination types a group member can be used as, in the order of the address-type
// choice, with their labels and type images.
#include <QIcon>
#include <QImage>
#include <array>

namespace ui {

struct GroupAddressType {
    const wchar_t* typeLabelKey;    // the choice's text
    const wchar_t* columnLabelKey;  // header of the candidates' address column
    int key;                        // address key and destination type
    int bitmapId;                   // type image in the resource set
};

// Fax, mail, IP fax; the position is also the image index.
const std::array<GroupAddressType, 3>& groupAddressTypes();

// Image index of a member's destination type: 200 mail, 300 IP fax, anything else fax.
int imageIndexOf(int destinationType);

// The image with every magenta (255, 0, 255) pixel transparent.
QImage withMagentaTransparent(const QImage& image);

// The 16 by 16 type image at position (masked); a null icon when the resource set lacks it.
QIcon groupTypeIcon(int position);

}  // namespace ui
