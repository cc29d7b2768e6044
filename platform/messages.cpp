#include "platform/messages.h"

#include "platform/navigation.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace platform {

namespace {

constexpr MessageAnswer kAnswers[] = {MessageAnswer::Ok, MessageAnswer::Cancel,
                                      MessageAnswer::Yes, MessageAnswer::No};

QMessageBox::StandardButton standardButton(MessageAnswer a)
{
    switch (a) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

bool offers(MessageButtons b, MessageAnswer a)
{
    switch (b) {
    case MessageButtons::Ok:
        return a == MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return a == MessageAnswer::Ok || a == MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return a == MessageAnswer::Yes || a == MessageAnswer::No;
    case MessageButtons::YesNoCancel:
        return a != MessageAnswer::Ok;
    }
    return false;
}

QMessageBox::StandardButtons standardButtons(MessageButtons b)
{
    QMessageBox::StandardButtons buttons;
    for (MessageAnswer a : kAnswers)
        if (offers(b, a))
            buttons |= standardButton(a);
    return buttons;
}

QMessageBox::Icon standardIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The answer a box gives when it is dismissed without a choice (Escape, its title bar's
// close, Alt+F4, the window manager): OK for a message, Cancel for a question that offers
// it. A Yes/No question has none: it is answered only by Yes or No.
std::optional<MessageAnswer> escapeAnswer(MessageButtons b)
{
    switch (b) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return std::nullopt;
    }
    return std::nullopt;
}

// Held by a box without an escape answer: Escape and every close of the box (its title
// bar's close, Alt+F4, the window manager) are refused, so the question stands until one
// of its buttons is pressed. A button ends the box past this filter: the dialog's own
// ending hides it, or closes it through a filter of its own that comes first.
class AnsweredOnlyByButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
    }
};

// Shows `box` modally until it is answered: by one of its buttons, or by its escape
// answer when it has one.
MessageAnswer answerOf(QMessageBox& box, const Message& m)
{
    const int pressed = box.exec();
    for (MessageAnswer a : kAnswers)
        if (offers(m.buttons, a) && pressed == standardButton(a))
            return a;
    if (const std::optional<MessageAnswer> escape = escapeAnswer(m.buttons))
        return *escape;
    // A Yes/No box ends without a button only when the program leaves its event loops
    // (it is ending) while the box stands: nobody answered, so the question's default.
    return m.defaultAnswer;
}

class QtSink : public MessageSink {
public:
    MessageAnswer show(const Message& m) override
    {
        // Without a screen (no widget application, or the offscreen platform of automated
        // runs) nobody could answer a modal box: report it and take the default answer.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
            QGuiApplication::platformName() == QLatin1String("offscreen")) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(m.title), qPrintable(m.text));
            return m.defaultAnswer;
        }
        const std::unique_ptr<QMessageBox> box = makeMessageBox(m, QApplication::activeWindow());
        return answerOf(*box, m);
    }
};

QtSink& qtSink()
{
    static QtSink sink;
    return sink;
}

MessageSink* g_sink = nullptr;  // null: the Qt sink

// The room a frame's title bar takes beyond its title: the frame's icon and its buttons.
constexpr int kTitleBarButtons = 160;

// The width a title takes in a title bar, whose font is larger than the windows' own
// and bold.
int titleWidth(const QString& title, const QFont& windowFont)
{
    QFont font = windowFont;
    font.setBold(true);
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * 3 / 2);
    else
        font.setPointSizeF(font.pointSizeF() * 1.5);
    return QFontMetrics(font).horizontalAdvance(title);
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const Message& m, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(m.title);
    box->setText(m.text);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(standardIcon(m.icon));
    box->setStandardButtons(standardButtons(m.buttons));
    if (offers(m.buttons, m.defaultAnswer))
        box->setDefaultButton(standardButton(m.defaultAnswer));
    if (const std::optional<MessageAnswer> escape = escapeAnswer(m.buttons))
        box->setEscapeButton(standardButton(*escape));
    else
        box->installEventFilter(new AnsweredOnlyByButtons(box.get()));
    // QMessageBox sizes itself to its layout's least width: a row as wide as the title
    // bar needs keeps a short message from cutting its title.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int width = titleWidth(m.title, box->font()) + kTitleBarButtons;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

MessageAnswer showMessage(const Message& message)
{
    MessageSink* sink = g_sink ? g_sink : &qtSink();
    // The windows behind the box are held while the box stands: one closed from the box's
    // own event loop closes, and is deleted, only once the handler that asked for the box
    // has returned.
    const StandingMessage standing;
    return sink->show(message);
}

MessageAnswer showMessage(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons)
{
    Message m;
    m.text = text;
    m.title = title;
    m.icon = icon;
    m.buttons = buttons;
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        m.defaultAnswer = MessageAnswer::Ok;
        break;
    case MessageButtons::YesNo:
        m.defaultAnswer = MessageAnswer::No;
        break;
    case MessageButtons::YesNoCancel:
        m.defaultAnswer = MessageAnswer::Yes;
        break;
    }
    return showMessage(m);
}

MessageSink* setMessageSink(MessageSink* sink)
{
    MessageSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

ScriptedMessages::ScriptedMessages()
{
    previous_ = setMessageSink(this);
}

ScriptedMessages::~ScriptedMessages()
{
    setMessageSink(previous_);
}

MessageAnswer ScriptedMessages::scriptedAnswer(const Message& message)
{
    // A box with only OK takes a scripted answer only when that answer is OK, so a script
    // can list just the answers to the questions.
    if (answers_.empty() ||
        (message.buttons == MessageButtons::Ok && answers_.front() != MessageAnswer::Ok))
        return message.defaultAnswer;
    const MessageAnswer a = answers_.front();
    answers_.pop_front();
    if (!offers(message.buttons, a))
        qFatal("ScriptedMessages: \"%s\" is answered by a button it does not offer",
               qPrintable(message.text));
    return a;
}

MessageAnswer ScriptedMessages::showBox(const Message& message, MessageAnswer scripted)
{
    const std::unique_ptr<QMessageBox> box = makeMessageBox(message, QApplication::activeWindow());
    QMessageBox* const outer = box_;
    box_ = box.get();
    ++showing_;
    // Posted before the box's loop starts: delivered from that loop, with the box shown.
    QTimer::singleShot(0, box.get(), [&] {
        if (whileShown_)
            whileShown_(message);
        if (!box->isVisible())
            return;
        QAbstractButton* button = box->button(standardButton(scripted));
        (button ? button : box->buttons().value(0))->click();
    });
    const MessageAnswer answer = answerOf(*box, message);
    --showing_;
    box_ = outer;
    return answer;
}

MessageAnswer ScriptedMessages::show(const Message& message)
{
    shown_.append(message);
    if (realBoxes_)
        return showBox(message, scriptedAnswer(message));
    if (whileShown_) {
        // The box's own loop: the action runs from it, and what it posts (a close, a
        // deletion) is delivered before the box goes.
        ++showing_;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            whileShown_(message);
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
        });
        loop.exec();
        --showing_;
    }
    return scriptedAnswer(message);
}

QStringList ScriptedMessages::texts() const
{
    QStringList list;
    for (const Message& m : shown_)
        list.append(m.text);
    return list;
}

}  // namespace platform
