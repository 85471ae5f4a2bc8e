#include "BandedStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace {

// Rows a band: the raster engine fills fewer than 96 on the painting thread.
constexpr int kBandRows = 64;

// Whether the painter puts a pixel of its coordinates on one pixel of the
// device, so that a band drawn apart and put in place is what drawing in
// place gives. (On a scaled screen the scroll bar is drawn in one piece.)
bool OnWholePixels(const QPainter& painter)
{
    const QTransform t = painter.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

} // namespace

BandedStyle::BandedStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{
}

void BandedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const QRect whole = option->rect;
    if (control != CC_ScrollBar || whole.height() <= kBandRows || !OnWholePixels(*painter)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QImage band(whole.width(), kBandRows, QImage::Format_ARGB32_Premultiplied);
    for (int top = whole.top(); top <= whole.bottom(); top += kBandRows) {
        band.fill(Qt::transparent);
        QPainter inBand(&band);
        inBand.setRenderHints(painter->renderHints());
        inBand.translate(-whole.left(), -top);
        QProxyStyle::drawComplexControl(control, option, &inBand, widget);
        inBand.end();
        const int rows = std::min(kBandRows, whole.bottom() + 1 - top);
        painter->drawImage(QPoint(whole.left(), top), band, QRect(0, 0, whole.width(), rows));
    }
}
