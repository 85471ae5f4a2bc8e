// The window's captions on a real X screen (run by caption_test.sh under
// Xvfb), looked at in screenshots: every control's caption shows whole, cut
// neither by the control nor by the panel around it, in whatever font the
// machine has. Each caption's pixels are what changes on the screen when the
// caption is taken away; they must span the whole caption as its font draws
// it, clear of the visible area's edges.
//
// Usage: caption_test OUT.png designed|stand-in
//   designed: the machine has the font the window is laid out for (Liberation
//             Sans), and every control keeps its designed pixel size;
//   stand-in: it lacks it, and a wider sans stands in.
#include "U_Parcelot_V3.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <cstdio>

namespace {

struct Caption {
    const char* control;
    int designedPixels; // the pixel size the window is laid out with
    // Where it must show whole: inside this parent's frame (the speed label,
    // which sizes itself to its caption, in its panel), or the control.
    const char* within = nullptr;
};

const Caption kCaptions[] = {
    {"FigNbrBox", 16},   {"ProgressBox", 16},    {"ResetBtn", 16},     {"SolveFwdBtn", 16},
    {"SolveRevBtn", 16}, {"Label1", 13, "Panel2"}, {"StaticText1", 15},
};

QString TextOf(QWidget* w)
{
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return qobject_cast<QLabel*>(w)->text();
}

void SetTextOf(QWidget* w, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else
        qobject_cast<QLabel*>(w)->setText(text);
}

// The part of w that shows on the screen: its rectangle (or the one inside
// its frame) within each of its parents', in screen coordinates.
QRect VisibleRect(QWidget* w, bool insideFrame)
{
    const QRect own = insideFrame ? w->contentsRect() : w->rect();
    QRect visible(w->mapToGlobal(own.topLeft()), own.size());
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        visible &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    return visible;
}

QImage Grab(QScreen* screen, const QRect& r)
{
    return screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// The columns, first and last, where two grabs differ; {-1, -1} where they
// do not.
std::pair<int, int> InkColumns(const QImage& with, const QImage& without)
{
    int first = -1, last = -1;
    for (int x = 0; x < with.width(); ++x)
        for (int y = 0; y < with.height(); ++y) {
            const QRgb a = with.pixel(x, y), b = without.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                    std::abs(qBlue(a) - qBlue(b)) > 48) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

// How wide the caption's ink is, whole, in font: drawn alone, dark on white.
int WholeInkWidth(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 40, metrics.height() + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(20, 5 + metrics.ascent(), text);
    }
    QImage blank(image.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    const auto [first, last] = InkColumns(image, blank);
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3 || (qstrcmp(argv[2], "designed") != 0 && qstrcmp(argv[2], "stand-in") != 0)) {
        std::fprintf(stderr, "usage: caption_test OUT.png designed|stand-in\n");
        return 2;
    }
    const bool designed = qstrcmp(argv[2], "designed") == 0;
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }
    QTest::qWait(200);
    QScreen* screen = form.screen();
    const QRect window(form.mapToGlobal(QPoint(0, 0)), form.size());
    Grab(screen, window).save(QString::fromLocal8Bit(argv[1]));

    int failures = 0;
    for (const Caption& caption : kCaptions) {
        auto* w = form.findChild<QWidget*>(QLatin1String(caption.control));
        if (!w) {
            std::fprintf(stderr, "FAIL: no control %s\n", caption.control);
            ++failures;
            continue;
        }
        const QString text = TextOf(w);
        const QFontInfo info(w->font());
        QWidget* within = caption.within ? form.findChild<QWidget*>(QLatin1String(caption.within)) : w;
        const QRect visible = VisibleRect(within ? within : w, within != w);
        const QImage with = Grab(screen, visible);
        SetTextOf(w, QString());
        w->repaint();
        const QImage without = Grab(screen, visible);
        SetTextOf(w, text);
        w->repaint();
        const auto [first, last] = InkColumns(with, without);
        const int shown = first < 0 ? 0 : last - first + 1;
        const int whole = WholeInkWidth(w->font(), text);
        std::printf("%-12s %s %dpx: caption %d pixels wide of %d whole, at %d..%d in %d\n",
                    caption.control, qPrintable(info.family()), info.pixelSize(), shown, whole,
                    first, last, visible.width());
        // Cut by an edge, the caption's pixels reach it and fall short of the
        // whole; a pixel's leeway for anti-aliasing.
        if (shown < whole - 1 || first < 2 || last > visible.width() - 3) {
            std::fprintf(stderr, "FAIL: %s: the caption \"%s\" is cut\n", caption.control,
                         qPrintable(text));
            ++failures;
        }
        const bool liberation = info.family() == QLatin1String("Liberation Sans");
        if (designed && (!liberation || info.pixelSize() != caption.designedPixels)) {
            std::fprintf(stderr, "FAIL: %s is not in Liberation Sans at %d pixels, as laid out\n",
                         caption.control, caption.designedPixels);
            ++failures;
        }
        if (!designed && liberation) {
            std::fprintf(stderr, "FAIL: %s is in Liberation Sans, which was to be missing\n",
                         caption.control);
            ++failures;
        }
    }
    std::printf("screenshot: %s\n", argv[1]);
    return failures == 0 ? 0 : 1;
}
