// The log's lines as a memo's line list holds them: a line break ends a
// line, so the one after the last line starts no empty line of its own.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

inline QStringList MemoLines(const QPlainTextEdit* memo)
{
    QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}
