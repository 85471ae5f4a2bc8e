#include "ScrollMemoToTop.h"

#include <QPlainTextEdit>
#include <QTextCursor>

void ScrollMemoToTop(QPlainTextEdit* memo)
{
    if (!memo)
        return;
    // One step puts the caret at the start with nothing selected; then the
    // start is scrolled into view.
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(0);
    memo->setTextCursor(cursor);
    memo->ensureCursorVisible();
}
