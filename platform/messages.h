// Message boxes behind one interface. Windows and logic call showMessage(); the
// application installs the Qt sink, tests install ScriptedMessages to answer and record.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace platform {

// The title most of the suite's messages carry.
inline const QString kAttentionTitle = QStringLiteral("ATENTIE");

enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer show(const Message& message) = 0;
};

// Shows a message through the installed sink (a QMessageBox by default).
MessageAnswer showMessage(const Message& message);
// Short form: text, title, icon, buttons; the default answer is the first button,
// except YesNo, whose default is No (the second button) unless given.
MessageAnswer showMessage(const QString& text, const QString& title,
                          MessageIcon icon = MessageIcon::None,
                          MessageButtons buttons = MessageButtons::Ok);

// Installs a sink; returns the previous one. nullptr restores the Qt sink.
MessageSink* setMessageSink(MessageSink* sink);

// The box the Qt sink shows for `message`, not yet shown: wide enough for its title
// to be read whole in the frame's title bar beside the frame's own buttons.
std::unique_ptr<QMessageBox> makeMessageBox(const Message& message, QWidget* parent);

// Test stand-in: records every message and answers from a queue (then the default answer).
// A box with only an OK button takes the next queued answer only when it is Ok, so a
// script may list just the answers to the questions. A queued answer the box does not
// offer (Cancel to a Yes/No question) ends the test program: a script answers only by the
// box's buttons. With whileShown, it runs its own event loop while each message stands, as
// a modal box does, and calls the action from that loop (a person or an assistive tool
// acting on the windows behind the box). With showBoxes, each message is the real box the
// program shows (makeMessageBox, modal, over the active window), the action runs from that
// box's loop with the box standing (box()), and a box the action leaves standing is
// answered by pressing the button of the queued answer.
class ScriptedMessages : public MessageSink {
public:
    ScriptedMessages();   // installs itself
    ~ScriptedMessages() override;  // restores the previous sink
    void answer(MessageAnswer a) { answers_.push_back(a); }
    void whileShown(std::function<void(const Message&)> action) { whileShown_ = std::move(action); }
    void showBoxes(bool real = true) { realBoxes_ = real; }
    // True while a message stands (inside its loop).
    bool showing() const { return showing_ > 0; }
    // The real box standing now (showBoxes), else nullptr.
    QMessageBox* box() const { return box_; }
    MessageAnswer show(const Message& message) override;
    const QVector<Message>& shown() const { return shown_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }

private:
    MessageAnswer scriptedAnswer(const Message& message);
    MessageAnswer showBox(const Message& message, MessageAnswer scripted);

    std::deque<MessageAnswer> answers_;
    std::function<void(const Message&)> whileShown_;
    bool realBoxes_ = false;
    QMessageBox* box_ = nullptr;
    int showing_ = 0;
    QVector<Message> shown_;
    MessageSink* previous_ = nullptr;
};

}  // namespace platform
