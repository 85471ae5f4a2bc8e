// The program's built-in icon as premultiplied ARGB pixels, one square image
// a size (written at build time from data/icons by ui/tools/icon_pixels).
#pragma once

struct AppIconImage {
    int size;
    const unsigned int* pixels;
};

extern const AppIconImage* AppIconImages;
extern const int AppIconImageCount;
