// Drawing of one board cell, and the choice of the board font.
#include "Fonts.h"
#include "GameCommand.h"
#include "ReadableColour.h"
#include "StringGrid.h"
#include "U_Parcelot_V3.h"

#include <QCheckBox>
#include <QFontMetrics>

#include <cmath>

namespace {

constexpr QColor kOutlineColour{0, 0, 255};
// A game's mistakes: red hatching, a frame and a "!"; a hint's cells: teal
// frames, dashed on what it rests on, solid on what it concludes, and a "×"
// on a mark to take away. Told apart by their shapes and symbols as much as
// by their colours, and each colour kept readable as text on the cells'
// background.
constexpr QColor kMistakeColour{200, 0, 0};
constexpr QColor kHintColour{0, 128, 128};
constexpr double kSymbolContrast = 4.5;
// A line's contrast with its background, at the least (WCAG 2's for the parts
// of a picture that must be seen).
constexpr double kOutlineContrast = 3.0;
// Top-left corner of a mark, from the cell's top-left corner, on a 44-pixel
// cell; other cells in proportion.
constexpr int kMarkDx = 10;
constexpr int kMarkDy = 2;

// A length drawn on a 44-pixel cell, for a cell of the grid's size.
int Scaled(int length, const StringGrid& grid)
{
    const int cell = grid.CellSize();
    const int base = StringGrid::DefaultColWidth;
    return cell == base ? length : static_cast<int>(std::lround(double(length) * cell / base));
}

const QString kStarMark = QStringLiteral("*");
const QString kTestMark = QStringLiteral("?");
const QString kBlankMark = QStringLiteral(" ");

// The outlines' blue on the cells' background, or where that is too dark for
// it (a dark desktop palette), the same blue lighter. Kept for the last
// background: every cell is drawn on the same one.
QColor OutlineColourOn(const QColor& background)
{
    static QRgb lastBackground = 0;
    static QColor last;
    if (!last.isValid() || background.rgba() != lastBackground) {
        lastBackground = background.rgba();
        last = ReadableOn(kOutlineColour, {background}, kOutlineContrast);
    }
    return last;
}

// The wanted colour, readable as text on the cells' background; kept for the
// last background, as the outlines' is.
QColor SymbolColourOn(const QColor& wanted, const QColor& background)
{
    struct Kept {
        QRgb wanted = 0;
        QRgb background = 0;
        QColor colour;
    };
    static Kept kept[2];
    Kept& slot = kept[wanted == kMistakeColour ? 0 : 1];
    if (!slot.colour.isValid() || slot.wanted != wanted.rgba() ||
        slot.background != background.rgba()) {
        slot = {wanted.rgba(), background.rgba(), ReadableOn(wanted, {background}, kSymbolContrast)};
    }
    return slot.colour;
}

const QString kMistakeSymbol = QStringLiteral("!");
const QString kTakeAwaySymbol = QStringLiteral("\u00d7");

} // namespace

void TForm1::ApplyDrawingFont()
{
    // Small digits only when they are shown on a board that does not animate.
    const bool small = FigNbrBox->isChecked() && !ProgressBox->isChecked();
    const int height = Scaled(PointsToPixels(small ? 16 : 30, Grid1), *Grid1);
    Grid1->setFont(MakeFont(QStringLiteral("Arial Black"), height, Grid1, QFont::Black));
    Grid1->DrawingCanvas().Font = Grid1->font();
    Grid1->DrawingCanvas().FontColor = Grid1->palette().color(QPalette::WindowText);
    // Figure numbers of two digits (boards of 11 x 11 and more), for which
    // the board font leaves no room right of the mark's place: as large as
    // fits between a cell's outlines.
    numberFont_ = Grid1->font();
    if (Grid1->Side() > 10)
        numberFont_ = FitToWidth(numberFont_, QStringLiteral("00"), NumberRoom());
}

int TForm1::NumberRoom() const
{
    const int reach = (Grid1->OutlineWidth() + 1) / 2;
    return Grid1->CellSize() - 2 * reach - 2;
}

CellState TForm1::Grid1CellState(int c, int r) const
{
    const bool onBoard = c >= 0 && r >= 0 && c < static_cast<int>(GridDef.size()) &&
                         r < static_cast<int>(GridDef[c].size());
    if (game_ && game_->Playing()) {
        switch (game_->MarkAt(c, r)) {
        case CellMark::Star:
            return CellState::Star;
        case CellMark::NoStar:
            return CellState::NoStar;
        case CellMark::Unknown:
            return CellState::Empty;
        }
    }
    if (onBoard && GridDef[c][r] == StarMarkFor(static_cast<int32_t>(GridDef.size())))
        return CellState::Star;
    if (onBoard && dots_[static_cast<size_t>(r * kMaxSide + c)])
        return CellState::NoStar;
    if (StringGrid::Marked(Grid1->Cell(c, r)))
        return CellState::UnderTest;
    return CellState::Empty;
}

StepRole TForm1::Grid1StepRole(int c, int r) const
{
    if (c < 0 || r < 0 || c >= kMaxSide || r >= kMaxSide)
        return StepRole::None;
    return roles_[static_cast<size_t>(r * kMaxSide + c)];
}

void TForm1::Grid1DrawCell(QObject* /*sender*/, int c, int r, const QRect& rect)
{
    Canvas& canvas = Grid1->DrawingCanvas();
    // Right and bottom are exclusive.
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();

    canvas.FillRect(rect);
    // The outlines are drawn on the cells' background (the brush).
    canvas.Pen = QPen(OutlineColourOn(canvas.Brush.color()), Grid1->OutlineWidth());

    // An outline between two cells is drawn by the cell right of it or below
    // it; figures are told apart by the figure numbers of the cell texts.
    const QString text = Grid1->Cell(c, r);
    const QStringView figure = StringGrid::FigureOf(text);
    const auto otherFigure = [&](int col, int row) {
        return StringGrid::FigureOf(Grid1->Cell(col, row)) != figure;
    };
    if (c == 0 || otherFigure(c - 1, r)) {
        canvas.MoveTo(left, top);
        canvas.LineTo(left, bottom);
    }
    if (r == 0 || otherFigure(c, r - 1)) {
        canvas.MoveTo(left, top);
        canvas.LineTo(right, top);
    }
    if (c == Grid1->ColCount() - 1) {
        canvas.MoveTo(right, top);
        canvas.LineTo(right, bottom);
    }
    if (r == Grid1->RowCount() - 1) {
        canvas.MoveTo(left, bottom);
        canvas.LineTo(right, bottom);
    }

    const bool mistake = game_ && game_->InMistake(c, r);
    const GameCommand::HintRole hint = game_ ? game_->HintAt(c, r) : GameCommand::HintRole::None;
    const QColor background = canvas.Brush.color();
    // Small cells (boards from 13 x 13) have room for the frames and the
    // hatching, not for the symbols in the corners.
    const bool roomy = rect.width() >= 30;
    const int thin = roomy ? Scaled(2, *Grid1) : 2;
    // Inside the outlines, and on a cell with room, inside the focus mark.
    const int inset = (Grid1->OutlineWidth() + 1) / 2 + (roomy ? 3 : 1);
    const QRect inner = rect.adjusted(inset, inset, -inset, -inset);
    if (mistake) {
        canvas.Pen = QPen(SymbolColourOn(kMistakeColour, background), roomy ? thin : 1);
        canvas.Hatch(inner, roomy ? rect.width() / 5 : 5);
        canvas.Pen.setWidth(thin);
        canvas.Frame(inner);
    }
    // A hint's frame, and a reasoning step's alike: dashed on what it rests
    // on, solid on what it concludes.
    const auto stepFrame = [&](bool restsOn) {
        QPen pen(SymbolColourOn(kHintColour, background), restsOn ? thin : std::max(2, Scaled(4, *Grid1)));
        if (restsOn)
            pen.setDashPattern({2.0, 1.5});
        canvas.Pen = pen;
        canvas.Frame(inner);
    };
    if (const StepRole step = Grid1StepRole(c, r); step != StepRole::None && hint == GameCommand::HintRole::None)
        stepFrame(step == StepRole::RestsOn);
    if (hint != GameCommand::HintRole::None) {
        const QColor colour = SymbolColourOn(kHintColour, background);
        stepFrame(hint == GameCommand::HintRole::RestsOn);
        // What it concludes, in the hint's colour: a star to put, a dot for
        // no star.
        const int radius = std::max(2, rect.width() / 9);
        if (hint == GameCommand::HintRole::NoStar && game_->MarkAt(c, r) != CellMark::NoStar) {
            canvas.Pen = QPen(colour);
            canvas.Disc(rect.center(), radius);
        }
        if (hint == GameCommand::HintRole::Star && game_->MarkAt(c, r) != CellMark::Star) {
            const QColor ink = canvas.FontColor;
            canvas.FontColor = colour;
            canvas.TextOut(left + Scaled(kMarkDx, *Grid1), top + Scaled(kMarkDy, *Grid1), kStarMark);
            canvas.FontColor = ink;
        }
    }
    // Symbols in the bottom corners, below the star's place.
    const auto corner = [&](const QString& symbol, const QColor& colour, bool atRight) {
        const QFont font = canvas.Font;
        const QColor ink = canvas.FontColor;
        QFont small = font;
        small.setPixelSize(std::max(8, rect.height() * 9 / 20));
        canvas.Font = small;
        canvas.FontColor = colour;
        // On a patch of the background, clear of the hatching.
        const int size = std::max(9, rect.height() / 2 - 2);
        const QRect box = atRight ? QRect(inner.right() + 1 - size, inner.bottom() + 1 - size, size, size)
                                  : QRect(inner.left(), inner.bottom() + 1 - size, size, size);
        canvas.FillRect(box);
        canvas.TextIn(box, symbol);
        canvas.Font = font;
        canvas.FontColor = ink;
    };
    if (mistake && roomy)
        corner(kMistakeSymbol, SymbolColourOn(kMistakeColour, background), true);
    if (hint == GameCommand::HintRole::TakeAway && roomy)
        corner(kTakeAwaySymbol, SymbolColourOn(kHintColour, background), false);

    const QString* mark = &kBlankMark;
    switch (Grid1CellState(c, r)) {
    case CellState::Star:
        mark = &kStarMark;
        break;
    case CellState::UnderTest:
        mark = &kTestMark;
        break;
    case CellState::NoStar: {
        // A small dot in the text colour, in the middle of the cell.
        canvas.Pen = QPen(canvas.FontColor);
        canvas.Disc(rect.center(), std::max(2, rect.width() / 11));
        return;
    }
    case CellState::Empty:
        if (FigNbrBox->isChecked())
            mark = &text;
        break;
    }
    // A blank mark paints nothing (text is drawn without a background): it is
    // left out, which spares a full paint, the first one at start-up among
    // them, the text's shaping in every empty cell.
    if (mark == &kBlankMark)
        return;
    if (mark != &text || Grid1->Side() <= 10) {
        canvas.TextOut(left + Scaled(kMarkDx, *Grid1), top + Scaled(kMarkDy, *Grid1), *mark);
        return;
    }
    // Where figure numbers go up to two digits, each is centred between the
    // outlines in the font that fits two.
    const QFont font = canvas.Font;
    canvas.Font = numberFont_;
    const QFontMetrics metrics(numberFont_, Grid1);
    const int width = metrics.horizontalAdvance(*mark);
    canvas.TextOut(left + (rect.width() - width + 1) / 2,
                   top + (rect.height() - metrics.height() + 1) / 2, *mark);
    canvas.Font = font;
}
