/*
 * Builds the window that every updater shares, sized and placed in twips from an
 * UpdaterFormLayout, and wires its three buttons. The test button runs beforeTest, then
 * TestUpdateNeeded. The update button runs ExecuteUpdate and may close the window. EXIT only
 * closes. Every close goes through closeEvent, which ends the whole program through the shared
 * UpdaterState. That state is held by reference, so it must outlive the window. Subclasses call
 * finishBuilding after adding their own controls.
 */
#include "updater/accounting/updater_form.h"

#include "platform/access.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTextEdit>

namespace updater {

// The profile arrives by value and is moved into profile_. The state is only referenced.
UpdaterForm::UpdaterForm(const QString& workingFolder, UpdaterState& state,
                         const UpdaterFormLayout& layout, UpdaterProfile profile, QWidget* parent)
    : QWidget(parent, Qt::Window), profile_(std::move(profile)), folder_(workingFolder), state_(state)
{
    setObjectName(QString::fromLatin1(layout.objectName));
    setWindowTitle(layout.caption);
    // The fixed size comes from twips through platform::px. Form6, for example, gives a client
    // area of 8160 by 3360 twips.
    setFixedSize(platform::px(layout.clientWidth), platform::px(layout.clientHeight));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(255, 255, 128));
    setPalette(back);

    using platform::control;
    // Each control is created by its name and later fetched by that same name. A misspelt name in
    // a get call finds nothing.
    const platform::Controls controls(this, {
        {control<QTextEdit>, "Text1", layout.text1},
        {control<QLabel>, "VECHE", layout.veche, QStringLiteral("VECHE")},
        {control<QLabel>, "NOUA", layout.noua, QStringLiteral("NOUA")},
        {control<QPushButton>, "Command3", layout.command3, layout.command3Caption},
        {control<QPushButton>, "Command1", layout.command1, QStringLiteral("EXECUTA UPDATE")},
        {control<QPushButton>, "Command2", layout.command2, QStringLiteral("EXIT")},
    });
    auto* text1 = controls.get<QTextEdit>("Text1");
    auto* command3 = controls.get<QPushButton>("Command3");
    // Kept as a member so that subclasses can reach the update button through command1().
    command1_ = controls.get<QPushButton>("Command1");
    auto* command2 = controls.get<QPushButton>("Command2");

    text1->setReadOnly(true);
    text1->setAcceptRichText(false);
    text1->setFont(platform::windowFont(QStringLiteral("MS Sans Serif"), layout.text1Points, true));
    QPalette colours = text1->palette();
    colours.setColor(QPalette::Base, QColor(0, 255, 255));
    colours.setColor(QPalette::Text, QColor(255, 0, 0));
    text1->setPalette(colours);
    // A plain text box: no scroll bars and a margin of 2 pixels, so the whole description
    // shows inside the box it was written for.
    text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text1->document()->setDocumentMargin(2);
    text1->setPlainText(layout.description);
    text1->setAccessibleName(QStringLiteral("DESCRIERE"));

    // The data bindings: the live database and its work copy, as framed bars.
    for (const char* binding : {"VECHE", "NOUA"})
        controls.get<QLabel>(binding)->setFrameShape(QFrame::Box);

    // Only layouts that ask for it get the large green test button. Form6 does; Form61 keeps the
    // default look.
    if (layout.greenTestButton) {
        command3->setFont(platform::windowFont(QStringLiteral("MS Sans Serif"), 18, true));
        command3->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 0);"));
    }

    connect(command3, &QPushButton::clicked, this, &UpdaterForm::runTest);
    connect(command1_, &QPushButton::clicked, this, &UpdaterForm::runUpdate);
    connect(command2, &QPushButton::clicked, this, &QWidget::close);
}

void UpdaterForm::finishBuilding()
{
    platform::applyAccessibility(this);
}

// Every way of closing ends the program: EXIT, the title-bar close, and the close after a
// completed update.
void UpdaterForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    state_.end();
}

// beforeTest runs first, so a subclass can reset its own state before the flags are read. An
// exception from either call shows "OPERATIUNE ESUATA" instead.
void UpdaterForm::runTest()
{
    try {
        beforeTest();
        TestUpdateNeeded(folder_, profile_, state_);
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("OPERATIUNE ESUATA"), profile_.messageTitle,
                              platform::MessageIcon::Information);
    }
}

// An exception shows the failure message and returns without closing. The window closes only when
// the update completed and the profile's unloadsAtEnd is set.
void UpdaterForm::runUpdate()
{
    UpdateResult result = UpdateResult::Abandoned;
    try {
        result = ExecuteUpdate(folder_, profile_, state_);
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("OPERATIUNE ESUATA"), profile_.messageTitle,
                              platform::MessageIcon::Information);
        return;
    }
    if (result == UpdateResult::Completed && profile_.unloadsAtEnd)
        close();
}

}  // namespace updater
