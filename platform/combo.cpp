#include "platform/combo.h"

#include "platform/triggers.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <utility>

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

// Enter on a typed text that names the current item chooses it, as Enter on any other item's
// name does. The toolkit chooses the item a typed text names when the editing ends (Enter,
// or the focus leaving the box), but only when the text differs from the current item's:
// once a list is read its first item is current, so that item's name typed and Enter would
// choose nothing. Here the choice the toolkit leaves out comes at the same moment its own
// choice comes for any other item, the end of the editing that follows the Enter (after the
// window's own handlers of Enter), with the same signals: a window gets the current item as
// it gets every other. Only a text the person typed since the last choice is chosen: Enter
// on a box that still shows the item chosen before reads nothing again (a scheme being
// edited is not read over).
void chooseCurrentItemAtEnter(QComboBox* box)
{
    struct State {
        bool typed = false;    // the person typed in the box since its last choice
        bool pending = false;  // Enter on the current item's name: chosen at the editing's end
    };
    QLineEdit* edit = box->lineEdit();
    auto state = std::make_shared<State>();
    QObject::connect(edit, &QLineEdit::textEdited, box, [state] { state->typed = true; });
    QObject::connect(box, &QComboBox::activated, box, [state] { state->typed = false; });
    QObject::connect(edit, &QLineEdit::returnPressed, box, [box, state] {
        const int current = box->currentIndex();
        state->pending =
            state->typed && current >= 0 && box->lineEdit()->text() == box->itemText(current);
    });
    // Connected after the toolkit's own handler of the end of the editing, so it runs after it.
    QObject::connect(edit, &QLineEdit::editingFinished, box, [box, state] {
        if (!std::exchange(state->pending, false))
            return;
        const int current = box->currentIndex();
        if (current < 0)
            return;
        const QString text = box->itemText(current);
        if (box->lineEdit()->text() != text)
            return;
        const QPointer<QComboBox> alive(box);
        emit box->activated(current);
        if (alive)
            emit box->textActivated(text);
    });
}

}  // namespace

void takeTextAsTyped(QComboBox* box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Making a box editable gives it a completer; the text is checked as typed instead.
    box->setCompleter(nullptr);
    chooseCurrentItemAtEnter(box);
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
