#include "ReturnKey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class ReturnClicks : public QObject {
public:
    explicit ReturnClicks(QPushButton* button) : QObject(button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != button_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!key->isAutoRepeat())
            button_->click();
        return true;
    }

private:
    QPushButton* button_;
};

} // namespace

void ClickOnReturn(QPushButton* button)
{
    button->installEventFilter(new ReturnClicks(button));
}
