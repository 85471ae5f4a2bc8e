// MakeFont's full cell heights: the largest pixel size whose character cell
// fits the height, whatever short cuts its search takes, against every size
// measured in turn.
#include "Fonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

#include <vector>

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void cellHeightTakesTheLargestSizeThatFits_data();
    void cellHeightTakesTheLargestSizeThatFits();
};

void FontsTest::cellHeightTakesTheLargestSizeThatFits_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::newRow("board") << QStringLiteral("Arial Black") << static_cast<int>(QFont::Black);
    QTest::newRow("footer") << QStringLiteral("Arial") << static_cast<int>(QFont::Normal);
    QTest::newRow("window") << QStringLiteral("MS Sans Serif") << static_cast<int>(QFont::Normal);
    QTest::newRow("log") << QStringLiteral("Comc sans") << static_cast<int>(QFont::Normal);
}

void FontsTest::cellHeightTakesTheLargestSizeThatFits()
{
    QFETCH(QString, family);
    QFETCH(int, weight);
    constexpr int kTallest = 120;
    // The cell of every pixel size up to the tallest height (a negative
    // height sets the pixel size itself).
    std::vector<int> cell(kTallest + 1);
    for (int size = 1; size <= kTallest; ++size)
        cell[size] = QFontMetrics(MakeFont(family, -size, nullptr, QFont::Weight(weight))).height();
    for (int height = 1; height <= kTallest; ++height) {
        int fits = 1;
        for (int size = 1; size <= height; ++size)
            if (cell[size] <= height)
                fits = size;
        QCOMPARE(MakeFont(family, height, nullptr, QFont::Weight(weight)).pixelSize(), fits);
    }
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
