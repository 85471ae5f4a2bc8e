// A scroll bar drawn by BandedStyle, a band of rows at a time, has the
// pixels its own style draws in one piece: at every height about the band's,
// with and without a handle, pressed, and under a dark palette.
#include "BandedStyle.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QtTest>

namespace {

QImage Drawn(QStyle* style, int height, int maximum, bool down, bool dark)
{
    QScrollBar bar(Qt::Vertical);
    if (style)
        bar.setStyle(style);
    if (dark) {
        QPalette palette = bar.palette();
        palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
        palette.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
        palette.setColor(QPalette::WindowText, Qt::white);
        bar.setPalette(palette);
    }
    bar.setRange(0, maximum);
    bar.setPageStep(20);
    bar.setValue(maximum / 2);
    bar.setSliderDown(down);
    bar.resize(17, height);
    return bar.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class BandedStyleTest : public QObject {
    Q_OBJECT
private slots:
    void samePixelsAsInOnePiece_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("dark");
        // One band, a row over, bands that end on a band's edge, the log's
        // own height, and a long one.
        for (const int height : {64, 65, 128, 129, 345, 1000}) {
            const QByteArray h = QByteArray::number(height);
            QTest::newRow(h + " rows, no handle") << height << 0 << false << false;
            QTest::newRow(h + " rows, a handle") << height << 400 << false << false;
            QTest::newRow(h + " rows, pressed") << height << 400 << true << false;
            QTest::newRow(h + " rows, dark") << height << 400 << false << true;
        }
    }
    void samePixelsAsInOnePiece()
    {
        QFETCH(int, height);
        QFETCH(int, maximum);
        QFETCH(bool, down);
        QFETCH(bool, dark);
        BandedStyle banded;
        const QImage whole = Drawn(nullptr, height, maximum, down, dark);
        const QImage inBands = Drawn(&banded, height, maximum, down, dark);
        QCOMPARE(inBands.size(), whole.size());
        QCOMPARE(inBands, whole);
    }
};

QTEST_MAIN(BandedStyleTest)
#include "banded_style_test.moc"
