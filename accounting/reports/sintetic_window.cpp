/*
 * Builds the SINTETIC window on the shared balance window. It places Text1 and Combo1, which the
 * base already made, and adds along the bottom strip the month caption, the level box, the "TIPUL"
 * caption button, the title box, the check box and the three command buttons. It then hands the
 * commands to the base through wireCommands. The two page hooks read the month text, the level
 * character, the title text and the base's layout() at the moment of the run. They pass these to
 * the synthetic balance writers, and the base's runs act on the PageResult they return.
 */
#include "accounting/reports/sintetic_window.h"

#include "platform/fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "accounting/reports/synthetic_balance.h"
#include "platform/access.h"
#include "platform/twips.h"

namespace talmer {

using platform::twipsRect;

SINTETIC::SINTETIC(const QString& workingFolder, QWidget* parent)
    : BalanceReportWindow(workingFolder, parent)
{
    setObjectName(QStringLiteral("SINTETIC"));
    setWindowTitle(QStringLiteral("EDITARE BALANTA CLASA-GRUPA-SINTETIC.... in luna"));
    // Fits a 1024x768 screen with its frame.
    setFixedSize(twipsRect(0, 0, 15240, 11010).size());

    // Text1 keeps the full window width and all of the height above the bottom strip: 9900 of the
    // 11010 twips, the strip starting at 9930.
    text1_->setGeometry(twipsRect(0, 0, 15240, 9900));

    // The strip along the bottom edge.
    label1_ = new QLabel(QStringLiteral("LUNA SELECTATA"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setGeometry(twipsRect(0, 9930, 1815, 255));

    combo1_->setGeometry(twipsRect(0, 10230, 1815, 315));
    platform::setLabelFor(label1_, combo1_);

    // The level box starts at "3" and takes one character; SyntheticLevel reads a digit 0 to 9 as
    // the prefix length and anything else as 0.
    text3_ = new QLineEdit(QStringLiteral("3"), this);
    text3_->setObjectName(QStringLiteral("Text3"));
    text3_->setMaxLength(1);
    text3_->setAlignment(Qt::AlignCenter);
    text3_->setFont(platform::windowFont(QStringLiteral("Tahoma"), 15.75));
    text3_->setToolTip(QStringLiteral("1 clasa, 2 grupa, 3 contul ....."));
    text3_->setGeometry(twipsRect(1875, 9930, 555, 615));

    command4_ = makeButton(this, "Command4", QStringLiteral("TIPUL"), twipsRect(2490, 9930, 4350, 285));

    text2_ = new QLineEdit(QString::fromLatin1(kSyntheticTypeText), this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setGeometry(twipsRect(2490, 10230, 4350, 315));
    // The title of the page, under the caption "TIPUL" (a button of its own).
    text2_->setAccessibleName(QStringLiteral("TIPUL BALANTEI"));

    check1_ = makeLayoutCheck(this, twipsRect(6900, 9930, 2940, 615));
    command1_ = makeButton(this, "Command1", QStringLiteral("Export BROWSER"), twipsRect(9900, 9930, 1755, 615));
    command3_ = makeButton(this, "Command3", QStringLiteral("TIPARIRE"), twipsRect(11715, 9930, 1695, 615));
    command2_ = makeButton(this, "Command2", QStringLiteral("CLOSE"), twipsRect(13470, 9930, 1695, 615));
    // Called only after check1_, command1_, command3_ and command2_ are set, as the base requires;
    // Text1 and Combo1 were set by the base itself.
    wireCommands();

    platform::applyAccessibility(this);
}

PageResult SINTETIC::writePage()
{
    // The text page passes the level and title as typed, so an empty title box gives an empty
    // "TIPUL:" line.
    return WriteSyntheticPage(folder_, combo1_->currentText(), text3_->text(), text2_->text(), layout());
}

PageResult SINTETIC::writeExport()
{
    // Same inputs as the page; the export writer accepts only the twelve month names and refuses a
    // balance without rows.
    return WriteSyntheticExport(folder_, combo1_->currentText(), text3_->text(), text2_->text(), layout());
}

}  // namespace talmer
