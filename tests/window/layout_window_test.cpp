// Layouts brought to the window: pasted, dropped, from the board's menu, and
// during a run; the board's layout copied as a link.
#include "StringGrid.h"
#include "U_Parcelot_V3.h"
#include "message_watcher.h"
#include "window_fixture.h"
#include "search.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QTimer>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

const QString kBuiltInLink = QStringLiteral("https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a");
// Each row a figure of six cells: other sizes than the built-in figures'.
const QString kStrips = QStringLiteral("111111\n222222\n333333\n444444\n555555\n666666\n");
// Figures 1 and 2 share row 0 with figure 3: two stars there.
const QString kNoSolution = QStringLiteral("112233\n333333\n444444\n555555\n666666\n666666\n");

TLayout Read(const QString& text)
{
    TLayout layout;
    std::string reason;
    [[maybe_unused]] const bool ok = ReadLayout(text.toStdString(), layout, reason);
    return layout;
}

// The board as the window holds it: every cell's text, GridDef's states and
// FigLocs, checked against the layout.
bool ShowsLayout(const TForm1& form, const TLayout& layout)
{
    std::vector<std::vector<TPoint>> figLocs(6);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            const int32_t figure = layout.Table[static_cast<size_t>(r * 6 + c)] - 1;
            figLocs[static_cast<size_t>(figure)].push_back({c, r});
            if (form.Grid1->Cell(c, r) != QString::number(figure) || form.GridDef[c][r] != figure) {
                qWarning("cell %d,%d shows '%s', state %d; figure %d expected", c, r,
                         qPrintable(form.Grid1->Cell(c, r)), form.GridDef[c][r], figure);
                return false;
            }
        }
    return form.FigLocs == figLocs;
}

// The keys act while the board has the focus, in the active window (a box
// that was up may have taken the activation).
void FocusBoard(TForm1& form)
{
    form.activateWindow();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&form);
    form.Grid1->setFocus();
}

void Paste(TForm1& form, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    FocusBoard(form);
    QTest::keyClick(form.Grid1, Qt::Key_V, Qt::ControlModifier);
}

void ClickButton(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

QAction* MenuEntry(const TForm1& form, const QString& text)
{
    for (QAction* action : form.Grid1->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class LayoutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void pasteBringsALayoutForEveryRebuild();
    void copyGivesTheBoardsLink();
    void badPasteLeavesTheBoard_data();
    void badPasteLeavesTheBoard();
    void dropOfAFileOrALink();
    void boardMenu();
    void openLayoutFromTheFileDialog();
    void noSolutionFound();
    void pasteDuringARun_data();
    void pasteDuringARun();
};

void LayoutWindowTest::pasteBringsALayoutForEveryRebuild()
{
    TestForm form;
    MessageWatcher boxes;
    QVERIFY(ShowsLayout(form, MakeLayout()));
    Paste(form, kStrips);
    QVERIFY(boxes.seen.isEmpty());
    const TLayout strips = Read(kStrips);
    QVERIFY(ShowsLayout(form, strips));
    QCOMPARE(form.LayoutLinkText(), QString::fromStdString(LayoutLink(strips)));

    // Start over, the figure numbers and a solve rebuild the new board.
    ClickButton(form.ResetBtn);
    QVERIFY(ShowsLayout(form, strips));
    form.FigNbrBox->click();
    QVERIFY(ShowsLayout(form, strips));
    form.ProgressBox->setChecked(false);
    ClickButton(form.SolveFwdBtn);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QString("We have a solution!"));
    // The first solution in forward order puts row r's star on column ...
    const int columns[6] = {0, 2, 4, 1, 3, 5};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            QCOMPARE(form.GridDef[c][r] == StarMark, c == columns[r]);

    // A link pasted brings the layout back.
    Paste(form, kBuiltInLink);
    QVERIFY(ShowsLayout(form, MakeLayout()));
}

void LayoutWindowTest::copyGivesTheBoardsLink()
{
    TestForm form;
    QGuiApplication::clipboard()->clear();
    FocusBoard(form);
    QTest::keyClick(form.Grid1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), kBuiltInLink);

    Paste(form, kNoSolution);
    QTest::keyClick(form.Grid1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString::fromStdString(LayoutLink(Read(kNoSolution))));

    // In the log, the keys stay the text's own.
    form.Memo1->setPlainText(QStringLiteral("typed"));
    form.Memo1->setFocus();
    form.Memo1->selectAll();
    QTest::keyClick(form.Memo1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("typed"));
}

void LayoutWindowTest::badPasteLeavesTheBoard_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box");
    QTest::newRow("short line") << "111112\n111222\n12222\n145553\n445653\n446633\n"
                                << "This layout cannot be read:\nline 3 has 5 figure numbers, 6 expected";
    QTest::newRow("other size") << "https://puzz.link/p?starbattle/26/26/1/0"
                                << "This layout cannot be read:\nthis puzzle is 26 × 26: "
                                   "Parcelot solves boards from 4 × 4 to 25 × 25";
    QTest::newRow("over 64 KiB") << QString(64 * 1024 + 1, u'1')
                                 << "This layout cannot be read:\nthe text is over 64 KiB: "
                                    "no layout is that long";
    QTest::newRow("text after a link's borders")
        << "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a&x=1"
        << "This layout cannot be read:\nthe link goes on after its borders: \"&x=1\"";
    QTest::newRow("empty clipboard") << QString()
                                     << "This layout cannot be read:\nthe clipboard holds no text: "
                                        "a layout is a table of figure numbers or a link";
}

void LayoutWindowTest::badPasteLeavesTheBoard()
{
    QFETCH(QString, text);
    QFETCH(QString, box);
    TestForm form;
    Paste(form, kStrips);
    MessageWatcher boxes;
    if (text.isEmpty()) {
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(form.Grid1, Qt::Key_V, Qt::ControlModifier);
    } else {
        Paste(form, text);
    }
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, box);
    QCOMPARE(boxes.seen[0].title, QString("layout_window_test"));
    QVERIFY(ShowsLayout(form, Read(kStrips)));
}

void LayoutWindowTest::dropOfAFileOrALink()
{
    TestForm form;
    MessageWatcher boxes;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no solution.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kNoSolution.toUtf8());
    file.close();

    const auto drop = [&](QMimeData& data, QWidget* target) {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    };
    QMimeData fileData;
    fileData.setUrls({QUrl::fromLocalFile(path)});
    drop(fileData, &form);
    QVERIFY(ShowsLayout(form, Read(kNoSolution)));

    QMimeData linkData;
    linkData.setUrls({QUrl(kBuiltInLink)});
    drop(linkData, &form);
    QVERIFY(ShowsLayout(form, MakeLayout()));

    QMimeData textData;
    textData.setText(kStrips);
    drop(textData, &form);
    QVERIFY(ShowsLayout(form, Read(kStrips)));

    // Onto the log: a file brings its layout, text is the log's own.
    drop(fileData, form.Memo1->viewport());
    QVERIFY(ShowsLayout(form, Read(kNoSolution)));
    QMimeData words;
    words.setText(QStringLiteral("a note"));
    drop(words, form.Memo1->viewport());
    QVERIFY(form.Memo1->toPlainText().contains(QStringLiteral("a note")));
    QVERIFY(ShowsLayout(form, Read(kNoSolution)));
    drop(textData, &form);
    QVERIFY(ShowsLayout(form, Read(kStrips)));

    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(dir.path())});
    drop(folder, &form);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text,
             "This layout cannot be read:\n" + dir.path() + " is a folder, not a layout file");
    QVERIFY(ShowsLayout(form, Read(kStrips)));

    // file: URLs as file managers give them: this computer by its name, and
    // another one's, refused for what it is.
    QMimeData localhost;
    localhost.setUrls({QUrl(QStringLiteral("file://localhost") + QUrl::fromLocalFile(path).path(QUrl::FullyEncoded))});
    drop(localhost, &form);
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY(ShowsLayout(form, Read(kNoSolution)));
    QMimeData elsewhere;
    const QUrl remote(QStringLiteral("file://example.org/puzzle.txt"));
    elsewhere.setUrls({remote});
    drop(elsewhere, &form);
    QCOMPARE(boxes.seen.size(), 2);
    QCOMPARE(boxes.seen[1].text, QStringLiteral("This layout cannot be read:\nfile://example.org/puzzle.txt names "
                                                "a file on the host \"example.org\", not on this computer"));
    QVERIFY(ShowsLayout(form, Read(kNoSolution)));
}

void LayoutWindowTest::boardMenu()
{
    TestForm form;
    // The menu as it comes up on a right click.
    QStringList entries;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions())
            entries << action->text();
        menu->close();
    });
    const QPoint inCell = form.Grid1->CellRect(2, 1).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, inCell, form.Grid1->mapToGlobal(inCell));
    QApplication::sendEvent(form.Grid1, &click);
    for (const char* entry : {"New puzzle…", "Open layout…", "Paste layout", "Copy layout as link", "Built-in layout"})
        QVERIFY2(entries.contains(QString::fromUtf8(entry)), qPrintable(entries.join(", ")));

    QGuiApplication::clipboard()->setText(kStrips);
    MenuEntry(form, QStringLiteral("Paste layout"))->trigger();
    QVERIFY(ShowsLayout(form, Read(kStrips)));
    MenuEntry(form, QStringLiteral("Copy layout as link"))->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), form.LayoutLinkText());
    MenuEntry(form, QStringLiteral("Built-in layout"))->trigger();
    QVERIFY(ShowsLayout(form, MakeLayout()));
    QCOMPARE(form.LayoutLinkText(), kBuiltInLink);
}

void LayoutWindowTest::openLayoutFromTheFileDialog()
{
    TestForm form;
    MessageWatcher boxes;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("strips.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kStrips.toUtf8());
    file.close();

    // The user picks the file in the dialog and opens it, again while the
    // dialog is up (one still reading the folder may not take it yet), and
    // gives up after ten seconds rather than wait for ever.
    bool picked = false;
    int ticks = 0;
    bool gaveUp = false;
    QTimer pick;
    pick.setInterval(10);
    connect(&pick, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (++ticks > 1000) {
            gaveUp = true;
            static_cast<QDialog*>(dialog)->reject();
            return;
        }
        picked = true;
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    pick.start();
    MenuEntry(form, QString::fromUtf8("Open layout…"))->trigger();
    QVERIFY(picked);
    QVERIFY2(!gaveUp, "the file dialog did not take the file");
    QVERIFY(boxes.seen.isEmpty());
    QVERIFY(ShowsLayout(form, Read(kStrips)));
}

void LayoutWindowTest::noSolutionFound()
{
    TestForm form;
    MessageWatcher boxes;
    Paste(form, kNoSolution);
    form.delaybar->setValue(form.delaybar->maximum());
    ClickButton(form.SolveRevBtn);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QString("No solution found"));
    QVERIFY(ShowsLayout(form, Read(kNoSolution)));
}

void LayoutWindowTest::pasteDuringARun_data()
{
    QTest::addColumn<int>("pause");
    QTest::addColumn<bool>("forward");
    // Early, and deep in the reverse run, with stars on the board.
    QTest::newRow("forward, first pause") << 1 << true;
    QTest::newRow("forward, last figure") << 20 << true;
    QTest::newRow("reverse, deep") << 3000 << false;
}

// The search is stopped as Start over stops it, and the new board, whose
// figures have other sizes, is built under it; it unwinds without touching
// GridDef or FigLocs again (under the sanitizers, any access out of the new
// figures' bounds fails the test).
void LayoutWindowTest::pasteDuringARun()
{
    QFETCH(int, pause);
    QFETCH(bool, forward);
    TestForm form;
    MessageWatcher boxes;
    form.delaybar->setValue(form.delaybar->maximum());
    bool pasted = false;
    form.onPause = [&](int n) {
        if (n != pause)
            return;
        Paste(form, kStrips);
        pasted = true;
    };
    ClickButton(forward ? form.SolveFwdBtn : form.SolveRevBtn);
    QVERIFY(pasted);
    QVERIFY(!form.Searching());
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(form.pauses, pause);
    QVERIFY(ShowsLayout(form, Read(kStrips)));
    QVERIFY(form.Memo1->toPlainText().isEmpty());
    QVERIFY(form.FigNbrBox->isVisible());

    // The next run is the new layout's.
    form.onPause = nullptr;
    form.ProgressBox->setChecked(false);
    ClickButton(form.SolveFwdBtn);
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].text, QString("We have a solution!"));
}

QTEST_MAIN(LayoutWindowTest)
#include "layout_window_test.moc"
