// Printer, shell, focus and activation triggers, accessibility, control tables.
#include "platform/access.h"
#include "platform/combo.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "platform/printer.h"
#include "platform/shell.h"
#include "platform/triggers.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWindow>
#include "platform/colours.h"
#include "platform/fonts.h"

#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include "support/dismiss.h"
#include "support/month_box.h"
#include "support/workdir.h"

using namespace platform;

namespace {

// Page sizes from the PDF's MediaBox entries: one per page.
QList<QSizeF> pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = f.readAll();
    if (!pdf.startsWith("%PDF"))
        return {};
    QList<QSizeF> pages;
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    auto it = box.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto m = it.next();
        pages.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return pages;
}

QList<QSizeF> printPdf(const QString& path, Orientation orientation, int lines)
{
    auto printer = makePdfPrinter(path);
    PrintSetup setup;
    setup.fontSize = 10;
    setup.orientation = orientation;
    setup.bold = true;
    EXPECT_TRUE(printer->begin(setup));
    for (int i = 0; i < lines; ++i)
        EXPECT_TRUE(printer->printLine(5, QStringLiteral("Linia %1 ŞŢĂ").arg(i)));
    EXPECT_TRUE(printer->end());
    return pdfPages(path);
}

TEST(Printer, PdfPagesFollowOrientationAndLineCount)
{
    QTemporaryDir dir;
    const QList<QSizeF> portrait = printPdf(dir.path() + "/p.pdf", Orientation::Portrait, 3);
    ASSERT_EQ(portrait.size(), 1);
    EXPECT_LT(portrait[0].width(), portrait[0].height());
    EXPECT_NEAR(portrait[0].width(), 595, 2);  // A4 in points

    const QList<QSizeF> landscape = printPdf(dir.path() + "/l.pdf", Orientation::Landscape, 3);
    ASSERT_EQ(landscape.size(), 1);
    EXPECT_GT(landscape[0].width(), landscape[0].height());

    // A 10-point line is about 11-12 points high: 200 lines need several A4 pages, and more
    // in landscape than in portrait.
    const int portraitPages = printPdf(dir.path() + "/p2.pdf", Orientation::Portrait, 200).size();
    const int landscapePages = printPdf(dir.path() + "/l2.pdf", Orientation::Landscape, 200).size();
    EXPECT_GE(portraitPages, 2);
    EXPECT_GT(landscapePages, portraitPages);

    auto printer = makePdfPrinter(dir.path() + "/x.pdf");
    EXPECT_FALSE(printer->printLine(1, "before begin"));
    PrintSetup zero;
    zero.fontSize = 0;
    EXPECT_FALSE(printer->begin(zero));
}

TEST(Printer, FactoryReplacesTheDefaultPrinter)
{
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/f.pdf";
    PrinterFactory previous = setPrinterFactory([pdf] { return makePdfPrinter(pdf); });
    auto printer = makePrinter();
    setPrinterFactory(previous);
    ASSERT_TRUE(printer);
    ASSERT_TRUE(printer->begin(PrintSetup{}));
    printer->printLine(1, "x");
    ASSERT_TRUE(printer->end());
    EXPECT_EQ(pdfPages(pdf).size(), 1);
    EXPECT_EQ(noPrinterMessage(), "Nu este instalata nici o imprimanta.");
}

TEST(Shell, HookSeesAbsolutePathsWithoutExeSuffix)
{
    QTemporaryDir dir;
    QStringList calls;
    ShellHook previous = setShellHook([&](const QString& action, const QString& target) {
        calls << action + " " + target;
        return true;
    });
    EXPECT_TRUE(startSuiteProgram(dir.path(), "KESTRA.exe"));
    EXPECT_TRUE(openWithAssociatedProgram(dir.path() + "/TIPAR.HTM"));
    setShellHook(previous);
    EXPECT_EQ(calls, QStringList({"start " + dir.path() + "/KESTRA",
                                  "open " + dir.path() + "/TIPAR.HTM"}));
    // Without the hook a missing program fails instead of reporting success.
    EXPECT_FALSE(startSuiteProgram(dir.path(), "NOPROGRAM"));
}

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new QWidget;
        auto* layout = new QVBoxLayout(window);
        text1 = new QLineEdit(window);
        text2 = new QLineEdit(window);
        combo = new QComboBox(window);
        combo->setEditable(true);
        combo->addItems({"IANUARIE", "FEBRUARIE"});
        layout->addWidget(text1);
        layout->addWidget(text2);
        layout->addWidget(combo);
    }
    void TearDown() override { delete window; }

    void showActive(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        w->activateWindow();
        testsupport::pumpEvents();
    }
    void focus(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        testsupport::pumpEvents();
    }

    QWidget* window = nullptr;
    QLineEdit* text1 = nullptr;
    QLineEdit* text2 = nullptr;
    QComboBox* combo = nullptr;
};

TEST_F(TriggerTest, FocusLostAndGainedWithinTheWindow)
{
    int lost1 = 0, gained2 = 0, lostCombo = 0;
    onFocusLost(text1, [&] { ++lost1; });
    onFocusGained(text2, [&] { ++gained2; });
    onFocusLost(combo, [&] { ++lostCombo; });
    showActive(window);
    focus(text1);
    ASSERT_TRUE(text1->hasFocus());
    EXPECT_EQ(lost1, 0);

    text2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lost1, 0) << "the handler runs queued";
    testsupport::pumpEvents();
    EXPECT_EQ(lost1, 1);
    EXPECT_EQ(gained2, 1);

    // Into the combo (its line edit) and its popup: not a loss; out to text1: one loss.
    focus(combo);
    combo->showPopup();
    testsupport::pumpEvents();
    combo->hidePopup();
    testsupport::pumpEvents();
    EXPECT_EQ(lostCombo, 0);
    focus(text1);
    EXPECT_EQ(lostCombo, 1);
    EXPECT_EQ(lost1, 1);

    // Another window taking the focus is no move inside this window.
    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    showActive(&other);
    otherEdit->setFocus();
    testsupport::pumpEvents();
    EXPECT_EQ(lost1, 1);

    // A destroyed control's trigger goes with it.
    delete text2;
    text2 = nullptr;
    showActive(window);
    focus(text1);
    focus(combo);
    EXPECT_EQ(lost1, 2);
}

TEST_F(TriggerTest, ActivatedOnFirstShowAndReturnFromAnotherWindow)
{
    int activated = 0;
    onActivated(window, [&] { ++activated; });
    showActive(window);
    EXPECT_EQ(activated, 1);

    // A message box is no window of the program.
    QMessageBox box;
    box.setText("x");
    showActive(&box);
    box.hide();
    showActive(window);
    EXPECT_EQ(activated, 1);

    // Back from another window of the program: once more.
    auto* other = new QWidget;
    other->setAttribute(Qt::WA_DeleteOnClose);
    showActive(other);
    EXPECT_EQ(activated, 1);
    other->close();  // the window is gone when the first comes back
    testsupport::pumpEvents();
    showActive(window);
    EXPECT_EQ(activated, 2);

    // Activated again without another window in between (back from another program).
    window->hide();
    showActive(window);
    EXPECT_EQ(activated, 2);
}

// A step after the first show (afterFirstShow) runs once, from the event loop, with the
// window on the screen: not inside the show, whose event Qt sends before the window gets
// there. A close that comes while it runs is made once it has returned; a window closed
// before the step's turn runs nothing.
TEST_F(TriggerTest, AStepAfterTheFirstShowRunsOnceWithTheWindowOnTheScreen)
{
    QStringList steps;  // "shown" or "not shown", as the step found the platform window
    bool closedInStep = true;
    afterFirstShow(window, [&] {
        steps << (window->windowHandle() && window->windowHandle()->isVisible() ? "shown" : "not shown");
        window->close();  // a close that comes while the step runs waits for it
        closedInStep = !window->isVisible();
    });
    window->show();
    EXPECT_TRUE(steps.isEmpty());  // not inside the show
    testsupport::pumpEvents();
    EXPECT_EQ(steps, QStringList{"shown"});
    EXPECT_FALSE(closedInStep);
    EXPECT_FALSE(window->isVisible());  // the close, made once the step had returned
    showActive(window);
    EXPECT_EQ(steps, QStringList{"shown"});  // only after the first show

    // A window closed before the step's turn.
    QWidget other;
    int ran = 0;
    afterFirstShow(&other, [&] { ++ran; });
    other.show();
    other.close();
    testsupport::pumpEvents();
    EXPECT_EQ(ran, 0);
}

// A list read from a database another program can hold (readAgainWhileUnread): while it is
// unread, each action on the box reads it once and the list stays closed, whatever the box
// still holds: a key as a keyboard sends it (Alt pressed alone first, then Down with Alt
// held; F4), or a click on the arrow from another box, which enters the box too. Once a
// read succeeds, the same action drops the list down, and the next reads nothing.
TEST_F(TriggerTest, AListUnreadIsReadOnceAtEachActionAndStaysClosedUntilRead)
{
    const auto chord = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [key, modifiers] { testsupport::sendKeyChord(QApplication::focusWidget(), key, modifiers); };
    };
    const struct {
        const char* name;
        bool fromText1;  // the action starts in another box
        std::function<void()> act;
    } actions[] = {
        {"Alt+Down", false, chord(Qt::Key_Down, Qt::AltModifier)},
        {"F4", false, chord(Qt::Key_F4, Qt::NoModifier)},
        {"a click on the arrow", true,
         [this] {
             QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier,
                               QPoint(combo->width() - 4, combo->height() / 2));
         }},
    };
    bool unread = true;
    bool readSucceeds = false;
    int reads = 0;
    readAgainWhileUnread(
        combo, [&] { return unread; },
        [&] {
            ++reads;
            unread = !readSucceeds;
        });
    showActive(window);
    for (const auto& a : actions) {
        SCOPED_TRACE(a.name);
        const auto start = [&] {
            focus(a.fromText1 ? static_cast<QWidget*>(text1) : combo);
            reads = 0;
        };
        unread = true;
        readSucceeds = false;
        start();
        a.act();
        testsupport::pumpEvents();
        EXPECT_EQ(reads, 1);
        EXPECT_FALSE(combo->view()->isVisible()) << "an unread list dropped down";

        readSucceeds = true;
        start();
        a.act();
        testsupport::pumpEvents();
        EXPECT_EQ(reads, 1);
        EXPECT_FALSE(unread);
        EXPECT_TRUE(combo->view()->isVisible());
        combo->hidePopup();
        testsupport::pumpEvents();

        start();
        a.act();
        testsupport::pumpEvents();
        EXPECT_EQ(reads, 0);
        EXPECT_TRUE(combo->view()->isVisible());
        combo->hidePopup();
        testsupport::pumpEvents();
    }
}

// A name typed into a box whose list is unread (takeTextAsTyped, UnreadChoice::ReadFirst):
// a read whose failure takes the focus from the box (as its message does) ends the box's
// editing, and that end reads nothing more: one read at a time. Once the list can be read,
// Enter reads it and chooses the name typed, the list's current item; a box whose window
// reads the name itself (UnreadChoice::Waits) reads nothing at Enter.
TEST_F(TriggerTest, AnUnreadListIsReadOneAtATimeAndAtTheEndOfANameTyped)
{
    auto* waits = new QComboBox(window);
    window->layout()->addWidget(waits);
    struct List {
        QComboBox* box;
        bool unread = true;
        int reads = 0;
        QStringList chosen;
    };
    List lists[] = {{combo}, {waits}};
    bool readSucceeds = false;
    bool takesFocus = false;
    for (List& list : lists) {
        list.box->clear();
        takeTextAsTyped(list.box);
        QObject::connect(list.box, &QComboBox::textActivated, list.box,
                         [&list](const QString& text) { list.chosen << text; });
        readAgainWhileUnread(
            list.box, [&list] { return list.unread; },
            [&list, &readSucceeds, &takesFocus, this] {
                ++list.reads;
                if (takesFocus)
                    text1->setFocus();  // as the failure's message takes it
                if (!readSucceeds)
                    return;
                const QString typed = list.box->currentText();
                list.box->addItems({"IANUARIE", "FEBRUARIE"});
                list.box->setEditText(typed);
                list.unread = false;
            },
            &list == &lists[0] ? UnreadChoice::ReadFirst : UnreadChoice::Waits);
    }
    showActive(window);
    for (List& list : lists) {
        SCOPED_TRACE(&list == &lists[0] ? "read first" : "waits");
        readSucceeds = false;
        focus(list.box);
        ASSERT_EQ(list.reads, 1);  // entering the box
        QTest::keyClicks(list.box->lineEdit(), "IANUARIE");
        takesFocus = true;
        testsupport::sendKeyChord(QApplication::focusWidget(), Qt::Key_F4, Qt::NoModifier);
        testsupport::pumpEvents();
        takesFocus = false;
        EXPECT_EQ(list.reads, 2);
        EXPECT_TRUE(text1->hasFocus());

        focus(list.box);
        ASSERT_EQ(list.reads, 3);
        readSucceeds = true;
        QTest::keyClick(list.box, Qt::Key_Return);
        testsupport::pumpEvents();
        if (&list == &lists[0]) {
            EXPECT_EQ(list.reads, 4);
            EXPECT_EQ(list.box->count(), 2);
            EXPECT_EQ(list.chosen, QStringList{"IANUARIE"});
        } else {
            EXPECT_EQ(list.reads, 3);
            EXPECT_TRUE(list.chosen.isEmpty());
        }
        EXPECT_EQ(list.box->currentText(), "IANUARIE");
    }
}

// A window opened from a menu and closed from inside a message its handler shows (CLOSE
// pressed through its accessible action while the box stands) closes, and is deleted,
// only once the handler has returned; then its menu shows again. The handler runs from the focus-loss
// trigger, from the activation trigger, or from a button.
TEST(Navigation, AWindowClosedFromItsHandlersMessageOutlivesTheHandler)
{
    enum class Trigger { FocusLost, Activated, Button };
    for (const Trigger trigger : {Trigger::FocusLost, Trigger::Activated, Trigger::Button}) {
        SCOPED_TRACE(int(trigger));
        QWidget menu;
        menu.show();
        auto* window = new QWidget;
        auto* layout = new QVBoxLayout(window);
        auto* text1 = new QLineEdit(window);
        auto* text2 = new QLineEdit(window);
        auto* run = new QPushButton(QStringLiteral("EXECUTA"), window);
        auto* closeButton = new QPushButton(QStringLiteral("CLOSE"), window);
        for (QWidget* w : {static_cast<QWidget*>(text1), static_cast<QWidget*>(text2),
                           static_cast<QWidget*>(run), static_cast<QWidget*>(closeButton)})
            layout->addWidget(w);
        QObject::connect(closeButton, &QPushButton::clicked, window, &QWidget::close);
        const QPointer<QWidget> alive(window);
        bool aliveAfterMessage = false;
        bool openAfterMessage = false;
        int closes = 0;
        QObject::connect(closeButton, &QPushButton::clicked, window, [&] { ++closes; });
        int handled = 0;
        // The handler uses its window after the message, as the windows' handlers do.
        const auto handler = [&, window] {
            ++handled;
            showMessage(QStringLiteral("LUNA AMBIGUA"), QStringLiteral("WARNING"));
            aliveAfterMessage = bool(alive);
            openAfterMessage = alive && alive->isVisible();
            if (alive)
                window->setWindowTitle(QStringLiteral("dupa mesaj"));
        };
        ScriptedMessages messages;
        messages.whileShown([&](const Message&) { EXPECT_TRUE(testsupport::pressAccessibly(closeButton)); });
        if (trigger == Trigger::FocusLost)
            onFocusLost(text1, handler);
        else if (trigger == Trigger::Activated)
            onActivated(window, handler);
        else
            QObject::connect(run, &QPushButton::clicked, window, handler);

        openFromMenu(&menu, window);  // the first show runs the activation handler
        if (trigger != Trigger::Activated)
            QApplication::setActiveWindow(window);
        testsupport::pumpEvents();
        if (trigger == Trigger::FocusLost) {
            text1->setFocus(Qt::OtherFocusReason);
            testsupport::pumpEvents();
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QApplication::sendEvent(text1, &tab);
        } else if (trigger == Trigger::Button) {
            run->setFocus();
            testsupport::pumpEvents();
            EXPECT_TRUE(testsupport::pressAccessibly(run));
        }
        testsupport::pumpEvents();
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(messages.texts(), QStringList{"LUNA AMBIGUA"});
        EXPECT_TRUE(aliveAfterMessage) << "the window was deleted under its handler";
        EXPECT_EQ(closes, 1);
        EXPECT_TRUE(openAfterMessage) << "the window closed inside its handler's message";
        EXPECT_FALSE(alive) << "the closed window is deleted once its handler returns";
        EXPECT_TRUE(menu.isVisible());
        delete alive.data();
    }
}

// On a focused scroll bar of either orientation, Right and Down move forward, Left and Up
// back, one step each.
TEST(Keys, ArrowsMoveAScrollBarRightAndDownForward)
{
    struct Case {
        Qt::Key key;
        int step;
    };
    const Case cases[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 1}, {Qt::Key_Left, -1}, {Qt::Key_Up, -1}};
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        QWidget window;
        auto* bar = new QScrollBar(orientation, &window);
        bar->setRange(1, 9);
        bar->setFocusPolicy(Qt::StrongFocus);
        window.show();
        QApplication::setActiveWindow(&window);
        bar->setFocus();
        testsupport::pumpEvents();
        for (const Case& c : cases) {
            bar->setValue(5);
            QKeyEvent down(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(bar, &down);
            QKeyEvent up(QEvent::KeyRelease, c.key, Qt::NoModifier);
            QApplication::sendEvent(bar, &up);
            EXPECT_EQ(bar->value(), 5 + c.step) << (orientation == Qt::Horizontal ? "horizontal " : "vertical ")
                                                << QKeySequence(c.key).toString().toStdString();
        }
    }
}

// A message box is wide enough for its title to be read whole in a title bar (a bold
// title at one and a half times the box's font, and the frame's icon and buttons, about
// 160 px), however short its text.
TEST(Messages, ABoxIsWideEnoughForItsTitle)
{
    struct Case {
        const char* text;
        const char* title;
        MessageButtons buttons;
    };
    const Case cases[] = {
        {"LUNA AMBIGUA", "WARNING", MessageButtons::Ok},
        {"?", "TRANSFER JURNAL INCHEIAT CU SUCCES", MessageButtons::YesNo},
        {"EXISTA DEJA BALANTA PE LUNA ACEASTA. O REFACI?", "ATENTIE", MessageButtons::YesNoCancel},
    };
    for (const Case& c : cases) {
        Message m;
        m.text = QLatin1String(c.text);
        m.title = QLatin1String(c.title);
        m.buttons = c.buttons;
        const std::unique_ptr<QMessageBox> box = makeMessageBox(m, nullptr);
        box->show();
        testsupport::pumpEvents();
        QFont titleFont = box->font();
        titleFont.setBold(true);
        titleFont.setPixelSize(QFontInfo(box->font()).pixelSize() * 3 / 2);
        const int needed = QFontMetrics(titleFont).horizontalAdvance(m.title) + 160;
        EXPECT_GE(box->width(), needed) << c.title;
        EXPECT_EQ(box->windowTitle(), m.title);
        EXPECT_EQ(box->text(), m.text);
        box->hide();
    }
}

// The real box, dismissed without a button (Escape, Alt+F4, its title bar's close or the
// window manager, its own close): a Yes/No question still stands and is answered only by
// the button pressed afterwards; a question with Cancel takes Cancel and a message OK, as
// before. Alt+F4 is the window manager's close on a desktop, here only a key the box does
// not take.
TEST(Messages, AYesNoQuestionIsAnsweredOnlyByItsButtons)
{
    using testsupport::Dismissal;
    struct Kind {
        MessageButtons buttons;
        MessageAnswer pressed;  // the button pressed when the box still stands
        MessageAnswer escape;   // the answer of a dismissal, when the box has one
    };
    const Kind kinds[] = {
        {MessageButtons::YesNo, MessageAnswer::Yes, MessageAnswer::Yes},
        {MessageButtons::YesNo, MessageAnswer::No, MessageAnswer::No},
        {MessageButtons::YesNoCancel, MessageAnswer::No, MessageAnswer::Cancel},
        {MessageButtons::OkCancel, MessageAnswer::Ok, MessageAnswer::Cancel},
        {MessageButtons::Ok, MessageAnswer::Ok, MessageAnswer::Ok},
    };
    for (const Kind& k : kinds) {
        for (const Dismissal d : testsupport::allDismissals()) {
            const bool dismisses = k.buttons != MessageButtons::YesNo && d != Dismissal::AltF4;
            SCOPED_TRACE(std::string(testsupport::dismissalName(d)) + " on buttons " +
                         std::to_string(int(k.buttons)) + ", pressed " + std::to_string(int(k.pressed)));
            ScriptedMessages script;
            script.showBoxes();
            script.answer(k.pressed);
            bool standing = false;
            script.whileShown([&](const Message&) {
                QMessageBox* box = script.box();
                ASSERT_TRUE(box && box->isVisible());
                testsupport::dismiss(box, d);
                standing = box->isVisible();
            });
            Message m;
            m.text = QStringLiteral("Salvez?");
            m.title = QStringLiteral("ATENTIE");
            m.buttons = k.buttons;
            // The default is the other answer, so that an answer taken by default shows.
            m.defaultAnswer = k.pressed == MessageAnswer::Yes ? MessageAnswer::No
                            : k.buttons == MessageButtons::YesNo ? MessageAnswer::Yes
                                                                  : k.pressed;
            const MessageAnswer answer = showMessage(m);
            EXPECT_EQ(standing, !dismisses);
            EXPECT_EQ(answer, dismisses ? k.escape : k.pressed);
        }
    }
}

TEST(Keys, EnterPressesTheFocusedButton)
{
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    auto* box = new QLineEdit(&window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    window.show();
    // Return and the keypad's Enter press the button that has the focus, once each.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers);
        QApplication::sendEvent(button, &press);
    }
    EXPECT_EQ(clicks, 2);
    // Not a key given to another control, nor a disabled button.
    QKeyEvent toBox(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &toBox);
    button->setEnabled(false);
    QKeyEvent toDisabled(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button, &toDisabled);
    EXPECT_EQ(clicks, 2);
}

TEST(Accessibility, NamesFromCaptionsLabelsOrTooltipsNeverObjectNames)
{
    QWidget window;
    window.setObjectName("Form1");
    window.setWindowTitle("JURNAL");
    auto* button = new QPushButton("&SALVARE", &window);
    button->setObjectName("Command1");
    auto* frame = new QGroupBox("Luna", &window);
    frame->setObjectName("Frame1");
    auto* label = new QLabel("Cont debitor", &window);
    label->setObjectName("Label1");
    auto* text1 = new QLineEdit(&window);
    text1->setObjectName("Text1");
    setLabelFor(label, text1);
    auto* buddyLabel = new QLabel("Suma", &window);
    auto* text2 = new QLineEdit(&window);
    text2->setObjectName("Text2");
    buddyLabel->setBuddy(text2);
    auto* text3 = new QLineEdit(&window);
    text3->setObjectName("Text3");
    auto* option = new QRadioButton(&window);
    option->setObjectName("Option1");
    option->setToolTip("Cu denumirea contului");
    auto* tipped = new QLineEdit(&window);
    tipped->setObjectName("Text5");
    tipped->setToolTip(" 1 clasa ");
    auto* page = new QPlainTextEdit(&window);
    page->setObjectName("Text6");
    auto* framed = new QComboBox(frame);
    framed->setObjectName("Combo1");
    // The same caption in two frames: each button is read with its frame's title.
    auto* frame2 = new QGroupBox("Perioada ", &window);
    frame2->setObjectName("Frame2");
    auto* inFrame = new QPushButton("BALANTA", frame);
    inFrame->setObjectName("Command2");
    auto* inFrame2 = new QPushButton("&BALANTA", frame2);
    inFrame2->setObjectName("Command3");
    auto* untitled = new QGroupBox(&window);
    auto* inUntitled = new QPushButton("BALANTA", untitled);
    inUntitled->setObjectName("Command4");
    // Signs are no name: the tooltip says what the button does, else the signs stay.
    auto* signs = new QPushButton("|<", &window);
    signs->setObjectName("FirstPage");
    signs->setToolTip("Prima pagina");
    auto* bareSigns = new QPushButton(">", &window);
    bareSigns->setObjectName("NextPage");
    auto* pageLabel = new QLabel(&window);
    pageLabel->setObjectName("PageNumber");
    auto* named = new QLineEdit(&window);
    named->setObjectName("Text4");
    named->setAccessibleName("kept");
    auto* anonymous = new QLineEdit(&window);

    applyAccessibility(&window);
    const struct {
        QWidget* w;
        QString name;
        QString description;
    } expected[] = {
        {&window, "JURNAL", "Form1"},      {button, "SALVARE", "Command1"},
        {frame, "Luna", "Frame1"},         {label, "Cont debitor", "Label1"},
        {text1, "Cont debitor", "Text1"},  {text2, "Suma", "Text2"},
        {text3, "", "Text3"},              {named, "kept", "Text4"},
        {option, "Cu denumirea contului", "Option1"},
        {tipped, "1 clasa", "Text5"},     {page, "JURNAL", "Text6"},
        {framed, "Luna", "Combo1"},        {pageLabel, "", "PageNumber"},
        {inFrame, "Luna: BALANTA", "Command2"}, {inFrame2, "Perioada: BALANTA", "Command3"},
        {inUntitled, "BALANTA", "Command4"}, {signs, "Prima pagina", "FirstPage"},
        {bareSigns, ">", "NextPage"},
        {anonymous, "", ""},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(e.w->accessibleName(), e.name) << e.w->objectName().toStdString();
        EXPECT_EQ(e.w->accessibleDescription(), e.description) << e.w->objectName().toStdString();
    }
}

}  // namespace

// A coloured window paints its own background only: its controls keep the system's text
// colour, so a caption never takes the window's colour by inheritance.
TEST(Colours, AWindowsBackgroundStaysItsOwn)
{
    QWidget window;
    window.resize(120, 60);
    window.setFont(platform::windowFont(QStringLiteral("Tahoma"), 12, true));
    auto* label = new QLabel(QStringLiteral("RAPOARTE"), &window);
    label->setGeometry(0, 0, 80, 20);
    platform::fillOwnBackground(&window, QColor(128, 255, 128));
    window.show();
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(110, 50)), QColor(128, 255, 128));
    EXPECT_EQ(label->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::WindowText));
    EXPECT_EQ(label->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(label->font(), window.font());  // the window's font still reaches its controls

    // The text of a coloured control given no text colour: the one that reads better.
    const struct {
        QColor background, text;
    } cases[] = {{QColor(0, 0, 255), Qt::white}, {QColor(0, 192, 0), Qt::black},
                 {QColor(255, 0, 0), Qt::black}, {QColor(0, 0, 128), Qt::white},
                 {QColor(255, 255, 0), Qt::black}, {QColor(192, 0, 0), Qt::white}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::textColourOn(c.background), c.text) << c.background.name().toStdString();
        EXPECT_GE(platform::contrastRatio(platform::textColourOn(c.background), c.background), 3.0);
    }
    EXPECT_NEAR(platform::contrastRatio(QColor(255, 255, 0), QColor(128, 255, 128)), 1.18, 0.01);
}

// A window's control table: each row created in order in its parent, under its name, at
// its place in twips (or left to a layout), showing its caption.
TEST(Controls, TableRowsBecomeNamedPlacedCaptionedControlsInOrder)
{
    using platform::control;
    QWidget window;
    const platform::Controls controls(&window, {
        {control<QLabel>, "Label1", {{150, 300, 1500, 255}}, QStringLiteral("LUNA")},
        {control<QGroupBox>, "Frame1", {{0, 600, 3000, 1500}}, QStringLiteral("SCHEMA")},
        {control<QLineEdit>, "Text1", {{15, 30, 1200, 285}}, QStringLiteral("*.*"), "Frame1"},
        {control<QPushButton>, "Command1", {}, QStringLiteral("CLOSE"), "Frame1"},
        {control<QComboBox>, "Combo1", {}},
    });

    QLabel* label = controls.get<QLabel>("Label1");
    EXPECT_EQ(label->parent(), &window);
    EXPECT_EQ(label->objectName(), "Label1");
    EXPECT_EQ(label->text(), "LUNA");
    EXPECT_EQ(label->geometry(), QRect(10, 20, 100, 17));
    auto* frame = controls.get<QGroupBox>("Frame1");
    EXPECT_EQ(frame->title(), "SCHEMA");
    auto* text = controls.get<QLineEdit>("Text1");
    EXPECT_EQ(text->parent(), frame);
    EXPECT_EQ(text->text(), "*.*");
    EXPECT_EQ(text->geometry(), QRect(1, 2, 80, 19));
    EXPECT_EQ(controls.get<QPushButton>("Command1")->text(), "CLOSE");
    EXPECT_EQ(controls.get<QPushButton>("Command1")->parent(), frame);

    // Created in the table's order: the window's own children, then the frame's.
    QStringList order;
    for (QObject* child : window.children())
        order << child->objectName();
    EXPECT_EQ(order, QStringList({"Label1", "Frame1", "Combo1"}));
    QStringList inFrame;
    for (QObject* child : frame->children())
        if (child->isWidgetType())
            inFrame << child->objectName();
    EXPECT_EQ(inFrame, QStringList({"Text1", "Command1"}));

    // A name the table lacks, a class the row is not, a caption on a control without one.
    EXPECT_THROW(controls.get<QLabel>("Label2"), std::logic_error);
    EXPECT_THROW(controls.get<QPushButton>("Label1"), std::logic_error);
    QWidget other;
    EXPECT_THROW(platform::Controls(&other, {{control<QComboBox>, "Combo1", {}, QStringLiteral("X")}}),
                 std::logic_error);
}
