// The main window's place on the screen: where it was designed to open, as
// far as the screen lets the whole window, frame included, be seen there.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// The top-left corner for a window frame of the given size on a screen's
// available area: the designed place where the whole frame fits there, and
// otherwise the nearest place where it does. Along a side that the frame is
// too long for, it is centred.
QPoint FittedPlace(const QRect& available, const QSize& frame, const QPoint& designed);

// Moves a top-level window to its fitted place on the screen that holds the
// designed place (or the primary one), with the frame as far as it is known:
// now, before the window system has framed it, and once more as soon as its
// real frame is known, after framed() (if given) has had the window take
// the size it wants with that frame.
void PlaceOnScreen(QWidget& window, const QPoint& designed, std::function<void()> framed = {});

// The largest inside that a top-level window can have for the whole of it,
// frame included as far as it is known, to be seen on its screen (one not
// yet shown: the screen PlaceOnScreen puts it on): that screen's available
// area less the frame. Empty where there is no screen.
QSize RoomOnScreen(const QWidget& window, const QPoint& designed);

// Moves a top-level window that changed its size to the nearest place to
// where it is at which the whole of it, frame included, is on its screen;
// one not yet shown, to its fitted place for the designed one.
void KeepOnScreen(QWidget& window, const QPoint& designed);
