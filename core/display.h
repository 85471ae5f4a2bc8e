// What the puzzle core may ask of the window that shows it.
#pragma once

#include <string>
#include <string_view>

class DisplayOps {
public:
    virtual ~DisplayOps() = default;

    // Chooses the board font from the window's settings and makes it the one
    // the cells are drawn with.
    virtual void ApplyDrawingFont() = 0;
    // Whether steps are shown. The search reads it when it starts and after
    // each pause, the only places where the window can change it.
    virtual bool Animating() const = 0;
    // Logs a step line, but only while animating.
    virtual void ShowProgress(std::string_view text) = 0;
    // Adds a last line to the log whether animating or not.
    virtual void Append(std::string_view text) = 0;
    virtual std::string GetCellText(int column, int row) const = 0;
    // Replaces a cell's text and schedules a repaint of that cell.
    virtual void SetCellText(int column, int row, std::string_view text) = 0;
    // Paints everything pending on the board before returning.
    virtual void RepaintNow() = 0;
    // Schedules the whole board for repainting.
    virtual void Invalidate() = 0;
    // Lets the window handle its waiting events, then waits at the set speed.
    virtual void AnimationPause() = 0;
    // Moves the log's caret to the start of its text.
    virtual void CaretToTop() = 0;
    // A modal message box with an OK button; returns when it is closed.
    virtual void Message(std::string_view text) = 0;
};

// A window that shows nothing and never animates: for a search run without
// one (the command line, the solution count, benchmarks). Override what is
// to be kept.
class NullDisplay : public DisplayOps {
public:
    void ApplyDrawingFont() override {}
    bool Animating() const override { return false; }
    void ShowProgress(std::string_view) override {}
    void Append(std::string_view) override {}
    std::string GetCellText(int, int) const override { return {}; }
    void SetCellText(int, int, std::string_view) override {}
    void RepaintNow() override {}
    void Invalidate() override {}
    void AnimationPause() override {}
    void CaretToTop() override {}
    void Message(std::string_view) override {}
};
