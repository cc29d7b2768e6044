/*
 * Builds the REDEFINIRI window and, on EXECUTA, runs the step of the option that is set. The steps
 * are a backup copy of the database, a reset of the database after a copy, or the removal of one
 * archived year after a copy. Each copy goes to a path built from the path box and the day.
 * execute chooses the step by option. report, finish, inUse and failure turn a result into its
 * message and decide whether the window closes. An exception thrown out of execute is shown as the
 * failure message.
 */
#include "accounting/settings/form25.h"

#include "accounting/archive/archive_keys.h"
#include "accounting/processing/window_parts.h"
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

}  // namespace

Form25::Form25(const QString& workingFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(workingFolder)
{
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral("REDEFINIRI"));

    using ui::makeLabel;
    // Captions that stand for no box; Label3 and Label6 are made with their box instead.
    const auto label = [this](const char* name, const QString& caption) {
        return makeLabel(this, name, caption, nullptr);
    };
    const auto option = [this](const char* name, const QString& caption) {
        return ui::named(new QRadioButton(caption, this), name);
    };
    // Made in the order Tab follows.
    label5_ = label("Label5", QStringLiteral("Atentie mare la utilizarea acestei ferestre. O "
                                             "configurare gresita poate sa va stearga "
                                             "ireversibil toate datele ."));
    label7_ = label("Label7", QStringLiteral("Selectati optiunile care va intereseaza"));
    text1_ = ui::named(new QLineEdit(QStringLiteral("C:\\My Documents"), this), "Text1");
    label3_ = makeLabel(this, "Label3", QStringLiteral("CALEA (locatia) de salvare"), text1_);
    label1_ = label("Label1", QStringLiteral("SALVEAZA BAZA DE DATE"));
    option1_ = option("Option1", QStringLiteral("Aceasta optiune salveaza baza de date la aceasta "
                                                "data si o gasiti in DIRECTORUL SPECIFICAT"));
    label4_ = label("Label4", QStringLiteral("PARTIAL"));
    option3_ = option("Option3", QStringLiteral("Aceasta optiune STERGE ARHIVA DIN baza de date "
                                                "DIN ANUL SPECIFICAT dar inainte face o copie in "
                                                "DIRECTORUL SPECIFICAT"));
    text2_ = ui::named(new QLineEdit(this), "Text2");
    label6_ = makeLabel(this, "Label6", QStringLiteral("ANUL"), text2_);
    label2_ = label("Label2", QStringLiteral("STERGERE"));
    option2_ = option("Option2", QStringLiteral("Aceasta optiune STERGE baza de date dar inainte "
                                                "face o copie in DIRECTORUL SPECIFICAT"));
    arhiva_ = label("arhiva", QStringLiteral("arhiva"));
    balanta_ = label("balanta", QStringLiteral("balanta"));
    command2_ = ui::makeButton(this, "Command2", QStringLiteral("CLOSE"));
    command1_ = ui::makeButton(this, "Command1", QStringLiteral("EXECUTA"));

    // The warning and the heading wrap; the captions beside the boxes and options stay on
    // one line.
    label5_->setWordWrap(true);
    label5_->setFont(namedFont("MS Sans Serif", 12, true));
    label7_->setWordWrap(true);
    label7_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label7_->setFont(namedFont("MS Sans Serif", 18, true));

    // The box and its caption carry the same tip, so it shows wherever the pointer rests.
    const QString pathTip = QStringLiteral("CALEA TREBUIE SA EXISTE.");
    text1_->setToolTip(pathTip);
    text1_->setFont(namedFont("Tahoma", 12, true));
    label3_->setToolTip(pathTip);
    label3_->setFont(namedFont("Tahoma", 12, true));

    // Only the two options that copy and then delete carry this tip; Option1 has none.
    for (QRadioButton* option : {option3_, option2_})
        option->setToolTip(QStringLiteral("REINITIALIZARE"));
    text2_->setFont(namedFont("MS Sans Serif", 9.75, true));
    text2_->setMinimumWidth(platform::px(855));  // a year shows whole
    // One group: at most one option is set, and none when the window opens.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* option : {option1_, option2_, option3_})
        group->addButton(option);

    auto* bindings = new QHBoxLayout;
    for (QLabel* binding : {arhiva_, balanta_}) {
        binding->setFrameShape(QFrame::Panel);
        binding->setAlignment(Qt::AlignCenter);
        bindings->addWidget(binding);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(label3_, 0, 0);
    grid->addWidget(text1_, 0, 1, 1, 2);
    grid->addWidget(label1_, 1, 0);
    grid->addWidget(option1_, 1, 1, 1, 2);
    grid->addWidget(label4_, 2, 0);
    grid->addWidget(option3_, 2, 1);
    auto* yearBox = new QHBoxLayout;
    yearBox->addWidget(label6_);
    yearBox->addWidget(text2_);
    grid->addLayout(yearBox, 2, 2);
    grid->addWidget(label2_, 3, 0);
    grid->addWidget(option2_, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label5_);
    layout->addWidget(label7_);
    layout->addLayout(grid);
    layout->addLayout(bindings);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command2_);
    buttons->addWidget(command1_);
    layout->addLayout(buttons);
    // An initial size only: the layouts above place the controls, so the window can still be
    // resized.
    resize(760, 460);

    // Any exception from a step ends in the failure message, whatever the step had done before it
    // threw.
    connect(command1_, &QPushButton::clicked, this, [this] {
        try {
            execute();
        } catch (const std::exception&) {
            failure();
        }
    });
    connect(command2_, &QPushButton::clicked, this, &QWidget::close);

    platform::applyAccessibility(this);
}

void Form25::execute()
{
    // The path is built once from the path box and today_(), before any option is looked at, so
    // each option copies to the same path.
    const QString backup = BackupPath(text1_->text(), today_());
    if (option1_->isChecked())
        return report(MakeBackupCopy(folder_, backup));
    if (option2_->isChecked()) {
        // Done shows the migration message and then finish's, closing the window. InUse and
        // TemplateUnusable show their message and leave the window open. A failed backup or reset
        // shows the failure.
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
        // Reached only for a result value outside the listed cases.
        return;
    }
    if (option3_->isChecked()) {
        // A refused year shows the message and closes the window before the database is touched.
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
    // The window closes first, so the message is shown with the window already gone.
    close();
    platform::showMessage(QStringLiteral("OPERATIUNE EXECUTATA"), platform::kAttentionTitle,
                          platform::MessageIcon::Information);
}

void Form25::report(RedefinitionResult result)
{
    // Done closes with the executed message and InUse shows the in-use message. Any other result
    // is a failure here, unlike the reset, which names a missing template.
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
