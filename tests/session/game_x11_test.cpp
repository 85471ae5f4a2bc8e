// A game on the board played with real input in a real X server
// (tests/session/x11_run.sh --wm): Ctrl+G starts it, clicks and Space cycle cells,
// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y undo and redo, a touching pair is drawn as a
// mistake and goes with its undo, H shows a hint and H again applies it, and
// the game ends solved. The mistake and the hint are measured on screenshots:
// the mistake's red and the hint's teal each keep a contrast of at least 3 : 1
// with the cells' background, also under a dark palette.
//
// Usage: game_x11_test [OUT-DIR [SUFFIX]]: with OUT-DIR, the window's pictures
// with the mistake and with the hint are saved there as game-mistake.png and
// game-hint.png (game-mistake-SUFFIX.png ... with a suffix).
#include "GameCommand.h"
#include "layout.h"
#include "StringGrid.h"
#include "StringGridAccessible.h"
#include "solutions.h"
#include "window_fixture.h"
#include "x11_driver.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPlainTextEdit>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

double Luminance(QRgb p)
{
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(p)) + 0.7152 * linear(qGreen(p)) + 0.0722 * linear(qBlue(p));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast with the background of the commonest colour of a cell's
// inside whose hue is near hue (and clearly coloured): the mark's own colour,
// not a pixel it blends into its neighbours. 0 where there is none.
double HueContrast(const QImage& shot, const QRect& cell, int hue, QRgb background)
{
    QHash<QRgb, int> counts;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor colour = shot.pixelColor(x, y);
            if (colour.hsvSaturation() < 120 || colour.hsvHue() < 0)
                continue;
            const int off = std::abs(colour.hsvHue() - hue);
            if (std::min(off, 360 - off) <= 20)
                ++counts[colour.rgb()];
        }
    QRgb commonest = background;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    return most ? Contrast(commonest, background) : 0;
}

std::vector<TPoint> Solution(const TLayout& layout)
{
    std::vector<TPoint> solution;
    CountLayoutSolutions(layout, 1, [&](std::span<const TPoint> stars) {
        solution.assign(stars.begin(), stars.end());
    });
    return solution;
}

class Script : public X11Script {
public:
    Script(std::string out, std::string suffix) : out_(std::move(out)), suffix_(std::move(suffix)) {}

    void Run()
    {
        Play();
        SmallCells();
        Gui([] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
    }

private:
    QPoint CellAt(int c, int r)
    {
        return Gui([&] { return form_->Grid1->mapToGlobal(form_->Grid1->CellRect(c, r).center()); });
    }

    bool LogHas(const QString& text)
    {
        return WaitFor([&] { return form_->Memo1->toPlainText().contains(text); });
    }

    // On the window's thread (inside WaitFor's and Gui's functions).
    CellState StateNow(TPoint cell) const { return form_->Grid1->State(cell.X, cell.Y); }
    CellState State(TPoint cell)
    {
        return Gui([&] { return StateNow(cell); });
    }

    // The window's picture as the screen shows it, saved when asked for.
    QImage Shot(const char* name)
    {
        return Gui([&] {
            QApplication::processEvents();
            QImage shot = form_->screen()->grabWindow(form_->winId()).toImage();
            if (!out_.empty()) {
                const std::string file =
                    out_ + "/" + name + (suffix_.empty() ? "" : "-" + suffix_) + ".png";
                shot.save(QString::fromStdString(file));
            }
            return shot;
        });
    }

    QRect CellInShot(TPoint cell)
    {
        return Gui([&] {
            const QRect rect = form_->Grid1->CellRect(cell.X, cell.Y);
            return QRect(form_->Grid1->mapTo(form_, rect.topLeft()), rect.size()).adjusted(3, 3, -3, -3);
        });
    }

    QRgb Background()
    {
        return Gui([&] { return form_->Grid1->palette().color(QPalette::Base).rgb(); });
    }

    void CheckColour(const QImage& shot, TPoint cell, int hue, const char* what)
    {
        const double contrast = HueContrast(shot, CellInShot(cell), hue, Background());
        std::printf("%s at row %d, column %d: contrast %.2f\n", what, cell.Y, cell.X, contrast);
        if (contrast < 3.0)
            Fail(std::string(what) + " is not readable on the cells' background");
    }

    void Play()
    {
        form_ = Gui([] { return new TestForm; });
        if (!WaitFor([&] { return form_->isActiveWindow(); }, 5000))
            Fail("the window manager never activated the window");
        const std::vector<TPoint> solution = Solution(MakeLayout());
        if (solution.size() != 6) {
            Fail("the built-in puzzle has no solution");
            return;
        }

        Keys("ctrl+g");
        if (!WaitFor([&] { return form_->GameCmd().Playing(); }))
            Fail("Ctrl+G started no game");
        if (!LogHas(QStringLiteral("Your game")))
            Fail("the log does not tell of the game");

        // A click puts a star; a click on a neighbour another, which
        // touches it: a mistake, drawn on both.
        const TPoint first = solution[0];
        const TPoint touching{first.X < 5 ? first.X + 1 : first.X - 1, first.Y < 5 ? first.Y + 1 : first.Y - 1};
        Click(CellAt(first.X, first.Y), 1);
        if (!WaitFor([&] { return StateNow(first) == CellState::Star; }))
            Fail("a click put no star");
        Click(CellAt(touching.X, touching.Y), 1);
        if (!WaitFor([&] { return form_->GameCmd().InMistake(first.X, first.Y); }))
            Fail("two touching stars are no mistake");
        if (!LogHas(QStringLiteral("Mistake: The stars at ")))
            Fail("the mistake is not in the log");
        const QImage mistake = Shot("game-mistake");
        CheckColour(mistake, first, 0, "the mistake's hatching");
        CheckColour(mistake, touching, 0, "the mistake's hatching");

        // Undo takes the second star away, and the mistake with it; redo
        // brings both back, both of its keys; undo again.
        Keys("ctrl+z");
        if (!WaitFor([&] { return StateNow(touching) == CellState::Empty; }))
            Fail("Ctrl+Z undid nothing");
        if (!LogHas(QStringLiteral("Mistake gone: ")))
            Fail("the mistake's end is not in the log");
        Keys("ctrl+shift+z");
        if (!WaitFor([&] { return StateNow(touching) == CellState::Star; }))
            Fail("Ctrl+Shift+Z redid nothing");
        Keys("ctrl+z");
        Keys("ctrl+y");
        if (!WaitFor([&] { return StateNow(touching) == CellState::Star; }))
            Fail("Ctrl+Y redid nothing");
        Keys("ctrl+z");
        if (!WaitFor([&] { return StateNow(touching) == CellState::Empty && !form_->GameCmd().InMistake(first.X, first.Y); }))
            Fail("the mistake stayed after its undo");

        // A hint on the board as it stands, shown on its cells; H again applies it.
        Keys("h");
        if (!LogHas(QStringLiteral("Hint: ")))
            Fail("H gave no hint");
        const auto concluded = Gui([&] {
            std::vector<TPoint> cells;
            for (int r = 0; r < 6; ++r)
                for (int c = 0; c < 6; ++c) {
                    const GameCommand::HintRole role = form_->GameCmd().HintAt(c, r);
                    if (role == GameCommand::HintRole::Star || role == GameCommand::HintRole::NoStar)
                        cells.push_back({c, r});
                }
            return cells;
        });
        if (concluded.empty())
            Fail("the hint shows no cell it concludes");
        else
            CheckColour(Shot("game-hint"), concluded.front(), 180, "the hint's frame");
        Keys("h");
        if (!LogHas(QStringLiteral("Hint applied: ")))
            Fail("H again did not apply the hint");

        // The rest of the solution's stars: by clicks and by Space on the
        // current cell, moved there with the arrow keys from the top left.
        for (size_t i = 1; i < solution.size(); ++i) {
            const TPoint star = solution[i];
            if (State(star) == CellState::Star)
                continue;
            if (i % 2 == 1) {
                // A cell may hold the hint's dot: cycled on to the star.
                while (State(star) != CellState::Star) {
                    const CellState before = State(star);
                    Click(CellAt(star.X, star.Y), 1);
                    if (!WaitFor([&] { return StateNow(star) != before; }))
                        break;
                }
                continue;
            }
            std::string keys = "ctrl+Home";
            for (int c = 0; c < star.X; ++c)
                keys += " Right";
            for (int r = 0; r < star.Y; ++r)
                keys += " Down";
            Keys(keys);
            while (State(star) != CellState::Star) {
                const CellState before = State(star);
                Keys("space");
                if (!WaitFor([&] { return StateNow(star) != before; }))
                    break;
            }
        }
        if (!LogHas(QStringLiteral("Solved in ")))
            Fail("the solved game is not told in the log");
        if (!LogHas(QStringLiteral("with 1 hint")))
            Fail("the log does not count the hint");
        Gui([&] { delete form_; });
    }

    // On a board of small cells (14 x 14, three stars), the same marks
    // still readable.
    void SmallCells()
    {
        TLayout layout;
        std::string reason;
        QFile file(QStringLiteral(PARCELOT_TEST_DATA "/layout-14x14-3stars.txt"));
        if (!file.open(QIODevice::ReadOnly) || !ReadLayout(file.readAll().toStdString(), layout, reason)) {
            Fail("cannot read the 14 x 14 layout: " + reason);
            return;
        }
        form_ = Gui([&] { return new TestForm(layout); });
        if (!WaitFor([&] { return form_->isActiveWindow(); }, 5000))
            Fail("the window manager never activated the window");
        Keys("ctrl+g");
        if (!WaitFor([&] { return form_->GameCmd().Playing(); }))
            Fail("Ctrl+G started no game");
        const TPoint a{3, 3};
        const TPoint b{4, 4};
        Click(CellAt(a.X, a.Y), 1);
        Click(CellAt(b.X, b.Y), 1);
        if (!WaitFor([&] { return form_->GameCmd().InMistake(b.X, b.Y); }))
            Fail("two touching stars are no mistake on 14 x 14");
        const QImage mistake = Shot("game-14x14-mistake");
        CheckColour(mistake, a, 0, "the mistake's hatching on 14 x 14");
        Keys("ctrl+z ctrl+z h");
        if (!LogHas(QStringLiteral("Hint: ")))
            Fail("H gave no hint on 14 x 14");
        const auto restsOn = Gui([&] {
            for (int r = 0; r < 14; ++r)
                for (int c = 0; c < 14; ++c)
                    if (form_->GameCmd().HintAt(c, r) != GameCommand::HintRole::None)
                        return TPoint{c, r};
            return TPoint{-1, -1};
        });
        if (restsOn.X < 0)
            Fail("the hint shows no cell on 14 x 14");
        else
            CheckColour(Shot("game-14x14-hint"), restsOn, 180, "the hint's frame on 14 x 14");
        Gui([&] { delete form_; });
    }

    std::string out_;
    std::string suffix_;
    TestForm* form_ = nullptr;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "game_x11_test needs an X server (x11_run.sh --wm)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Script script(argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "");
    std::thread thread([&] { script.Run(); });
    app.exec();
    thread.join();
    std::printf("%s\n", script.failures ? "game_x11_test: FAILED" : "game_x11_test: all passed");
    return script.failures ? 1 : 0;
}
