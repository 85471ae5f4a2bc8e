// "Solve it by reasoning" in a real X server with openbox (tests/x11_run.sh
// --wm), driven by real input: Ctrl+R on the board runs it step by step to
// the box, answered with Return, each step's sentence in the log; a click on
// Start over and the window manager's close stop it in a pause. With a file
// named, a step is photographed from the screen as it is shown (the cells it
// rests on, in dashed frames, and the one it concludes, in a solid one).
//
// Usage: reasoning_x11_test [--dark] [SCREENSHOT.png]
//   --dark: under a dark desktop palette (qt6ct's darker colour scheme).
#include "StringGrid.h"
#include "game.h"
#include "memo_lines.h"
#include "window_fixture.h"
#include "x11_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// The step photographed: on the built-in board, the last cell of row 2 left
// for its star, the five dots beside it what the step rests on.
constexpr int kPhotographedStep = 6;

QStringList ExpectedSteps()
{
    const ReasoningRun run =
        Game(MakeLayout()).Reason(QLocale::system().decimalPoint().toStdString(), ReasonGuesses::None);
    QStringList lines;
    for (const Deduction& step : run.Steps)
        lines << QString::fromStdString(step.Text);
    return lines;
}

class Script : public X11Script {
public:
    explicit Script(QString screenshot) : screenshot_(std::move(screenshot)) {}

    void Run()
    {
        ToTheBox();
        Stopped(false);
        Stopped(true);
        Gui([] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
    }

private:
    // Ctrl+R with the board focused, as the user presses it.
    void PressReason(TestForm* form)
    {
        const QPoint at = Gui([form] { return form->Grid1->mapToGlobal(form->Grid1->CellRect(0, 5).center()); });
        Click(at, 1);
        Keys("ctrl+r");
    }

    void ToTheBox()
    {
        const std::string name = "to the box";
        TestForm* form = Open<TestForm>(name);
        // Fast, but for the step to photograph, which is shown for a second.
        Gui([form] {
            form->delaybar->setValue(900);
            form->onPause = [form](int pause) { form->delaybar->setValue(pause == kPhotographedStep ? 0 : 900); };
        });
        PressReason(form);
        if (!screenshot_.isEmpty()) {
            if (!WaitFor([form] { return form->pauses == kPhotographedStep && form->pausing; }))
                Fail(name + ": the run never reached step " + std::to_string(kPhotographedStep));
            Photograph(form);
        }
        if (!WaitFor([] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && box->isActiveWindow();
            }, 30000))
            Fail(name + ": no result box");
        const QString text = Gui([] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box ? box->text() : QString();
        });
        if (text != QLatin1String("We have a solution!"))
            Fail(name + ": the box says " + text.toStdString());
        Keys("Return");
        if (!WaitFor([form] { return !form->BoxUp() && form->FigNbrBox->isVisible(); }))
            Fail(name + ": the box did not close");
        const QStringList lines = Gui([form] { return MemoLines(form->Memo1); });
        const QStringList steps = ExpectedSteps();
        if (lines.mid(0, lines.size() - 1) != steps)
            Fail(name + ": the log is not the steps' sentences: " + lines.join(QLatin1String(" | ")).toStdString());
        if (!lines.value(lines.size() - 1).startsWith(QLatin1String("Solved by reasoning, grade ")))
            Fail(name + ": no summary line: " + lines.value(lines.size() - 1).toStdString());
        if (Gui([form] { return form->pauses; }) != static_cast<int>(steps.size()))
            Fail(name + ": not one pause a step");
        Gui([form] { delete form; });
    }

    // Stopped in its third pause by a click on Start over, or by the window
    // manager's close: nothing more happens, and no box comes.
    void Stopped(bool byClose)
    {
        const std::string name = byClose ? "stopped by a close" : "stopped by Start over";
        TestForm* form = Open<TestForm>(name);
        Gui([form] { form->delaybar->setValue(300); });
        PressReason(form);
        if (!WaitFor([form] { return form->pauses == 3 && form->pausing; }))
            Fail(name + ": the run did not reach its third pause");
        if (byClose) {
            Shell("wmctrl -i -c " + std::to_string(Gui([form] { return form->winId(); })));
        } else {
            const QPoint at = Gui([form] { return form->ResetBtn->mapToGlobal(form->ResetBtn->rect().center()); });
            Click(at, 1);
        }
        if (!WaitFor([form] { return form->FigNbrBox->isVisible() || !form->isVisible(); }))
            Fail(name + ": the run did not stop");
        // A second is three pauses: the input that came in the third one's
        // wait is handled as the next one starts, which ends the run.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const int pauses = Gui([form] { return form->pauses; });
        if (pauses > 4)
            Fail(name + ": the run went on to pause " + std::to_string(pauses));
        if (Gui([] { return QApplication::activeModalWidget() != nullptr; }))
            Fail(name + ": a box came up");
        if (byClose) {
            if (Gui([form] { return form->isVisible(); }))
                Fail(name + ": the window did not close");
            if (Gui([form] { return MemoLines(form->Memo1).size(); }) != pauses)
                Fail(name + ": the log is not the steps shown");
        } else if (!Gui([form] { return form->Memo1->toPlainText().isEmpty(); })) {
            Fail(name + ": Start over left the log");
        }
        Gui([form] { delete form; });
    }

    // The window, frame and all, from the screen, while the step is shown;
    // the step's cells must be seen on it.
    void Photograph(TestForm* form)
    {
        const QImage shot = Gui([form] {
            const QRect frame = form->frameGeometry();
            return form->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
        });
        if (!shot.save(screenshot_))
            Fail("could not write " + screenshot_.toStdString());
        const QPoint offset = Gui([form] {
            return form->Grid1->mapToGlobal(QPoint(0, 0)) - form->frameGeometry().topLeft();
        });
        // The frames' teal (the hints'), only on the step's cells: a solid
        // frame on the star it concludes, dashed ones, with less of it, on
        // the dots it rests on.
        int concludes = 0;
        int restsOnMost = 0;
        int restsOn = 0;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c) {
                const StepRole role = Gui([form, c, r] { return form->Grid1StepRole(c, r); });
                const QRect cell = Gui([form, c, r] { return form->Grid1->CellRect(c, r); }).translated(offset);
                int teal = 0;
                for (int y = cell.top(); y <= cell.bottom(); ++y)
                    for (int x = cell.left(); x <= cell.right(); ++x) {
                        const QColor p = shot.pixelColor(x, y);
                        teal += p.green() > p.red() + 60 && p.blue() > p.red() + 60 &&
                                std::abs(p.green() - p.blue()) < 40;
                    }
                if (role == StepRole::None && teal > 0)
                    Fail("a frame outside the step's cells, at " + std::to_string(c) + ", " + std::to_string(r));
                if (role == StepRole::Concludes)
                    concludes = teal;
                if (role == StepRole::RestsOn) {
                    ++restsOn;
                    restsOnMost = std::max(restsOnMost, teal);
                    if (teal == 0)
                        Fail("no frame on a cell the step rests on");
                }
            }
        std::printf("  step %d photographed: %d pixels of the solid frame, at most %d of each of %d dashed ones, %s\n",
                    kPhotographedStep, concludes, restsOnMost, restsOn, qPrintable(screenshot_));
        if (restsOn != 5 || concludes <= restsOnMost)
            Fail("the step's cells are not seen on the screen");
    }

    QString screenshot_;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "reasoning_x11_test needs an X server (x11_run.sh --wm)\n");
        return 1;
    }
    bool dark = false;
    QString screenshot;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--dark") == 0)
            dark = true;
        else
            screenshot = QString::fromLocal8Bit(argv[i]);
    }
    // The dark palette as a desktop sets it: qt6ct's scheme, read as Qt starts.
    QTemporaryDir config;
    if (dark) {
        if (!QFile::exists(QStringLiteral("/usr/share/qt6ct/colors/darker.conf"))) {
            std::fprintf(stderr, "qt6ct is not installed\n");
            return 1;
        }
        QDir(config.path()).mkpath(QStringLiteral("qt6ct"));
        QFile file(config.filePath(QStringLiteral("qt6ct/qt6ct.conf")));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
                   "custom_palette=true\nstyle=Fusion\n");
        file.close();
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
    } else {
        qunsetenv("QT_QPA_PLATFORMTHEME");
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Script script(screenshot);
    std::thread thread([&] { script.Run(); });
    app.exec();
    thread.join();
    std::printf("%s\n", script.failures ? "reasoning_x11_test: FAILED" : "reasoning_x11_test: all cases passed");
    return script.failures ? 1 : 0;
}
