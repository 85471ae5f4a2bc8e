// What assistive tools see of the window and hear from it: the controls'
// names and descriptions, the board as a table of named cells, and the events
// that changes send, few enough at the fast end for a listener to follow and
// each on its own at the slow speeds.
#include "StringGrid.h"
#include "board.h"
#include "memo_lines.h"
#include "message_watcher.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#ifdef PARCELOT_HAVE_QPA
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#endif

namespace {

const QList<QPoint> kSolution = {{0, 0}, {3, 1}, {5, 2}, {1, 3}, {4, 4}, {2, 5}};
const QPoint kNoCell{-1, -1};

QString CellName(int c, int r, const QString& state)
{
    return QString("Row %1, column %2, figure %3: %4")
        .arg(r)
        .arg(c)
        .arg(FigureLayout[static_cast<size_t>(r * 6 + c)] - 1)
        .arg(state);
}

QAccessibleInterface* Table(const TForm1& form)
{
    return QAccessible::queryAccessibleInterface(form.Grid1);
}

// All 36 cell names as the table gives them, row by row.
QStringList Names(const TForm1& form)
{
    QStringList names;
    QAccessibleTableInterface* table = Table(form)->tableInterface();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            names << table->cellAt(r, c)->text(QAccessible::Name);
    return names;
}

// The names of a board with stars on `stars` and `testing` under test.
QStringList Expected(const QList<QPoint>& stars, QPoint testing = kNoCell)
{
    QStringList names;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            names << CellName(c, r,
                              stars.contains(QPoint(c, r))  ? "star"
                              : testing == QPoint(c, r)     ? "under test"
                                                            : "empty");
    return names;
}

// Lets the window tell what it has gathered.
bool Settle(const TForm1& form)
{
    const auto* timer = form.findChild<QTimer*>("accessibleReportTimer");
    return timer && QTest::qWaitFor([timer] { return !timer->isActive(); }, 2000);
}

QString Lines(const QString& inserted)
{
    QString text = inserted;
    return text.replace(QChar::ParagraphSeparator, u'\n');
}

#ifdef PARCELOT_HAVE_QPA
QPlatformAccessibility* PlatformAccessibility()
{
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    return platform ? platform->accessibility() : nullptr;
}
#else
struct NoPlatformAccessibility {
    void setActive(bool) {}
};
NoPlatformAccessibility* PlatformAccessibility()
{
    return nullptr;
}
#endif

// Switches the platform's accessibility on, as a screen reader does when it
// connects, and keeps every event that Qt would hand it.
class EventRecorder {
public:
    struct Event {
        QAccessible::Event type;
        const QObject* object; // to compare with, not to use: it may be gone
        QAccessibleInterface* cell = nullptr;
        QString cellName;
        QString inserted;
        int pause = 0; // the form's pause count when it came
    };

    static bool Available() { return PlatformAccessibility() != nullptr; }

    explicit EventRecorder(const TestForm* form = nullptr) : form_(form)
    {
        current_ = this;
        QAccessible::installUpdateHandler(&Record);
        PlatformAccessibility()->setActive(true);
    }

    ~EventRecorder()
    {
        PlatformAccessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        current_ = nullptr;
    }

    QList<Event> events;

    QList<Event> CellEvents() const
    {
        QList<Event> cells;
        for (const Event& e : events)
            if (e.cell)
                cells << e;
        return cells;
    }

    QList<Event> Insertions(const QObject* into) const
    {
        QList<Event> found;
        for (const Event& e : events)
            if (e.type == QAccessible::TextInserted && e.object == into)
                found << e;
        return found;
    }

private:
    static void Record(QAccessibleEvent* event)
    {
        if (!current_)
            return;
        Event e{event->type(), event->object(), nullptr, {}, {}, 0};
        e.pause = current_->form_ ? current_->form_->pauses : 0;
        // Cells are no objects: their events name them by id.
        if (event->type() == QAccessible::NameChanged && !event->object()) {
            QAccessibleInterface* iface = event->accessibleInterface();
            if (iface && iface->role() == QAccessible::Cell) {
                e.cell = iface;
                e.cellName = iface->text(QAccessible::Name);
            }
        }
        if (event->type() == QAccessible::TextInserted)
            e.inserted = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
        current_->events << e;
    }

    static inline EventRecorder* current_ = nullptr;
    const TestForm* form_;
};

// Runs a function at each event of a type that reaches a widget.
class EventSpy : public QObject {
public:
    EventSpy(QObject* target, QEvent::Type type, std::function<void()> seen)
        : target_(target), type_(type), seen_(std::move(seen))
    {
        target_->installEventFilter(this);
    }
    ~EventSpy() override { target_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == target_ && event->type() == type_)
            seen_();
        return false;
    }

private:
    QObject* target_;
    QEvent::Type type_;
    std::function<void()> seen_;
};

#define REQUIRE_EVENTS()                                                                       \
    do {                                                                                       \
        if (!EventRecorder::Available())                                                       \
            QSKIP("Needs Qt's platform headers (qt6-base-private-dev) to switch accessibility " \
                  "on");                                                                       \
    } while (false)

// A change to the board between two reports, made the way the search makes it.
struct Change {
    enum Kind {
        Mark,      // "?" after the figure: under test
        Unmark,    // the figure alone again
        Star,      // a star, and the text set again unchanged (animated search)
        QuietStar, // a star in GridDef alone (search without animation)
        Redraw,    // the whole board scheduled for painting
        Rebuild,   // the board built afresh
    } kind;
    int c = 0;
    int r = 0;
};
using Changes = QList<Change>;

void Apply(TForm1& form, const Changes& changes)
{
    for (const Change& change : changes) {
        const std::string figure = form.GetCellText(change.c, change.r).substr(0, 1);
        switch (change.kind) {
        case Change::Mark:
            form.SetCellText(change.c, change.r, figure + "?");
            break;
        case Change::Unmark:
            form.SetCellText(change.c, change.r, figure);
            break;
        case Change::Star:
            form.GridDef[change.c][change.r] = StarMark;
            form.SetCellText(change.c, change.r, form.GetCellText(change.c, change.r));
            break;
        case Change::QuietStar:
            form.GridDef[change.c][change.r] = StarMark;
            break;
        case Change::Redraw:
            form.Invalidate();
            break;
        case Change::Rebuild:
            form.InitBoard();
            break;
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(Changes)

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void controlsAreNamedAndDescribed_data();
    void controlsAreNamedAndDescribed();
    void noControlIsLeftUnnamed();
    void boardIsATableOfCells();
    void cellNamesFollowARun();

    void cellChangesAreReported_data();
    void cellChangesAreReported();
    void logLinesAreReported_data();
    void logLinesAreReported();
    void fastRunIsToldInFewReports();
    void slowRunTellsEveryChangeBeforeItsWait();
    void pressInAFastRunWithAToolListening_data();
    void pressInAFastRunWithAToolListening();
    void nothingWaitsBehindTheResultBox_data();
    void nothingWaitsBehindTheResultBox();
};

void AccessibilityTest::controlsAreNamedAndDescribed_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::newRow("Panel1") << "Panel1" << "Puzzle";
    QTest::newRow("Grid1") << "Grid1" << "Board";
    QTest::newRow("FigNbrBox") << "FigNbrBox" << "Show figure numbers";
    QTest::newRow("ProgressBox") << "ProgressBox" << "Animate solving progress";
    QTest::newRow("ResetBtn") << "ResetBtn" << "Start over";
    QTest::newRow("SolveFwdBtn") << "SolveFwdBtn" << "Solve it (Forward trial guesses)";
    QTest::newRow("Memo1") << "Memo1" << "Step log";
    QTest::newRow("StaticText1") << "StaticText1"
                                 << "Parcelot 3.0, a star puzzle solved by trial and error";
    QTest::newRow("SolveRevBtn") << "SolveRevBtn" << "Solve it (Reverse trial guesses)";
    QTest::newRow("Panel2") << "Panel2" << "Animation speed";
    QTest::newRow("Label1") << "Label1" << "Animate speed, slow to fast";
    QTest::newRow("delaybar") << "delaybar" << "Animate speed";
}

void AccessibilityTest::controlsAreNamedAndDescribed()
{
    QFETCH(QString, object);
    QFETCH(QString, name);
    TestForm form;
    auto* widget = form.findChild<QWidget*>(object);
    QVERIFY(widget);
    // As a tool reads them: through the control's interface.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QVERIFY2(iface->text(QAccessible::Description).size() > 20,
             qPrintable(iface->text(QAccessible::Description)));
}

void AccessibilityTest::noControlIsLeftUnnamed()
{
    TestForm form;
    int controls = 0;
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        // Qt's own parts of a control (viewport, scroll bars) go by its name.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_"))
            continue;
        ++controls;
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        QVERIFY2(!widget->accessibleDescription().isEmpty(), qPrintable(widget->objectName()));
    }
    QCOMPARE(controls, 12);
}

void AccessibilityTest::boardIsATableOfCells()
{
    TestForm form;
    QAccessibleInterface* table = Table(form);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), 6);
    QCOMPARE(cells->columnCount(), 6);
    QCOMPARE(table->childCount(), 36);
    QCOMPARE(cells->rowDescription(2), QString("Row 2"));
    QCOMPARE(cells->columnDescription(4), QString("Column 4"));
    QVERIFY(!cells->cellAt(6, 0));
    QVERIFY(!cells->cellAt(0, -1));

    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            const QString where = QString("%1,%2").arg(c).arg(r);
            QAccessibleInterface* cell = cells->cellAt(r, c);
            QVERIFY2(cell && cell->isValid(), qPrintable(where));
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->text(QAccessible::Name), CellName(c, r, "empty"));
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            QVERIFY(place);
            QCOMPARE(place->rowIndex(), r);
            QCOMPARE(place->columnIndex(), c);
            QCOMPARE(place->table(), table);
            const QList<QAccessibleInterface*> rowHeader = place->rowHeaderCells();
            const QList<QAccessibleInterface*> columnHeader = place->columnHeaderCells();
            QCOMPARE(rowHeader.size(), 1);
            QCOMPARE(columnHeader.size(), 1);
            QCOMPARE(rowHeader[0]->role(), QAccessible::RowHeader);
            QCOMPARE(rowHeader[0]->text(QAccessible::Name), QString("Row %1").arg(r));
            QCOMPARE(columnHeader[0]->role(), QAccessible::ColumnHeader);
            QCOMPARE(columnHeader[0]->text(QAccessible::Name), QString("Column %1").arg(c));
            QCOMPARE(cell->parent(), table);
            QCOMPARE(table->child(r * 6 + c), cell);
            QCOMPARE(table->indexOfChild(cell), r * 6 + c);
            // Where the cell is painted, on the screen.
            const QRect painted = form.Grid1->CellRect(c, r);
            const QRect onScreen(form.Grid1->mapToGlobal(painted.topLeft()), painted.size());
            QCOMPARE(cell->rect(), onScreen);
            QCOMPARE(table->childAt(onScreen.center().x(), onScreen.center().y()), cell);
        }
    }
}

void AccessibilityTest::cellNamesFollowARun()
{
    TestForm form;
    form.delaybar->setValue(form.delaybar->maximum());
    // The forward search's first steps: a mark, then a star or a retraction.
    struct Step {
        QList<QPoint> stars;
        QPoint testing;
    };
    const QList<Step> steps = {
        {{}, {0, 0}},
        {{{0, 0}}, kNoCell},
        {{{0, 0}}, {5, 0}},
        {{{0, 0}}, kNoCell},
        {{{0, 0}}, {3, 1}},
        {{{0, 0}, {3, 1}}, kNoCell},
    };
    QMap<int, QStringList> seen;
    form.onPause = [&](int pause) {
        if (pause <= steps.size())
            seen[pause] = Names(form);
    };
    MessageWatcher boxes;
    form.SolveFwdBtn->click();
    QCOMPARE(boxes.seen.size(), 1);
    for (int i = 0; i < steps.size(); ++i)
        QCOMPARE(seen.value(i + 1), Expected(steps[i].stars, steps[i].testing));
    QCOMPARE(Names(form), Expected(kSolution));
}

void AccessibilityTest::cellChangesAreReported_data()
{
    QTest::addColumn<Changes>("before");
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<QStringList>("told");

    QTest::newRow("marked") << Changes{} << Changes{{Change::Mark, 4, 1}}
                            << QStringList{CellName(4, 1, "under test")};
    QTest::newRow("two cells marked")
        << Changes{} << Changes{{Change::Mark, 0, 0}, {Change::Mark, 5, 5}}
        << QStringList{CellName(0, 0, "under test"), CellName(5, 5, "under test")};
    QTest::newRow("marked and unmarked between reports")
        << Changes{} << Changes{{Change::Mark, 4, 1}, {Change::Unmark, 4, 1}} << QStringList{};
    QTest::newRow("marked, then a star between reports")
        << Changes{} << Changes{{Change::Mark, 4, 1}, {Change::Star, 4, 1}}
        << QStringList{CellName(4, 1, "star")};
    QTest::newRow("star under an unchanged text, then redrawn")
        << Changes{} << Changes{{Change::QuietStar, 2, 5}, {Change::Redraw}}
        << QStringList{CellName(2, 5, "star")};
    QTest::newRow("board rebuilt under stars")
        << Changes{{Change::QuietStar, 0, 0}, {Change::QuietStar, 3, 1}, {Change::Redraw}}
        << Changes{{Change::Rebuild}}
        << QStringList{CellName(0, 0, "empty"), CellName(3, 1, "empty")};
    QTest::newRow("board rebuilt as it was") << Changes{} << Changes{{Change::Rebuild}}
                                             << QStringList{};
}

void AccessibilityTest::cellChangesAreReported()
{
    REQUIRE_EVENTS();
    QFETCH(Changes, before);
    QFETCH(Changes, changes);
    QFETCH(QStringList, told);
    TestForm form;
    EventRecorder recorder;
    Apply(form, before);
    QVERIFY(Settle(form));
    recorder.events.clear();

    Apply(form, changes);
    QVERIFY(Settle(form));
    QStringList names;
    for (const EventRecorder::Event& e : recorder.CellEvents()) {
        names << e.cellName;
        QCOMPARE(e.cell->tableCellInterface()->table(), Table(form));
    }
    names.sort();
    told.sort();
    QCOMPARE(names, told);
    // Each told once, with its latest state: what the cell says now.
    for (const EventRecorder::Event& e : recorder.CellEvents())
        QCOMPARE(e.cell->text(QAccessible::Name), e.cellName);
}

void AccessibilityTest::logLinesAreReported_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one line") << QStringList{"Trying stars for figure 4"};
    QTest::newRow("three lines between reports")
        << QStringList{"  Cell at col 2, row 3", "  is valid", "Trying stars for figure 5"};
}

void AccessibilityTest::logLinesAreReported()
{
    REQUIRE_EVENTS();
    QFETCH(QStringList, lines);
    TestForm form;
    EventRecorder recorder;
    const QString before = form.Memo1->toPlainText();
    // Each line is in the log at once, though the tool hears of them later.
    for (const QString& line : lines) {
        form.Append(line.toStdString());
        QCOMPARE(MemoLines(form.Memo1).last(), line);
    }
    QVERIFY(recorder.Insertions(form.Memo1).isEmpty());
    QVERIFY(Settle(form));

    const QList<EventRecorder::Event> inserted = recorder.Insertions(form.Memo1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(Lines(inserted[0].inserted), "\n" + lines.join(u'\n') + "\n");
    QCOMPARE(form.Memo1->toPlainText(), before + "\n" + lines.join(u'\n') + "\n");
}

void AccessibilityTest::fastRunIsToldInFewReports()
{
    REQUIRE_EVENTS();
    TestForm form;
    form.delaybar->setValue(form.delaybar->maximum());
    EventRecorder recorder(&form);
    MessageWatcher boxes;
    QElapsedTimer clock;
    clock.start();
    form.SolveRevBtn->click();
    QVERIFY(Settle(form));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(boxes.seen.size(), 1);
    QVERIFY2(form.pauses > 4000, qPrintable(QString::number(form.pauses)));

    // Reports come from the timer, at most one in each interval; those of one
    // turn of the event loop share a pause count. (Emptying the log at the
    // start inserts nothing, but says so.)
    QMap<int, int> reports;
    for (const EventRecorder::Event& e : recorder.events)
        if (e.cell || (e.type == QAccessible::TextInserted && e.object == form.Memo1 &&
                       !e.inserted.isEmpty()))
            ++reports[e.pause];
    const qint64 intervals = elapsed / 250 + 2;
    QVERIFY2(reports.size() <= intervals,
             qPrintable(QString("%1 reports in %2 ms").arg(reports.size()).arg(elapsed)));
    for (auto it = reports.cbegin(); it != reports.cend(); ++it)
        QVERIFY2(it.value() <= 36 + 1, qPrintable(QString::number(it.value())));
    // Everything the tools hear, Qt's own events included.
    QVERIFY2(recorder.events.size() <= 45 * intervals,
             qPrintable(QString("%1 events in %2 ms, %3 steps")
                            .arg(recorder.events.size())
                            .arg(elapsed)
                            .arg(form.pauses)));

    // Every line was told, in order, once: the insertions since the run
    // emptied the log add up to what it holds.
    QString told;
    for (const EventRecorder::Event& e : recorder.events) {
        if (e.object != form.Memo1)
            continue;
        if (e.type == QAccessible::TextRemoved)
            told.clear();
        else if (e.type == QAccessible::TextInserted)
            told += Lines(e.inserted);
    }
    QCOMPARE(MemoLines(form.Memo1).size(), 5109);
    QCOMPARE(told, form.Memo1->toPlainText());
    QCOMPARE(Names(form), Expected(kSolution));

    // Nothing more to tell, and nothing left running to tell it.
    for (const QTimer* timer : form.findChildren<QTimer*>())
        QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
}

void AccessibilityTest::slowRunTellsEveryChangeBeforeItsWait()
{
    REQUIRE_EVENTS();
    TestForm form;
    QCOMPARE(form.delaybar->value(), 500); // half a second a step
    // What each of the forward search's first pauses has to tell: the cell
    // just changed, and the log lines written since the pause before.
    struct Told {
        QString cell;
        QString lines;
    };
    const QList<Told> pauses = {
        {CellName(0, 0, "under test"), "Trying stars for figure 0\n  Cell at col 0, row 0\n"},
        {CellName(0, 0, "star"), "  is valid\n"},
        {CellName(5, 0, "under test"), "Trying stars for figure 1\n  Cell at col 5, row 0\n"},
        {CellName(5, 0, "empty"), ""},
        {CellName(3, 1, "under test"), "  is incorrect & retracted\n  Cell at col 3, row 1\n"},
        {CellName(3, 1, "star"), "  is valid\n"},
    };
    EventRecorder recorder(&form);
    form.onPause = [&](int pause) {
        if (pause > pauses.size())
            form.ResetBtn->click();
    };
    // The log's lines as last painted by each pause: painted with the step
    // or in the pause, they must be on the screen before the wait.
    QMap<int, int> paintedLines;
    EventSpy paints(form.Memo1->viewport(), QEvent::Paint, [&] {
        paintedLines[form.pausing ? form.pauses : form.pauses + 1] =
            static_cast<int>(form.Memo1->blockCount());
    });
    form.SolveFwdBtn->click();
    QVERIFY(!form.Searching());

    // An event counts as told in pause k when it came after the window
    // entered that pause and before the next: in its handling of events,
    // before it waits.
    QString told;
    for (int k = 1; k <= pauses.size(); ++k) {
        QStringList cells;
        QString lines;
        for (const EventRecorder::Event& e : recorder.events) {
            if (e.pause != k)
                continue;
            if (e.cell)
                cells << e.cellName;
            if (e.type == QAccessible::TextInserted && e.object == form.Memo1)
                lines += Lines(e.inserted);
        }
        const Told& expected = pauses[k - 1];
        QCOMPARE(cells, QStringList{expected.cell});
        QCOMPARE(lines, expected.lines);
        if (!lines.isEmpty()) {
            told += lines;
            const auto byThisPause = paintedLines.upperBound(k);
            QVERIFY(byThisPause != paintedLines.cbegin());
            QCOMPARE(std::prev(byThisPause).value(), static_cast<int>(told.count(u'\n')) + 1);
        }
    }
}

void AccessibilityTest::pressInAFastRunWithAToolListening_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("boxes");
    QTest::newRow("Start over") << "ResetBtn" << 0 << 0;
    QTest::newRow("Solve forward") << "SolveFwdBtn" << 31 << 1;
}

void AccessibilityTest::pressInAFastRunWithAToolListening()
{
    REQUIRE_EVENTS();
    QFETCH(QString, button);
    QFETCH(int, lines);
    QFETCH(int, boxes);
    TestForm form;
    form.delaybar->setValue(form.delaybar->maximum());
    EventRecorder recorder(&form);
    // Pressed in the middle of a fast run, with events kept for the next report.
    form.onPause = [&](int pause) {
        if (pause == 400)
            form.findChild<QPushButton*>(button)->click();
    };
    MessageWatcher watcher;
    form.SolveRevBtn->click();
    QVERIFY(Settle(form));
    QCOMPARE(watcher.seen.size(), boxes);
    QCOMPARE(MemoLines(form.Memo1).size(), lines);
}

void AccessibilityTest::nothingWaitsBehindTheResultBox_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("animate");
    QTest::newRow("forward, fast end") << "SolveFwdBtn" << true;
    QTest::newRow("reverse, fast end") << "SolveRevBtn" << true;
    QTest::newRow("reverse, without animation") << "SolveRevBtn" << false;
}

void AccessibilityTest::nothingWaitsBehindTheResultBox()
{
    REQUIRE_EVENTS();
    QFETCH(QString, button);
    QFETCH(bool, animate);
    TestForm form;
    form.delaybar->setValue(form.delaybar->maximum());
    form.ProgressBox->setChecked(animate);
    EventRecorder recorder(&form);
    int paintedBlocks = -1;
    EventSpy paints(form.Memo1->viewport(), QEvent::Paint,
                    [&] { paintedBlocks = static_cast<int>(form.Memo1->blockCount()); });

    // What the tools have heard and the log shows as the box comes up, before
    // its event loop has run.
    QString toldLines;
    QMap<QString, QString> toldCells; // by the cell's place, its last name
    QString memoAtBox;
    int blocksAtBox = 0;
    QStringList namesAtBox;
    BoxShowSpy atShow([&](QMessageBox*) {
        for (const EventRecorder::Event& e : recorder.events) {
            if (e.object == form.Memo1 && e.type == QAccessible::TextRemoved)
                toldLines.clear();
            else if (e.object == form.Memo1 && e.type == QAccessible::TextInserted)
                toldLines += Lines(e.inserted);
            if (e.cell)
                toldCells[e.cellName.section(u',', 0, 1)] = e.cellName;
        }
        memoAtBox = form.Memo1->toPlainText();
        blocksAtBox = paintedBlocks;
        namesAtBox = Names(form);
    });
    MessageWatcher boxes;
    form.findChild<QPushButton*>(button)->click();
    QCOMPARE(boxes.seen.size(), 1);

    // The summary line is the last the run writes; it was in the log, told
    // and painted before the box.
    QVERIFY(MemoLines(form.Memo1).last().startsWith("Solved after"));
    QCOMPARE(memoAtBox, form.Memo1->toPlainText());
    QCOMPARE(toldLines, memoAtBox);
    QCOMPARE(blocksAtBox, static_cast<int>(form.Memo1->blockCount()));
    QCOMPARE(namesAtBox, Expected(kSolution));
    // Every star was told as a star before the box (and nothing after the run's
    // start was left saying otherwise).
    for (const QPoint& star : kSolution) {
        const QString name = CellName(star.x(), star.y(), "star");
        QCOMPARE(toldCells.value(name.section(u',', 0, 1)), name);
    }
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
