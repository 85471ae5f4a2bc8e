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
        if (ok)
            ok->click();
        else
            box->reject();
    }

    QTimer timer_;
};
