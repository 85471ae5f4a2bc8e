// The dialog of "New puzzle…": the side, the stars and the grade asked for,
// and the puzzle made on a worker thread while the window goes on, with a
// progress indication once it takes more than a moment. Cancel, Escape or a
// close of the dialog stop the work before the dialog goes.
#pragma once

#include "board.h"
#include "generator.h"

#include <QDialog>

#include <atomic>
#include <cstdint>
#include <thread>

class QComboBox;
class QDialogButtonBox;
class QElapsedTimer;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

// What the dialog asks for; grade 0 takes any grade.
struct PuzzleChoice {
    int32_t Side = 10;
    int32_t Stars = 2;
    int32_t Grade = 0;
    friend bool operator==(const PuzzleChoice&, const PuzzleChoice&) = default;
};

class NewPuzzleDialog : public QDialog {
    Q_OBJECT

public:
    explicit NewPuzzleDialog(const PuzzleChoice& choice, QWidget* parent = nullptr);
    // Stops and waits for the work, if any is going on.
    ~NewPuzzleDialog() override;

    // The choice as the controls show it now.
    PuzzleChoice Choice() const;
    // Whether the generator is at work.
    bool Making() const { return worker_.joinable(); }
    // The puzzle made, once the dialog was accepted.
    const TLayout& Puzzle() const { return puzzle_; }
    uint64_t Seed() const { return seed_; }

    // Every end of the dialog (Cancel, Escape, the window's close) stops the
    // work first; a stop is asked between the generator's steps, which are
    // short.
    void done(int result) override;

    // Until the progress indication shows.
    static constexpr int kMomentMs = 300;

private:
    void Make();
    // The worker's state, looked at from the window's thread.
    void Poll();
    void Stop();
    // The grades the side and stars can have; the others are greyed.
    void FitChoices();
    void SetMaking(bool making);

    QSpinBox* side_;
    QSpinBox* stars_;
    QComboBox* grade_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* make_;
    QTimer* poll_;
    QElapsedTimer* started_;

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int32_t> candidates_{0};
    // Written by the worker before finished_, read after it.
    GeneratedPuzzle made_;
    uint64_t seed_ = 0;
    TLayout puzzle_;
};
