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

// A place in twips: left, top, width, height.
struct Twips {
    int left, top, width, height;
};

inline QRect twipsRect(const Twips& t) { return twipsRect(t.left, t.top, t.width, t.height); }

}  // namespace platform
