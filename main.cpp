#include "U_Parcelot_V3.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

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

// Qt gives up on a display it cannot reach with a fatal message and an abort;
// say so in one line and exit instead.
void MessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "parcelot: cannot open a window: %s\n", qPrintable(message));
        std::_Exit(2);
    }
    if (defaultHandler)
        defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    if (!HasDisplay()) {
        std::fputs("parcelot: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)\n",
                   stderr);
        return 2;
    }
    defaultHandler = qInstallMessageHandler(MessageHandler);

    QApplication app(argc, argv);
    // Lets a Wayland desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.parcelot.Parcelot"));
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
