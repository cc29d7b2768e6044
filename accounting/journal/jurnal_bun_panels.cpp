// The journal window's panels over the grid: the note templates saved and brought back
// (Frame1, Frame2) and the import of a note file picked by drive, folder and file (Frame3).
#include "accounting/journal/jurnal_bun.h"

#include "accounting/journal/jurnal_bun_parts.h"
#include "accounting/journal/journal_store.h"
#include "accounting/journal/noteline.h"
#include "common/fields.h"
#include "common/money.h"
#include "platform/access.h"
#include "platform/combo.h"
#include "platform/db.h"
#include "platform/messages.h"
#include "platform/text_decoding.h"
#include "platform/triggers.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

namespace talmer {

using namespace journalwindow;

namespace {

using platform::twipsRect;

const QString kCheck = QStringLiteral("VERIFICARE");
const QString kNothingSelected =
    QStringLiteral("Nu exista note selectate. Nota tip nu a fost salvata.");
const QString kTemplateNotSaved = QStringLiteral("Nota tip nu a fost salvata.");
const QString kUnwritableNote = QStringLiteral(
    "O nota selectata contine ghilimele sau un sfarsit de rand si nu poate fi salvata ca nota tip.");

// A panel over the grid, hidden until its button shows it.
QGroupBox* makePanel(QWidget* window, const char* name, const QString& title, const QString& tooltip,
                     const QRect& place)
{
    auto* panel = new QGroupBox(title, window);
    panel->setObjectName(QLatin1String(name));
    panel->setToolTip(tooltip);
    panel->setGeometry(place);
    panel->setAutoFillBackground(true);
    panel->hide();
    return panel;
}

QString malformedMessage(const QString& source, const NoteLinesRead& read)
{
    return QStringLiteral("%1 are o inregistrare gresita la linia %2 (%3). Nu s-a importat nimic.")
        .arg(source)
        .arg(read.errorLine)
        .arg(read.error);
}

}  // namespace

void JURNAL_BUN::buildPanels(QPushButton* command9, QPushButton* command10, QPushButton* command11)
{
    // Frame1: save the selection as a template.
    frame1_ = makePanel(this, "Frame1", QStringLiteral("SALVEZ SUB  DENUMIREA"),
                        QStringLiteral("Aici se inscrie denumirea sub care se salveaza"),
                        twipsRect(3000, 2400, 5400, 1500));
    text_[8] = new QLineEdit(frame1_);
    text_[8]->setObjectName(QStringLiteral("Text8"));
    text_[8]->setGeometry(twipsRect(150, 360, 5100, 300));
    auto* command13 = makeButton(frame1_, "Command13", QStringLiteral("OK"), twipsRect(150, 900, 1500, 375));
    auto* command12 = makeButton(frame1_, "Command12", QStringLiteral("ASCUNDE"),
                                 twipsRect(3750, 900, 1500, 375));
    connect(command11, &QPushButton::clicked, this, [this] { showFrame(frame1_, text_[8]); });
    connect(command13, &QPushButton::clicked, this, [this] { saveTemplate(); });
    connect(command12, &QPushButton::clicked, frame1_, &QWidget::hide);

    // Frame2: bring a template back.
    frame2_ = makePanel(this, "Frame2", QStringLiteral("IMPORT NOTE CONTABILE TIP"),
                        QStringLiteral("Faceti o selectie"), twipsRect(3000, 2400, 6000, 1500));
    combo2_ = new QComboBox(frame2_);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    platform::takeTextAsTyped(combo2_);
    combo2_->setGeometry(twipsRect(150, 360, 5700, 315));
    // A list that could not be read is read again when the person enters the box or drops
    // it down, so that a template saved meanwhile can be brought.
    platform::readAgainWhileUnread(
        combo2_, [this] { return !templatesRead_; }, [this] { fillTemplateList(); });
    auto* command14 = makeButton(frame2_, "Command14", QStringLiteral("ADAUG"), twipsRect(150, 900, 1500, 375));
    auto* command16 = makeButton(frame2_, "Command16", QStringLiteral("RESCRIU"),
                                 twipsRect(2250, 900, 1500, 375));
    auto* command15 = makeButton(frame2_, "Command15", QStringLiteral("ASCUNDE"),
                                 twipsRect(4350, 900, 1500, 375));
    connect(command10, &QPushButton::clicked, this, [this] { showFrame(frame2_, combo2_); });
    connect(command14, &QPushButton::clicked, this, [this] { bringTemplate(false); });
    connect(command16, &QPushButton::clicked, this, [this] { bringTemplate(true); });
    connect(command15, &QPushButton::clicked, frame2_, &QWidget::hide);

    // Frame3: import of a note file, picked by drive, folder and file.
    frame3_ = makePanel(this, "Frame3", QStringLiteral("IMPORT DATE CONTABILE DIN FISIER EXTERN"),
                        QStringLiteral("Faceti o selectie"), twipsRect(1500, 600, 9000, 6000));
    drive1_ = new QComboBox(frame3_);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    drive1_->setGeometry(twipsRect(1080, 360, 3270, 315));
    // A combo box reads out its value (the drive): its label names it.
    auto* label8 = new QLabel(QStringLiteral("UNITATE"), frame3_);
    label8->setObjectName(QStringLiteral("Label8"));
    label8->setGeometry(twipsRect(150, 360, 900, 315));
    platform::setLabelFor(label8, drive1_);
    dir1_ = new QListWidget(frame3_);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setGeometry(twipsRect(150, 780, 4200, 4500));
    file1_ = new QListWidget(frame3_);
    file1_->setObjectName(QStringLiteral("File1"));
    // The frame's title names the panel; each list says what it holds.
    dir1_->setAccessibleName(QStringLiteral("FOLDERE"));
    file1_->setAccessibleName(QStringLiteral("FISIERE"));
    file1_->setGeometry(twipsRect(4500, 360, 4350, 4920));
    auto* command19 = makeButton(frame3_, "Command19", QStringLiteral("ADAUG"),
                                 twipsRect(150, 5400, 1500, 375));
    auto* command17 = makeButton(frame3_, "Command17", QStringLiteral("RESCRIU"),
                                 twipsRect(2250, 5400, 1500, 375));
    auto* command18 = makeButton(frame3_, "Command18", QStringLiteral("ASCUNDE"),
                                 twipsRect(7350, 5400, 1500, 375));
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    const QString home = QStorageInfo(folder_).rootPath();
    if (!roots.contains(home))
        roots.prepend(home);
    drive1_->addItems(roots);
    drive1_->setCurrentIndex(roots.indexOf(home));
    showFolder(folder_);
    connect(drive1_, &QComboBox::activated, this, [this](int index) { driveChosen(index); });
    connect(dir1_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showFolder(item->data(Qt::UserRole).toString()); });
    platform::onFocusLost(dir1_, [this] {
        if (QListWidgetItem* item = dir1_->currentItem()) {
            const QString path = item->data(Qt::UserRole).toString();
            if (path != dirPath_)
                showFolder(path);
        }
    });
    connect(command9, &QPushButton::clicked, this, [this] {
        // The folder is read again: files made since it was last shown are listed.
        showFolder(dirPath_);
        showFrame(frame3_, nullptr);
    });
    connect(command19, &QPushButton::clicked, this, [this] { importFile(false); });
    connect(command17, &QPushButton::clicked, this, [this] { importFile(true); });
    connect(command18, &QPushButton::clicked, frame3_, &QWidget::hide);
}

void JURNAL_BUN::showFrame(QWidget* frame, QWidget* focus)
{
    // One panel at a time: the three stand over the same part of the grid, and one left
    // open under another would keep the controls it covers in the Tab order. A panel hidden
    // keeps what was typed in it.
    for (QWidget* other : {static_cast<QWidget*>(frame1_), static_cast<QWidget*>(frame2_),
                           static_cast<QWidget*>(frame3_)})
        if (other != frame)
            other->hide();
    frame->show();
    frame->raise();
    if (focus)
        focus->setFocus();
}

void JURNAL_BUN::fillTemplateList()
{
    // The list is read again under the name typed in the box, which stays as typed.
    templatesRead_ = false;
    QStringList names;
    try {
        names = TemplateNames(db_.reopened());
        templatesRead_ = true;
    } catch (const std::exception& e) {
        // An empty list would say that no template is saved.
        failure(e);
    }
    platform::fillListKeepingChoice(combo2_, names);
}

// ---------------------------------------------------------------- templates

void JURNAL_BUN::saveTemplate()
{
    grid_.countNoteRows();
    // A template is read back through the note reader, which refuses an amount past the
    // limit; a stored value that is no amount has no amount to keep.
    const std::optional<AmountRefusal> refusal = grid_.selectionAmountRefusal();
    const QVector<Note> notes = refusal ? QVector<Note>() : grid_.selectedNotesWithAccounts();
    const bool writable = std::none_of(notes.cbegin(), notes.cend(), noteHasUnwritableValue);
    const QString name = common::trimBlanks(text_[8]->text());
    if (name.isEmpty()) {
        // A blank name stores nothing, without a message.
    } else if (refusal) {
        platform::showMessage(AmountRefusalText(*refusal, kTemplateNotSaved), platform::kAttentionTitle,
                              platform::MessageIcon::Exclamation);
    } else if (notes.isEmpty()) {
        // An empty template would only replace one of the same name with nothing.
        platform::showMessage(kNothingSelected, platform::kAttentionTitle, platform::MessageIcon::Exclamation);
    } else if (!writable) {
        platform::showMessage(kUnwritableNote, platform::kAttentionTitle, platform::MessageIcon::Exclamation);
    } else {
        const QString text = SelectionTemplateText(grid_);
        try {
            platform::Database& db = db_.reopened();
            const std::optional<qint64> row = FindTemplate(db, name);
            if (!row
                || platform::showMessage(
                       QStringLiteral("Exista o NOTA TIP salvata sub acest nume. SUPRASCRIU ??"),
                       platform::kAttentionTitle, platform::MessageIcon::None, platform::MessageButtons::YesNo)
                       == platform::MessageAnswer::Yes) {
                StoreTemplate(db, row, name, text);
                platform::showMessage(QStringLiteral("OPERATIUNE EXECUTATA "), kCheck,
                                      platform::MessageIcon::Information);
            }
        } catch (const std::exception& e) {
            failure(e);
        }
    }
    // The list read again through the database the save used: a save that could not open it
    // does not wait for it a second time.
    if (db_)
        fillTemplateList();
    frame1_->hide();
}

void JURNAL_BUN::bringTemplate(bool replace)
{
    if (combo2_->currentText().isEmpty()) {
        platform::showMessage(QStringLiteral("Nu exista selectata o nota tip "), kCheck,
                              platform::MessageIcon::Information);
        frame2_->hide();
        return;
    }
    const QString name = common::trimBlanks(combo2_->currentText());
    try {
        platform::Database& db = db_.reopened();
        const std::optional<qint64> row = FindTemplate(db, name);
        if (!row) {
            platform::showMessage(QStringLiteral("Nu exista o nota tip cu aceasta denumire"), kCheck,
                                  platform::MessageIcon::Information);
            combo2_->setEditText(QString());
            frame2_->hide();
            return;
        }
        bringNotes(QStringLiteral("Nota tip ") + name,
                   TemplateLinesToLoad(TemplateNotes(db, *row)), replace);
    } catch (const std::exception& e) {
        failure(e);
    }
    frame2_->hide();
}

void JURNAL_BUN::bringNotes(const QString& source, const QString& text, bool replace)
{
    const NoteLinesRead read = ParseNoteLines(text);
    if (!read.ok()) {
        platform::showMessage(malformedMessage(source, read), kCheck,
                              platform::MessageIcon::Exclamation);
        return;
    }
    const QVector<Note>& notes = read.notes;
    hideCellEditor();
    if (replace) {
        if (notes.size() > kLastNoteRow) {
            platform::showMessage(kTooManyNotes, platform::kAttentionTitle, platform::MessageIcon::Exclamation);
            return;
        }
        grid_.clearRows(1, grid_.noteCount());
        grid_.setNoteCount(0);
    } else {
        grid_.countNoteRows();
        if (notes.size() > grid_.freeRows()) {
            platform::showMessage(kTooManyNotes, platform::kAttentionTitle, platform::MessageIcon::Exclamation);
            return;
        }
    }
    grid_.appendNotes(notes);
    if (replace || !notes.isEmpty())
        grid_.setJournalChanged(true);
}

// ---------------------------------------------------------------- import

void JURNAL_BUN::showFolder(const QString& path)
{
    const QDir dir(path);
    dirPath_ = dir.absolutePath();
    dir1_->clear();
    // The folder's ancestors from the root down, then its subfolders, indented by depth.
    QStringList chain;
    QDir walk(dirPath_);
    while (true) {
        chain.prepend(walk.absolutePath());
        if (walk.isRoot() || !walk.cdUp())
            break;
    }
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& folder : chain) {
        const QString name = QDir(folder).isRoot() ? folder : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, dir1_);
        item->setData(Qt::UserRole, folder);
        current = item;
        ++depth;
    }
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, dir1_);
        item->setData(Qt::UserRole, dir.absoluteFilePath(sub));
    }
    dir1_->setCurrentItem(current);
    file1_->clear();
    file1_->addItems(dir.entryList({QStringLiteral("*.mc0")}, QDir::Files, QDir::Name));
}

void JURNAL_BUN::driveChosen(int index)
{
    const QString root = drive1_->itemText(index);
    const QString home = QStorageInfo(folder_).rootPath();
    const QString target = (root == home) ? folder_ : root;
    const QDir dir(target);
    if (!dir.exists() || !dir.isReadable()) {
        // A drive that cannot be read: the list goes back to the folder's drive.
        const int back = drive1_->findText(QStorageInfo(dirPath_).rootPath());
        QSignalBlocker block(drive1_);
        if (back >= 0)
            drive1_->setCurrentIndex(back);
        return;
    }
    showFolder(target);
}

void JURNAL_BUN::importFile(bool replace)
{
    QListWidgetItem* item = file1_->currentItem();
    const QString name = (item && item->isSelected()) ? item->text() : QString();
    if (name.isEmpty()) {
        platform::showMessage(QStringLiteral("Nu exista fisier selectat "), kCheck,
                              platform::MessageIcon::Information);
        frame3_->hide();
        return;
    }
    const QString path = dirPath_ + QLatin1Char('/') + name;
    bool readOk = false;
    const QString text = platform::readTextFile(path, &readOk);
    if (!readOk) {
        platform::showMessage(QStringLiteral("Fisierul ") + name + QStringLiteral(" nu poate fi citit."),
                              kCheck, platform::MessageIcon::Exclamation);
    } else {
        bringNotes(QStringLiteral("Fisierul ") + name, text, replace);
    }
    frame3_->hide();
}

}  // namespace talmer
