// A shown main window on the offscreen platform, and what a test reads off
// its board: pixels of what was really painted, at places computed from the
// grid's own geometry. The window has hooks at the search's pauses and at its
// start.
#pragma once

#include "StringGrid.h"
#include "U_Parcelot_V3.h"
#include "layout.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

#ifdef PARCELOT_HAVE_QPA
#include <QtGui/qpa/qwindowsysteminterface.h>
#include <qpa/qplatformbackingstore.h>
#endif

inline const QColor kBlue{0, 0, 255};
inline const QColor kSilver{192, 192, 192};

// Where a check cannot hold by the display protocol's nature: a Wayland
// client can neither place nor activate its own window, nor read the screen.
inline bool OnWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

// Whether this build can read back what a window shows: on Wayland only
// from the window's own buffer, through Qt's platform headers.
inline bool ShownReadable()
{
#ifdef PARCELOT_HAVE_QPA
    return true;
#else
    return !OnWayland();
#endif
}

#define PARCELOT_NO_SHOWN_PIXELS                                                          \
    "a Wayland window's pixels are read from its own buffer through Qt's platform headers " \
    "(qt6-base-private-dev), which this build has not found"

// For a test about what the window shows: skipped where that cannot be read.
#define SKIP_UNLESS_SHOWN_READABLE()                 \
    do {                                             \
        if (!ShownReadable())                        \
            QSKIP(PARCELOT_NO_SHOWN_PIXELS);         \
    } while (false)

// For the pixel checks of a test about more: false, and said once per test
// program, where they cannot be made.
inline bool CheckShown()
{
    if (ShownReadable())
        return true;
    static const bool told = [] {
        qInfo("pixel checks left out: %s", PARCELOT_NO_SHOWN_PIXELS);
        return true;
    }();
    return !told;
}

// The slider as its style lays it out, and where one of its parts lies.
inline QStyleOptionSlider SliderOption(const QSlider* slider)
{
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = slider->orientation();
    if (opt.orientation == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.singleStep = slider->singleStep();
    opt.pageStep = slider->pageStep();
    opt.tickPosition = slider->tickPosition();
    opt.tickInterval = slider->tickInterval();
    opt.upsideDown = slider->invertedAppearance();
    opt.subControls = QStyle::SC_All;
    return opt;
}

inline QRect SliderPart(const QSlider* slider, QStyle::SubControl part)
{
    const QStyleOptionSlider opt = SliderOption(slider);
    return slider->style()->subControlRect(QStyle::CC_Slider, &opt, part, slider);
}

// The main window, shown, on the built-in board or on the layout given; a
// hook at the start of each of the search's pauses, before it handles its
// events and waits (what the hook sees is what the window shows during that
// pause); and a close from the window system asked for once a search has
// started (it looks at the animation setting first), to arrive when events
// are next handled.
class TestForm : public TForm1 {
public:
    // Pauses taken so far, by every run of this window.
    int pauses = 0;
    // Inside a pause: handling events or waiting.
    bool pausing = false;
    std::function<void(int pause)> onPause;
    mutable bool closeWhenSearchStarts = false;

    explicit TestForm(const std::optional<TLayout>& layout = {})
    {
        if (layout)
            BringLayout(*layout);
        show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(this);
    }

    void AnimationPause() override
    {
        ++pauses;
        if (onPause)
            onPause(pauses);
        pausing = true;
        TForm1::AnimationPause();
        pausing = false;
    }

    bool Animating() const override
    {
        if (closeWhenSearchStarts && Searching()) {
            closeWhenSearchStarts = false;
            SystemClose(windowHandle(), false);
        }
        return TForm1::Animating();
    }

    // The close a window manager sends: delivered now, or queued for the
    // next turn of the event loop.
    static void SystemClose(QWindow* window, bool now)
    {
#ifdef PARCELOT_HAVE_QPA
        if (now)
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                window);
        else
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window);
#else
        Q_UNUSED(window);
        Q_UNUSED(now);
#endif
    }
};

struct WindowFixture {
    std::unique_ptr<TestForm> form;

    explicit WindowFixture(const std::optional<TLayout>& layout = {})
        : form(std::make_unique<TestForm>(layout))
    {
    }

    StringGrid* grid() const { return form->Grid1; }

    // The grid as it stands in the window's backing store: partial repaints
    // included, nothing painted afresh for the picture.
    QImage Board() const
    {
        QApplication::processEvents();
        return Shown(form.get(), grid());
    }

    // What a window shows of one of its widgets, read back without handling
    // any event first.
    static QImage Shown(QWidget* window, const QWidget* widget)
    {
        const QPoint origin = widget->mapTo(window, QPoint(0, 0));
#ifdef PARCELOT_HAVE_QPA
        // A Wayland client cannot read the screen: the window's own buffer
        // holds the same pixels.
        if (OnWayland()) {
            const QImage buffer = window->backingStore()->handle()->toImage();
            const qreal ratio = buffer.devicePixelRatio();
            QImage shot = buffer.copy(QRectF(QPointF(origin) * ratio,
                                             QSizeF(widget->size()) * ratio)
                                          .toRect());
            shot.setDevicePixelRatio(1.0);
            return shot;
        }
#endif
        QImage shot = window->screen()
                          ->grabWindow(window->winId(), origin.x(), origin.y(),
                                       widget->width(), widget->height())
                          .toImage();
        shot.setDevicePixelRatio(1.0);
        return shot;
    }

    // A pixel at (dx, dy) from the top-left corner of cell (c, r).
    static QColor At(const QImage& board, const StringGrid* grid, int c, int r, int dx, int dy)
    {
        const QRect cell = grid->CellRect(c, r);
        return board.pixelColor(cell.left() + dx, cell.top() + dy);
    }

    // Whether cell (c, r) shows a mark: dark pixels inside, clear of its edges.
    static bool HasMark(const QImage& board, const StringGrid* grid, int c, int r)
    {
        const QRect cell = grid->CellRect(c, r).adjusted(3, 3, -3, -3);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (board.pixelColor(x, y).lightness() < 100)
                    return true;
        return false;
    }

    // Pixels of the cell's inside that are dark, as a fingerprint of its mark.
    static QImage MarkOf(const QImage& board, const StringGrid* grid, int c, int r)
    {
        return board.copy(grid->CellRect(c, r).adjusted(3, 3, -3, -3));
    }
};
