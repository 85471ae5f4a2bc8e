// For the start-up benchmark: once the watched widget has been painted and
// shown, prints the wall-clock time and the peak memory so far, and ends the
// program. The benchmark's build of parcelot (parcelot-startup-bench, the
// program's main with PARCELOT_STARTUP_PROBE defined) and its bare window
// both use it, so that both report the same moment the same way.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

class StartupProbe : public QObject {
public:
    explicit StartupProbe(QWidget* watched) { watched->installEventFilter(this); }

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
