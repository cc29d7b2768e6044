#include "platform/combo.h"

#include "platform/triggers.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <memory>

namespace platform {

namespace {

// Watches the box for the presses that open its list. A child of the box, so the watch
// ends with it.
class ListOpeningTrigger : public QObject {
public:
    ListOpeningTrigger(QComboBox* box, std::function<bool()> handler)
        : QObject(box), box_(box), handler_(std::move(handler))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || !opensList(event))
            return false;
        return handler_ && !handler_();  // a false answer keeps the list closed
    }

private:
    bool opensList(const QEvent* event) const
    {
        if (event->type() == QEvent::MouseButtonPress)
            return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool alt = key->modifiers().testFlag(Qt::AltModifier);
        switch (key->key()) {
        case Qt::Key_F4:
            return !alt;
        case Qt::Key_Down:
        case Qt::Key_Up:
            return alt;
        case Qt::Key_Space:
            return !box_->isEditable();
        default:
            return false;
        }
    }

    QComboBox* box_;
    std::function<bool()> handler_;
};

}  // namespace

void takeTextAsTyped(QComboBox* box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Making a box editable gives it a completer; the text is checked as typed instead.
    box->setCompleter(nullptr);
}

void onListOpening(QComboBox* box, std::function<bool()> beforeList)
{
    new ListOpeningTrigger(box, std::move(beforeList));
}

void readAgainWhileUnread(QComboBox* box, std::function<bool()> unread, std::function<void()> read)
{
    // The entry's handler is queued; a click on the arrow of a box that had no focus runs
    // the list's handler first, in the same turn of the event loop. The entry then finds
    // the list tried in this turn and does not wait for the database a second time.
    auto triedThisTurn = std::make_shared<bool>(false);
    onListOpening(box, [box, unread, read, triedThisTurn] {
        if (!unread())
            return true;
        *triedThisTurn = true;  // before a message of `read` lets queued handlers run
        read();
        QTimer::singleShot(0, box, [triedThisTurn] { *triedThisTurn = false; });
        return !unread();
    });
    onFocusGained(box, [unread, read, triedThisTurn] {
        if (!*triedThisTurn && unread())
            read();
    });
}

}  // namespace platform
