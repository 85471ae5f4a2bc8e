// Thousands of seeded random user inputs on the real window, during animated
// forward and reverse runs, with the board, the log and the controls checked
// after every one of them.
//
// A search runs inside the click that starts it and handles events only in
// its pauses, so the inputs come from a zero-interval timer: it fires at the
// outer event loop between runs, inside every pause of a run, and inside the
// result box's own loop. Inputs that a user makes during one pause (several
// clicks while the window sleeps) are queued together and handled in one
// firing, as the window would find them waiting.
//
// Under a real X server with a window manager (tests/session/x11_run.sh --wm) the
// soak also pastes into the log and onto the board from the real clipboard
// and primary selection, which it leaves cleared, left by an owner that quit,
// holding text, a bad layout or a table of another size than the board's; it
// types real keys (mostly F1 for the About box, and the board's keys after
// it), and while a box is up clicks the main window and types on it, where
// nothing may change until the box is answered; it minimises the window,
// restores it and moves it between workspaces; and the close at its end comes
// through the window manager, in whatever state the window is then, and must
// end the run within a pause. (Random sessions of that kind once ended in a
// stack overflow: two boxes, one opened under the other by the board's paste
// key, handing a key to each other's box without end.)
//
// The seed is printed at the start. To repeat a run:
//     PARCELOT_SOAK_SEED=<seed> [PARCELOT_SOAK_ACTIONS=<n>] [PARCELOT_SOAK_TRACE=1] soak_test
// PARCELOT_SOAK_SEED=random picks a fresh seed from the clock.
#include "layout.h"
#include "window_fixture.h"

#include <QClipboard>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

// The seed and the number of inputs a plain run of the test uses. This seed
// first showed a solve press and "Start over" in one pause going on to start
// the pressed run after the Start over (near input 208); the reduced case is
// SolveTest::twoPressesInOnePause.
constexpr uint64_t kDefaultSeed = 20250117;
constexpr int kDefaultActions = 3500;

// Safety nets against a hang, far above what the soak needs: no input may
// take longer than the first, the whole soak no longer than the second, and a
// second more for each further 100 inputs past the default count.
constexpr int kInputLimitSeconds = 20;
constexpr int kSoakLimitSeconds = 100;
// A close through the window manager must have ended the run by then (a
// pause is a few tens of milliseconds at most).
constexpr int kCloseLimitMs = 2000;

// The slider is kept at least this fast, so that every pause stays short.
constexpr int kSlowestDelay = 980;

// Letters a user types: none of them occurs in a log line of the search, so
// whatever the memo holds after "Start over" can be told apart from the log.
const QString kTypingLetters = QStringLiteral("qxzjk");

// The built-in board's one solution.
const QList<QPoint> kSolution = {{0, 0}, {3, 1}, {5, 2}, {1, 3}, {4, 4}, {2, 5}};

// Tables the soak puts on the clipboard for a paste onto the board (a real X
// session only): boards smaller and larger than the built-in one, and the
// built-in one itself.
const char* const kBoardTables[] = {
    "1223\n1123\n4443\n4443\n",
    "1122333\n1142223\n1142253\n1646255\n6666755\n7777755\n7777755\n",
    "111112\n111222\n122223\n145553\n445653\n446633\n",
};
const char* const kBoardTableNames[] = {"a 4 x 4 table", "a 7 x 7 table", "the built-in table"};

// What a paste into the log may leave there besides typing: the tables
// above, and the link of a board that "Copy layout as link" put on the
// clipboard. None of the search's lines is made of these and the typing
// letters alone (each has a capital or a letter no link holds).
bool PastedCharacter(QChar ch)
{
    static const QString links = [] {
        QString all;
        for (const char* table : kBoardTables) {
            TLayout layout;
            std::string reason;
            if (ReadLayout(table, layout, reason))
                all += QString::fromStdString(LayoutLink(layout));
        }
        return all;
    }();
    return ch.isDigit() || links.contains(ch);
}

// The first line of a box that refuses a layout.
const QString kRefusal = QStringLiteral("This layout cannot be read:");

// splitmix64: the same numbers from a seed on every machine and library.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    // lo .. hi, both included
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    bool Percent(int p) { return Below(100) < p; }

private:
    uint64_t state_;
};

uint64_t SeedFromEnvironment()
{
    const QByteArray text = qgetenv("PARCELOT_SOAK_SEED");
    if (text.isEmpty())
        return kDefaultSeed;
    if (text == "random")
        return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bool ok = false;
    const qulonglong seed = text.toULongLong(&ok, 0);
    if (!ok)
        qFatal("PARCELOT_SOAK_SEED=%s is not a number", text.constData());
    return seed;
}

int ActionsFromEnvironment()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PARCELOT_SOAK_ACTIONS", &ok);
    return ok && n > 0 ? n : kDefaultActions;
}

// A thread that ends the process when the soak stops making progress: a hang
// in the window's thread would otherwise wait for the test runner's timeout
// and lose the seed.
class Watchdog {
public:
    Watchdog(uint64_t seed, int actions)
        : seed_(seed),
          limitSeconds_(kSoakLimitSeconds + std::max(0, actions - kDefaultActions) / 100),
          thread_([this] { Watch(); })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void Beat(int action, const QString& what)
    {
        std::lock_guard lock(mutex_);
        lastBeat_ = Clock::now();
        action_ = action;
        what_ = what.toStdString();
    }

private:
    using Clock = std::chrono::steady_clock;

    void Watch()
    {
        const auto start = Clock::now();
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return done_; })) {
            const auto now = Clock::now();
            const bool stuck = now - lastBeat_ > std::chrono::seconds(kInputLimitSeconds);
            const bool late = now - start > std::chrono::seconds(limitSeconds_);
            if (stuck || late) {
                std::fprintf(stderr,
                             "soak: %s %d s at input %d (%s); seed %llu, repeat with "
                             "PARCELOT_SOAK_SEED=%llu\n",
                             stuck ? "no progress for" : "still running after",
                             stuck ? kInputLimitSeconds : limitSeconds_, action_, what_.c_str(),
                             static_cast<unsigned long long>(seed_),
                             static_cast<unsigned long long>(seed_));
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }

    const uint64_t seed_;
    const int limitSeconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    Clock::time_point lastBeat_ = Clock::now();
    int action_ = 0;
    std::string what_ = "start";
    std::thread thread_;
};

QtMessageHandler previousHandler = nullptr;

// QTest warns about every mouse or key event that no widget took; a user's
// click on the footer or a key a control ignores is no fault.
void DropUnacceptedEventWarnings(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("not accepted by receiving widget")))
        return;
    // The offscreen platform says so each time the result box sizes itself.
    if (type == QtWarningMsg && message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

// The handle's left edge when the slider shows value.
int HandleLeftFor(const QSlider* slider, int value)
{
    const QRect groove = SliderPart(slider, QStyle::SC_SliderGroove);
    const QRect handle = SliderPart(slider, QStyle::SC_SliderHandle);
    const int span = groove.width() - handle.width();
    return groove.left() +
           QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), value, span);
}

QString Where(QPoint p)
{
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

// The window, telling the soak of every rebuild of the board.
class SoakForm : public TForm1 {
public:
    std::function<void()> onRebuild;

    void ApplyDrawingFont() override
    {
        // BuildBoard's first step, once per rebuild.
        if (onRebuild)
            onRebuild();
        TForm1::ApplyDrawingFont();
    }
};

struct Input {
    QString what;
    std::function<void()> perform;
    // Waiting for pauses to pass, not an input.
    bool waits = false;
};

class Soak {
public:
    Soak(SoakForm& form, uint64_t seed, int actions)
        : form_(form), seed_(seed), rng_(seed), target_(actions), watchdog_(seed, actions),
          trace_(qEnvironmentVariableIsSet("PARCELOT_SOAK_TRACE"))
    {
        for (QWidget* w :
             {static_cast<QWidget*>(form.Grid1), static_cast<QWidget*>(form.FigNbrBox),
              static_cast<QWidget*>(form.ProgressBox), static_cast<QWidget*>(form.ResetBtn),
              static_cast<QWidget*>(form.SolveFwdBtn), static_cast<QWidget*>(form.Memo1),
              static_cast<QWidget*>(form.SolveRevBtn), static_cast<QWidget*>(form.Panel2),
              static_cast<QWidget*>(form.Label1), static_cast<QWidget*>(form.delaybar)})
            places_.push_back({w, w->geometry()});
        startSize_ = form.size();

        // Connected after the window's own handlers: these run once the
        // window has handled the click (except that a solve press is seen on
        // its release, before the search it starts).
        QObject::connect(form.ResetBtn, &QPushButton::clicked, [this] { AfterStartOver(); });
        for (QPushButton* solve : {form.SolveFwdBtn, form.SolveRevBtn})
            QObject::connect(solve, &QPushButton::released, [this, solve] { OnSolvePress(solve); });
        QObject::connect(form.FigNbrBox, &QCheckBox::clicked, [this] { solved_ = false; });
        QObject::connect(form.ProgressBox, &QCheckBox::toggled,
                         [this] { animationChanged_ = true; });

        form.onRebuild = [this] { OnRebuild(); };
        ReadBoardLayout();

        tick_.setInterval(0);
        tick_.setSingleShot(true);
        QObject::connect(&tick_, &QTimer::timeout, [this] { Tick(); });
    }

    // Runs the soak to its end; the failure, if any, is returned.
    QString Run()
    {
        clock_.start();
        tick_.start();
        loop_.exec();
        tick_.stop();
        if (failure_.isEmpty())
            FinalChecks();
        return failure_;
    }

    QString Summary() const
    {
        return QStringLiteral("%1 inputs (%2 mouse, %3 key, %4 slider, %5 resize), %6 idle pauses, "
                              "%7 solve presses, %8 solved forward, %9 solved in reverse, "
                              "%10 Start over, %11 ms%12")
            .arg(done_)
            .arg(mouse_)
            .arg(keys_)
            .arg(sliders_)
            .arg(resizes_)
            .arg(idled_)
            .arg(solvePresses_)
            .arg(solvedForward_)
            .arg(solvedReverse_)
            .arg(startOvers_)
            .arg(clock_.elapsed())
            .arg(x11_ ? QStringLiteral("; %1 pastes, %2 pastes onto the board, %3 selection "
                                       "changes, %4 window manager actions, %5 real key "
                                       "sequences, %6 About boxes, %7 refusal boxes, %8 inputs "
                                       "under a box")
                            .arg(pastes_)
                            .arg(boardPastes_)
                            .arg(selections_)
                            .arg(windowManager_)
                            .arg(realKeys_)
                            .arg(aboutBoxes_)
                            .arg(refusalBoxes_)
                            .arg(underBox_)
                      : QString());
    }

private:
    // CloseSent: the window manager was asked to close the window.
    enum class Phase { Inputs, Closing, CloseSent, Closed };

    // ---- the driver ----

    // The window was closed, or asked to close.
    bool Closing() const { return phase_ == Phase::Closed || phase_ == Phase::CloseSent; }

    void Tick()
    {
        // Armed again first: a solve press below runs the whole search inside
        // this handler, and only a timer started anew fires in its pauses.
        tick_.start();
        watchdog_.Beat(done_, lastInput_);

        if (!failure_.isEmpty()) {
            Unwind();
            return;
        }
        if (phase_ == Phase::CloseSent) {
            // It reaches the window at the next pause (or at once outside a
            // run); a pause here is at most a few tens of milliseconds.
            if (form_.isVisible() || form_.Searching()) {
                if (closeSent_.elapsed() > kCloseLimitMs)
                    Fail(QStringLiteral("the window manager's close did not end the run in %1 ms")
                             .arg(kCloseLimitMs));
                return;
            }
            phase_ = Phase::Closed;
            memoAtClose_ = form_.Memo1->toPlainText();
            boxesAtClose_ = boxes_;
        }
        if (phase_ == Phase::Closed) {
            if (QApplication::activeModalWidget())
                Fail(QStringLiteral("a message box after the close"));
            else if (form_.Searching())
                Fail(QStringLiteral(
                    "the search went on past the pause in which the window was closed"));
            else
                loop_.quit();
            return;
        }
        // The result box of a minimised window waits for the window to come
        // back: the user brings it back.
        if (form_.BoxUp() && !QApplication::activeModalWidget()) {
            if (away_)
                Perform(WindowManagerInput(3));
            return;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            OnModal(modal);
            return;
        }
        // A window manager gives the window back the focus when the result
        // box closes; the offscreen platform has none, so the soak does.
        if (!form_.isActiveWindow() && !away_)
            form_.activateWindow();
        if (geometryDue_) {
            geometryDue_ = false;
            CheckPlaces();
        }
        if (idle_ > 0) {
            --idle_;
            ++idled_;
            Check(QStringLiteral("idle"));
            return;
        }
        if (queue_.empty()) {
            if (phase_ == Phase::Closing || done_ >= target_)
                PlanEnding();
            else
                PlanBurst();
        }
        // A solve press below may run a whole search in here, whose pauses
        // then take the rest of this burst as the window would.
        while (!queue_.empty() && failure_.isEmpty()) {
            Input input = std::move(queue_.front());
            queue_.pop_front();
            Perform(input);
        }
        if (phase_ == Phase::Closed || phase_ == Phase::CloseSent) {
            // What the window shows once the pause of the close is over.
            if (phase_ == Phase::Closed && !memoAtClose_) {
                memoAtClose_ = form_.Memo1->toPlainText();
                boxesAtClose_ = boxes_;
            }
            return;
        }
        KeepFast();
    }

    // Keeps the last inputs for a failure report, and traces them if asked.
    void Note(const QString& what)
    {
        QString line = QStringLiteral("%1%2: %3")
                           .arg(done_)
                           .arg(form_.Searching() ? QStringLiteral(" (searching)") : QString())
                           .arg(what);
        if (trace_) {
            const QWidget* focus = QApplication::focusWidget();
            std::fprintf(stderr, "soak %s [focus %s, speed %d, animate %d]\n", qPrintable(line),
                         focus ? qPrintable(focus->objectName()) : "none", form_.delaybar->value(),
                         int(form_.ProgressBox->isChecked()));
        }
        recent_.push_back(std::move(line));
        if (recent_.size() > 24)
            recent_.pop_front();
    }

    void Perform(const Input& input)
    {
        lastInput_ = input.what;
        if (!input.waits)
            ++done_;
        Note(input.what);
        watchdog_.Beat(done_, input.what);
        input.perform();
        // (A box that is up, or waits for its minimised window, is checked
        // once it shows.)
        if (!Closing() && !QApplication::activeModalWidget() && !form_.BoxUp())
            Check(input.what);
    }

    // When the search finds its solution the result box is up: a user can
    // only answer it, by mouse or by key.
    void OnModal(QWidget* modal)
    {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            Fail(QStringLiteral("a modal window that is not the result box: %1")
                     .arg(modal->metaObject()->className()));
            return;
        }
        // What the user had queued for the main window cannot reach it now.
        queue_.clear();
        if (box->property("soak.seen").isNull()) {
            box->setProperty("soak.seen", true);
            ++boxes_;
            // Until the box is answered, nothing done under it changes the
            // board or takes the clipboard.
            box->setProperty("soak.rebuilds", rebuilds_);
            box->setProperty("soak.owned", OwnsClipboard());
            const QString text = box->text();
            if (text == QLatin1String("We have a solution!")) {
                CheckBoard(Moment::Box);
                solved_ = true;
                ++(lastSolve_ == form_.SolveFwdBtn ? solvedForward_ : solvedReverse_);
            } else if (x11_ && box->windowTitle() == QLatin1String("About Parcelot")) {
                ++aboutBoxes_;
            } else if (x11_ && text.startsWith(kRefusal)) {
                ++refusalBoxes_;
            } else {
                return Fail(QStringLiteral("message box \"%1\"").arg(text));
            }
            boxWait_ = rng_.Below(3);
            return;
        }
        if (box->property("soak.rebuilds").toInt() != rebuilds_)
            return Fail(QStringLiteral("the board was rebuilt under the box \"%1\"")
                            .arg(box->text().section(u'\n', 0, 0)));
        if (OwnsClipboard() && !box->property("soak.owned").toBool())
            return Fail(QStringLiteral("the clipboard was taken under the box \"%1\"")
                            .arg(box->text().section(u'\n', 0, 0)));
        if (boxWait_ > 0) {
            --boxWait_;
            // A user who goes on with the main window: a click on it, and keys.
            if (x11_ && !away_ && rng_.Percent(40))
                Perform(UnderBox());
            return;
        }
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (!ok)
            return Fail(QStringLiteral("the result box has no OK button"));
        QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
        static const std::pair<Qt::Key, const char*> keys[] = {
            {Qt::Key_Return, "Return"}, {Qt::Key_Escape, "Escape"}, {Qt::Key_Space, "Space"}};
        const int how = rng_.Below(4);
        lastInput_ =
            how == 0
                ? QStringLiteral("click OK on the result box")
                : QStringLiteral("%1 on the result box").arg(QLatin1String(keys[how - 1].second));
        Note(lastInput_);
        if (how == 0)
            QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        else
            QTest::keyClick(focus, keys[how - 1].first);
    }

    // After a failure: end the search in progress and leave the loop, so that
    // the failure is reported rather than waited on.
    void Unwind()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
            return;
        }
        if (form_.Searching() && form_.isVisible()) {
            form_.ResetBtn->click();
            return;
        }
        loop_.quit();
    }

    // ---- what the user does ----

    void PlanBurst()
    {
        const int n = rng_.Percent(25) ? (rng_.Percent(30) ? 3 : 2) : 1;
        for (int i = 0; i < n; ++i)
            queue_.push_back(PickInput());
    }

    Input PickInput()
    {
        const bool searching = form_.Searching();
        const bool animating = form_.ProgressBox->isChecked();
        struct Choice {
            int weight;
            Input (Soak::*make)();
        };
        // Between runs a user mostly starts one, with the steps shown.
        const Choice choices[] = {
            {searching ? 5 : 30, &Soak::ClickSolve},
            {searching ? 3 : 2, &Soak::ClickStartOver},
            {searching ? 2 : (animating ? 2 : 30), &Soak::ClickAnimate},
            {3, &Soak::ClickFigureNumbers},
            {4, &Soak::ClickSlider},
            {5, &Soak::DragSlider},
            {4, &Soak::ClickMemo},
            {5, &Soak::ClickGrid},
            {2, &Soak::ClickFooter},
            {2, &Soak::ClickAnywhere},
            {22, &Soak::KeyOnFocus},
            {6, &Soak::TypeText},
            {3, &Soak::Resize},
            {searching ? 14 : 2, &Soak::Idle},
            // Only in a real X session: the offscreen soak keeps its seeds' inputs.
            {x11_ ? 3 : 0, &Soak::ChangeSelections},
            {x11_ ? 5 : 0, &Soak::PasteIntoMemo},
            {x11_ ? 3 : 0, &Soak::WindowManager},
            {x11_ ? 4 : 0, &Soak::PasteOntoBoard},
            {x11_ ? 4 : 0, &Soak::RealKeys},
        };
        int total = 0;
        for (const Choice& c : choices)
            total += c.weight;
        int pick = rng_.Below(total);
        for (const Choice& c : choices) {
            if (pick < c.weight)
                return (this->*c.make)();
            pick -= c.weight;
        }
        return Idle();
    }

    // A point inside control, in window coordinates, clear of its edges.
    QPoint PointIn(const QWidget* control, int inset = 2)
    {
        const QRect r = control->rect().adjusted(inset, inset, -inset, -inset);
        return control->mapTo(
            &form_, QPoint(rng_.Between(r.left(), r.right()), rng_.Between(r.top(), r.bottom())));
    }

    // A left click where a user's click at windowPos lands: on the topmost
    // visible widget there, so a hidden control is never hit.
    void ClickAt(QPoint windowPos)
    {
        if (!form_.isVisible() || QApplication::activeModalWidget() ||
            !form_.rect().contains(windowPos))
            return;
        ++mouse_;
        QWidget* target = form_.childAt(windowPos);
        if (!target)
            target = &form_;
        QPoint local = target->mapFrom(&form_, windowPos);
        if (local.isNull())
            local = QPoint(1, 1); // QTest reads (0,0) as "the centre"
        QTest::mouseClick(target, Qt::LeftButton, {}, local);
    }

    Input ClickControl(QWidget* control, const QString& name, int inset = 2)
    {
        const QPoint p = PointIn(control, inset);
        return {QStringLiteral("click %1 at %2").arg(name, Where(p)), [this, p] { ClickAt(p); }};
    }

    Input ClickSolve()
    {
        return rng_.Percent(50) ? ClickControl(form_.SolveFwdBtn, QStringLiteral("SolveFwdBtn"))
                                : ClickControl(form_.SolveRevBtn, QStringLiteral("SolveRevBtn"));
    }
    Input ClickStartOver() { return ClickControl(form_.ResetBtn, QStringLiteral("ResetBtn")); }

    // A check box toggles only when its caption or indicator is hit; a click
    // beside them is a click on nothing.
    Input ClickAnimate()
    {
        return ClickControl(form_.ProgressBox, QStringLiteral("ProgressBox"), 1);
    }
    Input ClickFigureNumbers()
    {
        if (form_.FigNbrBox->isHidden())
            return ClickGrid();
        return ClickControl(form_.FigNbrBox, QStringLiteral("FigNbrBox"), 1);
    }

    Input ClickSlider()
    {
        QSlider* s = form_.delaybar;
        if (!s->isVisible())
            return ClickAnimate();
        // Mostly right of the handle: a page step towards the fast end.
        const QRect handle = SliderPart(s, QStyle::SC_SliderHandle);
        const QRect groove = SliderPart(s, QStyle::SC_SliderGroove);
        int x = rng_.Between(groove.left() + 1, groove.right() - 1);
        if (rng_.Percent(75) && handle.right() + 2 < groove.right() - 1)
            x = rng_.Between(handle.right() + 2, groove.right() - 1);
        const QPoint p = s->mapTo(&form_, QPoint(x, groove.center().y()));
        return {QStringLiteral("click delaybar at %1").arg(Where(p)), [this, p] { ClickAt(p); }};
    }

    // Drags the handle: to the fast end, or to a short pause.
    Input DragSlider()
    {
        if (!form_.delaybar->isVisible())
            return ClickAnimate();
        const int value = rng_.Percent(60) ? 1000 : rng_.Between(kSlowestDelay, 999);
        return {QStringLiteral("drag delaybar to %1").arg(value), [this, value] { Drag(value); }};
    }

    void Drag(int value)
    {
        ++sliders_;
        QSlider* s = form_.delaybar;
        if (!s->isVisible() || QApplication::activeModalWidget())
            return;
        const QRect handle = SliderPart(s, QStyle::SC_SliderHandle);
        const QPoint grab = handle.center();
        // Past the end of the groove for the maximum, as a user flings it there.
        const int dx = value >= s->maximum() ? s->width() : HandleLeftFor(s, value) - handle.left();
        QTest::mousePress(s, Qt::LeftButton, {}, grab);
        QTest::mouseMove(s, grab + QPoint(dx / 2, 0));
        QTest::mouseMove(s, grab + QPoint(dx, 0));
        QTest::mouseRelease(s, Qt::LeftButton, {}, grab + QPoint(dx, 0));
    }

    Input ClickMemo() { return ClickControl(form_.Memo1, QStringLiteral("Memo1")); }

    Input ClickGrid()
    {
        const int side = form_.Grid1->Side();
        const int c = rng_.Below(side);
        const int r = rng_.Below(side);
        const QRect cell = form_.Grid1->CellRect(c, r);
        const QPoint p =
            form_.Grid1->mapTo(&form_, QPoint(rng_.Between(cell.left(), cell.right()),
                                              rng_.Between(cell.top(), cell.bottom())));
        return {QStringLiteral("click Grid1 cell %1,%2 at %3").arg(c).arg(r).arg(Where(p)),
                [this, p] { ClickAt(p); }};
    }

    Input ClickFooter()
    {
        return ClickControl(form_.StaticText1, QStringLiteral("StaticText1"), 1);
    }

    Input ClickAnywhere()
    {
        const QPoint p(rng_.Between(1, form_.width() - 2), rng_.Between(1, form_.height() - 2));
        return {QStringLiteral("click the window at %1").arg(Where(p)), [this, p] { ClickAt(p); }};
    }

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };

    Input KeyOnFocus()
    {
        // No Home: it sends the slider to its slowest end, a second a pause.
        static const Key keys[] = {
            {Qt::Key_Tab, Qt::NoModifier, "Tab"},
            {Qt::Key_Tab, Qt::ShiftModifier, "Shift+Tab"},
            {Qt::Key_Space, Qt::NoModifier, "Space"},
            {Qt::Key_Space, Qt::NoModifier, "Space"},
            {Qt::Key_Return, Qt::NoModifier, "Return"},
            {Qt::Key_Enter, Qt::NoModifier, "Enter"},
            {Qt::Key_Left, Qt::NoModifier, "Left"},
            {Qt::Key_Right, Qt::NoModifier, "Right"},
            {Qt::Key_Up, Qt::NoModifier, "Up"},
            {Qt::Key_Down, Qt::NoModifier, "Down"},
            {Qt::Key_PageUp, Qt::NoModifier, "PageUp"},
            {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
            {Qt::Key_End, Qt::NoModifier, "End"},
            {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
            {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        };
        if (rng_.Percent(20)) {
            const QChar letter =
                kTypingLetters[rng_.Below(static_cast<int>(kTypingLetters.size()))];
            return {QStringLiteral("letter %1 on the focus").arg(letter),
                    [this, letter] { Keys(QString(letter)); }};
        }
        const Key& k = keys[rng_.Below(static_cast<int>(std::size(keys)))];
        return {QStringLiteral("%1 on the focus").arg(QLatin1String(k.name)),
                [this, k] { KeyClick(k.key, k.modifiers); }};
    }

    // The widget a key goes to: the window's focus, if it can take one.
    QWidget* Focus() const
    {
        if (!form_.isVisible() || QApplication::activeModalWidget())
            return nullptr;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != &form_ || !focus->isVisible())
            return nullptr;
        return focus;
    }

    void KeyClick(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        if (QWidget* focus = Focus()) {
            ++keys_;
            QTest::keyClick(focus, key, modifiers);
        }
    }

    void Keys(const QString& text)
    {
        for (const QChar ch : text) {
            // Each key to whatever has the focus then, as typed.
            if (QWidget* focus = Focus()) {
                ++keys_;
                if (ch == u'\n')
                    QTest::keyClick(focus, Qt::Key_Return);
                else
                    QTest::keyClick(focus, ch.toLatin1());
            }
        }
    }

    // Into the memo: a click on its text, then a few letters and blanks.
    Input TypeText()
    {
        const QPoint p = PointIn(form_.Memo1->viewport(), 2);
        QString text;
        const int n = rng_.Between(1, 8);
        for (int i = 0; i < n; ++i) {
            const int k = rng_.Below(10);
            text += k < 7 ? kTypingLetters[rng_.Below(static_cast<int>(kTypingLetters.size()))]
                          : (k < 9 ? u' ' : u'\n');
        }
        QString shown = text;
        shown.replace(u'\n', QLatin1String("\\n"));
        return {QStringLiteral("type \"%1\" into Memo1 at %2").arg(shown, Where(p)),
                [this, p, text] {
                    ClickAt(p);
                    Keys(text);
                }};
    }

    Input Resize()
    {
        const QSize size(rng_.Between(400, 1200), rng_.Between(300, 900));
        return {QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height()),
                [this, size] {
                    ++resizes_;
                    form_.resize(size);
                    const QSize min = form_.minimumSize();
                    if (form_.size() != size.expandedTo(min))
                        Fail(QStringLiteral("asked for %1x%2, the window is %3x%4")
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(form_.width())
                                 .arg(form_.height()));
                    // The layout follows once the window has handled the resize.
                    geometryDue_ = true;
                }};
    }

    // The clipboard and the primary selection as another program leaves
    // them. The text is typing letters, which the memo's check allows.
    Input ChangeSelections()
    {
        static const std::pair<const char*, const char*> states[] = {
            {"clear the clipboard and the primary selection",
             "xsel --clear --clipboard; xsel --clear --primary"},
            {"a client takes the clipboard and the primary selection, then quits",
             "printf qxz | xsel -n -i -b & a=$!; printf jk | xsel -n -i -p & b=$!; "
             "sleep 0.05; kill $a $b; wait"},
            {"text on the clipboard and the primary selection",
             "printf 'qx z' | xsel -i -b; printf 'kj' | xsel -i -p"},
        };
        const int which = rng_.Below(4 + static_cast<int>(std::size(kBoardTables)));
        if (which == 3)
            return {QStringLiteral("a bad layout on the clipboard"), [this] {
                        ++selections_;
                        Shell("printf '12 3\\n4' | xsel -i -b");
                    }};
        if (which > 3) {
            const size_t table = static_cast<size_t>(which - 4);
            return {QStringLiteral("%1 on the clipboard").arg(QLatin1String(kBoardTableNames[table])),
                    [this, table] {
                        ++selections_;
                        Shell(std::string("printf '") + kBoardTables[table] + "' | xsel -i -b");
                    }};
        }
        const auto& [what, command] = states[which];
        return {QLatin1String(what), [this, command = command] {
                    ++selections_;
                    Shell(command);
                }};
    }

    // Whether this program owns the clipboard: only a copy of the board's
    // layout makes it so.
    static bool OwnsClipboard()
    {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard && clipboard->ownsClipboard();
    }

    // Onto the board: a click on a cell, then the paste key, from the soak or
    // through the X server.
    Input PasteOntoBoard()
    {
        const Input click = ClickGrid();
        const bool real = rng_.Percent(30);
        return {QStringLiteral("%1, then Ctrl+V%2").arg(click.what, real ? " (real key)" : ""),
                [this, click, real] {
                    ++boardPastes_;
                    click.perform();
                    if (real)
                        Shell("xdotool key ctrl+v");
                    else if (Focus() == form_.Grid1)
                        KeyClick(Qt::Key_V, Qt::ControlModifier);
                }};
    }

    // Keys typed on the window through the X server, which hands them to the
    // window it gives the keyboard: mostly F1 for the About box, then keys
    // that may reach the window before the box is up, or under it.
    Input RealKeys()
    {
        static const char* const keys[] = {"ctrl+v", "ctrl+c", "F1", "q", "Left", "Right", "Tab"};
        std::string sequence = rng_.Percent(70) ? "F1" : keys[rng_.Below(std::size(keys))];
        for (int n = rng_.Below(4); n > 0; --n)
            sequence += std::string(" ") + keys[rng_.Below(std::size(keys))];
        std::optional<Input> click;
        if (rng_.Percent(50))
            click = ClickGrid();
        return {QStringLiteral("%1keys %2").arg(click ? click->what + QStringLiteral(", then ") : QString(),
                                             QString::fromStdString(sequence)),
                [this, click, sequence] {
                    ++realKeys_;
                    if (click)
                        click->perform();
                    Shell("xdotool key --delay 5 " + sequence);
                }};
    }

    // While a box is up: a real click on the main window, then keys, which
    // the X server gives the window the click went to.
    Input UnderBox()
    {
        static const char* const keys[] = {"ctrl+v", "ctrl+c", "F1", "q", "Left", "Tab", "space"};
        const int side = form_.Grid1->Side();
        const QRect cell = form_.Grid1->CellRect(rng_.Below(side), rng_.Below(side));
        const QPoint local = rng_.Percent(70) ? form_.Grid1->mapTo(&form_, cell.center())
                                              : QPoint(rng_.Between(1, form_.width() - 2),
                                                       rng_.Between(1, form_.height() - 2));
        const QPoint at = form_.mapToGlobal(local);
        std::string sequence = keys[rng_.Below(std::size(keys))];
        for (int n = rng_.Below(3); n > 0; --n)
            sequence += std::string(" ") + keys[rng_.Below(std::size(keys))];
        return {QStringLiteral("under the box: click the window at %1, then keys %2")
                    .arg(Where(local), QString::fromStdString(sequence)),
                [this, at, sequence] {
                    ++underBox_;
                    Shell("xdotool mousemove " + std::to_string(at.x()) + " " +
                          std::to_string(at.y()) + " click 1 key --delay 5 " + sequence);
                }};
    }

    // Into the log: the paste keys or a middle click, on the real selections.
    Input PasteIntoMemo()
    {
        const QPoint p = PointIn(form_.Memo1->viewport(), 2);
        const int how = rng_.Below(3);
        static const char* const names[] = {"Ctrl+V", "Shift+Insert", "middle click"};
        return {QStringLiteral("%1 into Memo1 at %2").arg(QLatin1String(names[how]), Where(p)),
                [this, p, how] {
                    ++pastes_;
                    if (how == 2) {
                        if (!form_.isVisible() || QApplication::activeModalWidget())
                            return;
                        ++mouse_;
                        QWidget* viewport = form_.Memo1->viewport();
                        QTest::mouseClick(viewport, Qt::MiddleButton, {},
                                          viewport->mapFrom(&form_, p));
                        return;
                    }
                    ClickAt(p);
                    if (how == 0)
                        KeyClick(Qt::Key_V, Qt::ControlModifier);
                    else
                        KeyClick(Qt::Key_Insert, Qt::ShiftModifier);
                }};
    }

    // What the window manager does to the window: minimise, restore, send it
    // to another workspace and fetch it back.
    Input WindowManager() { return WindowManagerInput(rng_.Below(4)); }

    Input WindowManagerInput(int what)
    {
        const std::string id = std::to_string(form_.winId());
        static const char* const names[] = {"minimise the window", "restore the window",
                                            "move the window to workspace 3",
                                            "move the window back to workspace 1"};
        return {QLatin1String(names[what]), [this, id, what] {
                    ++windowManager_;
                    switch (what) {
                    case 0:
                        away_ = true;
                        Shell("xdotool windowminimize " + id);
                        break;
                    case 1:
                        away_ = false;
                        Shell("wmctrl -i -a " + id);
                        break;
                    case 2:
                        away_ = true;
                        Shell("wmctrl -i -r " + id + " -t 2");
                        break;
                    case 3:
                        away_ = false;
                        Shell("wmctrl -i -r " + id + " -t 0 && wmctrl -i -a " + id);
                        break;
                    }
                }};
    }

    void Shell(const std::string& command)
    {
        if (std::system(command.c_str()) != 0)
            Fail(QStringLiteral("failed: %1").arg(QString::fromStdString(command)));
    }

    // Waits a number of pauses: long waits only at the fast end.
    Input Idle()
    {
        const bool fast = form_.delaybar->value() >= form_.delaybar->maximum();
        const int n = fast && rng_.Percent(30) ? rng_.Between(50, 600) : rng_.Between(1, 20);
        return {QStringLiteral("wait %1 pauses").arg(n), [this, n] { idle_ = n; }, true};
    }

    // After a burst: a slider left slow by a key or a click goes back to a
    // short pause before the window waits it out.
    void KeepFast()
    {
        if (Closing() || !failure_.isEmpty() || QApplication::activeModalWidget())
            return;
        if (form_.delaybar->isVisible() && form_.delaybar->value() < kSlowestDelay) {
            Perform({QStringLiteral("drag delaybar back to 1000"), [this] { Drag(1000); }});
            if (form_.delaybar->value() < kSlowestDelay)
                Fail(QStringLiteral("the slider does not follow a drag to its fast end"));
        }
    }

    // The last inputs: a run with the steps shown, and a close during it.
    void PlanEnding()
    {
        if (phase_ == Phase::Inputs) {
            phase_ = Phase::Closing;
            closeAfter_ = rng_.Between(1, 12);
        }
        if (!form_.ProgressBox->isChecked()) {
            queue_.push_back({QStringLiteral("click ProgressBox on its indicator"), [this] {
                                  ClickAt(form_.ProgressBox->mapTo(
                                      &form_, QPoint(8, form_.ProgressBox->height() / 2)));
                              }});
            return;
        }
        if (!form_.Searching()) {
            queue_.push_back(ClickSolve());
            return;
        }
        if (closeAfter_-- > 0) {
            idle_ = 1;
            return;
        }
        // The close, perhaps with a press just before or after it in the
        // same pause.
        Input close{QStringLiteral("close the window"), [this] {
                        phase_ = Phase::Closed;
                        form_.close();
                    }};
        if (x11_)
            close = {QStringLiteral("close the window through the window manager%1")
                         .arg(away_ ? QStringLiteral(" (away from view)") : QString()),
                     [this] {
                         phase_ = Phase::CloseSent;
                         closeSent_.start();
                         Shell("wmctrl -i -c " + std::to_string(form_.winId()));
                     }};
        Input (Soak::*const presses[])() = {&Soak::ClickSolve, &Soak::ClickStartOver,
                                            &Soak::ClickAnimate};
        const int other = rng_.Below(10);
        if (other < 3)
            queue_.push_back((this->*presses[other])());
        queue_.push_back(std::move(close));
        if (other >= 3 && other < 6)
            queue_.push_back((this->*presses[other - 3])());
    }

    // ---- what the window must show ----

    enum class Moment { Pause, Box, Between };

    void Check(const QString& after)
    {
        if (!failure_.isEmpty() || Closing())
            return;
        context_ = after;
        if (!form_.isVisible()) {
            Fail(QStringLiteral("the window closed without a close"));
            return;
        }
        const bool searching = form_.Searching();
        if (form_.FigNbrBox->isHidden() != searching)
            Fail(QStringLiteral("\"Show figure numbers\" is %1 while %2")
                     .arg(form_.FigNbrBox->isHidden() ? "hidden" : "shown")
                     .arg(searching ? "searching" : "no search runs"));
        CheckBoard(searching ? Moment::Pause : Moment::Between);
        CheckMemo();
        if (!geometryDue_)
            CheckPlaces();
    }

    void CheckBoard(Moment moment)
    {
        if (!failure_.isEmpty())
            return;
        const int side = layout_.Side;
        if (form_.Grid1->Side() != side || static_cast<int>(form_.GridDef.size()) != side)
            return Fail(QStringLiteral("the board is %1 x %1 and its states %2 wide for a %3 x %3 "
                                       "layout")
                            .arg(form_.Grid1->Side())
                            .arg(form_.GridDef.size())
                            .arg(side));
        const int starMark = StarMarkFor(side);
        std::vector<int> rows(static_cast<size_t>(side)), columns(rows), figures(rows);
        QList<QPoint> stars, markedStars, marks;
        for (int c = 0; c < side; ++c) {
            for (int r = 0; r < side; ++r) {
                const int figure = FigureAt(c, r);
                const QString digit = QString::number(figure);
                const QString text = form_.Grid1->Cell(c, r);
                const int state = form_.GridDef[c][r];
                if (text != digit && text != digit + u'?')
                    return Fail(QStringLiteral("cell %1,%2 reads \"%3\"").arg(c).arg(r).arg(text));
                if (state != figure && state != starMark)
                    return Fail(QStringLiteral("cell %1,%2 of figure %3 has state %4")
                                    .arg(c)
                                    .arg(r)
                                    .arg(figure)
                                    .arg(state));
                const bool marked = text.size() == 2;
                if (state == starMark) {
                    stars << QPoint(c, r);
                    if (marked)
                        markedStars << QPoint(c, r);
                    ++rows[r];
                    ++columns[c];
                    ++figures[figure];
                } else if (marked) {
                    marks << QPoint(c, r);
                }
            }
        }
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] > layout_.Stars || columns[i] > layout_.Stars ||
                figures[i] > layout_.Stars)
                return Fail(QStringLiteral("two stars in row, column or figure %1").arg(i));
        for (const QPoint a : stars)
            for (const QPoint b : stars)
                if (a != b && std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1)
                    return Fail(QStringLiteral("stars touch at %1 and %2").arg(Where(a), Where(b)));

        // The search places figure after figure: its stars are on figures 0
        // to k-1, and the one cell under test, if any, is on figure k (one
        // star a figure on every board the soak brings).
        const int k = static_cast<int>(stars.size());
        for (const QPoint s : stars)
            if (FigureAt(s.x(), s.y()) >= k)
                return Fail(
                    QStringLiteral("the star at %1 is not on the search's path").arg(Where(s)));

        switch (moment) {
        case Moment::Pause:
            if (marks.size() > 1)
                return Fail(QStringLiteral("%1 cells under test at once").arg(marks.size()));
            if (!marks.isEmpty() && FigureAt(marks[0].x(), marks[0].y()) != k)
                return Fail(QStringLiteral("the cell under test %1 is not on figure %2")
                                .arg(Where(marks[0]))
                                .arg(k));
            // A pause comes only while the steps are shown, and every star
            // placed then was marked first.
            if (markedStars.size() != stars.size())
                return Fail(QStringLiteral("a star without its mark in a pause"));
            break;
        case Moment::Box:
        case Moment::Between:
            if (!marks.isEmpty())
                return Fail(QStringLiteral("\"?\" left on %1 with no cell under test")
                                .arg(Where(marks[0])));
            if (moment == Moment::Box || solved_) {
                if (stars.size() != side * layout_.Stars)
                    return Fail(QStringLiteral("%1 stars for a solution").arg(stars.size()));
                if (layout_ == MakeLayout())
                    for (const QPoint s : kSolution)
                        if (!stars.contains(s))
                            return Fail(
                                QStringLiteral("no star at %1 in the solution").arg(Where(s)));
            } else if (!stars.isEmpty()) {
                return Fail(QStringLiteral("stars left on the board with no solution shown"));
            }
            // Stars marked while the steps were shown, then unmarked ones
            // once they were not: the marked ones are the first figures.
            for (const QPoint m : markedStars)
                for (const QPoint s : stars)
                    if (!markedStars.contains(s) && FigureAt(s.x(), s.y()) < FigureAt(m.x(), m.y()))
                        return Fail(
                            QStringLiteral("star %1 is marked, star %2 of an earlier figure "
                                           "is not")
                                .arg(Where(m), Where(s)));
            if (moment == Moment::Box && !animationChanged_) {
                const int expected = animatedAtPress_ ? k : 0;
                if (markedStars.size() != expected)
                    return Fail(QStringLiteral("%1 of %2 stars marked after a run %3 animated")
                                    .arg(markedStars.size())
                                    .arg(k)
                                    .arg(animatedAtPress_ ? "all" : "never"));
            }
            break;
        }
    }

    void CheckMemo()
    {
        if (!afterStartOver_)
            return;
        // Since "Start over" and before any solve press, only what the user
        // typed may appear.
        const QString text = form_.Memo1->toPlainText();
        for (const QChar ch : text) {
            if (!kTypingLetters.contains(ch) && !PastedCharacter(ch) && ch != u' ' &&
                ch != u'\n' && ch != u'\t') {
                return Fail(QStringLiteral("after \"Start over\" the memo holds what no one typed: "
                                           "\"%1\"")
                                .arg(text.left(80).replace(u'\n', QLatin1String("\\n"))));
            }
        }
    }

    void CheckPlaces()
    {
        if (!failure_.isEmpty() || Closing())
            return;
        // Nothing smaller than the starting size shows every control whole.
        const QSize size = form_.size();
        const QSize min = startSize_;
        if (size.width() < min.width() || size.height() < min.height())
            return Fail(
                QStringLiteral("the window shrank to %1x%2").arg(size.width()).arg(size.height()));
        const int footer = form_.StaticText1->height();
        if (form_.Panel1->geometry() != QRect(0, 0, size.width(), size.height() - footer) ||
            form_.StaticText1->geometry() != QRect(0, size.height() - footer, size.width(), footer))
            return Fail(QStringLiteral("the panel or the footer does not fill the %1x%2 window")
                            .arg(size.width())
                            .arg(size.height()));
        for (const auto& [w, place] : places_)
            if (w->geometry() != place)
                return Fail(QStringLiteral("%1 moved from %2,%3 %4x%5 to %6,%7 %8x%9")
                                .arg(w->objectName())
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())
                                .arg(place.height())
                                .arg(w->x())
                                .arg(w->y())
                                .arg(w->width())
                                .arg(w->height()));
    }

    void AfterStartOver()
    {
        ++startOvers_;
        solved_ = false;
        afterStartOver_ = true;
        if (!failure_.isEmpty())
            return;
        if (!form_.Memo1->toPlainText().isEmpty())
            Fail(QStringLiteral("the memo is not empty right after \"Start over\""));
        for (int c = 0; c < layout_.Side; ++c)
            for (int r = 0; r < layout_.Side; ++r)
                if (form_.GridDef[c][r] != FigureAt(c, r) ||
                    form_.Grid1->Cell(c, r) != QString::number(FigureAt(c, r)))
                    return Fail(
                        QStringLiteral("the board is not rebuilt right after \"Start over\""));
    }

    // Every rebuild of the board: a run's start, Start over, "Show figure
    // numbers", a layout brought. Outside a run's start, a rebuild with the
    // log emptied is a Start over, whatever asked for it.
    void OnRebuild()
    {
        ++rebuilds_;
        solved_ = false;
        ReadBoardLayout();
        const bool runStarts = form_.FigNbrBox->isHidden() && !form_.Searching();
        if (!runStarts && form_.Memo1->document()->isEmpty())
            afterStartOver_ = true;
    }

    // The layout the board is being built from, which must be one that the
    // soak brought.
    void ReadBoardLayout()
    {
        TLayout layout;
        std::string reason;
        const std::string link = form_.LayoutLinkText().toStdString();
        if (!ReadLayout(link, layout, reason)) {
            Fail(QStringLiteral("the board's link %1 reads back as: %2")
                     .arg(QString::fromStdString(link), QString::fromStdString(reason)));
            return;
        }
        bool known = layout == MakeLayout();
        for (const char* table : kBoardTables) {
            TLayout brought;
            known = known || (ReadLayout(table, brought, reason) && brought == layout);
        }
        if (!known)
            Fail(QStringLiteral("the board's layout %1 is none that was brought")
                     .arg(QString::fromStdString(link)));
        layout_ = layout;
    }

    int FigureAt(int c, int r) const
    {
        return layout_.Table[static_cast<size_t>(r * layout_.Side + c)] - 1;
    }

    // Seen on the button's release, before the search it starts.
    void OnSolvePress(QPushButton* button)
    {
        ++solvePresses_;
        lastSolve_ = button;
        solved_ = false;
        afterStartOver_ = false;
        animatedAtPress_ = form_.ProgressBox->isChecked();
        animationChanged_ = false;
    }

    void FinalChecks()
    {
        if (phase_ != Phase::Closed)
            return Fail(QStringLiteral("the soak ended before the window was closed"));
        if (form_.Searching())
            return Fail(QStringLiteral("still searching after the close"));
        if (form_.isVisible())
            return Fail(QStringLiteral("the window is still open after a close during a run"));
        if (boxes_ != boxesAtClose_)
            return Fail(QStringLiteral("a message box after the close"));
        if (form_.Memo1->toPlainText() != memoAtClose_)
            return Fail(QStringLiteral("the stopped search wrote to the memo after the close"));
    }

    void Fail(const QString& what)
    {
        if (!failure_.isEmpty())
            return;
        QString board;
        const int side = std::min(form_.Grid1->Side(), static_cast<int>(form_.GridDef.size()));
        for (int r = 0; r < side; ++r) {
            board += QLatin1String("\n    ");
            for (int c = 0; c < side; ++c)
                board += form_.Grid1->Cell(c, r).leftJustified(2) +
                         (form_.GridDef[c][r] == StarMarkFor(side) ? QLatin1String("* ")
                                                                    : QLatin1String("  "));
        }
        failure_ =
            QStringLiteral("%1\n  after input %2: %3 (%4)\n  seed %5: repeat with "
                           "PARCELOT_SOAK_SEED=%5 PARCELOT_SOAK_ACTIONS=%6\n  board:%7\n"
                           "  the last inputs:\n    %8")
                .arg(what)
                .arg(done_)
                .arg(context_)
                .arg(form_.Searching() ? "searching" : "no search running")
                .arg(seed_)
                .arg(target_)
                .arg(board)
                .arg(QStringList(recent_.begin(), recent_.end()).join(QLatin1String("\n    ")));
        std::fprintf(stderr, "soak: FAILED: %s\n", qPrintable(failure_));
        std::fflush(stderr);
    }

    SoakForm& form_;
    const uint64_t seed_;
    Rng rng_;
    const int target_;
    Watchdog watchdog_;
    const bool trace_;
    QEventLoop loop_;
    QTimer tick_;
    QElapsedTimer clock_;
    std::deque<Input> queue_;
    std::deque<QString> recent_;
    std::vector<std::pair<QWidget*, QRect>> places_;
    QSize startSize_;
    Phase phase_ = Phase::Inputs;
    const bool x11_ = QGuiApplication::platformName() == QLatin1String("xcb");
    // Minimised or on another workspace, as the soak left it.
    bool away_ = false;
    QElapsedTimer closeSent_;
    QString failure_;
    QString context_;
    QString lastInput_ = QStringLiteral("start");

    // What the user has seen so far.
    bool solved_ = false;           // the solution stands on the board
    bool afterStartOver_ = false;   // "Start over", and no solve press since
    bool animatedAtPress_ = true;   // the steps were shown at the last solve press
    bool animationChanged_ = false; // and have been switched since
    bool geometryDue_ = false;
    QPushButton* lastSolve_ = nullptr;
    // The layout of the board's last rebuild, and the rebuilds so far.
    TLayout layout_;
    int rebuilds_ = 0;
    int idle_ = 0;
    int boxWait_ = 0;
    int closeAfter_ = 0;
    std::optional<QString> memoAtClose_;
    int boxesAtClose_ = 0;

    int done_ = 0, mouse_ = 0, keys_ = 0, sliders_ = 0, resizes_ = 0, idled_ = 0;
    int pastes_ = 0, selections_ = 0, windowManager_ = 0;
    int boardPastes_ = 0, realKeys_ = 0, aboutBoxes_ = 0, refusalBoxes_ = 0, underBox_ = 0;
    int boxes_ = 0, solvePresses_ = 0, solvedForward_ = 0, solvedReverse_ = 0, startOvers_ = 0;
};

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void randomInputs();
};

void SoakTest::randomInputs()
{
    const uint64_t seed = SeedFromEnvironment();
    const int actions = ActionsFromEnvironment();
    std::fprintf(stderr, "soak: seed %llu, %d inputs (repeat with PARCELOT_SOAK_SEED=%llu)\n",
                 static_cast<unsigned long long>(seed), actions,
                 static_cast<unsigned long long>(seed));
    previousHandler = qInstallMessageHandler(DropUnacceptedEventWarnings);

    QString failure;
    QString summary;
    {
        SoakForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Soak soak(form, seed, actions);
        failure = soak.Run();
        summary = soak.Summary();
    }
    qInstallMessageHandler(previousHandler);
    std::fprintf(stderr, "soak: %s\n", qPrintable(summary));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
