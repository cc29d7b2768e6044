#include "accounting/settings/month_clear_window.h"

#include "common/months.h"
#include "platform/access.h"
#include "platform/messages.h"
#include "platform/triggers.h"

#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace talmer {

namespace {

QFont sansBold()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

void showAbandon()
{
    platform::showMessage(QStringLiteral("ABANDON (motive system sau nu exista)"),
                          QStringLiteral("ATENTIE!"), platform::MessageIcon::Information);
}

}  // namespace

MonthClearWindow::MonthClearWindow(const QString& workingFolder, MonthTableKind kind,
                                   const Texts& texts, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(workingFolder), kind_(kind)
{
    setWindowTitle(QString::fromLatin1(texts.caption));

    auto* label1 = new QLabel(QString::fromLatin1(texts.instruction), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setAlignment(Qt::AlignCenter);
    label1->setWordWrap(true);
    label1->setFont(sansBold());

    // The data binding is shown as a framed bar bearing its name.
    auto* binding = new QLabel(QString::fromLatin1(texts.binding), this);
    binding->setObjectName(QString::fromLatin1(texts.binding));
    binding->setFrameShape(QFrame::Panel);
    binding->setAlignment(Qt::AlignCenter);

    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(true);
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    combo1_->addItems(common::monthNames(false));
    // The month is matched exactly as typed: no completion may turn "martie" into a month.
    combo1_->setCompleter(nullptr);
    combo1_->setEditText(QStringLiteral("NONE"));

    auto* label7 = new QLabel(QStringLiteral("LUNA DIN CARE SE ANULEAZA"), this);
    label7->setObjectName(QStringLiteral("Label7"));
    label7->setAlignment(Qt::AlignCenter);
    platform::setLabelFor(label7, combo1_);

    auto* command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    auto* command2 = new QPushButton(QStringLiteral("CLOSE"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    command2->setFont(sansBold());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addWidget(binding);
    layout->addWidget(label7);
    layout->addWidget(combo1_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1);
    buttons->addWidget(command2);
    layout->addLayout(buttons);
    resize(480, 260);

    platform::onFocusLost(combo1_, [this] { chooseMonth(); });
    connect(command1, &QPushButton::clicked, this, [this] { emptyTable(); });
    connect(command2, &QPushButton::clicked, this, &QWidget::close);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    platform::applyAccessibility(this);
}

void MonthClearWindow::chooseMonth()
{
    // Only the twelve names, exactly as listed; anything else keeps the earlier choice.
    if (const common::Month* month = common::findMonth(combo1_->currentText(), false)) {
        month_ = month;
        return;
    }
    platform::showMessage(QString::fromLatin1(common::kAmbiguousMonthText),
                          QString::fromLatin1(common::kAmbiguousMonthTitle));
}

void MonthClearWindow::emptyTable()
{
    try {
        // The table emptied is always the one of the month the box shows: a box changed
        // to a text that is not a month name must not empty the earlier month.
        if (!month_ || combo1_->currentText() != QString::fromLatin1(month_->name)) {
            showAbandon();
            return;
        }
        if (EmptyMonthTable(folder_, *month_, kind_) != ClearResult::Done) {
            showAbandon();
            return;
        }
        platform::showMessage(QStringLiteral("OPERATIUNE EXECUTATA"), QStringLiteral("ATENTIE"),
                              platform::MessageIcon::Information);
    } catch (const std::exception&) {
        showAbandon();
    }
}

}  // namespace talmer
