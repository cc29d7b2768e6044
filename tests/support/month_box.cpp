/*
 * Plays a person's input into widgets. It types into an editable combo box key by key, retypes a
 * line edit, presses Tab, clicks a button quickly, and presses a button through its accessibility
 * interface. Each helper processes events afterwards, so the widgets react before the test reads
 * them.
 */
#include "support/month_box.h"

#include "support/workdir.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace testsupport {

QString typeIntoMonthBox(QComboBox* box, const QString& text)
{
    QLineEdit* edit = box->lineEdit();
    // The box's window is shown, activated and focused, and the edit is emptied, so typing starts
    // from an empty field.
    box->window()->show();
    box->window()->activateWindow();
    edit->setFocus();
    edit->clear();
    pumpEvents();
    for (const QChar c : text) {
        // Letters use their uppercase code as the key, since Qt::Key_A equals 'A'. The event's
        // text keeps the character as typed, so lowercase still arrives as lowercase.
        const int key = c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
        // Events are processed after each key, so any completion reacts to each character as it
        // would for a typist.
        pumpEvents();
    }
    // The combo's current text after all the keys, not the text that was sent.
    return box->currentText();
}

void retypeBox(QLineEdit* box, const QString& text)
{
    // Ctrl+A selects everything, so the typed text replaces it. Empty text deletes the selection
    // instead.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

void pressTab()
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    // The release goes to whichever widget holds focus after the press, since Tab has moved the
    // focus.
    QApplication::sendEvent(QApplication::focusWidget(), &release);
    pumpEvents();
}

void quickClick(QPushButton* button)
{
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    // Both events are posted before any processing, so press and release arrive together with no
    // time between them. After the release, no button is held.
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                        Qt::LeftButton, Qt::LeftButton,
                                                        Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton,
                                                        Qt::NoModifier));
    pumpEvents();
}

bool pressAccessibly(QAbstractButton* button)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
    // False when the button exposes no accessible press action.
    if (!face || !face->actionInterface())
        return false;
    bool clicked = false;
    const QMetaObject::Connection c =
        QObject::connect(button, &QAbstractButton::clicked, [&clicked] { clicked = true; });
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QElapsedTimer waited;
    waited.start();
    // The click may arrive only while events run, so events are processed in 10 ms slices for up
    // to 2000 ms.
    while (!clicked && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Disconnected before returning, because the lambda refers to the local `clicked`.
    QObject::disconnect(c);
    return clicked;
}

}  // namespace testsupport
