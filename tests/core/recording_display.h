// A display that keeps, in order, every operation the core asks of it.
#pragma once

#include "board.h"
#include "display.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class RecordingDisplay : public DisplayOps {
public:
    bool animating = true;
    // Lines of the log, as the window's memo would hold them.
    std::vector<std::string> log;
    // Every operation, e.g. "pause", "set 3 1 1?", "log   is valid".
    std::vector<std::string> ops;
    std::array<std::array<std::string, kMaxSide>, kMaxSide> text{}; // [column][row]
    int pauses = 0;
    // Runs inside each pause, after it is counted: a test's stand-in for the
    // user acting while the window handles its events.
    std::function<void(int pause)> onPause;

    void ApplyDrawingFont() override { ops.emplace_back("font"); }
    bool Animating() const override { return animating; }
    void ShowProgress(std::string_view t) override
    {
        ops.emplace_back("log " + std::string(t));
        if (animating)
            log.emplace_back(t);
    }
    void Append(std::string_view t) override
    {
        ops.emplace_back("append " + std::string(t));
        log.emplace_back(t);
    }
    std::string GetCellText(int c, int r) const override { return text[c][r]; }
    void SetCellText(int c, int r, std::string_view t) override
    {
        ops.push_back("set " + std::to_string(c) + " " + std::to_string(r) + " " + std::string(t));
        text[c][r] = t;
    }
    void RepaintNow() override { ops.emplace_back("repaint"); }
    void Invalidate() override { ops.emplace_back("invalidate"); }
    void AnimationPause() override
    {
        ops.emplace_back("pause");
        ++pauses;
        if (onPause)
            onPause(pauses);
    }
    void CaretToTop() override { ops.emplace_back("top"); }
    void Message(std::string_view t) override { ops.push_back("message " + std::string(t)); }

    // Starts afresh, keeping the cell texts.
    void ClearRecord()
    {
        log.clear();
        ops.clear();
        pauses = 0;
    }
};
