// Answers the program's message boxes the way a user does: it waits for the
// box to come up, reads it, and presses its OK button.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

class MessageWatcher : public QObject {
public:
    struct Seen {
        QString text;
        QString title;
        QMessageBox::Icon icon;
        int buttons;
        bool okIsDefaultAndEscape;
    };

    QList<Seen> seen;
    // Runs while the box is up, before it is answered.
    std::function<void(QMessageBox*)> onBox;

    MessageWatcher()
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &MessageWatcher::Poll);
        timer_.start();
    }

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A later box may take the address of an earlier one: mark the box itself.
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        seen.push_back({box->text(), box->windowTitle(), box->icon(),
                        static_cast<int>(box->buttons().size()),
                        ok && box->defaultButton() == ok && box->escapeButton() == ok});
        if (onBox)
            onBox(box);
        // onBox may have closed it.
        if (!box->isVisible())
            return;
        if (ok)
            ok->click();
        else
            box->reject();
    }

    QTimer timer_;
};

// Runs a function as a message box is shown, inside its show: before the
// box's own event loop has handled anything.
class BoxShowSpy : public QObject {
public:
    explicit BoxShowSpy(std::function<void(QMessageBox*)> seen) : seen_(std::move(seen))
    {
        qApp->installEventFilter(this);
    }
    ~BoxShowSpy() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                seen_(box);
        return false;
    }

private:
    std::function<void(QMessageBox*)> seen_;
};
