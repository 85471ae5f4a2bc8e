// Colours kept readable on the desktop's own colours, by the contrast ratio
// of the web's accessibility guidelines (WCAG 2): 4.5 : 1 for text, 3 : 1 for
// lines and shapes that must be seen.
#pragma once

#include <QColor>

#include <initializer_list>

// The relative luminance of a colour, 0 (black) to 1 (white).
double RelativeLuminance(const QColor& colour);

// (L1 + 0.05) / (L2 + 0.05), the lighter over the darker: 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// The wanted colour where it has at least the ratio against every
// background. Otherwise the colour of the same hue and saturation whose
// lightness is nearest to the wanted one's and that has it: lighter on dark
// backgrounds, darker on light ones. Where no lightness has it, the one with
// the most contrast against the least contrasting background.
QColor ReadableOn(const QColor& wanted, std::initializer_list<QColor> backgrounds, double ratio);
