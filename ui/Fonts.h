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

// Pixels for a size in points at the device's vertical resolution.
int PointsToPixels(int points, const QPaintDevice* device);
