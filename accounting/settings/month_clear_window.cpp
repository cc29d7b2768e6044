#include "accounting/settings/month_clear_window.h"

#include "common/database_failure.h"
#include "common/months.h"
#include "platform/access.h"
#include "platform/combo.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/triggers.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace talmer {

namespace {

// Places are given in twips, 15 to a pixel.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(platform::twipsRect(left, top, width, height));
}

QFont sansBold()
{
    return platform::windowFont(QStringLiteral("MS Sans Serif"), 9.75, true);
}

void fill(QWidget* w, const QColor& colour)
{
    if (!colour.isValid())
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Buttons take their colour from a style sheet: most styles ignore the palette there.
void fillButton(QPushButton* button, const QColor& colour)
{
    if (!colour.isValid())
        return;
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; "
                                         "border: 1px solid gray; }")
                              .arg(colour.name()));
}

}  // namespace

MonthClearWindow::MonthClearWindow(const QString& workingFolder, MonthTableKind kind,
                                   const Texts& texts, QWidget* parent)
    : QWidget(parent, Qt::Window),
      folder_(workingFolder),
      kind_(kind),
      abandonTitle_(texts.abandonTitle)
{
    setWindowTitle(QString::fromLatin1(texts.caption));
    resize(platform::px(4680), platform::px(3195));
    fill(this, texts.window);

    auto* label1 = new QLabel(QString::fromLatin1(texts.instruction), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setAlignment(Qt::AlignCenter);
    label1->setWordWrap(true);
    label1->setFont(sansBold());
    fill(label1, texts.label1);
    place(label1, 0, 0, 4680, 1335);  // the window's width

    // The data binding is shown as a framed bar bearing its name, between the month box
    // and the buttons, where it hides none of the warning.
    auto* binding = new QLabel(QString::fromLatin1(texts.binding), this);
    binding->setObjectName(QString::fromLatin1(texts.binding));
    binding->setFrameShape(QFrame::Panel);
    binding->setAlignment(Qt::AlignCenter);
    fill(binding, palette().color(QPalette::Button));
    place(binding, 600, 2310, 3015, 345);

    auto* label7 = new QLabel(QStringLiteral("LUNA DIN CARE SE ANULEAZA"), this);
    label7->setObjectName(QStringLiteral("Label7"));
    label7->setAlignment(Qt::AlignCenter);
    label7->setWordWrap(true);  // two lines in its box
    fill(label7, texts.label7);
    place(label7, 1440, 1560, 1935, 375);

    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    // The month is matched exactly as typed: no completion may turn "martie" into a month.
    platform::takeTextAsTyped(combo1_);
    combo1_->addItems(common::monthNames(false));
    combo1_->setEditText(QStringLiteral("NONE"));
    place(combo1_, 1440, 1920, 1935, 315);
    platform::setLabelFor(label7, combo1_);

    auto* command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    fillButton(command1, texts.ok);
    place(command1, 0, 2760, 1815, 375);
    auto* command2 = new QPushButton(QStringLiteral("CLOSE"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    command2->setFont(sansBold());
    fillButton(command2, texts.close);
    place(command2, 2880, 2760, 1800, 375);  // ends at the right edge

    platform::onFocusLost(combo1_, [this] { chooseMonth(); });
    connect(command1, &QPushButton::clicked, this, [this] { emptyTable(); });
    connect(command2, &QPushButton::clicked, this, &QWidget::close);

    platform::applyAccessibility(this);
}

void MonthClearWindow::chooseMonth()
{
    // Only the twelve names, exactly as listed; anything else keeps the earlier choice,
    // which OK then refuses while the box does not show its name.
    if (const common::Month* month = common::findMonth(combo1_->currentText(), false)) {
        month_ = month;
        return;
    }
    platform::showMessage(QString::fromLatin1(common::kAmbiguousMonthText),
                          QString::fromLatin1(common::kAmbiguousMonthTitle));
}

void MonthClearWindow::emptyTable()
{
    const auto abandon = [this] {
        platform::showMessage(QStringLiteral("ABANDON (motive system sau nu exista)"),
                              abandonTitle_, platform::MessageIcon::Information);
    };
    try {
        // The table emptied is always the one of the month the box shows now, even when
        // the click comes before the box's focus-loss handler has run; a box changed to a
        // text that is not a month name empties nothing.
        month_ = common::findMonth(combo1_->currentText(), false);
        if (!month_) {
            abandon();
            return;
        }
        // All rows go in one transaction: a table without rows, or any failure, deletes
        // nothing, and success is reported only once the deletion is committed. A database
        // another program holds is told as one in use.
        switch (EmptyMonthTable(folder_, *month_, kind_)) {
        case ClearResult::Done:
            break;
        case ClearResult::InUse:
            platform::showMessage(QString::fromLatin1(common::kNotExclusiveText), abandonTitle_,
                                  platform::MessageIcon::Information);
            return;
        case ClearResult::NothingToDelete:
        case ClearResult::Failed:
            abandon();
            return;
        }
        platform::showMessage(QStringLiteral("OPERATIUNE EXECUTATA"), platform::kAttentionTitle,
                              platform::MessageIcon::Information);
    } catch (const std::exception&) {
        abandon();
    }
}

}  // namespace talmer
