#pragma once

class QPlainTextEdit;

// Moves the memo's caret to the start of its text and scrolls it into view.
void ScrollMemoToTop(QPlainTextEdit* memo);
