#include "Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <vector>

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

QFont FitToWidth(QFont font, const QString& text, int width)
{
    if (QFontMetrics(font).horizontalAdvance(text) <= width)
        return font;
    // Rarely more than a step or two: the designed captions fit the narrow
    // sans they were laid out for, and a stand-in is a little wider.
    int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    while (size > 1) {
        font.setPixelSize(--size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

int PointsToPixels(int points, const QPaintDevice* device)
{
    const int dpi = device ? device->logicalDpiY() : 96;
    return static_cast<int>(std::lround(points * dpi / 72.0));
}

namespace {

// The first of the families that the machine has, alone; all of them when it
// has none. Qt would try each family in turn, and every one it lacks costs a
// round of fontconfig's fallback matching, then an engine of its own for each
// list that differs, even where they come to the same face: the window's and
// the log's fonts, for one.
QStringList PresentFamily(const QStringList& families)
{
    static const QStringList installed = QFontDatabase::families();
    for (const QString& family : families)
        if (installed.contains(family, Qt::CaseInsensitive))
            return {family};
    return families;
}

// The largest pixel size, at most height, whose character cell fits in height.
int FittingPixelSize(QFont font, int height, const QPaintDevice* device)
{
    // The cell's exact height too (unrounded ascent plus descent), from the
    // same engine.
    double exactHeight = 0;
    const auto cellHeight = [&](int size) {
        font.setPixelSize(size);
        const QFontMetricsF exact = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        exactHeight = exact.height();
        return device ? QFontMetrics(font, device).height() : QFontMetrics(font).height();
    };
    // A scalable font's cell grows in proportion to its size, and its height
    // in whole pixels, ascent and descent each rounded, is at least the exact
    // height less a pixel. So where the next size's cell, scaled from this
    // one's, comes out over a pixel and a quarter above height, that size
    // cannot fit and is not measured: its engine would be built for nothing.
    const auto nextCannotFit = [&](int size) {
        return exactHeight * (size + 1) / size > height + 1.25;
    };
    // Each size measured loads a font engine of its own, so start where the
    // cell of a sans serif usually puts the answer (about 1.15 times the
    // pixel size) and step from there: one size measured, as a rule. The
    // cell grows with the size, so the first fit from above is the answer.
    const int top = std::max(height, 1);
    int size = std::clamp(height * 7 / 8, 1, top);
    if (cellHeight(size) <= height) {
        while (size < top && !nextCannotFit(size) && cellHeight(size + 1) <= height)
            ++size;
        return size;
    }
    while (size > 1 && cellHeight(--size) > height) {
    }
    return size;
}

} // namespace

QFont MakeFont(const QString& family, int height, const QPaintDevice* device,
               QFont::Weight weight)
{
    QFont font;
    font.setFamilies(PresentFamily(FamiliesFor(family)));
    font.setWeight(weight);
    font.setStyleHint(QFont::SansSerif);
    if (height < 0) {
        font.setPixelSize(-height);
        return font;
    }
    // A full cell height: the board asks for the same one at start-up and at
    // every rebuild, so each answer is kept, per resolution. (The fonts on
    // the machine are read once per process, so they do not change under it.)
    struct Key {
        QString family;
        int height;
        int weight;
        int dpi;
        bool operator==(const Key&) const = default;
    };
    struct Answer {
        Key key;
        int size;
    };
    static std::vector<Answer> answers;
    const Key key{family, height, static_cast<int>(weight), device ? device->logicalDpiY() : 0};
    const auto known = std::find_if(answers.begin(), answers.end(),
                                    [&](const Answer& a) { return a.key == key; });
    const int size = known != answers.end() ? known->size
                                            : FittingPixelSize(font, height, device);
    if (known == answers.end())
        answers.push_back({key, size});
    font.setPixelSize(size);
    return font;
}
