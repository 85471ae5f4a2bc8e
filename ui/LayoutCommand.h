// The layout commands: layouts the user brings to the board (pasted,
// dropped, opened from a file, the built-in one, a new puzzle made), the
// board's layout copied as a link, and the board's context menu that offers
// them.
#pragma once

#include "NewPuzzleDialog.h"
#include "layout.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDropEvent;
class QMimeData;
class QPoint;
class QWidget;
class SolveCommand;

class LayoutCommands {
public:
    // The actions are the board's, their keys work while it has the focus;
    // links and files dropped onto log bring a layout too. Boxes and the
    // file dialog go through solve's modal loops over window. brought is
    // told of every layout brought.
    LayoutCommands(QWidget& window, QWidget& board, QWidget& log, SolveCommand& solve,
                   std::function<void()> brought);

    // "New puzzle…" (Ctrl+N anywhere in the window).
    QAction* NewPuzzleAction;
    QAction* OpenAction;
    QAction* PasteAction;
    QAction* CopyAction;
    QAction* BuiltInAction;

    // The layout the board is built from: the one the user brought, or the
    // built-in one.
    TLayout Layout() const;
    // Makes layout the board's, for this and every later rebuild.
    void Bring(const TLayout& layout);
    // The board's layout, as the link "Copy layout as link" gives.
    QString LinkText() const;

    // An entry of the board's menu that starts something once the menu has
    // closed, not inside its event loop, its key shown beside it.
    struct MenuEntry {
        QString text;
        QKeySequence keys;
        std::function<void()> chosen;
    };

    // The board's context menu at a point of the board: first the entries
    // of other commands (the game's), then later's, then the layouts'
    // (separated); about shows the About box, and a chosen entry of later
    // runs, once the menu has closed.
    void Popup(const QPoint& at, const QList<QAction*>& first, const std::function<void()>& about,
               const std::vector<MenuEntry>& later = {});

    // A drag over the window: accepted when it could bring a layout.
    static void DragOver(QDropEvent& event);
    void Drop(QDropEvent& event);

private:
    void NewPuzzleClick();
    void OpenClick();
    void PasteClick();
    void CopyClick();
    // Brings the layout in text, or in the file at path, or in what was
    // pasted or dropped; a bad one is shown in a box and the board kept.
    void BringText(const std::string& text, const QString& from = {});
    void BringFile(const QString& path);
    void BringData(const QMimeData* mime, const QString& from);
    void Refuse(const QString& reason);

    QWidget& window_;
    QWidget& board_;
    SolveCommand& solve_;
    std::function<void()> brought_;
    // The layout the user brought, once one was; until then the board's is
    // the built-in one.
    std::optional<TLayout> layout_;
    // What "New puzzle…" last asked for, offered again for the session.
    PuzzleChoice puzzleChoice_;
};
