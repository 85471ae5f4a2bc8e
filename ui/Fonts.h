// Fonts made from a family and a height in pixels: a negative height is the
// character height without internal leading, a positive one the full
// character-cell height.
#pragma once

#include <QFont>
#include <QStringList>

class QPaintDevice;

// The named family first, then what a user would expect in its place where
// the machine lacks it.
QStringList FamiliesFor(const QString& family);

// A font of the family (with its fallbacks) at the given height, measured on
// device (the screen when null).
QFont MakeFont(const QString& family, int height, const QPaintDevice* device = nullptr,
               QFont::Weight weight = QFont::Normal);

// font, or, where text is wider than width in it, the same font at the
// largest smaller pixel size in which it fits (1 at the least).
QFont FitToWidth(QFont font, const QString& text, int width);

// Pixels for a size in points at the device's vertical resolution.
int PointsToPixels(int points, const QPaintDevice* device);
