#include "Platform.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Whether a Sleep has set the user's input aside since the last
// ProcessMessages.
bool inputSetAside = false;

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        return true;
    default:
        return false;
    }
}

// While a box is up, the user's input reaches no window but the box's, and a
// window of the application that becomes active hands that on to the box.
//
// Qt's own modality would do this, but it also drops the window system's close
// of a blocked window before the window hears of it, and a close of the main
// window must close the box and end the program. So the box is modal to no
// window in Qt's sense (window-modal without a parent), and this filter keeps
// the input from the others instead.
class InputToBoxOnly : public QObject {
public:
    explicit InputToBoxOnly(QWidget& box) : box_(box) { qApp->installEventFilter(this); }
    ~InputToBoxOnly() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool input = IsInput(event->type());
        if (!input && event->type() != QEvent::WindowActivate)
            return false;
        if (!Outside(watched))
            return false;
        if (input)
            return true;
        box_.activateWindow();
        return false;
    }

private:
    // A window, or a widget in a window, other than the box.
    bool Outside(QObject* watched) const
    {
        if (watched->isWidgetType())
            return static_cast<QWidget*>(watched)->window() != &box_;
        if (watched->isWindowType())
            return watched != box_.windowHandle();
        return false;
    }

    QWidget& box_;
};

// A message box centred on its owner's screen rather than on the owner. A
// message box takes its final size in its show event, so it is placed there,
// before the window system maps it.
class CentredBox : public QMessageBox {
public:
    CentredBox(QWidget* owner, const QString& caption, const QString& text)
        : QMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton),
          owner_(owner)
    {
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        // The frame the window system draws round the box is known only once
        // it is up; until then the owner's is the best guess.
        const QMargins known = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        const QMargins margins = known.isNull() && owner_ && owner_->windowHandle()
                                     ? owner_->windowHandle()->frameMargins()
                                     : known;
        QRect frame = geometry().marginsAdded(margins);
        frame.moveCenter(screen->availableGeometry().center());
        // move() places the frame that Qt knows of: with none known yet, the
        // box itself, which the frame then surrounds.
        move(frame.topLeft() + (known.isNull() ? QPoint(margins.left(), margins.top()) : QPoint()));
    }

private:
    QPointer<QWidget> owner_;
};

} // namespace

namespace Platform {

void ProcessMessages()
{
    // A Sleep leaves the user's input in the window system's queue, and Qt's
    // X11 backend counts the window manager's close (WM_DELETE_WINDOW) as
    // user input too. The backend reads that queue again only when its event
    // source is woken, which only new X traffic does: a shown window's paints
    // bring some with every step, a minimised one or one on another workspace
    // none. Woken here, the source hands over what the wait set aside,
    // the close included, with this call's own events.
    if (std::exchange(inputSetAside, false))
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Sleep(int milliseconds, const std::function<bool()>& stopped)
{
    if (milliseconds <= 0)
        return;
    const QDeadlineTimer deadline(milliseconds, Qt::PreciseTimer);
    // Only wakes the loop below at the deadline; it lives no longer than the
    // wait, so nothing ticks between pauses.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(milliseconds);
    const QEventLoop::ProcessEventsFlags flags =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents;
    inputSetAside = true;
    while (!deadline.hasExpired() && !(stopped && stopped())) {
        QCoreApplication::processEvents(flags);
        // A timer may fire a little early: the deadline decides.
        if (!wake.isActive() && !deadline.hasExpired())
            wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
}

QString TitleFromProgramName(const QString& name)
{
    QString title = name.mid(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = title.indexOf(u'.');
    if (dot >= 0)
        title.truncate(dot);
    if (title.size() > 1)
        title = title.left(1) + title.mid(1).toLower();
    return title;
}

QString ApplicationTitle()
{
    // Not applicationFilePath(): that is the executable with every link
    // resolved, not the name the user started.
    const QString started = QCoreApplication::arguments().value(0);
    return TitleFromProgramName(started.isEmpty() ? QCoreApplication::applicationFilePath()
                                                  : started);
}

void ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                 const std::function<void(QMessageBox&)>& opened)
{
    // No parent: a window-modal box blocks its parent, in Qt's sense, and so
    // would keep the window system's close from the owner (see InputToBoxOnly).
    CentredBox box(owner, caption.isEmpty() ? ApplicationTitle() : caption, text);
    box.setWindowModality(Qt::WindowModal);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);

    const InputToBoxOnly modal(box);
    if (opened)
        opened(box);
    box.exec();
}

} // namespace Platform
