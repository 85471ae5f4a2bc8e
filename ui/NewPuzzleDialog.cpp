#include "NewPuzzleDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPollMs = 50;

QString StarsText(int32_t stars)
{
    return stars == 1 ? QStringLiteral("1 star") : QStringLiteral("%1 stars").arg(stars);
}

} // namespace

NewPuzzleDialog::NewPuzzleDialog(const PuzzleChoice& choice, QWidget* parent)
    : QDialog(parent), started_(new QElapsedTimer)
{
    setObjectName(QStringLiteral("newPuzzleDialog"));
    setWindowTitle(QStringLiteral("New puzzle"));

    side_ = new QSpinBox(this);
    side_->setObjectName(QStringLiteral("sideBox"));
    side_->setRange(kMinSide, kMaxSide);
    side_->setValue(std::clamp(choice.Side, kMinSide, kMaxSide));
    stars_ = new QSpinBox(this);
    stars_->setObjectName(QStringLiteral("starsBox"));
    stars_->setRange(1, MaxStarsFor(side_->value()));
    stars_->setValue(std::clamp(choice.Stars, 1, MaxStarsFor(side_->value())));
    grade_ = new QComboBox(this);
    grade_->setObjectName(QStringLiteral("gradeBox"));
    grade_->addItems({QStringLiteral("Any"), QStringLiteral("1: easiest"), QStringLiteral("2"),
                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5: hardest")});
    grade_->setCurrentIndex(std::clamp(choice.Grade, 0, kMaxGrade));

    status_ = new QLabel(QStringLiteral("One solution, reached by reasoning without a guess."), this);
    status_->setObjectName(QStringLiteral("statusLabel"));
    status_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progressBar"));
    progress_->setRange(0, 0); // busy: the work has no known length
    progress_->setTextVisible(false);
    QSizePolicy keep = progress_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keep);
    progress_->hide();

    auto* buttons = new QDialogButtonBox(this);
    make_ = buttons->addButton(QStringLiteral("Make"), QDialogButtonBox::AcceptRole);
    make_->setObjectName(QStringLiteral("makeButton"));
    make_->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Make starts the work; the dialog is accepted once the puzzle is made.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Make(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    auto* sideLabel = new QLabel(QStringLiteral("&Side:"), this);
    sideLabel->setBuddy(side_);
    auto* starsLabel = new QLabel(QStringLiteral("S&tars:"), this);
    starsLabel->setBuddy(stars_);
    auto* gradeLabel = new QLabel(QStringLiteral("&Grade:"), this);
    gradeLabel->setBuddy(grade_);
    form->addRow(sideLabel, side_);
    form->addRow(starsLabel, stars_);
    form->addRow(gradeLabel, grade_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addWidget(buttons);
    // The status line's longest texts wrap rather than widen the dialog.
    status_->setMinimumWidth(status_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);

    connect(side_, &QSpinBox::valueChanged, this, [this] { FitChoices(); });
    connect(stars_, &QSpinBox::valueChanged, this, [this] { FitChoices(); });
    FitChoices();

    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, [this] { Poll(); });
}

NewPuzzleDialog::~NewPuzzleDialog()
{
    Stop();
    delete started_;
}

PuzzleChoice NewPuzzleDialog::Choice() const
{
    return {side_->value(), stars_->value(), grade_->currentIndex()};
}

void NewPuzzleDialog::done(int result)
{
    Stop();
    QDialog::done(result);
}

void NewPuzzleDialog::FitChoices()
{
    stars_->setMaximum(MaxStarsFor(side_->value()));
    const int32_t stars = stars_->value();
    const int32_t lowest = LowestGrade(stars);
    const int32_t highest = HighestGrade(side_->value(), stars);
    auto* model = static_cast<QStandardItemModel*>(grade_->model());
    for (int32_t grade = kMinGrade; grade <= kMaxGrade; ++grade)
        model->item(grade)->setEnabled(grade >= lowest && grade <= highest);
    if (const int now = grade_->currentIndex(); now != 0)
        grade_->setCurrentIndex(std::clamp(now, lowest, highest));
}

void NewPuzzleDialog::SetMaking(bool making)
{
    for (QWidget* control : std::initializer_list<QWidget*>{side_, stars_, grade_, make_})
        control->setEnabled(!making);
    if (!making) {
        poll_->stop();
        progress_->hide();
    }
}

void NewPuzzleDialog::Make()
{
    if (Making())
        return;
    const PuzzleChoice choice = Choice();
    seed_ = FreshSeed();
    cancel_ = false;
    finished_ = false;
    candidates_ = 0;
    status_->setText(QStringLiteral("Making a %1 × %1 puzzle with %2…").arg(choice.Side).arg(StarsText(choice.Stars)));
    SetMaking(true);
    started_->start();
    poll_->start();
    const PuzzleRequest request{choice.Side, choice.Stars, choice.Grade, seed_};
    worker_ = std::thread([this, request] {
        PuzzleLimits limits;
        limits.KeepGoing = [this](int32_t candidates) {
            candidates_.store(candidates, std::memory_order_relaxed);
            return !cancel_.load(std::memory_order_relaxed);
        };
        made_ = GeneratePuzzle(request, limits);
        finished_.store(true, std::memory_order_release);
    });
}

void NewPuzzleDialog::Poll()
{
    if (!finished_.load(std::memory_order_acquire)) {
        if (started_->elapsed() >= kMomentMs) {
            progress_->show();
            const int32_t tried = candidates_.load(std::memory_order_relaxed);
            const PuzzleChoice choice = Choice();
            status_->setText(QStringLiteral("Making a %1 × %1 puzzle with %2…\nCandidate %3, %4 s")
                                 .arg(choice.Side)
                                 .arg(StarsText(choice.Stars))
                                 .arg(std::max(tried, 1))
                                 .arg(started_->elapsed() / 1000));
        }
        return;
    }
    worker_.join();
    SetMaking(false);
    if (made_.Made) {
        puzzle_ = made_.Layout;
        accept();
        return;
    }
    // Not found within the bound on the work: Make tries a new seed.
    QString reason = QString::fromStdString(made_.Reason);
    if (!reason.isEmpty())
        reason[0] = reason[0].toUpper();
    status_->setText(QStringLiteral("%1. Make tries again from another seed.").arg(reason));
}

void NewPuzzleDialog::Stop()
{
    if (!worker_.joinable())
        return;
    cancel_ = true;
    worker_.join();
    SetMaking(false);
}
