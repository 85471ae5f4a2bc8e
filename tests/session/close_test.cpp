// A close of the window reaches it at once in every state the window manager
// can put it in, in a real X server with openbox (tests/session/x11_run.sh --wm):
// shown, minimised, on another workspace, covered by another program's
// window; idle, during a run at the slowest speed and at the default one,
// with the result box up, and (shown) with the file dialog of "Open layout…"
// or the board's menu up, idle or in a run's pause. Each case opens a fresh window, closes it through
// the window manager (_NET_CLOSE_WINDOW, as wmctrl -c and a taskbar send it)
// or, shown, with Ctrl+Q and Ctrl+W, and checks that the window has closed,
// its run unwound, by the next pause at the latest. The time each took is
// printed beside it.
//
// As a Wayland client of weston (tests/session/weston_test.sh with the tests' seat,
// weston_input.c), the compositor's own close (xdg_toplevel.close) of the
// window shown and minimised, in the same modes, and shown with the file
// dialog up.
//
// Usage: close_test [CASE-FILTER]   (a substring of the case names)
#include "StringGrid.h"
#include "window_fixture.h"
#include "x11_driver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>
#include <QSlider>
#include <QWindow>

#include <chrono>
#include <fstream>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

enum class State { Shown, Minimised, OtherWorkspace, Covered };
// BoxOpenedAway: the run ends while the window is out of view, and its box
// waits for the window to come back.
enum class Mode {
    Idle,
    SlowestRun,
    DefaultRun,
    ResultBox,
    BoxOpenedAway,
    FileDialog,
    BoardMenu,
    BoardMenuInARun
};

const char* Name(State state)
{
    switch (state) {
    case State::Shown: return "shown";
    case State::Minimised: return "minimised";
    case State::OtherWorkspace: return "on another workspace";
    case State::Covered: return "covered";
    }
    return "";
}

const char* Name(Mode mode)
{
    switch (mode) {
    case Mode::Idle: return "idle";
    case Mode::SlowestRun: return "slowest run";
    case Mode::DefaultRun: return "default run";
    case Mode::ResultBox: return "result box up";
    case Mode::BoxOpenedAway: return "result box opened out of view";
    case Mode::FileDialog: return "file dialog up";
    case Mode::BoardMenu: return "board's menu up";
    case Mode::BoardMenuInARun: return "board's menu up in a run";
    }
    return "";
}

constexpr char kWindowManagerClose[] = "wmctrl -c";
constexpr char kCompositorClose[] = "the compositor's close";

class Script : public X11Script {
public:
    explicit Script(std::string filter) : filter_(std::move(filter)) {}

    void Run()
    {
        wayland_ = Gui([] { return QGuiApplication::platformName() == QLatin1String("wayland"); });
        if (wayland_) {
            for (State state : {State::Shown, State::Minimised})
                for (Mode mode : {Mode::Idle, Mode::SlowestRun, Mode::DefaultRun, Mode::ResultBox})
                    Case(state, mode, kCompositorClose);
            Case(State::Shown, Mode::FileDialog, kCompositorClose);
        } else {
            for (State state :
                 {State::Shown, State::Minimised, State::OtherWorkspace, State::Covered})
                for (Mode mode : {Mode::Idle, Mode::SlowestRun, Mode::DefaultRun, Mode::ResultBox})
                    Case(state, mode, kWindowManagerClose);
            for (State state : {State::Minimised, State::OtherWorkspace})
                Case(state, Mode::BoxOpenedAway, kWindowManagerClose);
            for (Mode mode : {Mode::Idle, Mode::DefaultRun})
                for (const char* keys : {"ctrl+q", "ctrl+w"})
                    Case(State::Shown, mode, keys);
            // Every modal loop the window opens ends on a close, as a box does.
            for (Mode mode : {Mode::FileDialog, Mode::BoardMenu, Mode::BoardMenuInARun})
                for (const char* closer : {kWindowManagerClose, "ctrl+q", "ctrl+w"})
                    Case(State::Shown, mode, closer);
        }
        Gui([] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
    }

private:
    void Case(State state, Mode mode, const std::string& closer)
    {
        const std::string name =
            std::string(Name(state)) + ", " + Name(mode) + ", " + closer;
        if (name.find(filter_) == std::string::npos)
            return;
        std::printf("case: %s\n", name.c_str());
        std::fflush(stdout);

        TestForm* form = Gui([] { return new TestForm; });
        const std::string id = std::to_string(Gui([form] { return form->winId(); }));
        // Managed once openbox has given it the focus, as it does every new
        // window. (A Wayland client is told nothing of the kind.)
        if (!wayland_ && !WaitFor([form] { return form->isActiveWindow(); }, 5000))
            Fail(name + ": the window manager never activated the window");

        const bool running = mode == Mode::SlowestRun || mode == Mode::DefaultRun ||
                             mode == Mode::BoardMenuInARun;
        if (running) {
            Gui([form, mode] {
                form->delaybar->setValue(mode == Mode::SlowestRun ? 0 : 500);
                QMetaObject::invokeMethod(form->SolveRevBtn, "click", Qt::QueuedConnection);
            });
            if (!WaitFor([form] { return form->pauses > 0; }))
                Fail(name + ": the run did not start");
        }
        if (mode == Mode::FileDialog) {
            Gui([form] {
                QMetaObject::invokeMethod(form->OpenLayoutAction, "trigger", Qt::QueuedConnection);
            });
            if (!WaitFor([form] {
                    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    return form->BoxUp() && dialog && dialog->isActiveWindow();
                }))
                Fail(name + ": no file dialog");
        } else if (mode == Mode::BoardMenu || mode == Mode::BoardMenuInARun) {
            // A right click on the board, as the user opens the menu (in a
            // run, it opens in the next pause).
            const QPoint at = Gui([form] {
                return form->Grid1->mapToGlobal(form->Grid1->CellRect(2, 3).center());
            });
            Click(at, 3);
            if (!WaitFor([form] {
                    QWidget* menu = QApplication::activePopupWidget();
                    return form->BoxUp() && menu && menu->isVisible();
                }))
                Fail(name + ": no board menu");
        } else if (mode == Mode::ResultBox) {
            Gui([form] {
                form->ProgressBox->setChecked(false);
                QMetaObject::invokeMethod(form->SolveFwdBtn, "click", Qt::QueuedConnection);
            });
            // Up for the user too: shown and given the focus by the window
            // manager. A window minimised before that comes back with the
            // box as the window manager maps it.
            if (!WaitFor([form] {
                    QWidget* box = QApplication::activeModalWidget();
                    return form->BoxUp() && box && box->isActiveWindow();
                }))
                Fail(name + ": no result box");
        }

        pid_t cover = 0;
        switch (state) {
        case State::Shown:
            break;
        case State::Minimised:
            if (wayland_) {
                // A Wayland client asks for it itself (xdg_toplevel.set_minimized)
                // and hears nothing back; weston's shell takes the window out
                // of view, where the seat's close finds it only if held.
                const std::string title = Gui([form] { return form->windowTitle(); }).toStdString();
                // Until the compositor has mapped it.
                int tries = 0;
                while (!Seat("hold " + title) && ++tries < 100)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                if (tries == 100)
                    Fail(name + ": the compositor never showed the window");
                Gui([form] { form->showMinimized(); });
                break;
            }
            Shell("xdotool windowminimize " + id);
            if (!WaitFor([form] { return form->isMinimized(); }))
                Fail(name + ": the window did not minimise");
            break;
        case State::OtherWorkspace:
            Shell("wmctrl -i -r " + id + " -t 2");
            if (!WaitFor([form] { return !form->windowHandle()->isExposed(); }))
                Fail(name + ": the window stayed in view");
            break;
        case State::Covered: {
            std::string program = "xmessage", geometry = "-geometry", size = "1280x800+0+0",
                        text = "covering the window";
            char* args[] = {program.data(), geometry.data(), size.data(), text.data(), nullptr};
            if (posix_spawnp(&cover, "xmessage", nullptr, nullptr, args, environ) != 0)
                Fail(name + ": xmessage did not start");
            Shell("xdotool search --sync --onlyvisible --class Xmessage >/dev/null");
            break;
        }
        }
        if (mode == Mode::BoxOpenedAway) {
            Gui([form] {
                form->ProgressBox->setChecked(false);
                QMetaObject::invokeMethod(form->SolveFwdBtn, "click", Qt::QueuedConnection);
            });
            if (!WaitFor([form] { return form->BoxUp(); }))
                Fail(name + ": no result box");
        }
        // A pause or two in that state: whatever the window did before it is
        // over. (The menu holds its run in the pause it opened in.)
        if (running && mode != Mode::BoardMenuInARun) {
            const int now = Gui([form] { return form->pauses; });
            WaitFor([form, now] { return form->pauses >= now + 2; });
        }

        const int pausesAtClose = Gui([form] { return form->pauses; });
        const auto closed = std::chrono::steady_clock::now();
        if (closer == kWindowManagerClose) {
            Shell("wmctrl -i -c " + id);
        } else if (closer == kCompositorClose) {
            if (!Seat("close " + Gui([form] { return form->windowTitle(); }).toStdString()))
                Fail(name + ": the compositor found no window to close");
        } else {
            Keys(closer);
        }
        const bool done = WaitFor(
            [form] {
                return !form->isVisible() && !form->Searching() && !form->BoxUp() &&
                       !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
            },
            20000);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - closed)
                            .count();
        const int pauses = Gui([form] { return form->pauses; }) - pausesAtClose;
        std::printf("  closed after %d pauses, %lld ms\n", pauses, static_cast<long long>(ms));
        if (!done)
            Fail(name + ": the window did not close");
        // The close is handled in the pause after the one it came in, at the latest.
        else if (pauses > 1)
            Fail(name + ": the run went on for " + std::to_string(pauses) + " pauses");

        if (cover > 0) {
            kill(cover, SIGTERM);
            waitpid(cover, nullptr, 0);
        }
        Gui([form] { delete form; });
    }

    // A command to the tests' seat in weston (weston_input.c): whether the
    // seat answered it done.
    bool Seat(const std::string& command)
    {
        const std::string dir = std::getenv("XDG_RUNTIME_DIR");
        const std::string n = std::to_string(++seatCommands_);
        std::ofstream(dir + "/weston-input") << command << std::endl;
        for (int i = 0; i < 500; ++i) {
            std::ifstream out(dir + "/weston-input.out");
            for (std::string line; std::getline(out, line);) {
                if (line == "ok " + n)
                    return true;
                if (line.rfind("error " + n + ":", 0) == 0)
                    return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string filter_;
    bool wayland_ = false;
    int seatCommands_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "close_test needs an X server (x11_run.sh --wm) or weston "
                             "(weston_test.sh with weston-input.so)\n");
        return 1;
    }
    QApplication app(argc, argv);
    // Every case closes a window of its own.
    QApplication::setQuitOnLastWindowClosed(false);
    Script script(argc > 1 ? argv[1] : "");
    std::thread thread([&] { script.Run(); });
    app.exec();
    thread.join();
    std::printf("%s\n", script.failures ? "close_test: FAILED" : "close_test: all cases passed");
    return script.failures ? 1 : 0;
}
