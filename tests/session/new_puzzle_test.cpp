// "New puzzle…" in a real X server with openbox (tests/session/x11_run.sh --wm),
// driven by real keys and clicks: Ctrl+N opens the dialog; a puzzle made
// is brought to the board (one solution, the grade asked for, Start over
// and the solve buttons on it, "Copy layout as link" giving its link); the
// choice is offered again; Escape and Cancel, the latter while the puzzle
// is being made, close the dialog and leave the board; and the window
// manager's close or Ctrl+Q while it is being made stop the work and close
// the dialog and the window. Each case opens a window of its own.
//
// With PARCELOT_NEW_PUZZLE_SHOT=FILE.png, the dialog at work is saved there.
//
// Usage: new_puzzle_test
#include "NewPuzzleDialog.h"
#include "reasoning.h"
#include "solutions.h"
#include "window_fixture.h"
#include "x11_driver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

NewPuzzleDialog* DialogUp()
{
    auto* dialog = qobject_cast<NewPuzzleDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() && dialog->isActiveWindow() ? dialog : nullptr;
}

template <typename T>
T* Control(const char* name)
{
    NewPuzzleDialog* dialog = DialogUp();
    return dialog ? dialog->findChild<T*>(QLatin1String(name)) : nullptr;
}

// A request that takes far longer than the cases wait: the work is stopped
// long before it ends.
constexpr PuzzleChoice kSlow{20, 5, 4};

class Script : public X11Script {
public:
    void Run()
    {
        Made();
        CancelledWhileMaking();
        for (const char* closer : {"wmctrl -c", "ctrl+q"})
            ClosedWhileMaking(closer);
        ClosedWithTheDialogUp();
        Gui([] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
    }

private:
    // Ctrl+N, as the user presses it, over the window.
    bool OpenDialog(TestForm* form, const std::string& name)
    {
        Keys("ctrl+n");
        if (!WaitFor([form] { return DialogUp() && form->BoxUp(); })) {
            Fail(name + ": no dialog on Ctrl+N");
            return false;
        }
        return true;
    }

    void Choose(const PuzzleChoice& choice)
    {
        Gui([choice] {
            Control<QSpinBox>("sideBox")->setValue(choice.Side);
            Control<QSpinBox>("starsBox")->setValue(choice.Stars);
            Control<QComboBox>("gradeBox")->setCurrentIndex(choice.Grade);
        });
    }

    PuzzleChoice Shown()
    {
        return Gui([] {
            const QSpinBox* side = Control<QSpinBox>("sideBox");
            const QSpinBox* stars = Control<QSpinBox>("starsBox");
            const QComboBox* grade = Control<QComboBox>("gradeBox");
            return side && stars && grade ? PuzzleChoice{side->value(), stars->value(), grade->currentIndex()}
                                          : PuzzleChoice{};
        });
    }

    // Make pressed on a slow request, with the dialog up, until the progress
    // shows and the status follows the work. The dialog draws a fresh seed
    // each time, and a few seeds make even this puzzle in under a second, or
    // give up as soon: then Make is pressed again (the dialog opened again
    // where it is gone).
    bool MakeSlow(TestForm* form, const std::string& name)
    {
        bool shown = false;
        for (int attempt = 0; attempt < 8 && !shown; ++attempt) {
            if (attempt > 0 && !Gui([] { return DialogUp() != nullptr; }) && !OpenDialog(form, name))
                return false;
            const QString before = Gui([form] { return form->LayoutLinkText(); });
            Choose(kSlow);
            Keys("Return");
            bool made = false;
            auto madeNow = [this, form, &before, &made] {
                made = Gone(form) && form->LayoutLinkText() != before;
                return made;
            };
            auto making = [] {
                const QProgressBar* bar = Control<QProgressBar>("progressBar");
                const QLabel* status = Control<QLabel>("statusLabel");
                return bar && bar->isVisible() && status && status->text().contains(QLatin1String("Candidate"));
            };
            if (!WaitFor([&] { return making() || madeNow(); })) {
                Fail(name + ": no progress shown while the puzzle is made");
                return false;
            }
            if (made)
                continue;
            // The window goes on meanwhile: its timers run, the status follows
            // the work (or the work ends, made or given up: another seed).
            const QString status = Gui([] { return Control<QLabel>("statusLabel")->text(); });
            if (!WaitFor([&] {
                    const QLabel* label = Control<QLabel>("statusLabel");
                    return (label && label->text() != status) || madeNow();
                })) {
                Fail(name + ": the status stood still while the puzzle was made");
                return false;
            }
            shown = !made && Gui(making);
        }
        if (!shown) {
            Fail(name + ": every seed made the slow puzzle, or gave it up, at once");
            return false;
        }
        if (const char* shot = std::getenv("PARCELOT_NEW_PUZZLE_SHOT")) {
            // With the window manager's frame, once it is there.
            WaitFor([] {
                const NewPuzzleDialog* dialog = DialogUp();
                return dialog && dialog->frameGeometry().size() != dialog->size();
            }, 2000);
            Gui([shot] {
                NewPuzzleDialog* dialog = DialogUp();
                const QRect frame = dialog->frameGeometry();
                dialog->screen()
                    ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                    .save(QString::fromLocal8Bit(shot));
            });
        }
        return true;
    }

    bool Gone(TestForm* form)
    {
        return !DialogUp() && !form->BoxUp() && !QApplication::activeModalWidget();
    }

    void Made()
    {
        const std::string name = "made, brought, offered again";
        TestForm* form = Open<TestForm>(name);
        const QString before = Gui([form] { return form->LayoutLinkText(); });
        if (OpenDialog(form, name)) {
            if (!(Shown() == PuzzleChoice{10, 2, 0}))
                Fail(name + ": the dialog did not offer 10 x 10, 2 stars, any grade at first");
            const PuzzleChoice asked{9, 1, 3};
            Choose(asked);
            Keys("Return");
            if (!WaitFor([this, form] { return Gone(form); }, 30000))
                Fail(name + ": the dialog stayed up");
            Check(form, name, asked);
            if (OpenDialog(form, name)) {
                if (!(Shown() == asked))
                    Fail(name + ": the last choice was not offered again");
                const QString link = Gui([form] { return form->LayoutLinkText(); });
                Keys("Escape");
                if (!WaitFor([this, form] { return Gone(form); }))
                    Fail(name + ": Escape left the dialog up");
                if (Gui([form] { return form->LayoutLinkText(); }) != link)
                    Fail(name + ": Escape changed the board");
            }
        }
        if (Gui([form] { return form->LayoutLinkText(); }) == before)
            Fail(name + ": the board kept the built-in layout");
        Gui([form] { delete form; });
    }

    // The board's layout is a puzzle as asked for, and what the window does
    // with a brought layout it does with it.
    void Check(TestForm* form, const std::string& name, const PuzzleChoice& asked)
    {
        const QString link = Gui([form] { return form->LayoutLinkText(); });
        TLayout layout;
        std::string reason;
        if (!ReadLayout(link.toStdString(), layout, reason)) {
            Fail(name + ": the board's link does not read: " + reason);
            return;
        }
        if (layout.Side != asked.Side || layout.Stars != asked.Stars)
            Fail(name + ": the board is not the size asked for: " + link.toStdString());
        if (CountLayoutSolutions(layout) != 1)
            Fail(name + ": the puzzle has not one solution: " + link.toStdString());
        const Grade grade = GradeLayout(layout, {.Texts = false});
        if (grade.Result != ExplainResult::Solved || grade.Guesses != 0 || grade.Tier != asked.Grade)
            Fail(name + ": the puzzle is not of grade " + std::to_string(asked.Grade) + ": " + link.toStdString());
        if (Gui([form] { return form->Grid1->Side(); }) != asked.Side ||
            !Gui([form] { return form->Memo1->toPlainText().isEmpty(); }))
            Fail(name + ": the board was not started over with the puzzle");

        // Copy layout as link gives it; Start over keeps it.
        Gui([form] { form->CopyLayoutAction->trigger(); });
        if (!WaitFor([link] { return QGuiApplication::clipboard()->text() == link; }))
            Fail(name + ": Copy layout as link did not give the puzzle's link");
        Gui([form] { form->ResetBtn->click(); });
        if (Gui([form] { return form->LayoutLinkText(); }) != link)
            Fail(name + ": Start over lost the puzzle");

        // The solve button finds its one solution.
        Gui([form] {
            form->ProgressBox->setChecked(false);
            QMetaObject::invokeMethod(form->SolveFwdBtn, "click", Qt::QueuedConnection);
        });
        if (!WaitFor([] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box && box->isActiveWindow() && box->text() == QLatin1String("We have a solution!");
            }, 30000)) {
            Fail(name + ": the solve button found no solution");
            return;
        }
        Keys("Return");
        if (!WaitFor([form] { return !form->BoxUp() && !form->Searching(); }))
            Fail(name + ": the result box stayed up");
        const Explanation solved = Explain(layout, {.Texts = false});
        const bool same = Gui([form, &solved] {
            for (int32_t r = 0; r < solved.Marks.Side; ++r)
                for (int32_t c = 0; c < solved.Marks.Side; ++c)
                    if ((form->GridDef[static_cast<size_t>(c)][static_cast<size_t>(r)] >=
                         StarMarkFor(solved.Marks.Side)) != (solved.Marks.At(r, c) == CellMark::Star))
                        return false;
            return true;
        });
        if (!same)
            Fail(name + ": the solve button's stars are not the puzzle's solution");
    }

    void CancelledWhileMaking()
    {
        const std::string name = "cancelled while making";
        TestForm* form = Open<TestForm>(name);
        if (OpenDialog(form, name) && MakeSlow(form, name)) {
            // What the board shows while the puzzle is made: Cancel keeps it.
            const QString before = Gui([form] { return form->LayoutLinkText(); });
            const QPoint cancel = Gui([] {
                const QPushButton* button = Control<QPushButton>("cancelButton");
                return button->mapToGlobal(button->rect().center());
            });
            const auto clicked = std::chrono::steady_clock::now();
            Click(cancel, 1);
            if (!WaitFor([this, form] { return Gone(form); }))
                Fail(name + ": Cancel left the dialog up");
            std::printf("  closed %lld ms after the click\n",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::steady_clock::now() - clicked)
                                                   .count()));
            if (Gui([form] { return form->LayoutLinkText(); }) != before)
                Fail(name + ": Cancel changed the board");
            // The last choice is offered again, also when nothing was made.
            if (OpenDialog(form, name)) {
                if (!(Shown() == kSlow))
                    Fail(name + ": the last choice was not offered again");
                Keys("Escape");
                WaitFor([this, form] { return Gone(form); });
            }
        }
        Gui([form] { delete form; });
    }

    void ClosedWhileMaking(const std::string& closer)
    {
        const std::string name = "closed while making, " + closer;
        TestForm* form = Open<TestForm>(name);
        const std::string id = std::to_string(Gui([form] { return form->winId(); }));
        if (OpenDialog(form, name) && MakeSlow(form, name)) {
            if (closer == "wmctrl -c")
                Shell("wmctrl -i -c " + id);
            else
                Keys(closer);
            if (!WaitFor([this, form] { return !form->isVisible() && Gone(form); }))
                Fail(name + ": the window or the dialog stayed up");
        }
        Gui([form] { delete form; });
    }

    void ClosedWithTheDialogUp()
    {
        const std::string name = "closed with the dialog up";
        TestForm* form = Open<TestForm>(name);
        const std::string id = std::to_string(Gui([form] { return form->winId(); }));
        if (OpenDialog(form, name)) {
            Shell("wmctrl -i -c " + id);
            if (!WaitFor([this, form] { return !form->isVisible() && Gone(form); }))
                Fail(name + ": the window or the dialog stayed up");
        }
        Gui([form] { delete form; });
    }
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "new_puzzle_test needs an X server (x11_run.sh --wm)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Script script;
    std::thread thread([&] { script.Run(); });
    app.exec();
    thread.join();
    std::printf("%s\n", script.failures ? "new_puzzle_test: FAILED" : "new_puzzle_test: all cases passed");
    return script.failures ? 1 : 0;
}
