// The reverse search with animation on at the fast end, through the real
// window, against its floor: a window that per step repaints one board cell
// at once, handles the waiting events, and appends the same log lines to a
// plain text box painted at most every 20 ms. Runs of the two alternate, so
// that a slow spell of the machine falls on both; the platform is Qt's
// choice (QT_QPA_PLATFORM: offscreen when unset, xcb on an X server).
// Reports per run the whole run's time, the steps, the board's paints (one
// per step) and the median step over the first and the last thousand steps,
// then the medians and the ratio window / floor.
// Usage: parcelot-window-bench [RUNS]
#include "U_Parcelot_V3.h"

#include "StringGrid.h"
#include "board.h"
#include "display.h"
#include "search.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What one run measured.
struct Run {
    double wholeMs = 0;
    size_t steps = 0;
    size_t boardPaints = 0;
    double firstUs = 0;
    double lastUs = 0;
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Run Measure(const std::vector<Clock::time_point>& pauses, Clock::duration whole,
            size_t boardPaints)
{
    Run run;
    run.wholeMs = std::chrono::duration<double, std::milli>(whole).count();
    run.steps = pauses.size();
    run.boardPaints = boardPaints;
    if (pauses.size() > 2001) {
        run.firstUs = MedianStepMicros(pauses, 0, 1000);
        run.lastUs = MedianStepMicros(pauses, pauses.size() - 1001, 1000);
    }
    return run;
}

// Until the window is on screen: a compositor sends its first frame's size
// only after a round trip, and steps taken before that are painted together.
void WaitExposed(QWidget& window)
{
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && Clock::now() < until)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
}

// Counts a widget's paint events while `counting` is set.
class PaintCounter : public QObject {
public:
    size_t paints = 0;
    bool counting = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (counting && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class TimedForm : public TForm1 {
public:
    std::vector<Clock::time_point> pauses;
    PaintCounter* counter = nullptr;
    // The board's paints up to the last pause: the steps' own, not the
    // result's.
    size_t paintsByLastPause = 0;

    void AnimationPause() override
    {
        pauses.push_back(Clock::now());
        paintsByLastPause = counter->paints;
        TForm1::AnimationPause();
    }
};

Run RunWindow()
{
    TimedForm form;
    PaintCounter counter;
    form.counter = &counter;
    form.Grid1->installEventFilter(&counter);
    form.show();
    WaitExposed(form);
    form.delaybar->setValue(form.delaybar->maximum());
    QApplication::processEvents();
    counter.counting = true;
    const auto start = Clock::now();
    form.SolveRevBtn->click();
    const auto end = Clock::now();
    return Measure(form.pauses, end - start, form.paintsByLastPause);
}

// One step of the animated run as the search takes it: the log lines, then
// the cell changed and painted, then the pause.
struct Step {
    std::vector<std::string> lines;
    int column = -1;
    int row = -1;
    std::string text;
};

// The steps of the reverse run, from the search itself.
class StepRecorder final : public DisplayOps {
public:
    std::vector<Step> steps{1};
    std::array<std::array<std::string, 6>, 6> texts{};

    void ApplyDrawingFont() override {}
    bool Animating() const override { return true; }
    void ShowProgress(std::string_view t) override { steps.back().lines.emplace_back(t); }
    void Append(std::string_view t) override { steps.back().lines.emplace_back(t); }
    std::string GetCellText(int c, int r) const override { return texts[c][r]; }
    void SetCellText(int c, int r, std::string_view t) override
    {
        texts[c][r] = t;
        steps.back().column = c;
        steps.back().row = r;
        steps.back().text = t;
    }
    void RepaintNow() override {}
    void Invalidate() override {}
    void AnimationPause() override { steps.emplace_back(); }
    void CaretToTop() override {}
    void Message(std::string_view) override {}
};

std::vector<Step> ReverseRunSteps()
{
    StepRecorder recorder;
    TGridDef grid;
    TFigLocs figLocs;
    BuildBoard(recorder, grid, figLocs);
    recorder.steps = {Step{}};
    SearchRun run(recorder, grid, figLocs);
    run.SearchForward = false;
    run.SolveFigure(0, grid);
    return recorder.steps;
}

// The floor's board: cells filled and their marks written, nothing more.
class FloorBoard : public QWidget {
public:
    std::array<std::array<QString, 6>, 6> texts;

    static QRect CellRect(int c, int r) { return {1 + c * 45, 1 + r * 45, 44, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(192, 192, 192));
        painter.setFont(font());
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                const QRect cell = CellRect(c, r);
                if (!event->region().intersects(cell))
                    continue;
                painter.fillRect(cell, Qt::white);
                const QString& t = texts[c][r];
                painter.drawText(cell.adjusted(10, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                                 t.size() >= 2 ? t.right(1) : QStringLiteral(" "));
            }
    }
};

Run RunFloor(const std::vector<Step>& steps)
{
    QWidget window;
    auto* board = new FloorBoard;
    board->setFixedSize(6 * 45 + 1, 6 * 45 + 1);
    QFont big;
    big.setPixelSize(35);
    big.setBold(true);
    board->setFont(big);
    auto* log = new QPlainTextEdit;
    log->setReadOnly(true);
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(board);
    layout->addWidget(log);
    window.resize(666, 493);
    window.show();
    WaitExposed(window);

    // The text box paints at most every 20 ms: lines added while the hold
    // runs are painted together when it ends.
    QTimer hold;
    hold.setSingleShot(true);
    hold.setInterval(20);
    QObject::connect(&hold, &QTimer::timeout, [log] {
        log->viewport()->setUpdatesEnabled(true);
        log->verticalScrollBar()->setUpdatesEnabled(true);
    });

    PaintCounter counter;
    board->installEventFilter(&counter);
    counter.counting = true;
    std::vector<Clock::time_point> pauses;
    pauses.reserve(steps.size());
    const auto start = Clock::now();
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        for (const std::string& line : step.lines) {
            if (hold.isActive()) {
                log->viewport()->setUpdatesEnabled(false);
                log->verticalScrollBar()->setUpdatesEnabled(false);
            }
            else
                hold.start();
            log->appendPlainText(QString::fromStdString(line));
        }
        if (step.column >= 0) {
            board->texts[step.column][step.row] = QString::fromStdString(step.text);
            board->repaint(FloorBoard::CellRect(step.column, step.row));
        }
        // The last step is the result, after the last pause.
        if (i + 1 < steps.size()) {
            pauses.push_back(Clock::now());
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    const auto end = Clock::now();
    return Measure(pauses, end - start, counter.paints);
}

void Print(const char* who, int i, const Run& run)
{
    std::printf("%-8s %3d %11.1f %6zu %7zu | %9.1f %9.1f\n", who, i, run.wholeMs, run.steps,
                run.boardPaints, run.firstUs, run.lastUs);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    // Answer the result box as a user would.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    answer.start(1);

    const std::vector<Step> steps = ReverseRunSteps();
    size_t lines = 0;
    for (const Step& step : steps)
        for (const std::string& line : step.lines)
            lines += line.starts_with("Solved after") ? 0 : 1;

    std::printf("platform %s; the floor replays the search's %zu steps, %zu step lines and the summary\n",
                qPrintable(QGuiApplication::platformName()), steps.size() - 1, lines);
    std::printf("%-8s %3s %11s %6s %7s | %-19s\n", "", "run", "whole (ms)", "steps", "paints",
                "median step (us)");
    std::printf("%-8s %3s %11s %6s %7s | %9s %9s\n", "", "", "", "", "", "first 1k", "last 1k");
    std::vector<double> window;
    std::vector<double> floor;
    bool everyStepPainted = true;
    for (int i = 1; i <= runs; ++i) {
        // Which goes first alternates too.
        for (int k = 0; k < 2; ++k) {
            if ((i + k) % 2) {
                const Run run = RunWindow();
                Print("window", i, run);
                window.push_back(run.wholeMs);
                everyStepPainted = everyStepPainted && run.boardPaints == run.steps;
            }
            else {
                const Run run = RunFloor(steps);
                Print("floor", i, run);
                floor.push_back(run.wholeMs);
            }
        }
    }
    // The machine's speed drifts over a benchmark's seconds: each window run
    // is set against the floor run beside it, and the median of those ratios
    // is the figure.
    std::vector<double> ratios;
    for (size_t i = 0; i < window.size(); ++i)
        ratios.push_back(window[i] / floor[i]);
    std::printf("median whole run: window %.1f ms, floor %.1f ms\n", Median(window),
                Median(floor));
    std::printf("ratio window / floor (median over the pairs of runs): %.3f\n", Median(ratios));
    std::printf("board paints %s the steps in every window run\n",
                everyStepPainted ? "equal" : "DIFFER FROM");
    return everyStepPainted ? 0 : 1;
}
