// A style for a tall scroll bar that draws it as its own style does, a band
// of rows at a time.
//
// The raster engine shares out a fill of 96 rows or more (such as the
// gradient of a scroll bar's groove) among the threads of a pool it starts
// for the purpose, and waits for them: at the window's first paint that is
// five threads started for the log's scroll bar, and at every repaint of it
// five threads woken, which costs more than the fill. Drawn into an image a
// band high and put in place, each fill is done on the painting thread, with
// the same pixels.
#pragma once

#include <QProxyStyle>

class BandedStyle : public QProxyStyle {
public:
    // Draws as the application's style does, with an instance of its own.
    BandedStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};
