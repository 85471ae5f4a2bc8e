// The main window with a hook at the start of each of the search's pauses,
// before it handles its events and waits: what the hook sees is what the
// window shows during that pause.
#pragma once

#include "U_Parcelot_V3.h"

#include <QTest>

#include <functional>

class PausingForm : public TForm1 {
public:
    // Pauses taken so far, by every run of this window.
    int pauses = 0;
    // Inside a pause: handling events or waiting.
    bool pausing = false;
    std::function<void(int pause)> onPause;

    PausingForm()
    {
        show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(this);
    }

    void AnimationPause() override
    {
        ++pauses;
        if (onPause)
            onPause(pauses);
        pausing = true;
        TForm1::AnimationPause();
        pausing = false;
    }
};
