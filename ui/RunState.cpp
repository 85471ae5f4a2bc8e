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
        inRun_ = true;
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
    if (phase_ == Phase::Idle && boxes_.isEmpty())
        return true;
    Stop(Phase::CloseWaiting);
    for (const QPointer<QMessageBox>& box : boxes_)
        if (box)
            box->done(QMessageBox::Ok);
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
    boxes_.append(&box);
}

bool RunState::BoxCloses()
{
    boxes_.removeLast();
    if (inRun_ || !boxes_.isEmpty() || phase_ != Phase::CloseWaiting)
        return false;
    phase_ = Phase::Idle;
    return true;
}

RunState::Next RunState::Finished()
{
    Next next;
    next.solve = phase_ == Phase::SolveWaiting ? waitingSolve_ : nullptr;
    next.close = phase_ == Phase::CloseWaiting;
    phase_ = next.solve ? Phase::Running : Phase::Idle;
    inRun_ = next.solve != nullptr;
    waitingSolve_ = nullptr;
    return next;
}
