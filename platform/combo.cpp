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

// The item `text` names, as the toolkit finds it for a box without completion (exactly, in
// its letter case); -1 for an empty text or one that names no item.
int itemNamed(const QComboBox* box, const QString& text)
{
    return text.isEmpty() ? -1 : box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

// The choice of a name the person typed, at the end of the editing (Enter, or the focus
// leaving the box). The toolkit chooses the item a typed text names at that moment, but only
// when the text differs from the current item's: once a list is read its first item is
// current, so that item's name typed would choose nothing. Here the choice the toolkit leaves
// out comes at the same moment, after the toolkit's own (and after the window's own handlers
// of Enter), with the same signals: a window gets the current item as it gets every other.
// Only the person's typing since the last choice makes a choice pending: ending an editing
// in a box that still shows the item chosen before reads nothing again (a scheme being
// edited is not read over), and a text the program sets (the list read again) neither makes
// a choice pending nor ends one. A box chosen at Enter only chooses nothing when it is left,
// neither here nor by the toolkit. A child of the box, so that it ends with it.
class TypedChoice : public QObject {
public:
    TypedChoice(QComboBox* box, TypedNameChosen chosen)
        : QObject(box), box_(box), atEnterOnly_(chosen == TypedNameChosen::AtEnterOnly)
    {
        QLineEdit* edit = box->lineEdit();
        connect(edit, &QLineEdit::textEdited, this, [this] { pending_ = true; });
        connect(box, &QComboBox::activated, this, [this](int index) {
            pending_ = false;
            chosen_ = box_->itemText(index);
            ++choices_;
        });
        // Enter says so before it ends the editing: an end without it is the box left.
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            enter_ = true;
            choicesAtEnter_ = choices_;
        });
        // Connected after the toolkit's own handler of the end of the editing, so it runs
        // after it.
        connect(edit, &QLineEdit::editingFinished, this, [this] { choose(std::exchange(enter_, false)); });
        if (atEnterOnly_)
            box->installEventFilter(this);
    }

    // Runs before the name typed is looked for in the list (a list that could not be read
    // is read then).
    void setBeforeChoice(std::function<void()> beforeChoice) { beforeChoice_ = std::move(beforeChoice); }
    // The text of the item last chosen from the list; empty before any choice.
    const QString& chosen() const { return chosen_; }
    // The name the box shows is chosen at the next end of its editing, as a name typed.
    void chooseAgain() { pending_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The box is left (another control, the window left, its own list dropped down):
        // the toolkit's end of the editing that follows chooses the item the text names
        // when it is not the current one. That item is made the current one first, which is
        // no choice (no activated), so that leaving chooses nothing. A name typed stays
        // pending, chosen by Enter once the person comes back.
        if (watched == box_ && event->type() == QEvent::FocusOut) {
            const int index = itemNamed(box_, box_->lineEdit()->text());
            if (index >= 0 && index != box_->currentIndex())
                box_->setCurrentIndex(index);
        }
        return false;
    }

private:
    void choose(bool byEnter)
    {
        if (!pending_)
            return;  // nothing typed since the last choice, or the toolkit chose it
        if (atEnterOnly_ && !byEnter)
            return;  // left: the name stays as typed, still pending
        if (byEnter && choices_ != choicesAtEnter_)
            return;  // the toolkit chose at this Enter: one choice an Enter
        const QPointer<QComboBox> alive(box_);
        if (beforeChoice_)
            beforeChoice_();
        if (!alive || !pending_)
            return;
        const int index = itemNamed(box_, box_->lineEdit()->text());
        if (index < 0)
            return;  // the name stays typed, chosen once it names an item
        box_->setCurrentIndex(index);
        emit box_->activated(index);
        if (alive)
            emit box_->textActivated(box_->itemText(index));
    }

    QComboBox* box_;
    bool atEnterOnly_;
    bool pending_ = false;  // a name typed since the last choice, chosen at the editing's end
    bool enter_ = false;    // the editing ending now ends by Enter
    int choices_ = 0;       // the choices made from the box so far
    int choicesAtEnter_ = 0;  // ... when the last Enter was pressed
    QString chosen_;
    std::function<void()> beforeChoice_;
};

TypedChoice* typedChoiceOf(QComboBox* box)
{
    for (QObject* child : box->children())
        if (auto* choice = dynamic_cast<TypedChoice*>(child))
            return choice;
    return nullptr;
}

}  // namespace

void takeTextAsTyped(QComboBox* box, TypedNameChosen chosen)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Making a box editable gives it a completer; the text is checked as typed instead.
    box->setCompleter(nullptr);
    new TypedChoice(box, chosen);
}

void chooseAgainAtEnter(QComboBox* box)
{
    if (TypedChoice* choice = typedChoiceOf(box))
        choice->chooseAgain();
}

void fillListKeepingChoice(QComboBox* box, const QStringList& items)
{
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    // The item chosen before stays current: leaving a box whose text names another item than
    // the current one has the toolkit choose that item, with nothing typed.
    if (const TypedChoice* choice = typedChoiceOf(box)) {
        const int index = itemNamed(box, choice->chosen());
        if (index >= 0)
            box->setCurrentIndex(index);
    }
    box->setEditText(text);
}

void onListOpening(QComboBox* box, std::function<bool()> beforeList)
{
    new ListOpeningTrigger(box, std::move(beforeList));
}

void readAgainWhileUnread(QComboBox* box, std::function<bool()> unread, std::function<void()> read,
                          UnreadChoice choice)
{
    // The entry's handler is queued; a click on the arrow of a box that had no focus runs
    // the list's handler first, in the same turn of the event loop. The entry then finds
    // the list tried in this turn and does not wait for the database a second time. One
    // read at a time: the message of a read that failed takes the focus from the box,
    // which ends its editing, and that end reads nothing.
    auto triedThisTurn = std::make_shared<bool>(false);
    auto reading = std::make_shared<bool>(false);
    const auto readOnce = [box, read, triedThisTurn, reading] {
        *triedThisTurn = true;  // before a message of `read` lets queued handlers run
        *reading = true;
        read();
        *reading = false;
        QTimer::singleShot(0, box, [triedThisTurn] { *triedThisTurn = false; });
    };
    onListOpening(box, [unread, readOnce, reading] {
        if (!unread())
            return true;
        if (!*reading)
            readOnce();
        return !unread();
    });
    onFocusGained(box, [unread, readOnce, triedThisTurn, reading] {
        if (!*triedThisTurn && !*reading && unread())
            readOnce();
    });
    if (choice != UnreadChoice::ReadFirst)
        return;
    // A name typed into a box whose list is still unread (the box had the focus when the
    // holder let go) is looked for once the list is read, at the end of its editing.
    if (TypedChoice* typed = typedChoiceOf(box)) {
        typed->setBeforeChoice([unread, readOnce, triedThisTurn, reading] {
            if (!*triedThisTurn && !*reading && unread())
                readOnce();
        });
    }
}

}  // namespace platform
