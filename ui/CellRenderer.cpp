// Drawing of one board cell, and the choice of the board font.
#include "Fonts.h"
#include "ReadableColour.h"
#include "StringGrid.h"
#include "U_Parcelot_V3.h"

#include <QCheckBox>
#include <QFontMetrics>

#include <cmath>

namespace {

constexpr QColor kOutlineColour{0, 0, 255};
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
    if (onBoard && GridDef[c][r] == StarMarkFor(static_cast<int32_t>(GridDef.size())))
        return CellState::Star;
    if (StringGrid::Marked(Grid1->Cell(c, r)))
        return CellState::UnderTest;
    return CellState::Empty;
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

    const QString* mark = &kBlankMark;
    switch (Grid1CellState(c, r)) {
    case CellState::Star:
        mark = &kStarMark;
        break;
    case CellState::UnderTest:
        mark = &kTestMark;
        break;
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
