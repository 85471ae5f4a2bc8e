// The board on a screen of two device pixels per logical pixel (run with
// QT_SCALE_FACTOR=2): outlines and marks at the scaled places, drawn at the
// device's resolution rather than blown up.
#include "window_fixture.h"

#include <QCheckBox>
#include <QTest>

namespace {

int FigureAt(int c, int r)
{
    return FigureLayout[static_cast<size_t>(r * 6 + c)] - 1;
}

constexpr int kScale = 2;

// Device pixels of a logical rectangle.
QRect Device(const QRect& logical)
{
    return QRect(logical.topLeft() * kScale, logical.size() * kScale);
}

} // namespace

class HiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void outlinesAreScaledAndCrisp();
    void marksAreScaledAndDrawnAtDeviceResolution();
};

void HiDpiTest::initTestCase()
{
    WindowFixture f;
    QCOMPARE(f.form->devicePixelRatioF(), qreal(kScale));
}

void HiDpiTest::outlinesAreScaledAndCrisp()
{
    WindowFixture f;
    const QImage board = f.grid()->grab().toImage();
    QCOMPARE(board.size(), f.grid()->size() * kScale);
    for (int r = 0; r < 6; ++r) {
        for (int c = 1; c < 6; ++c) {
            // Across the boundary with the left neighbour, mid-cell: a thick
            // outline is 3 logical = 6 device pixels of pure blue from the
            // grid line on, a thin one the grid line's 2 device pixels of
            // pure silver, and the pixels beside either are pure white.
            const QRect cell = Device(f.grid()->CellRect(c, r));
            const int y = cell.center().y();
            const int from = cell.left() - kScale; // the grid line's first device pixel
            const bool thick = FigureAt(c - 1, r) != FigureAt(c, r);
            const int to = from + (thick ? 3 : 1) * kScale; // exclusive
            for (int x = from; x < to; ++x)
                QCOMPARE(board.pixelColor(x, y), thick ? kBlue : kSilver);
            QCOMPARE(board.pixelColor(from - 1, y), QColor(Qt::white));
            QCOMPARE(board.pixelColor(to, y), QColor(Qt::white));
        }
    }
}

void HiDpiTest::marksAreScaledAndDrawnAtDeviceResolution()
{
    WindowFixture f;
    TForm1& form = *f.form;
    form.FigNbrBox->click();
    form.GridDef[3][1] = StarMark;
    form.SetCellText(2, 2, "1?");
    form.Invalidate();
    const QImage board = form.Grid1->grab().toImage();
    for (const QPoint cell : {QPoint(3, 1), QPoint(2, 2), QPoint(0, 0)}) {
        const QRect logical = form.Grid1->CellRect(cell.x(), cell.y());
        const QRect device = Device(logical).adjusted(6, 6, -6, -6);
        QRect ink;
        bool halfPixelEdge = false;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            for (int x = device.left(); x <= device.right(); ++x) {
                if (board.pixelColor(x, y).lightness() < 128)
                    ink |= QRect(x, y, 1, 1);
                // A mark blown up from one device pixel per logical pixel
                // would only change colour between pixel pairs.
                if (x % 2 == 0 && board.pixel(x, y) != board.pixel(x + 1, y))
                    halfPixelEdge = true;
            }
        }
        QVERIFY2(!ink.isEmpty(), qPrintable(QString("no mark in %1,%2").arg(cell.x()).arg(cell.y())));
        // The mark's text starts 10 and 2 logical pixels in from the cell's corner.
        QVERIFY(ink.left() >= (logical.left() + 10) * kScale - kScale);
        QVERIFY(ink.top() >= (logical.top() + 2) * kScale - kScale);
        QVERIFY(halfPixelEdge);
    }
}

QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
