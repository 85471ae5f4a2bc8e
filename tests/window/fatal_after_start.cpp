// Linked with the program's own main(): once the window is up and the event
// loop runs, a fatal message, as a fault inside the toolkit would give one.
#include <QCoreApplication>
#include <QTimer>

namespace {

void FailOnceStarted()
{
    QTimer::singleShot(0, [] { qFatal("a fault after start-up"); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(FailOnceStarted)
