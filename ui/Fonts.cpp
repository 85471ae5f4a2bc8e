#include "Fonts.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include <cmath>

QStringList FamiliesFor(const QString& family)
{
    if (family == QLatin1String("Arial Black"))
        return {family, QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                QStringLiteral("Sans Serif")};
    if (family == QLatin1String("Arial"))
        return {family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                QStringLiteral("Sans Serif")};
    if (family == QLatin1String("Comc sans"))
        return {family, QStringLiteral("Comic Sans MS"), QStringLiteral("Liberation Sans"),
                QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")};
    // "MS Sans Serif" and the like: a sans serif of the same narrow build.
    return {family, QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
            QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")};
}

int PointsToPixels(int points, const QPaintDevice* device)
{
    const int dpi = device ? device->logicalDpiY() : 96;
    return static_cast<int>(std::lround(points * dpi / 72.0));
}

QFont MakeFont(const QString& family, int height, const QPaintDevice* device,
               QFont::Weight weight)
{
    QFont font;
    font.setFamilies(FamiliesFor(family));
    font.setWeight(weight);
    font.setStyleHint(QFont::SansSerif);
    if (height < 0) {
        font.setPixelSize(-height);
        return font;
    }
    // A full cell height: the largest character height whose cell fits.
    int size = std::max(height, 1);
    for (; size > 1; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics =
            device ? QFontMetrics(font, device) : QFontMetrics(font);
        if (metrics.height() <= height)
            break;
    }
    font.setPixelSize(size);
    return font;
}
