// What a person sees of a control: the window's painted surface as it is on the screen at
// this moment, not a fresh rendering of the widget. A caption set during a long step
// shows here only when it was painted before the step went on.
#pragma once

#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QVector>

#include "platform/messages.h"

class QWidget;

namespace testsupport {

QImage onScreen(QWidget* control);

// Answers messages as ScriptedMessages does and keeps, with each, what the screen shows
// of `button`, its caption and its accessible name at that moment.
class ScreenAtMessage : public platform::ScriptedMessages {
public:
    platform::MessageAnswer show(const platform::Message& message) override;
    QPointer<QPushButton> button;
    QVector<QImage> shots;
    QStringList captions;
    QStringList names;
};

}  // namespace testsupport
