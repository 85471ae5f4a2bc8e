#include "U_Parcelot_V3.h"

#include "AccessibleUpdates.h"
#include "BandedStyle.h"
#include "Fonts.h"
#include "GameCommand.h"
#include "LayoutCommand.h"
#include "Platform.h"
#include "ReadableColour.h"
#include "ReturnKey.h"
#include "SafeMime.h"
#include "SolveCommand.h"
#include "StepLog.h"
#include "StringGrid.h"
#include "WindowPlace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Client area: the panel above a 21-pixel footer.
constexpr QSize kClientSize{666, 493};
constexpr QPoint kWindowPos{416, 128};
constexpr int kFooterHeight = 21;
// The board's place and size in the panel, on a board that does not grow.
constexpr QRect kGridPlace{24, 24, 280, 280};
constexpr QColor kMemoColour{255, 255, 213};
// The log's fixed cream needs text and a selection of its own: a desktop's
// dark palette brings light text, white on cream.
constexpr QColor kMemoTextColour{0, 0, 0};
constexpr QColor kMemoSelectionColour{0, 0, 128};
constexpr QColor kMemoSelectedTextColour{255, 255, 255};
constexpr QColor kFooterColour{0, 0, 255};
// "Solve it by reasoning", in the board's menu and anywhere in the window.
const QKeySequence kReasonKeys(Qt::CTRL | Qt::Key_R);
// Text's contrast with its background, at the least (WCAG 2's AA level).
constexpr double kTextContrast = 4.5;

const char* const kIntroduction[] = {
    "This puzzle comes from a page of",
    "a calendar of logic puzzles.",
    "",
    "The rule, as the page gives it:",
    "\"Put stars into six cells of the",
    "grid so that every row, every",
    "column and every outlined region",
    "holds exactly one star. No two",
    "stars may stand in adjacent cells,",
    "not even diagonally.\"",
    "",
    "The program solves it by trial and",
    "error. Trying the stars from left",
    "to right and top to bottom within",
    "the figures makes few errors; the",
    "reverse search, bottom to top and",
    "right to left in each figure, takes",
    "many more steps: a worst case.",
};

QFrame* MakePanel(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

template <typename T>
T* Named(T* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

// The caption must show whole in width pixels: where the machine lacks the
// font the window is laid out for and a wider one stands in, the control's
// font steps down in pixel size until it does. A caption that fits keeps the
// font the control has.
void FitCaption(QWidget* control, const QString& caption, int width)
{
    const QFont font = control->font();
    const QFont fitted = FitToWidth(font, caption, width);
    if (fitted.pixelSize() != font.pixelSize())
        control->setFont(fitted);
}

// Where the style draws a button's or a check box's caption.
int CaptionWidth(QAbstractButton* button, QStyle::SubElement element)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(element, &option, button).width();
}

void Describe(QWidget* widget, const char* name, const char* description)
{
    widget->setAccessibleName(QString::fromUtf8(name));
    widget->setAccessibleDescription(QString::fromUtf8(description));
}

// The board as it stands, for assistive tools: on the built-in board "Six
// rows by six columns cut into six outlined figures. Every row, column and
// figure takes one star, ...".
QString BoardDescription(const TLayout& layout)
{
    static const char* const kNumbers[] = {"zero", "one", "two",   "three", "four", "five",
                                           "six",  "seven", "eight", "nine",  "ten"};
    const auto number = [](int n) {
        return n >= 0 && n < static_cast<int>(std::size(kNumbers)) ? QString::fromUtf8(kNumbers[n])
                                                                    : QString::number(n);
    };
    QString side = number(layout.Side);
    QString rows = side;
    if (!rows.isEmpty())
        rows[0] = rows[0].toUpper();
    const QString stars = layout.Stars == 1 ? QStringLiteral("one star")
                                            : QStringLiteral("%1 stars").arg(number(layout.Stars));
    return QStringLiteral("%1 rows by %2 columns cut into %2 outlined figures. Every row, column "
                          "and figure takes %3, and no two stars touch. While solving, the cell "
                          "under test is marked and the stars appear here.")
        .arg(rows, side, stars);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    solve_ = std::make_unique<SolveCommand>(
        *this, *this,
        SolveCommand::Hooks{[this] {
                                FigNbrBox->hide();
                                log_->Clear();
                                InitBoard();
                                return SolveCommand::Board{GridDef, FigLocs, builtLayout_.Stars};
                            },
                            [this] {
                                FigNbrBox->show();
                                game_->UpdateActions();
                            },
                            [this](std::string_view separator) { return ReasoningFromBoard(separator); },
                            this});
    CreateControls();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls()
{
    setWindowTitle(QStringLiteral("Parcelot  Versiom 3.0"));
    setFont(MakeFont(QStringLiteral("MS Sans Serif"), -16));
    FollowDesktopColours();
    setAutoFillBackground(true);

    Panel1 = MakePanel(this, "Panel1");

    Grid1 = Named(new StringGrid(Panel1), "Grid1", kGridPlace);
    // Measured on the board, as every rebuild measures it: the same answer.
    Grid1->setFont(MakeFont(QStringLiteral("Arial Black"), 40, Grid1, QFont::Black));
    Grid1->OnDrawCell = [this](int c, int r, const QRect& rect) {
        Grid1DrawCell(Grid1, c, r, rect);
    };

    FigNbrBox = Named(new QCheckBox(QStringLiteral("Show figure numbers"), Panel1), "FigNbrBox",
                      {28, 336, 249, 17});
    ProgressBox = Named(new QCheckBox(QStringLiteral("Animate solving progress"), Panel1),
                        "ProgressBox", {24, 360, 233, 25});
    ProgressBox->setChecked(true);
    ResetBtn = Named(new QPushButton(QStringLiteral("Start over"), Panel1), "ResetBtn",
                     {568, 400, 89, 25});
    SolveFwdBtn = Named(new QPushButton(QStringLiteral("Solve it (Forward trial guesses)"), Panel1),
                        "SolveFwdBtn", {328, 384, 233, 25});

    // Its pastes and drops go through SafeMime (a paste of nothing crashes Qt 6.4).
    Memo1 = Named(new SafePasteEdit(Panel1), "Memo1", {328, 32, 305, 345});
    QPalette memoPal = Memo1->palette();
    memoPal.setColor(QPalette::Base, kMemoColour);
    memoPal.setColor(QPalette::Text, kMemoTextColour);
    memoPal.setColor(QPalette::Highlight, kMemoSelectionColour);
    memoPal.setColor(QPalette::HighlightedText, kMemoSelectedTextColour);
    Memo1->setPalette(memoPal);
    Memo1->setFont(MakeFont(QStringLiteral("Comc sans"), -16));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A child of the log, made after its scroll bar: gone after it.
    auto* banded = new BandedStyle;
    banded->setParent(Memo1);
    Memo1->verticalScrollBar()->setStyle(banded);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab goes on to the next control, as everywhere else in the window.
    Memo1->setTabChangesFocus(true);
    QStringList intro;
    for (const char* line : kIntroduction)
        intro << QString::fromUtf8(line);
    Memo1->setPlainText(intro.join(u'\n'));

    SolveRevBtn = Named(new QPushButton(QStringLiteral("Solve it (Reverse trial guesses) "), Panel1),
                        "SolveRevBtn", {328, 424, 233, 25});

    Panel2 = MakePanel(Panel1, "Panel2");
    Panel2->setGeometry(24, 384, 281, 81);
    Label1 = Named(new QLabel(QStringLiteral("Slow<------- Animate Speed ---------->Fast"), Panel2),
                   "Label1", {21, 10, 236, 16});
    Label1->setFont(MakeFont(QStringLiteral("MS Sans Serif"), -13));
    // Within the panel, as far from its right edge as from its left.
    FitCaption(Label1, Label1->text(), Panel2->width() - 2 * Label1->x());
    // The label sizes itself to its caption, as wide as the font needs.
    Label1->adjustSize();
    delaybar = Named(new QSlider(Qt::Horizontal, Panel2), "delaybar", {16, 36, 249, 45});
    delaybar->setRange(0, 1000);
    delaybar->setValue(500);
    delaybar->setSingleStep(100);
    delaybar->setPageStep(50);
    delaybar->setTickInterval(100);
    delaybar->setTickPosition(QSlider::TicksBelow);

    StaticText1 = new QLabel(QStringLiteral("Parcelot 3.0, a star puzzle solved by trial and error"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAlignment(Qt::AlignCenter);
    QFont footerFont = MakeFont(QStringLiteral("Arial"), -15);
    footerFont.setUnderline(true);
    StaticText1->setFont(footerFont);
    KeepFooterReadable();
    StaticText1->setCursor(Qt::PointingHandCursor);
    StaticText1->setFixedHeight(kFooterHeight);
    // The footer is never narrower than the window's smallest width.
    FitCaption(StaticText1, StaticText1->text(), kClientSize.width());
    for (QPushButton* button : {ResetBtn, SolveFwdBtn, SolveRevBtn})
        FitCaption(button, button->text(), CaptionWidth(button, QStyle::SE_PushButtonContents));
    for (QCheckBox* box : {FigNbrBox, ProgressBox})
        FitCaption(box, box->text(), CaptionWidth(box, QStyle::SE_CheckBoxContents));

    // The panel fills what the footer leaves; the controls keep their places.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1, 1);
    layout->addWidget(StaticText1);

    updates_ = new AccessibleUpdates(*Grid1, *Memo1, this);
    log_ = new StepLog(*Memo1, this);
    Grid1->CellStateOf = [this](int c, int r) { return Grid1CellState(c, r); };
    Grid1->OnCellsChanged = [this](StringGrid::CellSet cells) { updates_->CellsChanged(cells); };
    DescribeControls();
    layouts_ = std::make_unique<LayoutCommands>(*this, *Grid1, *Memo1->viewport(), *solve_, [this] {
        // Before the window is up, its first build takes the layout; the
        // window takes the board's size now, before it is placed and shown.
        if (activated_) {
            ResetBtnClick(this);
            return;
        }
        FitToBoard(layouts_->Layout().Side);
    });
    game_ = std::make_unique<GameCommand>(*Grid1, *log_, *solve_,
                                          GameCommand::Hooks{[this] {
                                                                 log_->Clear();
                                                                 InitBoard();
                                                                 return builtLayout_;
                                                             },
                                                             [this] {
                                                                 Grid1->Invalidate();
                                                                 DescribeBoard(builtLayout_);
                                                             }});
    Grid1->OnCellPressed = [this](int c, int r) { Grid1CellPressed(c, r); };
    Grid1->CellNoteOf = [this](int c, int r) { return Grid1CellNote(c, r); };
    NewPuzzleAction = layouts_->NewPuzzleAction;
    OpenLayoutAction = layouts_->OpenAction;
    PasteLayoutAction = layouts_->PasteAction;
    CopyLayoutAction = layouts_->CopyAction;
    BuiltInLayoutAction = layouts_->BuiltInAction;

    setTabOrder(Grid1, FigNbrBox);
    setTabOrder(FigNbrBox, ProgressBox);
    setTabOrder(ProgressBox, ResetBtn);
    setTabOrder(ResetBtn, SolveFwdBtn);
    setTabOrder(SolveFwdBtn, Memo1);
    setTabOrder(Memo1, SolveRevBtn);
    setTabOrder(SolveRevBtn, delaybar);

    connect(ResetBtn, &QPushButton::clicked, this, [this] { ResetBtnClick(ResetBtn); });
    connect(SolveFwdBtn, &QPushButton::clicked, this, [this] { SolveFwdBtnClick(SolveFwdBtn); });
    connect(SolveRevBtn, &QPushButton::clicked, this, [this] { SolveFwdBtnClick(SolveRevBtn); });
    // Every change of the tick runs the handler, whoever made it: a click,
    // Space, or an assistive tool's Toggle action, which does not click.
    connect(FigNbrBox, &QCheckBox::toggled, this, [this] { FigNbrBoxClick(FigNbrBox); });
    connect(ProgressBox, &QCheckBox::toggled, this, [this] { ProgressBoxClick(ProgressBox); });
    for (QPushButton* button : {ResetBtn, SolveFwdBtn, SolveRevBtn})
        ClickOnReturn(button);
    Grid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Grid1ContextPopup(at); });
    CreateShortcuts();

    for (QWidget* control : std::initializer_list<QWidget*>{FigNbrBox, ProgressBox, Panel2, Memo1,
                                                            ResetBtn, SolveFwdBtn, SolveRevBtn})
        designed_[control] = control->geometry();

    // Nothing smaller than the controls' fixed places would show them whole.
    setMinimumSize(kClientSize);
    resize(kClientSize);
    // Where designed, as far as the screen lets the whole window be seen;
    // once the frame is known, the board's cells are sized for it.
    PlaceOnScreen(*this, kWindowPos, [this] { FitToBoard(Grid1->Side()); });
    Grid1->setFocus();
}

void TForm1::CreateShortcuts()
{
    // Anywhere in the program, the result box included: the box has the keys
    // while it is up. close() takes the same path as the title bar's close.
    // (Over the board's menu too: an open menu takes the keys, but the
    // application's shortcuts still act.)
    for (const char* keys : {"Ctrl+Q", "Ctrl+W"}) {
        auto* quit = new QShortcut(QKeySequence(QLatin1String(keys)), this);
        quit->setContext(Qt::ApplicationShortcut);
        connect(quit, &QShortcut::activated, this, &QWidget::close);
    }
    // In this window only: not over a box that is up.
    auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);
    about->setContext(Qt::WindowShortcut);
    connect(about, &QShortcut::activated, this, &TForm1::ShowAbout);
    auto* reason = new QShortcut(kReasonKeys, this);
    reason->setContext(Qt::WindowShortcut);
    connect(reason, &QShortcut::activated, this, &TForm1::ReasonClick);
}

void TForm1::DescribeControls()
{
    Describe(Panel1, "Puzzle",
             "The board with its options and speed, the solve buttons and the step log.");
    // The board's own words follow its layout (DescribeBoard).
    Grid1->setAccessibleName(QStringLiteral("Board"));
    DescribeBoard(MakeLayout());
    Describe(FigNbrBox, "Show figure numbers", "Writes each cell's figure number on the board.");
    Describe(ProgressBox, "Animate solving progress",
             "When on, every trial is shown on the board and written to the log at the "
             "speed set below; when off, only the result is.");
    Describe(ResetBtn, "Start over",
             "Stops a search in progress, empties the log and clears the board.");
    Describe(SolveFwdBtn, "Solve it (Forward trial guesses)",
             "Places the stars, trying each figure's cells from the first to the last.");
    Describe(Memo1, "Step log", "The steps of the search and its result, line by line.");
    Describe(StaticText1, "Parcelot 3.0, a star puzzle solved by trial and error",
             "The program's name and what it does.");
    Describe(SolveRevBtn, "Solve it (Reverse trial guesses)",
             "Places the stars, trying each figure's cells from the last to the first: a "
             "worst case, with many more steps.");
    Describe(Panel2, "Animation speed", "The speed at which solving is shown.");
    Describe(Label1, "Animate speed, slow to fast", "The caption of the speed slider.");
    Label1->setBuddy(delaybar);
    Describe(delaybar, "Animate speed",
             "The wait after each animated step: slow at the left, no wait at the right.");
}

void TForm1::DescribeBoard(const TLayout& layout)
{
    QString description = BoardDescription(layout);
    if (const QString news = game_ ? game_->Status() : QString(); !news.isEmpty())
        description += u' ' + news;
    // Tools hear of every change of it, so only of real ones.
    if (Grid1->accessibleDescription() != description)
        Grid1->setAccessibleDescription(description);
}

void TForm1::FollowDesktopColours()
{
    // The window is the desktop's button face, in each state as the desktop
    // has it; the other roles are not set here and follow it by themselves.
    const QPalette desktop = QApplication::palette(this);
    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Window, desktop.color(group, QPalette::Button));
    setPalette(pal);
}

void TForm1::KeepFooterReadable()
{
    QPalette pal = StaticText1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::WindowText,
                     ReadableOn(kFooterColour, {palette().color(group, QPalette::Window)},
                                kTextContrast));
    StaticText1->setPalette(pal);
}

bool TForm1::event(QEvent* event)
{
    // A desktop that changes its colours (a dark theme switched on) while
    // the program runs.
    if (event->type() == QEvent::ApplicationPaletteChange) {
        FollowDesktopColours();
        KeepFooterReadable();
    }
    if (event->type() == QEvent::WindowActivate && !activated_)
        FormActivate(this);
    return QWidget::event(event);
}

void TForm1::showEvent(QShowEvent* event)
{
    // A desktop may never activate the window (no window manager, focus
    // stealing prevention): the first show builds the board too, before the
    // first paint.
    if (!activated_)
        FormActivate(this);
    QWidget::showEvent(event);
}

void TForm1::FormActivate(QObject* /*sender*/)
{
    if (activated_)
        return;
    activated_ = true;
    // The introduction speaks of the built-in puzzle: another one (given on
    // the command line) starts with an empty log, as one brought later does.
    if (layouts_->Layout() != MakeLayout())
        log_->Clear();
    InitBoard();
}

void TForm1::InitBoard()
{
    builtLayout_ = layouts_->Layout();
    dots_.fill(false);
    roles_.fill(StepRole::None);
    // The grid takes the board's side first: the rebuild writes its cells.
    FitToBoard(builtLayout_.Side);
    DescribeBoard(builtLayout_);
    BuildBoard(*this, GridDef, FigLocs, builtLayout_);
}

int TForm1::LeastCellFor(int side) const
{
    const QSize room = RoomOnScreen(*this, kWindowPos);
    for (int least = StringGrid::MinCellSize; least > StringGrid::SmallestCellSize; --least) {
        const int growth = StringGrid::GrowthFor(side, least);
        const QSize window = kClientSize + QSize(growth, growth);
        if (room.isEmpty() || (window.width() <= room.width() && window.height() <= room.height()))
            return least;
    }
    return StringGrid::SmallestCellSize;
}

void TForm1::FitToBoard(int side)
{
    Grid1->SetSide(side, LeastCellFor(side));
    const int growth = Grid1->Growth();
    if (growth == growth_)
        return;
    const int by = growth - growth_;
    growth_ = growth;
    // The marks and the figure numbers follow the cells' size.
    ApplyDrawingFont();
    // The board grows to the right and down from its corner; what lies below
    // it moves down, what lies beside it moves right, the log grows as high
    // as the board did, and the buttons below the log move down with it: the
    // same arrangement, the designed one on a board that does not grow.
    Grid1->setGeometry(QRect(kGridPlace.topLeft(), kGridPlace.size() + QSize(growth, growth)));
    for (QWidget* below : {static_cast<QWidget*>(FigNbrBox), static_cast<QWidget*>(ProgressBox),
                           static_cast<QWidget*>(Panel2)})
        below->move(designed_[below].translated(0, growth).topLeft());
    const QRect memo = designed_[Memo1];
    Memo1->setGeometry(memo.translated(growth, 0).adjusted(0, 0, 0, growth));
    for (QWidget* button : {ResetBtn, SolveFwdBtn, SolveRevBtn})
        button->move(designed_[button].translated(growth, growth).topLeft());
    // The window grows (or shrinks) as much, keeping what the user gave it
    // beyond its smallest size, and where it was, as far as the screen lets
    // it be seen whole; a maximised or full-screen one keeps its size.
    const QSize least = kClientSize + QSize(growth, growth);
    // (A larger smallest size alone would already make the window that large.)
    const QSize wanted = (size() + QSize(by, by)).expandedTo(least);
    setMinimumSize(least);
    if (isMaximized() || isFullScreen())
        return;
    resize(wanted);
    KeepOnScreen(*this, kWindowPos);
}

void TForm1::SolveFwdBtnClick(QObject* sender)
{
    game_->End();
    solve_->Press(sender == SolveFwdBtn ? RunState::Solve::Forward : RunState::Solve::Reverse);
}

void TForm1::ReasonClick()
{
    solve_->Press(RunState::Solve::Reasoning);
}

const Game* TForm1::GameOnBoard() const
{
    return game_ ? game_->Current() : nullptr;
}

ReasoningStart TForm1::ReasoningFromBoard(std::string_view decimalSeparator)
{
    ReasoningStart start = ReasonFrom(GameOnBoard(), builtLayout_, decimalSeparator);
    game_->End();
    return start;
}

QString TForm1::Grid1CellNote(int c, int r) const
{
    switch (Grid1StepRole(c, r)) {
    case StepRole::RestsOn:
        return QStringLiteral("the step rests on it");
    case StepRole::Concludes:
        return QStringLiteral("the step concludes it");
    case StepRole::None:
        break;
    }
    return game_ ? game_->CellNote(c, r) : QString();
}

void TForm1::ShowStep(const BoardMarks& marks, const Deduction* step)
{
    const int n = Grid1->Side();
    // Only onto the board the marks are of.
    if (marks.Side != n || builtLayout_.Side != n || static_cast<int>(GridDef.size()) != n)
        return;
    std::array<StepRole, kMaxSide * kMaxSide> roles{};
    const auto at = [](TPoint p) { return static_cast<size_t>(p.Y * kMaxSide + p.X); };
    if (step) {
        for (const TPoint& p : step->Because)
            roles[at(p)] = StepRole::RestsOn;
        for (const std::vector<TPoint>* concluded : {&step->Stars, &step->NoStars})
            for (const TPoint& p : *concluded)
                roles[at(p)] = StepRole::Concludes;
    }
    const int32_t star = StarMarkFor(n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const CellMark mark = marks.At(r, c);
            const int32_t def = mark == CellMark::Star ? star : builtLayout_.Table[static_cast<size_t>(r * n + c)] - 1;
            const bool dot = mark == CellMark::NoStar;
            const size_t i = at({c, r});
            int32_t& held = GridDef[static_cast<size_t>(c)][static_cast<size_t>(r)];
            if (held == def && dots_[i] == dot && roles_[i] == roles[i])
                continue;
            held = def;
            dots_[i] = dot;
            roles_[i] = roles[i];
            // The same text again: the cell is repainted and tools are told.
            Grid1->SetCell(c, r, Grid1->Cell(c, r));
        }
}

void TForm1::RequestStop()
{
    solve_->Stop();
}

bool TForm1::Searching() const
{
    return solve_->Searching();
}

bool TForm1::BoxUp() const
{
    return solve_->ModalUp();
}

void TForm1::BringLayout(const TLayout& layout)
{
    layouts_->Bring(layout);
}

QString TForm1::LayoutLinkText() const
{
    return layouts_->LinkText();
}

void TForm1::ResetBtnClick(QObject* /*sender*/)
{
    RequestStop();
    game_->End();
    log_->Clear();
    InitBoard();
}

void TForm1::FigNbrBoxClick(QObject* /*sender*/)
{
    // Hidden during a run, where a rebuild would pull the board from under
    // the search; a tool can still toggle a hidden box, and that change is
    // undone.
    if (!solve_->Idle()) {
        const QSignalBlocker quiet(FigNbrBox);
        FigNbrBox->setChecked(!FigNbrBox->isChecked());
        return;
    }
    InitBoard();
}

void TForm1::ProgressBoxClick(QObject* /*sender*/)
{
    Panel2->setVisible(ProgressBox->isChecked());
}

void TForm1::Grid1ContextPopup(const QPoint& at)
{
    game_->UpdateActions();
    layouts_->Popup(at, game_->MenuActions(), [this] { ShowAbout(); },
                    {{QStringLiteral("Solve it by reasoning"), kReasonKeys, [this] { ReasonClick(); }}});
}

void TForm1::Grid1CellPressed(int column, int row)
{
    game_->CellPressed(column, row);
}

void TForm1::ShowAbout()
{
    const QString text =
        QStringLiteral("Parcelot\nVersion %1\n\n%2\n"
                       "The puzzle comes from a page of a calendar of logic puzzles.\n\n"
                       "MIT License\nCopyright (c) 2026 The Parcelot developers")
            .arg(QStringLiteral(PARCELOT_VERSION), StaticText1->text());
    // Modal like the result box: in a search's pause the search waits for it.
    // A close while the box was up closed the box; without a search to
    // unwind first, the window closes now.
    if (solve_->ShowBox(text, QStringLiteral("About Parcelot")))
        close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!solve_->CloseNow()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    LayoutCommands::DragOver(*event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    LayoutCommands::DragOver(*event);
}

void TForm1::dropEvent(QDropEvent* event)
{
    layouts_->Drop(*event);
}

bool TForm1::Animating() const
{
    return ProgressBox->isChecked();
}

void TForm1::ShowProgress(std::string_view text)
{
    if (Animating())
        Append(text);
}

void TForm1::Append(std::string_view text)
{
    log_->Append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string TForm1::GetCellText(int column, int row) const
{
    return Grid1->Cell(column, row).toStdString();
}

void TForm1::SetCellText(int column, int row, std::string_view text)
{
    Grid1->SetCell(column, row,
                   QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TForm1::RepaintNow()
{
    Grid1->RepaintNow();
}

void TForm1::Invalidate()
{
    Grid1->Invalidate();
}

void TForm1::CaretToTop()
{
    log_->CaretToTop();
}

void TForm1::AnimationPause()
{
    // A pause long enough to read in shows the log as it stands.
    // Assistive tools hear of the step before the wait, not after it.
    if (1000 - delaybar->value() >= StepLog::kHoldMs) {
        updates_->ReportIfDue();
        log_->ReleaseHold();
    }
    Platform::ProcessMessages();
    // The window goes on painting and answering assistive tools while it
    // waits; the user's clicks and keys wait for the next pause's events.
    // A stop (Start over, a solve button, a close) asked while the events
    // were handled ends the pause without a wait, and one asked meanwhile
    // ends the wait at once.
    if (Animating() && !solve_->StopAsked())
        Platform::Sleep(1000 - delaybar->value(), [this] { return solve_->StopAsked(); });
    solve_->PassStop();
}

void TForm1::Message(std::string_view text)
{
    // Nothing that is held back for a batch waits behind the box: the log is
    // painted with its last line, the board's last cells are handed to the
    // window system, and assistive tools have heard of the final board and
    // of every line.
    updates_->ReportNow();
    log_->Flush();
    Grid1->ShowPainted();
    // Inside a run: a close that comes meanwhile is done once it has unwound.
    solve_->ShowBox(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QString());
}
