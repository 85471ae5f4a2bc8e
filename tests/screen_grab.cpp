// Looks at the screen of the X server in DISPLAY as a user would: waits for
// the program's board to appear, saves a screenshot, and checks what is on it.
// Usage: screen_grab OUT.png
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

bool IsBlue(QRgb p)
{
    return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) > 200;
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
};

// The board's outer outline: a top and a bottom blue line across all six
// columns, the same length, and as far apart as they are long.
bool FindBoard(const QImage& img, Board* board)
{
    for (int y = 0; y < img.height(); ++y) {
        int x = 0;
        const int w = BlueRun(img, y, &x);
        if (w < 250)
            continue;
        // The bottom line is three pixels thick: take its last row.
        bool found = false;
        for (int y2 = y + 250; y2 < std::min(img.height(), y + 300); ++y2) {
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

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_grab OUT.png\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    QElapsedTimer clock;
    clock.start();
    QImage shot;
    Board board;
    bool found = false;
    while (!found && clock.elapsed() < 15000) {
        QThread::msleep(100);
        shot = screen->grabWindow(0).toImage();
        found = FindBoard(shot, &board);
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
        leftBlue += IsBlue(shot.pixel(board.left + 1, y));
        rightBlue += IsBlue(shot.pixel(board.left + board.width - 2, y));
        insideBlue += IsBlue(shot.pixel(board.left + board.width / 2, y));
    }
    std::printf("board at %d,%d, %d x %d; edges %d/%d, middle column %d\n", board.left, board.top,
                board.width, height, leftBlue, rightBlue, insideBlue);
    const bool ok = leftBlue >= height - 1 && rightBlue >= height - 1 && insideBlue > 0 &&
                    insideBlue < height / 2 && std::abs(height - board.width) <= 4;
    // The window around it: the panel's face colour left of the board.
    const QRgb face = shot.pixel(std::max(0, board.left - 12), board.top + height / 2);
    std::printf("window face colour %02x%02x%02x\n", qRed(face), qGreen(face), qBlue(face));
    const bool window = qGray(face) > 150 && !IsBlue(face);
    if (!ok || !window) {
        std::fprintf(stderr, "the board's outlines or the window are not as expected\n");
        return 1;
    }
    return 0;
}
