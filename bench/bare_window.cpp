// The floor for start-up: a bare window with a text box and three buttons,
// reporting its first painted window the way parcelot does under
// PARCELOT_STARTUP_PROBE (the wall-clock time and the peak memory by then),
// and then ending.
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class Probe : public QObject {
public:
    explicit Probe(QWidget* watched) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            watched->removeEventFilter(this);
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
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    auto* text = new QPlainTextEdit(&window);
    text->setPlainText(QStringLiteral("A text box"));
    auto* buttons = new QHBoxLayout;
    for (const char* caption : {"One", "Two", "Three"})
        buttons->addWidget(new QPushButton(QString::fromLatin1(caption), &window));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(text);
    layout->addLayout(buttons);
    window.resize(666, 493);
    Probe probe(text);
    window.show();
    return app.exec();
}
