// Every way of pasting into the log, in a real X server with a window manager
// (tests/session/x11_run.sh --wm), against the real clipboard and primary selection in
// each state a desktop leaves them in: cleared (xsel --clear), owned by a
// client that then quit, owned by a client offering no text, and holding text.
// Each case idle and in a pause of an animated run. The input is real: xdotool
// presses the keys and clicks, xsel and a copy of this program own the
// selections. A paste that kills the program ends this one (every case is
// named before it starts); one that does not must leave the log as a paste
// would: the text inserted once, or, with no text offered, nothing changed.
//
// Usage: paste_test [CASE-FILTER]   (a substring of the case names)
//        paste_test --own text|nothing TEXT READY-FILE   (the owner client)
#include "window_fixture.h"

#include "StringGrid.h"
#include "x11_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QThread>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The owner client: takes both the clipboard and the primary selection with
// the given offer, says so through the ready file, and holds them until it is
// killed.
int Own(int argc, char* argv[])
{
    if (argc != 5)
        return 2;
    QGuiApplication app(argc, argv);
    const bool text = QByteArray(argv[2]) == "text";
    for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        auto* data = new QMimeData;
        if (text)
            data->setText(QString::fromUtf8(argv[3]));
        else
            data->setData(QStringLiteral("application/x-parcelot-no-text"), "\x01\x02");
        QGuiApplication::clipboard()->setMimeData(data, mode);
    }
    QFile ready(QString::fromUtf8(argv[4]));
    if (!ready.open(QIODevice::WriteOnly))
        return 1;
    ready.close();
    return app.exec();
}

enum class Owner { Cleared, Gone, NoText, Text };
enum class Path { Keys, ShiftInsert, ContextMenu, MiddleClick, Drop };

const char* Name(Owner owner)
{
    switch (owner) {
    case Owner::Cleared: return "cleared";
    case Owner::Gone: return "owner gone";
    case Owner::NoText: return "owner without text";
    case Owner::Text: return "text";
    }
    return "";
}

const char* Name(Path path)
{
    switch (path) {
    case Path::Keys: return "Ctrl+V";
    case Path::ShiftInsert: return "Shift+Insert";
    case Path::ContextMenu: return "context menu Paste";
    case Path::MiddleClick: return "middle click";
    case Path::Drop: return "drop";
    }
    return "";
}

// Counts the F12 presses the application's windows get: the key closes each
// batch of input, and once it has come, all that went before it has been
// handled.
class SyncKey : public QObject {
public:
    std::atomic<int> seen{0};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWindowType() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12)
            ++seen;
        return false;
    }
};

class Driver : public X11Script {
public:
    Driver(TestForm& form, SyncKey& sync, std::string self, std::string filter)
        : form_(form), sync_(sync), self_(std::move(self)), filter_(std::move(filter))
    {
    }

    void Run()
    {
        memo_ = Gui([this] {
            QPlainTextEdit* memo = form_.Memo1;
            const QPoint topLeft = memo->viewport()->mapToGlobal(QPoint(0, 0));
            return QRect(topLeft, memo->viewport()->size());
        });
        // Pauses of 300 ms: many steps, and every case inside one run.
        Gui([this] { form_.delaybar->setValue(700); });
        for (bool running : {false, true}) {
            if (running && !StartRun())
                break;
            for (Path path : {Path::Keys, Path::ShiftInsert, Path::ContextMenu, Path::MiddleClick,
                              Path::Drop})
                for (Owner owner : {Owner::Cleared, Owner::Gone, Owner::NoText, Owner::Text})
                    Case(path, owner, running);
        }
        DropOwner();
        Gui([this] { QMetaObject::invokeMethod(&form_, "close", Qt::QueuedConnection); });
    }

private:
    bool StartRun()
    {
        const QPoint button = Gui([this] {
            QPushButton* b = form_.SolveRevBtn;
            return b->mapToGlobal(b->rect().center());
        });
        Click(button, 1);
        if (!WaitFor([this] { return form_.Searching() && form_.pauses > 0; })) {
            Fail("the reverse run did not start");
            return false;
        }
        return true;
    }

    void Case(Path path, Owner owner, bool running)
    {
        const std::string name = std::string(Name(path)) + ", " + Name(owner) +
                                 (running ? ", during a run" : ", idle");
        if (name.find(filter_) == std::string::npos)
            return;
        std::printf("case: %s\n", name.c_str());
        std::fflush(stdout);
        const QClipboard::Mode mode =
            path == Path::MiddleClick ? QClipboard::Selection : QClipboard::Clipboard;
        const std::string marker = "pasted-" + std::to_string(++cases_);
        if (!SetOwner(owner, marker, mode)) {
            Fail(name + ": the selection did not reach the state asked for");
            return;
        }

        const QString before = Gui([this] { return form_.Memo1->toPlainText(); });
        // Into the log's text, near its top left: the caret goes there. Never
        // where the last case clicked, which would make a double click.
        const QPoint into = memo_.topLeft() + QPoint(30 + cases_ % 8 * 25, 12 + cases_ % 3 * 20);
        switch (path) {
        case Path::Keys:
            Click(into, 1);
            Keys("ctrl+v");
            break;
        case Path::ShiftInsert:
            Click(into, 1);
            Keys("shift+Insert");
            break;
        case Path::ContextMenu:
            ContextMenuPaste(into);
            break;
        case Path::MiddleClick:
            Click(into, 2);
            break;
        case Path::Drop:
            Drop(into);
            break;
        }
        if (path != Path::Drop && !Sync()) {
            Fail(name + ": the input after the paste never arrived");
            return;
        }

        const QString after = Gui([this] { return form_.Memo1->toPlainText(); });
        const QString pasted = QString::fromStdString(marker);
        const bool text = owner == Owner::Text;
        if (after.count(pasted) != (text ? 1 : 0))
            Fail(name + ": the log holds the offered text " +
                 std::to_string(after.count(pasted)) + " times");
        // Idle nothing else writes to the log; during a run the search adds its lines.
        if (!running && QString(after).remove(pasted) != before)
            Fail(name + ": the log changed beyond the paste");
        if (after.count(QStringLiteral("stale-")) != 0)
            Fail(name + ": the text of an owner that quit was pasted");
        if (running && !Gui([this] { return form_.Searching(); }))
            Fail(name + ": the run is over");
    }

    // The context menu's Paste, by its key; when Paste is not offered (it is
    // greyed out with nothing to paste), the menu is closed with Escape.
    void ContextMenuPaste(const QPoint& at)
    {
        Click(at, 3);
        if (!WaitFor([] { return QApplication::activePopupWidget() != nullptr; })) {
            Fail("no context menu");
            return;
        }
        Keys("p");
        if (!WaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 1000))
            Keys("Escape");
        if (!WaitFor([] { return QApplication::activePopupWidget() == nullptr; }))
            Fail("the context menu stayed up");
    }

    // A drop on the log of what the clipboard offers now, as a drag from
    // another program brings it.
    void Drop(const QPoint& at)
    {
        Gui([this, at] {
            QWidget* target = form_.Memo1->viewport();
            const QPoint pos = target->mapFromGlobal(at);
            const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
            QDragEnterEvent enter(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QDragMoveEvent move(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &move);
            QDropEvent drop(QPointF(pos), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
        });
    }

    bool SetOwner(Owner owner, const std::string& marker, QClipboard::Mode mode)
    {
        DropOwner();
        switch (owner) {
        case Owner::Cleared:
            Shell("xsel --clear --clipboard && xsel --clear --primary");
            break;
        case Owner::Gone:
            StartOwner("text", "stale-" + marker);
            DropOwner();
            break;
        case Owner::NoText:
            StartOwner("nothing", marker);
            break;
        case Owner::Text:
            StartOwner("text", marker);
            break;
        }
        // The window hears of the new owner through the X server: it is
        // there once the window's own view of the selection says so.
        return WaitFor([owner, mode] {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
            const QStringList formats = data ? data->formats() : QStringList();
            switch (owner) {
            case Owner::Cleared:
            case Owner::Gone:
                return formats.isEmpty();
            case Owner::NoText:
                return !formats.isEmpty() && !data->hasText();
            case Owner::Text:
                return data && data->hasText();
            }
            return false;
        });
    }

    void StartOwner(const char* kind, const std::string& text)
    {
        const std::string ready = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/owner-ready";
        std::remove(ready.c_str());
        std::string own = "--own";
        std::string k = kind;
        std::string t = text;
        std::string r = ready;
        char* args[] = {self_.data(), own.data(), k.data(), t.data(), r.data(), nullptr};
        if (posix_spawn(&owner_, self_.c_str(), nullptr, nullptr, args, environ) != 0) {
            owner_ = 0;
            Fail("the owner client did not start");
            return;
        }
        for (int i = 0; i < 400 && access(ready.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }

    void DropOwner()
    {
        if (owner_ <= 0)
            return;
        kill(owner_, SIGKILL);
        waitpid(owner_, nullptr, 0);
        owner_ = 0;
    }

    bool Sync()
    {
        const int before = sync_.seen;
        Keys("F12");
        return WaitFor([this, before] { return sync_.seen > before; });
    }

    TestForm& form_;
    SyncKey& sync_;
    std::string self_;
    std::string filter_;
    QRect memo_;
    pid_t owner_ = 0;
    int cases_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--own")
        return Own(argc, argv);
    if (qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb")) != QStringLiteral("xcb") ||
        qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "paste_test needs an X server (run it through x11_run.sh --wm)\n");
        return 1;
    }
    QApplication app(argc, argv);
    SyncKey sync;
    app.installEventFilter(&sync);
    TestForm form;
    Driver driver(form, sync, QCoreApplication::applicationFilePath().toStdString(),
                  argc > 1 ? argv[1] : "");
    std::thread script([&] { driver.Run(); });
    app.exec();
    script.join();
    std::printf("%s\n", driver.failures ? "paste_test: FAILED" : "paste_test: all cases passed");
    return driver.failures ? 1 : 0;
}
