#include "accounting/settings/form25.h"

#include "accounting/archive/archive_keys.h"
#include "accounting/settings/redefinitions.h"
#include "common/migrate.h"
#include "platform/access.h"
#include "platform/controls.h"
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

}  // namespace

Form25::Form25(const QString& workingFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(workingFolder)
{
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral("REDEFINIRI"));

    using platform::control;
    const platform::Controls controls(this, {
        {control<QLabel>, "Label5", {},
         QStringLiteral("Atentie mare la utilizarea acestei ferestre. O configurare gresita poate "
                        "sa va stearga ireversibil toate datele .")},
        {control<QLabel>, "Label7", {}, QStringLiteral("Selectati optiunile care va intereseaza")},
        {control<QLineEdit>, "Text1", {}, QStringLiteral("C:\\My Documents")},
        {control<QLabel>, "Label3", {}, QStringLiteral("CALEA (locatia) de salvare")},
        {control<QLabel>, "Label1", {}, QStringLiteral("SALVEAZA BAZA DE DATE")},
        {control<QRadioButton>, "Option1", {},
         QStringLiteral("Aceasta optiune salveaza baza de date la aceasta data si o gasiti in "
                        "DIRECTORUL SPECIFICAT")},
        {control<QLabel>, "Label4", {}, QStringLiteral("PARTIAL")},
        {control<QRadioButton>, "Option3", {},
         QStringLiteral("Aceasta optiune STERGE ARHIVA DIN baza de date DIN ANUL SPECIFICAT dar "
                        "inainte face o copie in DIRECTORUL SPECIFICAT")},
        {control<QLineEdit>, "Text2", {}},
        {control<QLabel>, "Label6", {}, QStringLiteral("ANUL")},
        {control<QLabel>, "Label2", {}, QStringLiteral("STERGERE")},
        {control<QRadioButton>, "Option2", {},
         QStringLiteral("Aceasta optiune STERGE baza de date dar inainte face o copie in "
                        "DIRECTORUL SPECIFICAT")},
        // The window's two data bindings, shown as framed bars bearing their names.
        {control<QLabel>, "arhiva", {}, QStringLiteral("arhiva")},
        {control<QLabel>, "balanta", {}, QStringLiteral("balanta")},
        {control<QPushButton>, "Command2", {}, QStringLiteral("CLOSE")},
        {control<QPushButton>, "Command1", {}, QStringLiteral("EXECUTA")},
    });
    auto* label5 = controls.get<QLabel>("Label5");
    auto* label7 = controls.get<QLabel>("Label7");
    text1_ = controls.get<QLineEdit>("Text1");
    auto* label3 = controls.get<QLabel>("Label3");
    auto* label1 = controls.get<QLabel>("Label1");
    option1_ = controls.get<QRadioButton>("Option1");
    auto* label4 = controls.get<QLabel>("Label4");
    option3_ = controls.get<QRadioButton>("Option3");
    text2_ = controls.get<QLineEdit>("Text2");
    auto* label6 = controls.get<QLabel>("Label6");
    auto* label2 = controls.get<QLabel>("Label2");
    option2_ = controls.get<QRadioButton>("Option2");
    auto* command2 = controls.get<QPushButton>("Command2");
    auto* command1 = controls.get<QPushButton>("Command1");

    // The warning and the heading wrap; the captions beside the boxes and options stay on
    // one line.
    label5->setWordWrap(true);
    label5->setFont(namedFont("MS Sans Serif", 12, true));
    label7->setWordWrap(true);
    label7->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label7->setFont(namedFont("MS Sans Serif", 18, true));

    const QString pathTip = QStringLiteral("CALEA TREBUIE SA EXISTE.");
    text1_->setToolTip(pathTip);
    text1_->setFont(namedFont("Tahoma", 12, true));
    label3->setToolTip(pathTip);
    label3->setFont(namedFont("Tahoma", 12, true));
    platform::setLabelFor(label3, text1_);

    for (QRadioButton* option : {option3_, option2_})
        option->setToolTip(QStringLiteral("REINITIALIZARE"));
    text2_->setFont(namedFont("MS Sans Serif", 9.75, true));
    text2_->setMinimumWidth(platform::px(855));  // a year shows whole
    platform::setLabelFor(label6, text2_);
    // One group: at most one option is set, and none when the window opens.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* option : {option1_, option2_, option3_})
        group->addButton(option);

    auto* bindings = new QHBoxLayout;
    for (const char* name : {"arhiva", "balanta"}) {
        auto* binding = controls.get<QLabel>(name);
        binding->setFrameShape(QFrame::Panel);
        binding->setAlignment(Qt::AlignCenter);
        bindings->addWidget(binding);
    }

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
