// Return and Enter for push buttons outside a dialog.
#pragma once

class QPushButton;

// Makes the button click on Return and on Enter, as it does on Space; a
// QPushButton only does so by itself in a dialog. A held key clicks once: its
// repeats would start a search again at every repeat.
void ClickOnReturn(QPushButton* button);
