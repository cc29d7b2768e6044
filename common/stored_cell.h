// A value a window shows in a grid cell or an edit box, loaded from a table or a file and
// written back by a save. While the person has not changed its text it holds the value as it
// was stored, and a save writes that value back as it stands, storage class and bytes. The
// program's own reshaping of the text (padding, trimming, cutting to a column's width,
// formatting an amount) is no change by the person: only what the person typed is stored
// anew. Every grid and box that loads a stored value and writes it back keeps it in this
// one type, so the rule lives here and nowhere else.
#pragma once

#include "platform/db_stored.h"

#include <QString>
#include <optional>
#include <utility>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace common {

class StoredCell {
public:
    // An empty cell that holds no stored value.
    StoredCell() = default;
    // A cell the person typed or the program composed: it holds what its text says.
    static StoredCell typed(QString text);
    // A cell loaded from `stored`, showing `shown`.
    static StoredCell loaded(QString shown, platform::StoredValue stored);

    const QString& text() const { return text_; }
    // Whether it still holds the value as stored: nobody changed its text.
    bool untouched() const { return stored_.has_value(); }
    // The value as stored; nullptr once the text was changed, or for a typed cell.
    const platform::StoredValue* stored() const { return stored_ ? &*stored_ : nullptr; }

    // The person sets the text. Another text than the one shown is a change: the cell then
    // holds what was typed. The text it already shows changes nothing.
    void edit(const QString& text);

    // The cell the program makes of this one when it gives it `text`, its own reshaping of
    // what the cell shows (the blanks around it, a cut to `width` characters when `width`
    // is not negative). A cell the person did not change stays as it is, its whole text and
    // stored value, when `text` is such a reshaping of its text; any other text, and any
    // text given to a typed cell, makes a typed cell of `text`.
    StoredCell reshaped(const QString& text, int width = -1) const;

    // The value a save writes: the stored value as it stands while the cell is untouched,
    // else `typedValue(text())`, the text as typed made into a value.
    template <class TypedValue>
    platform::StoredValue valueToStore(TypedValue&& typedValue) const
    {
        return stored_ ? *stored_ : std::forward<TypedValue>(typedValue)(text_);
    }

    // The cell a grid keeps when it takes this one from a box: the cell as it stands while
    // it holds its stored value, else a typed cell of `typedText(text())`, the grid's own
    // form of a typed text (trimmed, cut to its column).
    template <class TypedText>
    StoredCell cellToKeep(TypedText&& typedText) const
    {
        return stored_ ? *this : typed(std::forward<TypedText>(typedText)(text_));
    }

private:
    QString text_;
    std::optional<platform::StoredValue> stored_;
};

// An edit box (a line edit, an editable combo box or a text area) showing a StoredCell.
// Filled from a cell, the box keeps that cell until the person changes its text (a key, a
// paste, a cut, an undo: what QLineEdit reports as edited), whatever text the program then
// sets in it (an amount formatted when the box is left, a text trimmed): cell() gives the
// cell as it was filled until then, and the box's text as typed afterwards, unless that is
// the text the box showed once filled again: a box typed back to it holds the stored value,
// also where the box shows other characters than the cell's (a text area's no-break space).
class StoredBox {
public:
    explicit StoredBox(QLineEdit* box);
    // An editable combo box: its line edit as above, and a choice from its list (a click,
    // an arrow key, the wheel), which is the person's change too.
    explicit StoredBox(QComboBox* box);
    // A text area, which tells no edit of the person's from a text the program sets: every
    // change of its text other than by fill() and clear() is taken as the person's.
    explicit StoredBox(QPlainTextEdit* box);
    StoredBox(const StoredBox&) = delete;
    StoredBox& operator=(const StoredBox&) = delete;

    // Shows the cell's text in the box and keeps the cell.
    void fill(const StoredCell& cell);
    // Empties the box: it holds no stored value, and any text typed into it afterwards is
    // taken as typed.
    void clear();
    // Shows again the cell the box was last filled with and keeps it, as if nothing had been
    // edited since (an editor that refuses what was typed).
    void revert();
    // The box's value: the cell it was filled with while the person has not edited it, or
    // when the box's text is the one it showed once filled again; else that cell edited to
    // the box's text (StoredCell::edit): a typed cell of its text.
    StoredCell cell() const;

private:
    QString text() const;
    void show(const QString& text);
    // The person changed the box's text to `text`.
    void changed(const QString& text);

    QLineEdit* line_ = nullptr;
    QPlainTextEdit* area_ = nullptr;
    StoredCell filled_;
    QString shown_;       // the box's text once filled, as the box shows the filled cell
    bool edited_ = true;  // nothing filled: the box holds what its text says
    bool filling_ = false;
};

}  // namespace common
