// A close of the window reaches it at once in every state the window manager
// can put it in, in a real X server with openbox (tests/x11_run.sh --wm):
// shown, minimised, on another workspace, covered by another program's
// window; idle, during a run at the slowest speed and at the default one, and
// with the result box up. Each case opens a fresh window, closes it through
// the window manager (_NET_CLOSE_WINDOW, as wmctrl -c and a taskbar send it)
// or, shown, with Ctrl+Q and Ctrl+W, and checks that the window has closed,
// its run unwound, by the next pause at the latest. The time each took is
// printed beside it.
//
// Usage: close_test [CASE-FILTER]   (a substring of the case names)
#include "pausing_form.h"
#include "x11_driver.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QWindow>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

enum class State { Shown, Minimised, OtherWorkspace, Covered };
enum class Mode { Idle, SlowestRun, DefaultRun, ResultBox };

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
    }
    return "";
}

class Script : public X11Script {
public:
    explicit Script(std::string filter) : filter_(std::move(filter)) {}

    void Run()
    {
        for (State state : {State::Shown, State::Minimised, State::OtherWorkspace, State::Covered})
            for (Mode mode : {Mode::Idle, Mode::SlowestRun, Mode::DefaultRun, Mode::ResultBox})
                Case(state, mode, "wmctrl -c");
        for (Mode mode : {Mode::Idle, Mode::DefaultRun})
            for (const char* keys : {"ctrl+q", "ctrl+w"})
                Case(State::Shown, mode, keys);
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

        PausingForm* form = Gui([] { return new PausingForm; });
        const std::string id = std::to_string(Gui([form] { return form->winId(); }));
        // Managed once openbox has given it the focus, as it does every new window.
        if (!WaitFor([form] { return form->isActiveWindow(); }, 5000))
            Fail(name + ": the window manager never activated the window");

        const bool running = mode == Mode::SlowestRun || mode == Mode::DefaultRun;
        if (running) {
            Gui([form, mode] {
                form->delaybar->setValue(mode == Mode::SlowestRun ? 0 : 500);
                QMetaObject::invokeMethod(form->SolveRevBtn, "click", Qt::QueuedConnection);
            });
            if (!WaitFor([form] { return form->pauses > 0; }))
                Fail(name + ": the run did not start");
        } else if (mode == Mode::ResultBox) {
            Gui([form] {
                form->ProgressBox->setChecked(false);
                QMetaObject::invokeMethod(form->SolveFwdBtn, "click", Qt::QueuedConnection);
            });
            if (!WaitFor([form] { return form->BoxUp(); }))
                Fail(name + ": no result box");
        }

        pid_t cover = 0;
        switch (state) {
        case State::Shown:
            break;
        case State::Minimised:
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
        // A pause or two in that state: whatever the window did before it is over.
        if (running) {
            const int now = Gui([form] { return form->pauses; });
            WaitFor([form, now] { return form->pauses >= now + 2; });
        }

        const int pausesAtClose = Gui([form] { return form->pauses; });
        const auto closed = std::chrono::steady_clock::now();
        if (closer == "wmctrl -c")
            Shell("wmctrl -i -c " + id);
        else
            Keys(closer);
        const bool done = WaitFor(
            [form] { return !form->isVisible() && !form->Searching() && !form->BoxUp(); }, 20000);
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

    std::string filter_;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb")) != QStringLiteral("xcb") ||
        qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "close_test needs an X server (run it through x11_run.sh --wm)\n");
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
