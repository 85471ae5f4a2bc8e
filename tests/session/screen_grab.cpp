// Looks at the screen of the X server in DISPLAY as a user would: waits for
// the program's board to appear, saves a screenshot, and checks what is on it:
// among others the contrast of the board's outlines with the cells and of the
// footer's text with the window's face, measured on the screenshot. Under a
// light palette both are pure blue, as designed.
// Usage: screen_grab OUT.png [--dark] [--focus none|C,R] [--layout FILE [--numbers|--solved] [--least N]]
//   --dark: the desktop's palette is a dark one, which the window's face follows
//   --focus: no cell shows the keyboard's focus mark, or cell C, R alone does
//   --layout: the board is FILE's (a layout table), outlined as its figures
//     are, with cells of 20 pixels at the least (N with --least, on a small
//     screen), and the log is empty;
//     --numbers: every cell shows its figure number; --solved: the cells
//     that show a mark (a star) are a solution
#include "layout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The outlines' blue, or the same hue lighter (a dark palette's).
bool IsBlue(QRgb p)
{
    return qBlue(p) > 200 && std::abs(qRed(p) - qGreen(p)) <= 2 && qBlue(p) - qRed(p) >= 60;
}

// WCAG 2's contrast ratio of two colours.
double Contrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb p) {
        const auto linear = [](int c) {
            const double v = c / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(p)) + 0.7152 * linear(qGreen(p)) + 0.0722 * linear(qBlue(p));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString Name(QRgb p)
{
    return QString::asprintf("%02x%02x%02x", qRed(p), qGreen(p), qBlue(p));
}

// The footer's text colour: its most frequent colour but the face's (the
// underline and the letters' stems are the text colour itself; the pixels
// that blend it into the face vary).
QRgb FooterText(const QImage& img, const QRect& footer, QRgb face)
{
    QHash<QRgb, int> counts;
    for (int y = footer.top(); y <= footer.bottom(); ++y)
        for (int x = footer.left(); x <= footer.right(); ++x)
            if (img.pixel(x, y) != face)
                ++counts[img.pixel(x, y)];
    QRgb text = face;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            text = it.key();
        }
    }
    return text;
}

// The longest run of blue pixels on row y.
int BlueRun(const QImage& img, int y, int* start)
{
    int best = 0, run = 0;
    for (int x = 0; x < img.width(); ++x) {
        run = IsBlue(img.pixel(x, y)) ? run + 1 : 0;
        if (run > best) {
            best = run;
            *start = x - run + 1;
        }
    }
    return best;
}

struct Board {
    int left = 0, top = 0, bottom = 0, width = 0;
    // Cell and grid line, from one cell's left edge to the next one's.
    int pitch = 45;
};

// The board's outer outline: a top and a bottom blue line across all its
// columns, the same length, and as far apart as they are long.
bool FindBoard(const QImage& img, Board* board)
{
    for (int y = 0; y < img.height(); ++y) {
        int x = 0;
        const int w = BlueRun(img, y, &x);
        if (w < 250)
            continue;
        // The bottom line is two or three pixels thick: take its last row.
        bool found = false;
        for (int y2 = y + w - 20; y2 < std::min(img.height(), y + w + 20); ++y2) {
            int x2 = 0;
            const int w2 = BlueRun(img, y2, &x2);
            if (w2 >= 250 && std::abs(x2 - x) <= 2 && std::abs(w2 - w) <= 4) {
                *board = {x, y, y2, w};
                found = true;
            }
        }
        if (found)
            return true;
    }
    return false;
}

// The step log: the bounding box of its cream background.
QRect FindLog(const QImage& img)
{
    const QRgb cream = qRgb(255, 255, 213);
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == (cream & 0xffffff))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The log's text on its cream: strokes darker than the cream, and none
// lighter (light text would be barely visible there, and lighter than it).
bool LogTextIsDark(const QImage& img)
{
    const QRect log = FindLog(img);
    if (log.width() < 100 || log.height() < 100) {
        std::fprintf(stderr, "no step log on the screen\n");
        return false;
    }
    int dark = 0, light = 0;
    for (int y = log.top(); y <= log.bottom(); ++y) {
        for (int x = log.left(); x <= log.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            dark += qGray(p) < 100;
            // Lighter than the cream's blue: white or pale strokes.
            light += qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 225;
        }
    }
    std::printf("step log at %d,%d, %d x %d: %d dark pixels, %d lighter than its cream\n",
                log.left(), log.top(), log.width(), log.height(), dark, light);
    return dark > 500 && light == 0;
}

// The cell's top-left corner: the board's outlines start on the cells' first
// pixels; cells are 44 pixels on 6 x 6 with a grid line after each.
QPoint CellCorner(const Board& board, int c, int r)
{
    return {board.left + c * board.pitch, board.top + r * board.pitch};
}

// Whether the inside of a cell shows a mark: dark pixels other than the
// outlines', clear of its edges.
bool HasMark(const QImage& img, const Board& board, int c, int r)
{
    const QPoint corner = CellCorner(board, c, r);
    const int cell = board.pitch - 1;
    for (int y = 3; y < cell - 3; ++y)
        for (int x = 3; x < cell - 3; ++x) {
            const QRgb p = img.pixel(corner + QPoint(x, y));
            if (qGray(p) < 100 && !IsBlue(p))
                return true;
        }
    return false;
}

// The board of a layout on the screen: its cells of the layout's side, no
// smaller than least pixels, an outline exactly between neighbours of two
// figures (the grid line's silver between others), and the marks asked for.
bool BoardShowsLayout(const QImage& img, Board& board, const TLayout& layout, const QString& marks,
                      int least, bool say)
{
    const int n = layout.Side;
    board.pitch = board.width / n;
    const int cell = board.pitch - 1;
    if (say)
        std::printf("board of %d x %d cells of %d pixels\n", n, n, cell);
    bool ok = cell >= least && cell >= 270 / n - 1;
    const auto figure = [&](int c, int r) { return layout.Table[static_cast<size_t>(r * n + c)]; };
    int wrong = 0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const QPoint corner = CellCorner(board, c, r);
            // The left edge's middle, on the grid line before the cell.
            if (c > 0) {
                const QRgb p = img.pixel(corner + QPoint(-1, cell / 2));
                wrong += IsBlue(p) != (figure(c - 1, r) != figure(c, r)) ||
                         (!IsBlue(p) && p != qRgb(192, 192, 192));
            }
            if (r > 0) {
                const QRgb p = img.pixel(corner + QPoint(cell / 2, -1));
                wrong += IsBlue(p) != (figure(c, r - 1) != figure(c, r)) ||
                         (!IsBlue(p) && p != qRgb(192, 192, 192));
            }
        }
    if (wrong && say)
        std::fprintf(stderr, "%d cell edges not outlined as the layout's figures\n", wrong);
    ok = ok && wrong == 0;
    std::vector<QPoint> marked;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (HasMark(img, board, c, r))
                marked.push_back({c, r});
    if (say)
        std::printf("%zu cells show a mark\n", marked.size());
    if (marks == QLatin1String("--numbers")) {
        ok = ok && marked.size() == static_cast<size_t>(n * n);
    } else if (marks == QLatin1String("--solved")) {
        // k in every row, column and figure, none touching another.
        std::vector<int> rows(static_cast<size_t>(n)), columns(rows), figures(rows);
        bool apart = true;
        for (const QPoint& a : marked) {
            ++rows[static_cast<size_t>(a.y())];
            ++columns[static_cast<size_t>(a.x())];
            ++figures[static_cast<size_t>(figure(a.x(), a.y()) - 1)];
            for (const QPoint& b : marked)
                apart = apart && (a == b || std::abs(a.x() - b.x()) > 1 || std::abs(a.y() - b.y()) > 1);
        }
        const auto all = [&](const std::vector<int>& counts) {
            return std::all_of(counts.begin(), counts.end(), [&](int k) { return k == layout.Stars; });
        };
        const bool solved = apart && all(rows) && all(columns) && all(figures);
        if (say)
            std::printf("the stars %s a solution\n", solved ? "are" : "are not");
        ok = ok && solved;
    } else {
        ok = ok && marked.empty();
    }
    return ok;
}

// An empty log: its cream without text.
bool LogIsEmpty(const QImage& img)
{
    const QRect log = FindLog(img);
    int dark = 0;
    for (int y = log.top(); y <= log.bottom(); ++y)
        for (int x = log.left(); x <= log.right(); ++x)
            dark += qGray(img.pixel(x, y)) < 100;
    std::printf("step log at %d,%d, %d x %d: %d dark pixels\n", log.left(), log.top(), log.width(),
                log.height(), dark);
    return log.width() >= 100 && log.height() >= 100 && dark == 0;
}

// Whether the cell shows the focus mark: a square of one colour 3 pixels
// inside its edges, other than the cell's background.
bool HasFocusMark(const QImage& img, const Board& board, int c, int r)
{
    const QPoint corner = CellCorner(board, c, r);
    const QRgb background = img.pixel(corner + QPoint(22, 22));
    const QRgb mark = img.pixel(corner + QPoint(3, 3));
    if (mark == background)
        return false;
    for (int i = 3; i <= 40; ++i)
        for (const QPoint p : {QPoint(i, 3), QPoint(i, 40), QPoint(3, i), QPoint(40, i)})
            if (img.pixel(corner + p) != mark)
                return false;
    return true;
}

// The cells that show the focus mark are exactly the expected one (none for
// -1, -1).
bool FocusMarksAsExpected(const QImage& img, const Board& board, QPoint expected, bool say)
{
    bool ok = true;
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            const bool marked = HasFocusMark(img, board, c, r);
            if (marked && say)
                std::printf("focus mark on cell %d, %d\n", c, r);
            ok = ok && marked == (QPoint(c, r) == expected);
        }
    }
    if (expected.x() < 0 && ok && say)
        std::printf("no focus mark on the board\n");
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    bool darkDesktop = false;
    bool checkFocus = false;
    QPoint focusCell(-1, -1);
    bool usage = argc < 2;
    TLayout layout;
    bool hasLayout = false;
    QString marks;
    int least = 20;
    for (int i = 2; i < argc && !usage; ++i) {
        if (qstrcmp(argv[i], "--dark") == 0) {
            darkDesktop = true;
        }
        else if (qstrcmp(argv[i], "--layout") == 0 && i + 1 < argc) {
            QFile file(QString::fromLocal8Bit(argv[++i]));
            std::string reason;
            if (!file.open(QIODevice::ReadOnly) ||
                !ReadLayout(file.readAll().toStdString(), layout, reason)) {
                std::fprintf(stderr, "%s: %s\n", argv[i], reason.c_str());
                return 2;
            }
            hasLayout = true;
        }
        else if (qstrcmp(argv[i], "--numbers") == 0 || qstrcmp(argv[i], "--solved") == 0) {
            marks = QString::fromLatin1(argv[i]);
        }
        else if (qstrcmp(argv[i], "--least") == 0 && i + 1 < argc) {
            least = QByteArray(argv[++i]).toInt();
        }
        else if (qstrcmp(argv[i], "--focus") == 0 && i + 1 < argc) {
            checkFocus = true;
            const QStringList cell = QString::fromLocal8Bit(argv[++i]).split(u',');
            if (cell.size() == 2)
                focusCell = QPoint(cell[0].toInt(), cell[1].toInt());
            else
                usage = cell.value(0) != QLatin1String("none");
        }
        else {
            usage = true;
        }
    }
    if (usage) {
        std::fprintf(stderr, "usage: screen_grab OUT.png [--dark] [--focus none|C,R] "
                             "[--layout FILE [--numbers|--solved] [--least N]]\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    QElapsedTimer clock;
    clock.start();
    QImage shot;
    Board board;
    bool found = false;
    // Keys sent just before may take a moment to show: the focus mark is
    // waited for too.
    bool settled = false;
    while (!settled && clock.elapsed() < 15000) {
        QThread::msleep(100);
        shot = screen->grabWindow(0).toImage();
        found = FindBoard(shot, &board);
        settled = found && (!checkFocus || FocusMarksAsExpected(shot, board, focusCell, false));
        if (found && hasLayout) {
            // The marks may take a moment too.
            Board sized = board;
            settled = BoardShowsLayout(shot, sized, layout, marks, least, false);
            if (!settled)
                continue;
        }
    }
    shot.save(QString::fromLocal8Bit(argv[1]));
    if (!found) {
        std::fprintf(stderr, "no board on the screen (screenshot in %s)\n", argv[1]);
        return 1;
    }
    // Left and right outer edges run the whole height; inside, some figure
    // outlines run across part of it.
    const int height = board.bottom - board.top;
    int leftBlue = 0, rightBlue = 0, insideBlue = 0;
    for (int y = board.top; y <= board.bottom; ++y) {
        leftBlue += IsBlue(shot.pixel(board.left, y));
        rightBlue += IsBlue(shot.pixel(board.left + board.width - 2, y));
        insideBlue += IsBlue(shot.pixel(board.left + board.width / 2, y));
    }
    std::printf("board at %d,%d, %d x %d; edges %d/%d, middle column %d\n", board.left, board.top,
                board.width, height, leftBlue, rightBlue, insideBlue);
    const bool ok = leftBlue >= height - 1 && rightBlue >= height - 1 && insideBlue > 0 &&
                    (hasLayout || insideBlue < height / 2) && std::abs(height - board.width) <= 4;
    // The window around it: the panel's face colour left of the board.
    const QRgb face = shot.pixel(std::max(0, board.left - 12), board.top + height / 2);
    std::printf("window face colour %02x%02x%02x\n", qRed(face), qGreen(face), qBlue(face));
    const bool window = (darkDesktop ? qGray(face) < 100 : qGray(face) > 150) && !IsBlue(face);
    // The outlines on the cells' background: the left edge's middle, and the
    // top-left cell's middle, empty at start. The footer: the 21 rows at the
    // bottom of the client area (666 x 493, and as much more as a board
    // larger than 6 x 6 cells of 44 pixels grew), whose top-left corner is 25
    // pixels up and left of the board's outline (the board at 24, 24 and its
    // 1-pixel frame).
    const bool sized = hasLayout && BoardShowsLayout(shot, board, layout, marks, least, true);
    const int growth = hasLayout ? std::max(0, board.pitch * layout.Side - 270) : 0;
    const QRgb outline = shot.pixel(board.left, board.top + height / 2);
    const QRgb cells = shot.pixel(board.left + board.pitch / 2, board.top + board.pitch / 2);
    const QPoint client(board.left - 25, board.top - 25);
    const QRect footer =
        QRect(client + QPoint(0, 472 + growth), QSize(666 + growth, 21)) & shot.rect();
    const QRgb footerText = FooterText(shot, footer, face);
    const double outlineContrast = Contrast(outline, cells);
    const double footerContrast = Contrast(footerText, face);
    std::printf("outlines %s on cells %s: contrast %.2f : 1\n", qPrintable(Name(outline)),
                qPrintable(Name(cells)), outlineContrast);
    std::printf("footer text %s on face %s: contrast %.2f : 1\n", qPrintable(Name(footerText)),
                qPrintable(Name(face)), footerContrast);
    const QRgb blue = qRgb(0, 0, 255);
    const bool readable = outlineContrast >= 3.0 && footerContrast >= 4.5 &&
                          (darkDesktop || (outline == blue && footerText == blue));
    // A layout of its own (given on the command line) starts with an empty
    // log; the built-in one with its introduction.
    const bool log = hasLayout ? LogIsEmpty(shot) || marks == QLatin1String("--solved")
                               : LogTextIsDark(shot);
    const bool focus = !checkFocus || FocusMarksAsExpected(shot, board, focusCell, true);
    if (hasLayout && !sized)
        std::fprintf(stderr, "the board does not show the layout as expected\n");
    if (!readable)
        std::fprintf(stderr, "the outlines or the footer's text are not as readable as expected\n");
    if (!ok || !window || !log || !focus || !readable || (hasLayout && !sized)) {
        std::fprintf(stderr, "the board's outlines, its focus mark, the window or the log are "
                             "not as expected\n");
        return 1;
    }
    return 0;
}
