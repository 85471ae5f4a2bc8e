// A test's script on a thread of its own, driving the program's window in a
// real X server (tests/session/x11_run.sh) as a user does: real input through
// xdotool, the window manager through wmctrl. The window's thread meanwhile
// runs the event loop, also inside a search's pauses, and answers the
// script's questions through Gui().
#pragma once

#include <QApplication>
#include <QMetaObject>
#include <QPoint>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <type_traits>

// Runs f on the window's thread and waits for it: served by the event loop,
// and during a run by the search's pauses, as any posted event is.
template <typename F>
auto Gui(F f)
{
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
    } else {
        R result{};
        QMetaObject::invokeMethod(qApp, [&] { result = f(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

class X11Script {
public:
    int failures = 0;

    void Fail(const std::string& what)
    {
        ++failures;
        std::printf("FAIL %s\n", what.c_str());
        std::fflush(stdout);
    }

    void Shell(const std::string& command)
    {
        if (std::system(command.c_str()) != 0)
            Fail("failed: " + command);
    }

    // No --sync: xdotool then waits for a move that never comes when the
    // pointer is there already. The server keeps the order anyway.
    void Click(const QPoint& at, int button)
    {
        Shell("xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) +
              " click " + std::to_string(button));
    }

    void Keys(const std::string& keys) { Shell("xdotool key " + keys); }

    // Polls f on the window's thread until it holds, for at most timeoutMs.
    template <typename F>
    bool WaitFor(F f, int timeoutMs = 10000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (Gui(f))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // A new window of type Form, made on the window's thread, once the
    // window manager has activated it; the case's name goes to the log first.
    template <typename Form>
    Form* Open(const std::string& name)
    {
        std::printf("case: %s\n", name.c_str());
        std::fflush(stdout);
        Form* form = Gui([] { return new Form; });
        if (!WaitFor([form] { return form->isActiveWindow(); }, 5000))
            Fail(name + ": the window manager never activated the window");
        return form;
    }
};
