#include "accounting/settings/form25.h"

#include "accounting/archive/archive_keys.h"
#include "accounting/settings/redefinitions.h"
#include "common/migrate.h"
#include "platform/access.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/twips.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace talmer {

namespace {

QFont namedFont(const char* family, double points, bool bold)
{
    return platform::windowFont(QString::fromLatin1(family), points, bold);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

QRadioButton* makeOption(QWidget* parent, const char* name, const char* caption, const char* tip)
{
    auto* option = new QRadioButton(QString::fromLatin1(caption), parent);
    option->setObjectName(QString::fromLatin1(name));
    if (tip)
        option->setToolTip(QString::fromLatin1(tip));
    return option;
}


}  // namespace

Form25::Form25(const QString& workingFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(workingFolder)
{
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral("REDEFINIRI"));

    auto* label5 = makeLabel(this, "Label5",
                             QStringLiteral("Atentie mare la utilizarea acestei ferestre. O "
                                            "configurare gresita poate sa va stearga ireversibil "
                                            "toate datele ."));
    label5->setFont(namedFont("MS Sans Serif", 12, true));
    auto* label7 = makeLabel(this, "Label7", QStringLiteral("Selectati optiunile care va intereseaza"));
    label7->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label7->setFont(namedFont("MS Sans Serif", 18, true));

    const QString pathTip = QStringLiteral("CALEA TREBUIE SA EXISTE.");
    text1_ = new QLineEdit(QStringLiteral("C:\\My Documents"), this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setToolTip(pathTip);
    text1_->setFont(namedFont("Tahoma", 12, true));
    auto* label3 = makeLabel(this, "Label3", QStringLiteral("CALEA (locatia) de salvare"));
    label3->setToolTip(pathTip);
    label3->setFont(namedFont("Tahoma", 12, true));
    platform::setLabelFor(label3, text1_);

    auto* label1 = makeLabel(this, "Label1", QStringLiteral("SALVEAZA BAZA DE DATE"));
    option1_ = makeOption(this, "Option1",
                          "Aceasta optiune salveaza baza de date la aceasta data si o gasiti in "
                          "DIRECTORUL SPECIFICAT",
                          nullptr);
    auto* label4 = makeLabel(this, "Label4", QStringLiteral("PARTIAL"));
    option3_ = makeOption(this, "Option3",
                          "Aceasta optiune STERGE ARHIVA DIN baza de date DIN ANUL SPECIFICAT dar "
                          "inainte face o copie in DIRECTORUL SPECIFICAT",
                          "REINITIALIZARE");
    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setFont(namedFont("MS Sans Serif", 9.75, true));
    text2_->setMinimumWidth(platform::px(855));  // a year shows whole
    auto* label6 = makeLabel(this, "Label6", QStringLiteral("ANUL"));
    platform::setLabelFor(label6, text2_);
    auto* label2 = makeLabel(this, "Label2", QStringLiteral("STERGERE"));
    option2_ = makeOption(this, "Option2",
                          "Aceasta optiune STERGE baza de date dar inainte face o copie in "
                          "DIRECTORUL SPECIFICAT",
                          "REINITIALIZARE");
    // One group: at most one option is set, and none when the window opens.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* option : {option1_, option2_, option3_})
        group->addButton(option);

    QStringList bindingNames = {QStringLiteral("arhiva"), QStringLiteral("balanta")};
    auto* bindings = new QHBoxLayout;
    for (const QString& name : bindingNames) {
        auto* binding = new QLabel(name, this);
        binding->setObjectName(name);
        binding->setFrameShape(QFrame::Panel);
        binding->setAlignment(Qt::AlignCenter);
        bindings->addWidget(binding);
    }

    auto* command2 = new QPushButton(QStringLiteral("CLOSE"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    auto* command1 = new QPushButton(QStringLiteral("EXECUTA"), this);
    command1->setObjectName(QStringLiteral("Command1"));

    // The captions beside the boxes and options stay on one line.
    for (QLabel* caption : {label3, label1, label4, label2, label6})
        caption->setWordWrap(false);
    auto* grid = new QGridLayout;
    grid->addWidget(label3, 0, 0);
    grid->addWidget(text1_, 0, 1, 1, 2);
    grid->addWidget(label1, 1, 0);
    grid->addWidget(option1_, 1, 1, 1, 2);
    grid->addWidget(label4, 2, 0);
    grid->addWidget(option3_, 2, 1);
    auto* yearBox = new QHBoxLayout;
    yearBox->addWidget(label6);
    yearBox->addWidget(text2_);
    grid->addLayout(yearBox, 2, 2);
    grid->addWidget(label2, 3, 0);
    grid->addWidget(option2_, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label5);
    layout->addWidget(label7);
    layout->addLayout(grid);
    layout->addLayout(bindings);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command2);
    buttons->addWidget(command1);
    layout->addLayout(buttons);
    resize(760, 460);

    connect(command1, &QPushButton::clicked, this, [this] {
        try {
            execute();
        } catch (const std::exception&) {
            failure();
        }
    });
    connect(command2, &QPushButton::clicked, this, &QWidget::close);

    platform::applyAccessibility(this);
}

void Form25::execute()
{
    const QString backup = BackupPath(text1_->text(), today_());
    if (option1_->isChecked())
        return report(MakeBackupCopy(folder_, backup));
    if (option2_->isChecked()) {
        switch (ResetDatabase(folder_, backup)) {
        case RedefinitionResult::Done:
            platform::showMessage(QString::fromLatin1(common::kMigrationDoneText),
                                  QStringLiteral("VERIFICARE"), platform::MessageIcon::Information);
            return finish();
        case RedefinitionResult::InUse:
            return inUse();
        case RedefinitionResult::TemplateUnusable:
            platform::showMessage(QString::fromLatin1(common::kMissingFileText),
                                  QStringLiteral("VERIFICARE"), platform::MessageIcon::Information);
            return;
        case RedefinitionResult::BackupFailed:
        case RedefinitionResult::Failed:
            return failure();
        }
        return;
    }
    if (option3_->isChecked()) {
        if (!YearAccepted(text2_->text())) {
            platform::showMessage(QStringLiteral("NU recunosc acest an. - OPERATIUNE ESUATA"),
                                  platform::kAttentionTitle, platform::MessageIcon::Information);
            close();
            return;
        }
        return report(RemoveArchivedYear(folder_, backup, text2_->text()));
    }
    // No option set: only the closing message; the window stays open.
    platform::showMessage(QStringLiteral("OPERATIUNE EXECUTATA"), platform::kAttentionTitle,
                          platform::MessageIcon::Information);
}

void Form25::finish()
{
    close();
    platform::showMessage(QStringLiteral("OPERATIUNE EXECUTATA"), platform::kAttentionTitle,
                          platform::MessageIcon::Information);
}

void Form25::report(RedefinitionResult result)
{
    if (result == RedefinitionResult::Done)
        return finish();
    if (result == RedefinitionResult::InUse)
        return inUse();
    failure();
}

void Form25::inUse()
{
    platform::showMessage(QString::fromLatin1(common::kNotExclusiveText),
                          QStringLiteral("VERIFICARE"), platform::MessageIcon::Information);
}

void Form25::failure()
{
    platform::showMessage(QStringLiteral("OPERATIUNE ESUATA"), platform::kAttentionTitle,
                          platform::MessageIcon::Exclamation);
}

}  // namespace talmer
