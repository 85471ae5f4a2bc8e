#include "WindowPlace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

int Fitted(int designed, int size, int start, int length)
{
    if (size > length)
        return start + (length - size) / 2;
    return std::clamp(designed, start, start + length - size);
}

QMargins KnownFrame(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QScreen* DesignedScreen(const QPoint& designed)
{
    QScreen* screen = QGuiApplication::screenAt(designed);
    return screen ? screen : QGuiApplication::primaryScreen();
}

void Place(QWidget& window, const QPoint& designed)
{
    QScreen* screen = DesignedScreen(designed);
    if (!screen)
        return;
    const QSize frame = window.size().grownBy(KnownFrame(window));
    // move() places the frame's top-left corner, once it is known.
    window.move(FittedPlace(screen->availableGeometry(), frame, designed));
}

// Until the window system has put its frame round the window, its size is
// a guess (none): the window is placed again once it is known.
class PlaceOnceFramed : public QObject {
public:
    PlaceOnceFramed(QWidget& window, const QPoint& designed, std::function<void()> framed)
        : QObject(&window), window_(window), designed_(designed), framed_(std::move(framed))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_)
            return false;
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowActivate:
            break;
        default:
            return false;
        }
        if (KnownFrame(window_).isNull())
            return false;
        window_.removeEventFilter(this);
        deleteLater();
        if (framed_)
            framed_();
        Place(window_, designed_);
        return false;
    }

private:
    QWidget& window_;
    const QPoint designed_;
    const std::function<void()> framed_;
};

} // namespace

QPoint FittedPlace(const QRect& available, const QSize& frame, const QPoint& designed)
{
    return {Fitted(designed.x(), frame.width(), available.left(), available.width()),
            Fitted(designed.y(), frame.height(), available.top(), available.height())};
}

void PlaceOnScreen(QWidget& window, const QPoint& designed, std::function<void()> framed)
{
    Place(window, designed);
    new PlaceOnceFramed(window, designed, std::move(framed));
}

QSize RoomOnScreen(const QWidget& window, const QPoint& designed)
{
    const QWindow* handle = window.windowHandle();
    QScreen* screen = handle && handle->isVisible() ? window.screen() : DesignedScreen(designed);
    if (!screen)
        return {};
    return screen->availableGeometry().size().shrunkBy(KnownFrame(window));
}

void KeepOnScreen(QWidget& window, const QPoint& designed)
{
    // Not yet on the screen: placed as PlaceOnScreen places it, which it
    // does again once the window is framed. (Moved once it is made, and
    // before it is framed, the window would have its inside where its frame
    // was to go.)
    const QWindow* handle = window.windowHandle();
    if (!handle) {
        Place(window, designed);
        return;
    }
    QScreen* screen = window.screen();
    if (!handle->isVisible() || !screen)
        return;
    const QSize frame = window.size().grownBy(KnownFrame(window));
    window.move(FittedPlace(screen->availableGeometry(), frame, window.pos()));
}
