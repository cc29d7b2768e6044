/*
 * Builds the installer window from a table of controls and runs its flow: the package in
 * currentFolder_ gives the caption and instruction texts, a search from dirPath_ fills the
 * found-folder list, a click on a found folder reveals the unpack button, and a successful
 * unpacking makes that folder currentFolder_ and starts the updater there. The flags
 * searchActive_, searching_ and ending_ are shared by the button handlers and the search hooks, so
 * Cancel, Exit or closing the window can stop a search between folders. The search button turns
 * into Reset once a search ends.
 */
#include "installer/form3.h"

#include "installer/form1.h"
#include "installer/package.h"
#include "installer/search.h"
#include "platform/access.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/navigation.h"
#include "platform/shell.h"
#include "platform/triggers.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTextOption>
#include <exception>

namespace installer {

namespace {

// Captions double as state: cmdExit_ ends the program only while its text equals kExitCaption and
// otherwise cancels the search, and cmdSearch_ resets only while it shows kResetCaption, so these
// strings must match what showCaptionNow writes, ampersand included.
const QString kExitCaption = QStringLiteral("E&xit");
const QString kCancelCaption = QStringLiteral("Cancel");
const QString kSearchCaption = QStringLiteral("Continua");
const QString kResetCaption = QStringLiteral("&Reset");
const QString kDataAtRiskTitle = QStringLiteral("ATENTIE MARE-PERICOL DE ALTERARE DATE");

// Created on first use and empty until setProgramEndHook fills it; while it is empty, endProgram
// quits the application.
ProgramEndHook& endHook()
{
    static ProgramEndHook hook;
    return hook;
}

using platform::px;

QFont makeFont(const char* family, double points, bool bold)
{
    return platform::windowFont(QString::fromLatin1(family), points, bold);
}

// The background (and lettering) of a window, panel, label or the instruction box. Text
// boxes and lists inside keep the system's window colours, as text boxes do everywhere.
void colour(QWidget* w, const QColor& background, const QColor& text = QColor())
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, background);
    if (text.isValid())
        pal.setColor(QPalette::WindowText, text);
    // A QTextEdit paints its text area with the Base and Text roles rather than Window, so only
    // for it are those set too.
    if (qobject_cast<QTextEdit*>(w)) {
        pal.setColor(QPalette::Base, background);
        if (text.isValid())
            pal.setColor(QPalette::Text, text);
    }
    w->setPalette(pal);
    // Without auto-fill a child panel or label does not paint its Window colour and would stay
    // transparent.
    w->setAutoFillBackground(true);
}

// The instruction texts keep their CR LF line breaks in the package; the box shows lines.
QString shownText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

}  // namespace

// Returns the hook it replaces so a caller can put it back; an empty hook restores quitting
// through QCoreApplication::quit.
ProgramEndHook setProgramEndHook(ProgramEndHook hook)
{
    ProgramEndHook previous = std::move(endHook());
    endHook() = std::move(hook);
    return previous;
}

// dirPath_ is initialised from currentFolder_, which works only because currentFolder_ is declared
// first in the class. build must run before load, since load writes into text1_, which build
// creates.
Form3::Form3(const QString& workingFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      currentFolder_(QDir(workingFolder).absolutePath()),
      dirPath_(currentFolder_)
{
    setObjectName(QStringLiteral("Form3"));
    build();
    load();
    platform::onActivated(this, [this] { activate(); });
    platform::applyAccessibility(this);
}

Form3::~Form3()
{
    // busy_ is made without a parent, so no Qt parent deletes it; the window does.
    delete busy_;
}

void Form3::build()
{
    setFixedSize(px(9960), px(6285));
    platform::placeOnScreen(this, QPoint(px(1920), px(1890)));
    colour(this, QColor(255, 255, 0));
    setFont(makeFont("MS Sans Serif", 8.25, true));
    // Read while the Button role is still the style's own, so Picture2 and Label2 get the ordinary
    // button colour, not the yellow.
    const QColor buttonFace = palette().color(QPalette::Button);

    using platform::control;
    // The start-folder lists in Picture1 work out of sight: that panel is never shown.
    const platform::Controls controls(this, {
        {control<QTextEdit>, "Text1", {{0, 0, 2415, 1695}}},
        {control<QLabel>, "Label1", {{2640, 0, 1335, 375}}, QStringLiteral("DISCUL TINTA")},
        {control<QComboBox>, "drvList", {{3960, 0, 3135, 315}}},
        {control<QLabel>, "Picture3", {{2520, 360, 2895, 375}}},
        {control<QWidget>, "Picture1", {{5520, 120, 3735, 2895}}},
        {control<QLabel>, "lblCriteria", {{600, 120, 1335, 255}},
         QStringLiteral("Search &Criteria:"), "Picture1"},
        {control<QLineEdit>, "txtSearchSpec", {{2040, 120, 1575, 285}}, QStringLiteral("*.*"),
         "Picture1"},
        {control<QListWidget>, "filList", {{120, 480, 1815, 2040}}, {}, "Picture1"},
        {control<QListWidget>, "dirList", {{2040, 960, 1575, 1695}}, {}, "Picture1"},
        {control<QWidget>, "Picture2", {{0, 1680, 9735, 2895}}},
        {control<QLabel>, "lblfound", {{120, 120, 2775, 255}},
         QStringLiteral("Locatii gasite pe acest sistem:"), "Picture2"},
        // The count begins where the heading's box ends, so it never writes over the heading.
        {control<QLabel>, "lblCount", {{2895, 120, 960, 255}}, QStringLiteral("0"), "Picture2"},
        {control<QListWidget>, "lstFoundFiles", {{120, 480, 9615, 2205}}, {}, "Picture2"},
        {control<QLabel>, "Label2", {{0, 4560, 9735, 255}}, QStringLiteral("Locatia selectata")},
        {control<QLineEdit>, "Text2", {{0, 4800, 9735, 285}}},
        {control<QPushButton>, "Command1", {{120, 5160, 4335, 1095}},
         QStringLiteral("EXECUTA UPDATE")},
        {control<QPushButton>, "cmdSearch", {{4560, 5640, 2280, 360}}, kSearchCaption},
        {control<QPushButton>, "cmdExit", {{8640, 5760, 1200, 240}}, kExitCaption},
    });
    text1_ = controls.get<QTextEdit>("Text1");
    label1_ = controls.get<QLabel>("Label1");
    drvList_ = controls.get<QComboBox>("drvList");
    picture3_ = controls.get<QLabel>("Picture3");
    picture1_ = controls.get<QWidget>("Picture1");
    lblCriteria_ = controls.get<QLabel>("lblCriteria");
    txtSearchSpec_ = controls.get<QLineEdit>("txtSearchSpec");
    filList_ = controls.get<QListWidget>("filList");
    dirList_ = controls.get<QListWidget>("dirList");
    picture2_ = controls.get<QWidget>("Picture2");
    lblfound_ = controls.get<QLabel>("lblfound");
    lblCount_ = controls.get<QLabel>("lblCount");
    lstFoundFiles_ = controls.get<QListWidget>("lstFoundFiles");
    label2_ = controls.get<QLabel>("Label2");
    text2_ = controls.get<QLineEdit>("Text2");
    command1_ = controls.get<QPushButton>("Command1");
    cmdSearch_ = controls.get<QPushButton>("cmdSearch");
    cmdExit_ = controls.get<QPushButton>("cmdExit");

    text1_->setReadOnly(true);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    text1_->setFont(makeFont("Tahoma", 8.25, false));
    colour(text1_, QColor(0, 0, 128), Qt::white);
    text1_->setAccessibleName(QStringLiteral("Instructiuni"));
    label1_->setFont(makeFont("Tahoma", 9.75, false));
    colour(label1_, QColor(0, 192, 0));
    picture3_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Picture3 carries the unpacking progress lines; it is shown while Command1 has focus or an
    // unpacking runs.
    colour(picture3_, QColor(192, 0, 0), palette().color(QPalette::HighlightedText));
    picture3_->hide();
    picture1_->hide();
    colour(picture2_, buttonFace);
    // Found folders are listed alphabetically, not in the order the search reaches them.
    lstFoundFiles_->setSortingEnabled(true);
    lstFoundFiles_->setFont(makeFont("MS Sans Serif", 8.25, false));
    // Picture2 appears when a search starts and hides again on reset.
    picture2_->hide();
    label2_->setAlignment(Qt::AlignCenter);
    colour(label2_, buttonFace);
    command1_->setFont(makeFont("MS Sans Serif", 18, true));
    command1_->setStyleSheet(QStringLiteral("background-color: rgb(255, 128, 0);"));
    // Command1 appears only once a found folder has been clicked, and hides again on reset.
    command1_->hide();
    // The default flag acts only inside a QDialog; in this plain window keyPressEvent handles
    // Enter and falls back to this button.
    cmdSearch_->setDefault(true);

    platform::setLabelFor(label1_, drvList_);
    platform::setLabelFor(label2_, text2_);
    platform::setLabelFor(lblCriteria_, txtSearchSpec_);
    platform::setLabelFor(lblfound_, lstFoundFiles_);

    QWidget* order[] = {cmdSearch_, cmdExit_, txtSearchSpec_, filList_, dirList_,
                        lstFoundFiles_, text1_, drvList_, text2_, command1_};
    // Links each widget to the next, one tab chain from cmdSearch_ to command1_.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    cmdSearch_->setFocus();

    // A separate top-level window, shown over the installer while a search or reset runs.
    busy_ = new Form1(currentFolder_);

    // The search sets this caption to Cancel before it runs and its pump hook processes events, so
    // a click during a search only lowers searchActive_.
    connect(cmdExit_, &QPushButton::clicked, this, [this] {
        if (cmdExit_->text() == kExitCaption)
            endProgram();
        else
            searchActive_ = 0;  // the running search stops at its next folder
    });
    connect(cmdSearch_, &QPushButton::clicked, this, [this] { searchClicked(); });
    connect(lstFoundFiles_, &QListWidget::itemClicked, this, [this] { chooseTarget(); });
    connect(command1_, &QPushButton::clicked, this, [this] {
        // A package too large to hold in memory fails here without writing anything.
        try {
            unpackClicked();
        } catch (const std::exception&) {
            platform::showMessage(QStringLiteral("OPERATIUNE ESUATA"), platform::kAttentionTitle,
                                  platform::MessageIcon::Critical);
        }
    });
    // A new pattern re-lists the files of the same start folder at once.
    connect(txtSearchSpec_, &QLineEdit::textChanged, this, [this] { setDirPath(dirPath_); });
    connect(drvList_, &QComboBox::activated, this, [this] { driveChanged(); });
    // Leaving the drive list moves the start folder to the shown drive's root, replacing any
    // folder driveChanged chose; since searchClicked lets queued focus changes run first, a search
    // started straight from the drive list begins at that root.
    platform::onFocusLost(drvList_, [this] { goToDriveRoot(); });
    platform::onFocusGained(command1_, [this] { picture3_->show(); });
    platform::onFocusLost(command1_, [this] { picture3_->hide(); });

    // The drive of currentFolder_ is selected, appended if driveRoots lacks it, and the folder
    // lists start on currentFolder_ itself.
    refreshDrives();
    selectDrive(driveOf(currentFolder_, driveRoots()));
    setDirPath(dirPath_);
}

void Form3::load()
{
    // The package name is read once; the instruction texts each time they are shown.
    packageName_ = packageName(PackageBytes::readFrom(currentFolder_));
    setWindowTitle(windowCaption(packageName_));
    showInstructions(false);
}

void Form3::showInstructions(bool second)
{
    // Read on every call because an unpacking changes currentFolder_, after which the texts come
    // from the target's package. The first text is shown before a search and after a reset, the
    // second once a search ends.
    const PackageBytes package = PackageBytes::readFrom(currentFolder_);
    text1_->setPlainText(
        shownText(second ? secondInstructionText(package) : firstInstructionText(package)));
}

void Form3::activate()
{
    // Activations that arrive while the program ends change nothing.
    if (ending_)
        return;
    refreshDrives();
    // Each activation replaces any pattern the user typed with the package's program file name.
    txtSearchSpec_->setText(programFileName(packageName_));
}

void Form3::endProgram()
{
    // Raised first so the search hooks, activate, goToDriveRoot and a later close all see the
    // program ending; a running search stops at its next check and searchClicked then returns
    // without touching the window.
    ending_ = true;
    searchActive_ = 0;
    busy_->hide();
    if (endHook())
        endHook()();
    else
        QCoreApplication::quit();
}

void Form3::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The close is always accepted; the check keeps endProgram to one run when the hook or quit
    // closes this window again.
    if (!ending_)
        endProgram();
}

void Form3::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button, else the window's default button "Continua".
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        (button && button->isVisible() ? button : cmdSearch_)->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- Start-folder lists -------------------------------------------------------------

void Form3::refreshDrives()
{
    // The shown drive survives the rebuild: if driveRoots no longer reports it, selectDrive
    // appends it again. The blocker keeps the clear and refill from emitting drvList_'s signals.
    const QString shown = shownDrive();
    const QStringList roots = driveRoots();
    const QSignalBlocker block(drvList_);
    drvList_->clear();
    drvList_->addItems(roots);
    if (!shown.isEmpty())
        selectDrive(shown);
}

void Form3::selectDrive(const QString& root)
{
    const QSignalBlocker block(drvList_);
    int index = drvList_->findText(root);
    // A root missing from the list is appended and selected rather than rejected.
    if (index < 0) {
        drvList_->addItem(root);
        index = drvList_->count() - 1;
    }
    drvList_->setCurrentIndex(index);
}

QString Form3::shownDrive() const
{
    return drvList_->currentText();
}

bool Form3::setDirPath(const QString& path)
{
    // Normalised before the check, e.g. "C:/a/../b/" becomes "C:/b". On failure nothing changes
    // and false lets the caller restore the drive list; on success both lists are rebuilt, files
    // filtered by the current pattern.
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    if (!canEnter(folder))
        return false;
    dirPath_ = folder;
    dirList_->clear();
    dirList_->addItems(subfolders(folder));
    filList_->clear();
    filList_->addItems(matchingFiles(folder, txtSearchSpec_->text()));
    return true;
}

void Form3::driveChanged()
{
    // The chosen drive's current folder: the program's own when it lies there, else its
    // root. A drive that cannot be read puts the list back on the folder list's drive.
    const QString root = shownDrive();
    const QString target = driveOf(currentFolder_, driveRoots()) == root ? currentFolder_ : root;
    if (!setDirPath(target))
        selectDrive(driveOf(dirPath_, driveRoots()));
}

void Form3::goToDriveRoot()
{
    // The drive list may lose focus while the window shuts down, hence the guard.
    if (!ending_)
        setDirPath(shownDrive());
}

// ---- Search, reset, choice of the target folder ---------------------------------------

void Form3::searchClicked()
{
    // A second search inside a running one would list the same folders twice.
    if (searching_ || ending_)
        return;
    // Focus moves queued just before the click (the drive list's) take effect first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Shown for a reset as well as a search; every way out hides it, endProgram included.
    busy_->show();
    if (cmdSearch_->text() == kResetCaption) {
        resetSearch();
        refreshDrives();
        busy_->hide();
        return;
    }

    // Set before the run, so a click or Enter that arrives through the pump hook returns at once
    // from the check above.
    searching_ = true;
    picture2_->show();
    platform::showCaptionNow(cmdExit_, kCancelCaption);
    const QString pattern = txtSearchSpec_->text();
    FolderSearch search;
    FolderSearch::Hooks hooks;
    // Unlike the call above this pump lets user input through, which is what delivers Cancel, Exit
    // and close to a running search.
    hooks.pump = [] { QCoreApplication::processEvents(); };
    hooks.stopRequested = [this] { return searchActive_ == 0 || ending_; };
    hooks.found = [this](const QString& entry) {
        // A program folder found holds one version whole from here on, whether or not the
        // package then goes there: an unpacking that a kill cut short is finished or undone.
        common::recoverInstallation(QDir::cleanPath(entry));
        lstFoundFiles_->addItem(entry);
        // Written with a leading space, so after three finds it reads " 3"; a reset writes "0"
        // without one.
        lblCount_->setText(QLatin1Char(' ') + QString::number(++foundCount_));
    };
    // Cancel and endProgram set it back to 0, which stopRequested reads.
    searchActive_ = -1;
    const FolderSearch::End end = search.run(dirPath_, pattern, hooks);
    searching_ = false;
    if (ending_)
        return;  // the program is ending: nothing of the search's close runs
    // Running out of memory only adds a message; the folders found so far stay listed and the
    // search closes as usual.
    if (end == FolderSearch::End::OutOfMemory)
        platform::showMessage(QStringLiteral("Eroare de sistem - ABANDONARE cautare"),
                              QStringLiteral("update"));

    setDirPath(dirPath_);
    // From here a second click on this button resets the results instead of searching again.
    platform::showCaptionNow(cmdSearch_, kResetCaption);
    cmdSearch_->setFocus();
    platform::showCaptionNow(cmdExit_, kExitCaption);
    showInstructions(true);
    busy_->hide();
    activateWindow();
    // The folders that could not be read, in one message once the search is over.
    if (search.unreadableCount() > 0)
        platform::showMessage(unreadableFoldersText(search.firstUnreadable(), search.unreadableCount()),
                              kDataAtRiskTitle, platform::MessageIcon::Critical);
}

// Brings back the opening state, except that the start folder is currentFolder_, which after an
// unpacking is the target folder.
void Form3::resetSearch()
{
    lstFoundFiles_->clear();
    foundCount_ = 0;
    lblCount_->setText(QStringLiteral("0"));
    searchActive_ = 0;
    picture2_->hide();
    platform::showCaptionNow(cmdSearch_, kSearchCaption);
    platform::showCaptionNow(cmdExit_, kExitCaption);
    setDirPath(currentFolder_);
    // Run after setDirPath so the drive matches the folder the lists show, even when
    // currentFolder_ could not be entered and dirPath_ kept its old value.
    selectDrive(driveOf(dirPath_, driveRoots()));
    command1_->hide();
    showInstructions(false);
}

void Form3::chooseTarget()
{
    QListWidgetItem* item = lstFoundFiles_->currentItem();
    // Text2 stays editable, so the path can be changed before unpacking; with no current item it
    // is emptied.
    text2_->setText(item ? item->text() : QString());
    command1_->show();
}

// ---- Unpacking ------------------------------------------------------------------------

void Form3::unpackClicked()
{
    picture3_->show();
    const QString typed = text2_->text();
    const QString target = targetFolderPath(typed, currentFolder_);
    // An empty result or a path that is not an existing folder stops here, before the package is
    // read.
    if (target.isEmpty() || !QFileInfo(target).isDir()) {
        platform::showMessage(QStringLiteral("Locatia selectata nu exista: ") + typed,
                              platform::kAttentionTitle, platform::MessageIcon::Critical);
        return;
    }
    bool read = false;
    // Read again from currentFolder_, so a second unpacking reads the package in the last target
    // folder.
    const PackageBytes package = PackageBytes::readFrom(currentFolder_, &read);
    if (!read) {
        platform::showMessage(QStringLiteral("Pachetul UPDATE.MCO nu poate fi citit."),
                              platform::kAttentionTitle, platform::MessageIcon::Critical);
        return;
    }
    const UnpackResult result = unpackPackage(package, target, [this](const QString& line) {
        picture3_->setText(line);
        // repaint paints at once; the unpacking runs on this thread without returning to the event
        // loop, so a queued update would show nothing until it ends.
        picture3_->repaint();
    });
    if (!result.ok) {
        const QString text = unpackFailureText(result);
        // The last progress line is cleared so it is not left beside the failure message.
        picture3_->clear();
        platform::showMessage(text, platform::kAttentionTitle, platform::MessageIcon::Critical);
        return;
    }
    platform::showMessage(
        QStringLiteral("Operatiune efectuata. Atentie la instructiunile din stanga sus."),
        QStringLiteral("SUCCES DEPLIN"), platform::MessageIcon::Exclamation);
    // The target folder becomes the folder the installer works in: later readings of the
    // package look there, and the updater starts there.
    currentFolder_ = target;
    // currentFolder_ is already the target, so even when the updater cannot start the window reads
    // the target's package from now on.
    if (!platform::startSuiteProgram(currentFolder_, QStringLiteral("update.exe")))
        platform::showMessage(QStringLiteral("Programul update nu a putut fi pornit din locatia selectata: ") +
                                  currentFolder_,
                              platform::kAttentionTitle, platform::MessageIcon::Critical);
}

}  // namespace installer
