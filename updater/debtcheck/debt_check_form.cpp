/*
 * Builds the debt-check frame on an updater window and wires it up. The constructor places the
 * group box with its two green buttons and the read-only report box, connects the buttons, and
 * only then finishes building the base form. The window's own mismatchFound_ is passed by
 * reference to the click handlers, so a check that listed documents is what later allows a
 * correction.
 */
#include "updater/debtcheck/debt_check_form.h"

#include "platform/fonts.h"
#include "platform/twips.h"
#include "updater/debtcheck/debt_check_window.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace updater {

namespace {

// Frame1 "VERIFICARE CREDITE-CREANTE" with Command4 "VERIFICA " and Command5 "CORECTEAZA",
// and the read-only report box Text2.
void addDebtCheckControls(QWidget* window, const platform::Twips& frame, const platform::Twips& report)
{
    // Frame1 is a child of the window and the buttons are children of Frame1, so the buttons'
    // twips rectangles are relative to the frame, while Text2 is placed by `report` in window
    // coordinates.
    auto* frame1 = new QGroupBox(QStringLiteral("VERIFICARE CREDITE-CREANTE"), window);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(platform::twipsRect(frame));
    const QString green = QStringLiteral("background-color: rgb(128, 255, 128);");
    auto* command4 = new QPushButton(QStringLiteral("VERIFICA "), frame1);
    // ConnectDebtCheck and RunVerifyDebts find these widgets by their object names. Renaming one
    // leaves its button unconnected or the report unshown, with no error.
    command4->setObjectName(QStringLiteral("Command4"));
    command4->setGeometry(platform::twipsRect({120, 240, 1095, 375}));
    command4->setStyleSheet(green);
    auto* command5 = new QPushButton(QStringLiteral("CORECTEAZA"), frame1);
    command5->setObjectName(QStringLiteral("Command5"));
    command5->setGeometry(platform::twipsRect({1440, 240, 1455, 375}));
    command5->setStyleSheet(green);

    auto* text2 = new QPlainTextEdit(window);
    text2->setObjectName(QStringLiteral("Text2"));
    text2->setReadOnly(true);
    // With no wrapping and a fixed-pitch font, the report's columns stay aligned.
    text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    text2->setFont(platform::windowFont(QStringLiteral("Courier New"), 8.25));
    text2->setGeometry(platform::twipsRect(report));
    text2->setAccessibleName(QStringLiteral("RAPORT VERIFICARE"));
}

}  // namespace

DebtCheckForm::DebtCheckForm(const QString& workingFolder, UpdaterState& state,
                             const UpdaterFormLayout& layout, UpdaterProfile profile,
                             const DebtCheckConfig& config, const platform::Twips& frame,
                             const platform::Twips& report, QWidget* parent)
    : UpdaterForm(workingFolder, state, layout, std::move(profile), parent)
{
    addDebtCheckControls(this, frame, report);
    // This must come after addDebtCheckControls, because the connection looks up Command4 and
    // Command5 by name and skips any button it does not find.
    ConnectDebtCheck(this, config, folder(), state, mismatchFound_);
    finishBuilding();
}

}  // namespace updater
