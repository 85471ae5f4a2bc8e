#include "ScrollMemoToTop.h"

#include <QPlainTextEdit>
#include <QTextCursor>

void ScrollMemoToTop(QPlainTextEdit* memo)
{
    if (!memo)
        return;
    // Selection start to 0, then selection length to 0: the second step is the
    // one that brings the caret into view.
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(0);
    memo->setTextCursor(cursor);
    memo->ensureCursorVisible();
}
