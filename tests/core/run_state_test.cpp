// The run state's table: every phase with every event (a solve press, Start
// over, a close, a box, dialog or menu opened and closed, the solve handler
// back), and what each answers and leaves.
#include "RunState.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Phase = RunState::Phase;
using Solve = RunState::Solve;

enum class Event { SolveForward, SolveReverse, StartOver, Close, ModalOpens, ModalCloses, Finished };

const char* Name(Phase phase)
{
    switch (phase) {
    case Phase::Idle: return "Idle";
    case Phase::Running: return "Running";
    case Phase::StopAsked: return "StopAsked";
    case Phase::SolveWaiting: return "SolveWaiting";
    case Phase::CloseWaiting: return "CloseWaiting";
    case Phase::ModalsClosing: return "ModalsClosing";
    }
    return "?";
}

const char* Name(Event event)
{
    switch (event) {
    case Event::SolveForward: return "SolveForward";
    case Event::SolveReverse: return "SolveReverse";
    case Event::StartOver: return "StartOver";
    case Event::Close: return "Close";
    case Event::ModalOpens: return "ModalOpens";
    case Event::ModalCloses: return "ModalCloses";
    case Event::Finished: return "Finished";
    }
    return "?";
}

// A state in phase with modals up, reached through events alone. In
// SolveWaiting, the waiting solve is the reverse one.
RunState Reach(Phase phase, int modals)
{
    RunState state;
    if (phase != Phase::Idle && phase != Phase::ModalsClosing)
        state.SolvePressed(Solve::Forward);
    for (int i = 0; i < modals; ++i)
        state.ModalOpens();
    switch (phase) {
    case Phase::Idle:
    case Phase::Running:
        break;
    case Phase::StopAsked:
        state.StopPressed();
        break;
    case Phase::SolveWaiting:
        state.SolvePressed(Solve::Reverse);
        break;
    case Phase::CloseWaiting:
    case Phase::ModalsClosing:
        state.CloseAsked();
        break;
    }
    return state;
}

struct Case {
    Phase phase;
    int modals;
    Event event;
    // What the event answers: SolvePressed, CloseAsked, ModalOpens and
    // ModalCloses their bool, Finished whether a solve follows.
    bool answer;
    Phase after;
    int modalsAfter;
    // Finished: the solve it runs next, and whether the window closes.
    std::optional<Solve> next = std::nullopt;
    bool close = false;
    // In SolveWaiting afterwards: the solve that waits.
    std::optional<Solve> waits = std::nullopt;
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << Name(c.phase) << " with " << c.modals << " modals, " << Name(c.event);
}

bool Apply(RunState& state, Event event, RunState::Next& next)
{
    switch (event) {
    case Event::SolveForward: return state.SolvePressed(Solve::Forward);
    case Event::SolveReverse: return state.SolvePressed(Solve::Reverse);
    case Event::StartOver: state.StopPressed(); return false;
    case Event::Close: return state.CloseAsked();
    case Event::ModalOpens: return state.ModalOpens();
    case Event::ModalCloses: return state.ModalCloses();
    case Event::Finished: next = state.Finished(); return next.solve.has_value();
    }
    return false;
}

constexpr auto F = Solve::Forward;
constexpr auto R = Solve::Reverse;

const std::vector<Case> kCases = {
    // Idle: a press runs now, a close is done now; outside a run there is no
    // handler to come back.
    {Phase::Idle, 0, Event::SolveForward, true, Phase::Running, 0},
    {Phase::Idle, 0, Event::SolveReverse, true, Phase::Running, 0},
    {Phase::Idle, 0, Event::StartOver, false, Phase::Idle, 0},
    {Phase::Idle, 0, Event::Close, true, Phase::Idle, 0},
    {Phase::Idle, 0, Event::ModalOpens, true, Phase::Idle, 1},
    {Phase::Idle, 0, Event::Finished, false, Phase::Idle, 0},
    // Idle with a box up (the About box): a close waits for the box; a tool's
    // press inside it runs.
    {Phase::Idle, 1, Event::SolveForward, true, Phase::Running, 1},
    {Phase::Idle, 1, Event::StartOver, false, Phase::Idle, 1},
    {Phase::Idle, 1, Event::Close, false, Phase::ModalsClosing, 1},
    {Phase::Idle, 1, Event::ModalOpens, true, Phase::Idle, 2},
    {Phase::Idle, 1, Event::ModalCloses, false, Phase::Idle, 0},

    // Running: a press waits for the run to unwind, a close too.
    {Phase::Running, 0, Event::SolveForward, false, Phase::SolveWaiting, 0, {}, false, F},
    {Phase::Running, 0, Event::SolveReverse, false, Phase::SolveWaiting, 0, {}, false, R},
    {Phase::Running, 0, Event::StartOver, false, Phase::StopAsked, 0},
    {Phase::Running, 0, Event::Close, false, Phase::CloseWaiting, 0},
    {Phase::Running, 0, Event::ModalOpens, true, Phase::Running, 1},
    {Phase::Running, 0, Event::Finished, false, Phase::Idle, 0},
    {Phase::Running, 1, Event::Close, false, Phase::CloseWaiting, 1},
    {Phase::Running, 1, Event::ModalCloses, false, Phase::Running, 0},

    {Phase::StopAsked, 0, Event::SolveForward, false, Phase::SolveWaiting, 0, {}, false, F},
    {Phase::StopAsked, 0, Event::SolveReverse, false, Phase::SolveWaiting, 0, {}, false, R},
    {Phase::StopAsked, 0, Event::StartOver, false, Phase::StopAsked, 0},
    {Phase::StopAsked, 0, Event::Close, false, Phase::CloseWaiting, 0},
    {Phase::StopAsked, 0, Event::ModalOpens, true, Phase::StopAsked, 1},
    {Phase::StopAsked, 0, Event::Finished, false, Phase::Idle, 0},
    {Phase::StopAsked, 1, Event::ModalCloses, false, Phase::StopAsked, 0},

    // SolveWaiting (the reverse solve): the later press decides; Start over
    // drops it.
    {Phase::SolveWaiting, 0, Event::SolveForward, false, Phase::SolveWaiting, 0, {}, false, F},
    {Phase::SolveWaiting, 0, Event::SolveReverse, false, Phase::SolveWaiting, 0, {}, false, R},
    {Phase::SolveWaiting, 0, Event::StartOver, false, Phase::StopAsked, 0},
    {Phase::SolveWaiting, 0, Event::Close, false, Phase::CloseWaiting, 0},
    {Phase::SolveWaiting, 0, Event::ModalOpens, true, Phase::SolveWaiting, 1, {}, false, R},
    {Phase::SolveWaiting, 0, Event::Finished, true, Phase::Running, 0, R},
    {Phase::SolveWaiting, 1, Event::ModalCloses, false, Phase::SolveWaiting, 0, {}, false, R},

    // CloseWaiting: nothing starts and nothing opens; the window closes once
    // the handler is back.
    {Phase::CloseWaiting, 0, Event::SolveForward, false, Phase::CloseWaiting, 0},
    {Phase::CloseWaiting, 0, Event::SolveReverse, false, Phase::CloseWaiting, 0},
    {Phase::CloseWaiting, 0, Event::StartOver, false, Phase::CloseWaiting, 0},
    {Phase::CloseWaiting, 0, Event::Close, false, Phase::CloseWaiting, 0},
    {Phase::CloseWaiting, 0, Event::ModalOpens, false, Phase::CloseWaiting, 0},
    {Phase::CloseWaiting, 0, Event::Finished, false, Phase::Idle, 0, {}, true},
    {Phase::CloseWaiting, 1, Event::ModalCloses, false, Phase::CloseWaiting, 0},
    // (A run that a tool's press started inside a box: the close is asked
    // again once the run is over, and then waits for the box.)
    {Phase::CloseWaiting, 1, Event::Finished, false, Phase::Idle, 1, {}, true},

    // ModalsClosing: nothing starts and nothing opens; the window closes
    // once the last of its modals has closed.
    {Phase::ModalsClosing, 1, Event::SolveForward, false, Phase::ModalsClosing, 1},
    {Phase::ModalsClosing, 1, Event::SolveReverse, false, Phase::ModalsClosing, 1},
    {Phase::ModalsClosing, 1, Event::StartOver, false, Phase::ModalsClosing, 1},
    {Phase::ModalsClosing, 1, Event::Close, false, Phase::ModalsClosing, 1},
    {Phase::ModalsClosing, 1, Event::ModalOpens, false, Phase::ModalsClosing, 1},
    {Phase::ModalsClosing, 1, Event::ModalCloses, true, Phase::Idle, 0},
    {Phase::ModalsClosing, 2, Event::ModalCloses, false, Phase::ModalsClosing, 1},
    {Phase::ModalsClosing, 1, Event::Finished, false, Phase::ModalsClosing, 1},
};

class RunStateTable : public testing::TestWithParam<Case> {};

TEST_P(RunStateTable, EventFromPhase)
{
    const Case& c = GetParam();
    RunState state = Reach(c.phase, c.modals);
    ASSERT_EQ(state.Now(), c.phase);
    ASSERT_EQ(state.Modals(), c.modals);

    RunState::Next next;
    EXPECT_EQ(Apply(state, c.event, next), c.answer);
    EXPECT_EQ(state.Now(), c.after) << Name(state.Now());
    EXPECT_EQ(state.Modals(), c.modalsAfter);
    EXPECT_EQ(state.ModalUp(), c.modalsAfter > 0);
    if (c.event == Event::Finished) {
        EXPECT_EQ(next.solve, c.next);
        EXPECT_EQ(next.close, c.close);
    }
    if (c.waits) {
        // The solve that waits is the one the handler runs once it is back.
        RunState back = state;
        EXPECT_EQ(back.Finished().solve, c.waits);
    }
}

std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return std::string(Name(info.param.phase)) + "_" + std::to_string(info.param.modals) +
           "modals_" + Name(info.param.event);
}

INSTANTIATE_TEST_SUITE_P(Table, RunStateTable, testing::ValuesIn(kCases), CaseName);

// Every phase answers every event in the table above.
TEST(RunStateTable, CoversEveryPhaseWithEveryEvent)
{
    for (Phase phase : {Phase::Idle, Phase::Running, Phase::StopAsked, Phase::SolveWaiting,
                        Phase::CloseWaiting, Phase::ModalsClosing})
        for (Event event : {Event::SolveForward, Event::SolveReverse, Event::StartOver,
                            Event::Close, Event::ModalOpens, Event::ModalCloses, Event::Finished}) {
            bool found = false;
            for (const Case& c : kCases)
                found = found || (c.phase == phase && c.event == event);
            EXPECT_TRUE(found) << Name(phase) << ", " << Name(event);
        }
}

// Which phases ask the running search to stop, and which are in a run.
TEST(RunState, StopAndRunByPhase)
{
    struct Row {
        Phase phase;
        bool stop;
        bool inRun;
    };
    const Row rows[] = {
        {Phase::Idle, false, false},         {Phase::Running, false, true},
        {Phase::StopAsked, true, true},      {Phase::SolveWaiting, true, true},
        {Phase::CloseWaiting, true, true},   {Phase::ModalsClosing, false, false},
    };
    for (const Row& row : rows) {
        const RunState state = Reach(row.phase, row.phase == Phase::ModalsClosing ? 1 : 0);
        EXPECT_EQ(state.StopAsked(), row.stop) << Name(row.phase);
        EXPECT_EQ(state.InRun(), row.inRun) << Name(row.phase);
        EXPECT_EQ(state.Idle(), row.phase == Phase::Idle) << Name(row.phase);
    }
}

// A whole run as the window sees it: a press, a box in a pause, a second
// press and a close in the box, the box closed by the close, the handler
// back, the window closed.
TEST(RunState, CloseInABoxDuringARun)
{
    RunState state;
    ASSERT_TRUE(state.SolvePressed(Solve::Forward));
    ASSERT_TRUE(state.ModalOpens());
    EXPECT_FALSE(state.SolvePressed(Solve::Reverse));
    EXPECT_FALSE(state.CloseAsked());
    EXPECT_TRUE(state.StopAsked());
    EXPECT_FALSE(state.ModalOpens()); // a refusal that would open now does not
    EXPECT_FALSE(state.ModalCloses());
    const RunState::Next next = state.Finished();
    EXPECT_FALSE(next.solve);
    EXPECT_TRUE(next.close);
    EXPECT_TRUE(state.CloseAsked());
}

} // namespace
