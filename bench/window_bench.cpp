// The reverse search with animation on at the fast end, through the real
// window on the offscreen platform: the whole run's time, and the time per
// step (pause to pause) over its first and its last thousand steps, which
// shows whether the log or the board slow down as the log grows.
// Usage: parcelot-window-bench [RUNS]
#include "U_Parcelot_V3.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The processor time of this thread: what a step costs, whatever else the
// machine was doing at the time.
Clock::time_point ThreadCpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec)));
}

class TimedForm : public TForm1 {
public:
    std::vector<Clock::time_point> pauses;
    std::vector<Clock::time_point> cpu;

    void AnimationPause() override
    {
        pauses.push_back(Clock::now());
        cpu.push_back(ThreadCpuNow());
        TForm1::AnimationPause();
    }
};

// The median time from one pause to the next over count steps from `from`:
// unlike the mean, one step that the machine held up does not move it.
double MedianStepMicros(const std::vector<Clock::time_point>& t, size_t from, size_t count)
{
    std::vector<double> steps;
    steps.reserve(count);
    for (size_t i = from; i < from + count; ++i)
        steps.push_back(std::chrono::duration<double, std::micro>(t[i + 1] - t[i]).count());
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(count / 2), steps.end());
    return steps[count / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    // Answer the result box as a user would.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    answer.start(1);

    std::printf("%-4s %11s %6s | %-28s | %-28s\n", "run", "whole (ms)", "steps",
                "wall clock, median step (us)", "thread CPU, median step (us)");
    std::printf("%-4s %11s %6s | %8s %8s %8s   | %8s %8s %8s\n", "", "", "", "first", "last",
                "ratio", "first", "last", "ratio");
    for (int i = 0; i < runs; ++i) {
        TimedForm form;
        form.show();
        QApplication::processEvents();
        form.delaybar->setValue(form.delaybar->maximum());
        const auto start = Clock::now();
        form.SolveRevBtn->click();
        const auto end = Clock::now();
        const auto& t = form.pauses;
        if (t.size() < 2001) {
            std::fprintf(stderr, "only %zu steps\n", t.size());
            return 1;
        }
        const double first = MedianStepMicros(t, 0, 1000);
        const double last = MedianStepMicros(t, t.size() - 1001, 1000);
        const double cpuFirst = MedianStepMicros(form.cpu, 0, 1000);
        const double cpuLast = MedianStepMicros(form.cpu, t.size() - 1001, 1000);
        std::printf("%-4d %11.1f %6zu | %8.1f %8.1f %8.3f   | %8.1f %8.1f %8.3f\n", i + 1,
                    std::chrono::duration<double, std::milli>(end - start).count(), t.size(),
                    first, last, last / first, cpuFirst, cpuLast, cpuLast / cpuFirst);
    }
    return 0;
}
