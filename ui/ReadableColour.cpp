#include "ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double LeastContrast(const QColor& colour, std::initializer_list<QColor> backgrounds)
{
    double least = 21.0;
    for (const QColor& background : backgrounds)
        least = std::min(least, ContrastRatio(colour, background));
    return least;
}

} // namespace

double RelativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, std::initializer_list<QColor> backgrounds, double ratio)
{
    if (LeastContrast(wanted, backgrounds) >= ratio)
        return wanted;
    // Lightness in 8-bit steps, outwards from the wanted colour's own.
    const QColor hsl = wanted.toHsl();
    const int hue = hsl.hslHue();
    const int saturation = hsl.hslSaturation();
    const int lightness = hsl.lightness();
    QColor best = wanted;
    double bestContrast = LeastContrast(wanted, backgrounds);
    for (int step = 1; step <= 255; ++step) {
        for (const int l : {lightness + step, lightness - step}) {
            if (l < 0 || l > 255)
                continue;
            const QColor candidate = QColor::fromHsl(hue, saturation, l).toRgb();
            const double contrast = LeastContrast(candidate, backgrounds);
            if (contrast >= ratio)
                return candidate;
            if (contrast > bestContrast) {
                best = candidate;
                bestContrast = contrast;
            }
        }
    }
    return best;
}
