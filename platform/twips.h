// Window sizes and places are given in twips; on screen they become pixels at 15 twips a
// pixel.
#pragma once

#include <QRect>

namespace platform {

inline constexpr int kTwipsPerPixel = 15;

inline int px(int twips) { return twips / kTwipsPerPixel; }

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

}  // namespace platform
