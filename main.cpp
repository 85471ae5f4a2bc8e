#include "StringGrid.h"
#include "U_Parcelot_V3.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr char kUsage[] =
    "Usage: parcelot [--help | --version]\n"
    "\n"
    "Opens the Parcelot window, where a 6 x 6 star-placement puzzle is solved by\n"
    "trial and error, every step shown on the board and in the log.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the name and version and exit\n"
    "\n"
    "Other arguments are left to Qt (for example -platform xcb, -style Fusion).\n";

// --version and --help are answered before anything of Qt starts, so they
// work without a display. Every other argument stays Qt's.
std::optional<int> AnswerOwnArguments(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version")
            std::printf("parcelot %s\n", PARCELOT_VERSION);
        else if (arg == "--help")
            std::fputs(kUsage, stdout);
        else
            continue;
        // A full disk or a closed pipe is an error, not a silent success.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    return std::nullopt;
}

// The installed theme's icon where a desktop has one; otherwise the copy built
// into the program, which is what a run from the build folder shows.
QIcon AppIcon()
{
    QIcon builtIn;
    QDirIterator files(QStringLiteral(":/icons"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        builtIn.addFile(files.next());
    return QIcon::fromTheme(QStringLiteral("org.parcelot.Parcelot"), builtIn);
}

bool HasDisplay()
{
    // A platform chosen explicitly (offscreen, wayland, ...) is left to Qt.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

QtMessageHandler defaultHandler = nullptr;
// While the application object connects to the display, Qt's messages are
// held back: if it fails, the first of them says why, in one line.
bool starting = true;
QStringList heldMessages;

void MessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (starting) {
        if (type == QtFatalMsg) {
            const QString reason = heldMessages.isEmpty() ? message : heldMessages.first();
            std::fprintf(stderr, "parcelot: cannot open a window: %s\n", qPrintable(reason));
            std::_Exit(2);
        }
        heldMessages << message;
        return;
    }
    // Later, a fatal message is a fault of the program, not of the display:
    // Qt's own report and abort follow the handler.
    if (defaultHandler)
        defaultHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// For the start-up benchmark (PARCELOT_STARTUP_PROBE set): once the board
// has been painted and shown, prints the wall-clock time and the peak memory
// so far, and ends the program.
class StartupProbe : public QObject {
public:
    explicit StartupProbe(QWidget* board) { board->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            watched->removeEventFilter(this);
            // After this paint has reached the screen.
            QTimer::singleShot(0, this, [] { Report(); });
        }
        return false;
    }

private:
    static void Report()
    {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        long long peakKiB = -1;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peakKiB = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
        std::printf("first-paint-ns %lld peak-rss-kib %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                    peakKiB);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    bool reported_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> answered = AnswerOwnArguments(argc, argv))
        return *answered;
    if (!HasDisplay()) {
        std::fputs("parcelot: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)\n",
                   stderr);
        return 2;
    }
    defaultHandler = qInstallMessageHandler(MessageHandler);

    QApplication app(argc, argv);
    starting = false;
    for (const QString& message : std::exchange(heldMessages, {}))
        qWarning("%s", qPrintable(message));
    // Lets a Wayland desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.parcelot.Parcelot"));
    QApplication::setWindowIcon(AppIcon());
    TForm1 Form1;
    std::unique_ptr<StartupProbe> probe;
    if (std::getenv("PARCELOT_STARTUP_PROBE"))
        probe = std::make_unique<StartupProbe>(Form1.Grid1);
    Form1.show();
    return app.exec();
}
