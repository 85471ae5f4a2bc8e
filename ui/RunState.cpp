#include "RunState.h"

#include "search.h"

#include <QMessageBox>

bool RunState::StopAsked() const
{
    return phase_ == Phase::StopAsked || phase_ == Phase::SolveWaiting ||
           phase_ == Phase::CloseWaiting;
}

bool RunState::SolvePressed(QObject* button)
{
    switch (phase_) {
    case Phase::Idle:
        phase_ = Phase::Running;
        return true;
    case Phase::Running:
    case Phase::StopAsked:
    case Phase::SolveWaiting:
        // The user's last press in the pause decides.
        Stop(Phase::SolveWaiting);
        waitingSolve_ = button;
        return false;
    case Phase::CloseWaiting:
        return false;
    }
    return false;
}

void RunState::StopPressed()
{
    if (phase_ != Phase::Idle && phase_ != Phase::CloseWaiting)
        Stop(Phase::StopAsked);
}

bool RunState::CloseAsked()
{
    if (phase_ == Phase::Idle)
        return true;
    Stop(Phase::CloseWaiting);
    if (box_)
        box_->done(QMessageBox::Ok);
    return false;
}

void RunState::Stop(Phase phase)
{
    phase_ = phase;
    waitingSolve_ = nullptr;
    if (search_)
        search_->StopRequested = true;
}

void RunState::SearchStarts(SearchRun& search)
{
    search_ = &search;
}

void RunState::SearchEnds()
{
    search_ = nullptr;
}

void RunState::BoxOpens(QMessageBox& box)
{
    box_ = &box;
}

void RunState::BoxCloses()
{
    box_ = nullptr;
}

RunState::Next RunState::Finished()
{
    Next next;
    next.solve = phase_ == Phase::SolveWaiting ? waitingSolve_ : nullptr;
    next.close = phase_ == Phase::CloseWaiting;
    phase_ = next.solve ? Phase::Running : Phase::Idle;
    waitingSolve_ = nullptr;
    return next;
}
