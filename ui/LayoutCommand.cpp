// Layouts the user brings to the board: pasted, dropped, opened from a file,
// made as a new puzzle, and the board's layout copied as a link.
#include "LayoutCommand.h"

#include "FileUrl.h"
#include "LayoutFile.h"
#include "Platform.h"
#include "SafeMime.h"
#include "SolveCommand.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <functional>
#include <string>
#include <utility>

namespace {

// Whether a drop could bring a layout: a file, a link, or text.
bool Offers(const QMimeData* data)
{
    return SafeMime::HasAny(data) && (data->hasUrls() || data->hasText());
}

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Files and links dropped onto the log bring a layout, as anywhere else on
// the window; text dragged into or within the log stays the log's.
class LayoutDrops : public QObject {
public:
    LayoutDrops(QWidget& target, std::function<void(const QMimeData*)> dropped)
        : QObject(&target), dropped_(std::move(dropped))
    {
        target.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* drag = static_cast<QDropEvent*>(event);
        const QMimeData* data = drag->mimeData();
        if (!SafeMime::HasAny(data) || !data->hasUrls())
            return false;
        drag->acceptProposedAction();
        if (type == QEvent::Drop)
            dropped_(data);
        return true;
    }

private:
    std::function<void(const QMimeData*)> dropped_;
};

} // namespace

LayoutCommands::LayoutCommands(QWidget& window, QWidget& board, QWidget& log,
                               SolveCommand& solve, std::function<void()> brought)
    : window_(window), board_(board), solve_(solve), brought_(std::move(brought))
{
    NewPuzzleAction = new QAction(QStringLiteral("New puzzle…"), &board);
    NewPuzzleAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // Anywhere in the window: the log has no use of its own for Ctrl+N.
    NewPuzzleAction->setShortcutContext(Qt::WindowShortcut);
    NewPuzzleAction->setShortcutVisibleInContextMenu(true);
    board.addAction(NewPuzzleAction);
    QObject::connect(NewPuzzleAction, &QAction::triggered, &board, [this] { NewPuzzleClick(); });
    OpenAction = new QAction(QStringLiteral("Open layout…"), &board);
    PasteAction = new QAction(QStringLiteral("Paste layout"), &board);
    PasteAction->setShortcuts(QKeySequence::Paste);
    CopyAction = new QAction(QStringLiteral("Copy layout as link"), &board);
    CopyAction->setShortcuts(QKeySequence::Copy);
    BuiltInAction = new QAction(QStringLiteral("Built-in layout"), &board);
    for (QAction* action : {OpenAction, PasteAction, CopyAction, BuiltInAction}) {
        // The keys work while the board has the focus, and only there: in
        // the log, Ctrl+C and Ctrl+V stay the text's.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        board.addAction(action);
    }
    QObject::connect(OpenAction, &QAction::triggered, &board, [this] { OpenClick(); });
    QObject::connect(PasteAction, &QAction::triggered, &board, [this] { PasteClick(); });
    QObject::connect(CopyAction, &QAction::triggered, &board, [this] { CopyClick(); });
    QObject::connect(BuiltInAction, &QAction::triggered, &board,
                     [this] { Bring(MakeLayout()); });
    window.setAcceptDrops(true);
    new LayoutDrops(log, [this](const QMimeData* dropped) {
        BringData(dropped, QStringLiteral("the drop"));
    });
}

TLayout LayoutCommands::Layout() const
{
    return layout_ ? *layout_ : MakeLayout();
}

void LayoutCommands::Bring(const TLayout& layout)
{
    layout_ = layout;
    brought_();
}

QString LayoutCommands::LinkText() const
{
    return QString::fromStdString(LayoutLink(Layout()));
}

void LayoutCommands::Popup(const QPoint& at, const QList<QAction*>& first,
                           const std::function<void()>& about, const std::vector<MenuEntry>& later)
{
    QMenu menu(&board_);
    if (!first.isEmpty()) {
        menu.addActions(first);
        menu.addSeparator();
    }
    std::vector<const QAction*> entries;
    for (const MenuEntry& entry : later) {
        QAction* action = menu.addAction(entry.text);
        // Shown, and the key while the menu is up; elsewhere it is the
        // window's own.
        action->setShortcut(entry.keys);
        action->setShortcutVisibleInContextMenu(true);
        entries.push_back(action);
    }
    if (!later.empty())
        menu.addSeparator();
    menu.addAction(NewPuzzleAction);
    menu.addSeparator();
    menu.addActions({OpenAction, PasteAction, CopyAction, BuiltInAction});
    menu.addSeparator();
    const QAction* aboutAction = menu.addAction(QStringLiteral("About Parcelot"));
    const QAction* chosen = nullptr;
    if (solve_.WhileModal([&](const SolveCommand::ModalOpened& opened) {
            opened(menu);
            chosen = menu.exec(board_.mapToGlobal(at));
        })) {
        window_.close();
        return;
    }
    // The box opens once the menu has closed, not inside its event loop, and
    // so does what an entry of later starts.
    if (chosen == aboutAction)
        about();
    for (size_t i = 0; i < entries.size(); ++i)
        if (chosen == entries[i])
            later[i].chosen();
}

void LayoutCommands::Refuse(const QString& reason)
{
    // A close while the box was up closed it; outside a run, the window
    // closes now (in a run, once the solve handler has unwound).
    if (solve_.ShowBox(QStringLiteral("This layout cannot be read:\n%1").arg(reason), QString()))
        window_.close();
}

void LayoutCommands::BringText(const std::string& text, const QString& from)
{
    TLayout layout;
    std::string reason;
    if (!ReadLayout(text, layout, reason)) {
        const QString why = QString::fromStdString(reason);
        Refuse(from.isEmpty() ? why : QStringLiteral("%1: %2").arg(from, why));
        return;
    }
    Bring(layout);
}

void LayoutCommands::BringFile(const QString& path)
{
    const std::string name = path.toLocal8Bit().toStdString();
    std::string text;
    std::string reason;
    if (!ReadLayoutFile(name, text, reason)) {
        Refuse(QString::fromStdString(reason));
        return;
    }
    BringText(text, path);
}

void LayoutCommands::BringData(const QMimeData* mime, const QString& from)
{
    // A clipboard that nobody owns offers no formats at all (SafeMime).
    if (SafeMime::HasAny(mime) && mime->hasUrls()) {
        const QList<QUrl> urls = mime->urls();
        if (!urls.isEmpty()) {
            // A file: URL is read as the command line reads one: a host
            // other than this computer's is refused, not taken for a path.
            const std::string url = urls.first().toString(QUrl::FullyEncoded).toStdString();
            if (IsFileUrl(url)) {
                std::string path;
                std::string reason;
                if (FileUrlPath(url, path, reason))
                    BringFile(QString::fromLocal8Bit(path));
                else
                    Refuse(QString::fromStdString(reason));
            } else {
                BringText(Utf8(urls.first().toString()));
            }
            return;
        }
    }
    if (const QString text = SafeMime::Text(mime); !text.isEmpty()) {
        // Longer than any layout: refused before it is converted.
        if (static_cast<size_t>(text.size()) > kMaxLayoutBytes) {
            Refuse(QString::fromStdString(TooLongRefusal("the text")));
            return;
        }
        BringText(Utf8(text));
        return;
    }
    Refuse(QStringLiteral("%1 holds no text: a layout is a table of figure numbers or a link")
                     .arg(from));
}

void LayoutCommands::NewPuzzleClick()
{
    // A modal loop as the file dialog's: a close while it is up, the
    // puzzle's making included, stops the work and closes the dialog, then
    // the window.
    NewPuzzleDialog dialog(puzzleChoice_);
    if (solve_.WhileModal([&](const SolveCommand::ModalOpened& opened) {
            opened(dialog);
            Platform::ExecDialog(&window_, dialog);
        })) {
        window_.close();
        return;
    }
    puzzleChoice_ = dialog.Choice();
    if (dialog.result() == QDialog::Accepted)
        Bring(dialog.Puzzle());
}

void LayoutCommands::OpenClick()
{
    // Run as the boxes are (Platform::ExecDialog), so that a close while it
    // is up closes it and then the window; QFileDialog's own exec() would
    // keep the window system's close from the window.
    QFileDialog dialog(nullptr, QStringLiteral("Open layout"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (solve_.WhileModal([&](const SolveCommand::ModalOpened& opened) {
            opened(dialog);
            Platform::ExecDialog(&window_, dialog);
        })) {
        window_.close();
        return;
    }
    const QString path = dialog.result() == QDialog::Accepted ? dialog.selectedFiles().value(0)
                                                              : QString();
    if (!path.isEmpty())
        BringFile(path);
}

void LayoutCommands::PasteClick()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    BringData(clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr,
                    QStringLiteral("the clipboard"));
}

void LayoutCommands::CopyClick()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(LinkText(), QClipboard::Clipboard);
}

void LayoutCommands::DragOver(QDropEvent& event)
{
    if (Offers(event.mimeData()))
        event.acceptProposedAction();
}

void LayoutCommands::Drop(QDropEvent& event)
{
    if (!Offers(event.mimeData()))
        return;
    event.acceptProposedAction();
    BringData(event.mimeData(), QStringLiteral("the drop"));
}
