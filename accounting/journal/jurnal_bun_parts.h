// What the files of the journal window share: its message title, the refusal of notes
// past the last grid row and the making of its buttons.
#pragma once

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

namespace talmer::journalwindow {

inline const QString kTooManyNotes = QStringLiteral(
    "Notele nu incap in jurnal: o luna poate avea cel mult 2999 note. Nu s-a adaugat nimic.");

// A button of the window at `place`, pressed by Enter when it has the focus.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& place, const QString& tooltip = QString());

}  // namespace talmer::journalwindow
