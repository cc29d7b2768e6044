// Editable combo boxes whose text names an account, a month or a saved name.
#pragma once

#include <QStringList>
#include <functional>

class QComboBox;

namespace platform {

// When a name typed into a box made by takeTextAsTyped is chosen.
enum class TypedNameChosen {
    // By Enter or by leaving the box (Tab, a click elsewhere): a box whose choice selects or
    // shows what the name names, and replaces nothing typed.
    AtEnterOrWhenLeft,
    // By Enter only: leaving the box, or dropping its list down, chooses nothing and keeps
    // the name as typed (a name to save under), whichever item it names.
    AtEnterOnly,
};

// Makes `box` editable and has it take its text exactly as typed: no inline completion
// turns a typed "401.0001" into the listed "401.00010" (or "ma" into "MARTIE") when the
// box is left, and Enter adds nothing to the list. A choice from the drop-down list (a
// click, the arrow keys) still puts that item's text in the box. A name typed that names an
// item is chosen (the box's activated and textActivated) when its editing ends as `chosen`
// says, the current item included. Only the person's typing since the last choice makes a
// choice pending; a text the program sets neither makes one nor ends one.
void takeTextAsTyped(QComboBox* box, TypedNameChosen chosen = TypedNameChosen::AtEnterOrWhenLeft);

// The item last chosen from a box made by takeTextAsTyped brought nothing (its read failed):
// the name the box shows is chosen again at the next end of its editing that chooses a name
// typed (Enter, in a box chosen at Enter only), as a name typed.
void chooseAgainAtEnter(QComboBox* box);

// Fills a box made by takeTextAsTyped with `items` anew (none, for a list that could not be
// read), keeping its text as it stands and the item last chosen from it as the current one,
// so that a list read again chooses nothing when the box is left with nothing typed.
void fillListKeepingChoice(QComboBox* box, const QStringList& items);

// Runs `beforeList` when the person drops `box`'s list down (a click on the box's arrow,
// F4, Alt+Down or Alt+Up; Space in a box that takes no typing), before the list shows: a
// list that could not be read is read again first. When it returns false the list stays
// closed: it could not be read, and its handler said so.
void onListOpening(QComboBox* box, std::function<bool()> beforeList);

// What the end of the editing of a name typed into a box made by takeTextAsTyped does while
// the box's list is unread.
enum class UnreadChoice {
    Waits,      // nothing: the window reads the name itself when it acts on it
    ReadFirst,  // reads the list first, then chooses the name from it as from a list read
};

// For a list read from a database that can be held by another program: while `unread()`
// says the list could not be read, the person's next action on `box` (entering it, dropping
// its list down, and with UnreadChoice::ReadFirst ending the editing of a name typed) runs
// `read` first, once for that action (a click on the arrow that also enters the box reads
// once), one read at a time. A list still unread does not drop down.
void readAgainWhileUnread(QComboBox* box, std::function<bool()> unread, std::function<void()> read,
                          UnreadChoice choice = UnreadChoice::Waits);

}  // namespace platform
