// The few services of the desktop that the window relies on.
#pragma once

#include <QString>

class QWidget;

namespace Platform {

// Lets the application handle every event that is waiting, then returns.
void ProcessMessages();

// Blocks the calling thread for the given number of milliseconds (none for 0 or less).
void Sleep(int milliseconds);

// The executable's file name without folder, cut at its first ".", with every
// character after the first in lower case.
QString ApplicationTitle();

// A modal box centred on the screen: the text, no icon, one OK button that is
// both the default and the escape button, captioned with ApplicationTitle().
// Returns when the box is closed.
void ShowMessage(QWidget* owner, const QString& text);

} // namespace Platform
