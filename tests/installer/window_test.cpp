// The installer window offscreen: load, search, choice of the target folder, unpacking
// and the start of the updater; a refused package; the reset and the exit.
#include "installer/form3.h"
#include "installer/search.h"
#include "fake_folders.h"
#include "package_writer.h"

#include "platform/messages.h"
#include "platform/shell.h"
#include "support/workdir.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace installertest;

namespace {

template <typename T>
T* child(QWidget& window, const char* name)
{
    T* w = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A working folder holding the package, and below it the program's folder "prog"
// (the program file without suffix, as programs are named here) and an empty "alt".
struct InstallerFixture : ::testing::Test {
    testsupport::TempWorkdir dir{false};
    platform::ScriptedMessages messages;
    QStringList shellCalls;
    int ends = 0;
    platform::ShellHook previousShell;
    installer::ProgramEndHook previousEnd;
    QByteArray exe = pattern(1500);

    void SetUp() override
    {
        QDir(dir.path()).mkpath("prog");
        QDir(dir.path()).mkpath("alt");
        dir.write("prog/EXEMPLU", "old program");
        previousShell = platform::setShellHook([this](const QString& action, const QString& target) {
            shellCalls << action + " " + target;
            return true;
        });
        previousEnd = installer::setProgramEndHook([this] { ++ends; });
    }
    void TearDown() override
    {
        platform::setShellHook(previousShell);
        installer::setProgramEndHook(previousEnd);
    }
    void writePackage(const std::vector<PackageFile>& files)
    {
        dir.write("UPDATE.MCO", makePackage("EXEMPLU", "Primul pas\r\nal doilea", "Gata", files));
    }
    // Shows the window and runs a search from the working folder; chooses the first entry.
    void searchAndChoose(installer::Form3& form)
    {
        form.show();
        testsupport::pumpEvents();
        child<QPushButton>(form, "cmdSearch")->click();
        testsupport::pumpEvents();
        auto* list = child<QListWidget>(form, "lstFoundFiles");
        ASSERT_EQ(list->count(), 1);
        list->setCurrentRow(0);
        emit list->itemClicked(list->item(0));
    }
};

}  // namespace

TEST_F(InstallerFixture, MainPathSearchesUnpacksAndStartsTheUpdater)
{
    writePackage({file("EXEMPLU.EXE", exe), file("NOTA.TXT", "nota"), file("update.exe", "new updater")});
    installer::Form3 form(dir.path());
    form.show();
    testsupport::pumpEvents();
    EXPECT_EQ(form.windowTitle(), "UPDATE-EXEMPLU");
    EXPECT_TRUE(child<QTextEdit>(form, "Text1")->toPlainText().startsWith("Primul pas\nal doilea"));
    EXPECT_EQ(child<QLineEdit>(form, "txtSearchSpec")->text(), "EXEMPLU.exe");
    EXPECT_FALSE(child<QWidget>(form, "Picture2")->isVisible());
    EXPECT_FALSE(child<QPushButton>(form, "Command1")->isVisible());

    child<QPushButton>(form, "cmdSearch")->click();
    testsupport::pumpEvents();
    auto* list = child<QListWidget>(form, "lstFoundFiles");
    ASSERT_EQ(list->count(), 1);
    const QString target = dir.path() + "/prog/";
    EXPECT_EQ(list->item(0)->text(), target);
    EXPECT_EQ(child<QLabel>(form, "lblCount")->text(), " 1");
    EXPECT_EQ(child<QPushButton>(form, "cmdSearch")->text(), "&Reset");
    EXPECT_EQ(child<QPushButton>(form, "cmdExit")->text(), "E&xit");
    // The names read out for the buttons are their captions of now.
    EXPECT_EQ(child<QPushButton>(form, "cmdSearch")->accessibleName(), "Reset");
    EXPECT_EQ(child<QPushButton>(form, "cmdExit")->accessibleName(), "Exit");
    EXPECT_TRUE(child<QTextEdit>(form, "Text1")->toPlainText().startsWith("Gata"));
    EXPECT_TRUE(child<QWidget>(form, "Picture2")->isVisible());

    list->setCurrentRow(0);
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(child<QLineEdit>(form, "Text2")->text(), target);
    ASSERT_TRUE(child<QPushButton>(form, "Command1")->isVisible());
    EXPECT_TRUE(shellCalls.isEmpty());

    child<QPushButton>(form, "Command1")->click();
    // The program and the updater are replaced under their names here, without ".exe".
    EXPECT_EQ(dir.read("prog/EXEMPLU"), exe);
    EXPECT_FALSE(dir.exists("prog/EXEMPLU.EXE"));
    EXPECT_EQ(dir.read("prog/update"), "new updater");
    EXPECT_EQ(dir.read("prog/NOTA.TXT"), "nota");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Operatiune efectuata. Atentie la instructiunile din stanga sus.");
    EXPECT_EQ(messages.shown()[0].title, "SUCCES DEPLIN");
    EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(shellCalls, QStringList{"start " + dir.path() + "/prog/update"});
    EXPECT_EQ(child<QLabel>(form, "Picture3")->text(), "FINISH");
    EXPECT_EQ(form.currentFolder(), dir.path() + "/prog");

    // The reset returns to the start state; the package is now looked for in the target.
    dir.write("prog/UPDATE.MCO", makePackage("EXEMPLU", "Din tinta", "", {file("A", "a")}));
    child<QPushButton>(form, "cmdSearch")->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(child<QLabel>(form, "lblCount")->text(), "0");
    EXPECT_FALSE(child<QWidget>(form, "Picture2")->isVisible());
    EXPECT_FALSE(child<QPushButton>(form, "Command1")->isVisible());
    EXPECT_EQ(child<QPushButton>(form, "cmdSearch")->text(), "Continua");
    EXPECT_EQ(child<QLineEdit>(form, "Text2")->text(), target);
    EXPECT_TRUE(child<QTextEdit>(form, "Text1")->toPlainText().startsWith("Din tinta"));
    EXPECT_EQ(form.startFolder(), dir.path() + "/prog");
    EXPECT_EQ(ends, 0);
}

TEST_F(InstallerFixture, RefusedPackageWritesNothingAndStartsNothing)
{
    writePackage({file("EXEMPLU.EXE", exe), file("..\\ESC.TXT", "x")});
    installer::Form3 form(dir.path());
    searchAndChoose(form);
    child<QPushButton>(form, "Command1")->click();
    EXPECT_EQ(dir.read("prog/EXEMPLU"), "old program");
    EXPECT_FALSE(dir.exists("prog/EXEMPLU.EXE"));
    EXPECT_FALSE(dir.exists("ESC.TXT"));
    EXPECT_EQ(messages.texts(),
              QStringList{"Fisierul ..\\ESC.TXT din pachet nu poate fi scris in locatia selectata. "
                          "Nu s-a scris niciun fisier."});
    EXPECT_TRUE(shellCalls.isEmpty());

    // A truncated package and a folder that does not exist are refused the same way.
    messages.clear();
    dir.write("UPDATE.MCO", makePackage("EXEMPLU", "", "", {file("A", exe)}).chopped(1));
    child<QPushButton>(form, "Command1")->click();
    child<QLineEdit>(form, "Text2")->setText(dir.path() + "/nu-exista/");
    child<QPushButton>(form, "Command1")->click();
    EXPECT_EQ(messages.texts(),
              (QStringList{"Pachetul UPDATE.MCO este incomplet. Nu s-a scris niciun fisier.",
                           "Locatia selectata nu exista: " + dir.path() + "/nu-exista/"}));
    EXPECT_FALSE(dir.exists("prog/A"));
    EXPECT_TRUE(shellCalls.isEmpty());
    EXPECT_EQ(form.currentFolder(), dir.path());
}

// A package carrying a file named like the unpacking's own list, under any case, or one
// reached through a link inside the folder, is refused whole: nothing is written, no
// success is shown and the updater is not started.
TEST_F(InstallerFixture, PackageNamingTheListOrALinkedFolderIsRefusedWhole)
{
    ASSERT_TRUE(QFile::link(dir.file("prog"), dir.file("prog/self")));
    for (const char* name : {"INSTALARE.LST", "instalare.lst", ".\\Instalare.Lst", "self\\NOTA.TXT"}) {
        SCOPED_TRACE(name);
        messages.clear();
        writePackage({file("EXEMPLU.EXE", exe), file("NOTA.TXT", "nota"), file(name, "REPLACING\nALTUL\t\n")});
        dir.write("prog/ALTUL", "not in the package");
        installer::Form3 form(dir.path());
        searchAndChoose(form);
        child<QPushButton>(form, "Command1")->click();
        EXPECT_EQ(messages.texts(), QStringList{"Fisierul " + QString::fromLatin1(name) +
                                                " din pachet nu poate fi scris in locatia selectata. "
                                                "Nu s-a scris niciun fisier."});
        EXPECT_EQ(dir.read("prog/EXEMPLU"), "old program");
        EXPECT_EQ(dir.read("prog/ALTUL"), "not in the package");
        EXPECT_EQ(QDir(dir.file("prog")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"ALTUL", "EXEMPLU", "self"}));
        EXPECT_TRUE(shellCalls.isEmpty());
    }
}

// The search finishes or undoes an installation that a kill cut short in a program folder
// it finds, before the folder is used: the old program put back, the file the
// installation added removed, the list gone; the other files of the folder untouched.
TEST_F(InstallerFixture, TheSearchSettlesACutShortInstallationInTheFolderItFinds)
{
    writePackage({file("EXEMPLU.EXE", exe)});
    const struct {
        const char* name;
        const char* list;
        const char* program;
        bool note;
    } cases[] = {
        {"undone", "REPLACING\nEXEMPLU\tEXEMPLU.~77-0\nNOTA.TXT\t\n", "old program", false},
        {"finished", "DONE\nEXEMPLU\tEXEMPLU.~77-0\nNOTA.TXT\t\n", "new program", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("prog/EXEMPLU", "new program");
        dir.write("prog/EXEMPLU.~77-0", "old program");
        dir.write("prog/NOTA.TXT", "new note");
        dir.write("prog/ALTUL", "not installed");
        dir.write("prog/INSTALARE.LST", c.list);
        installer::Form3 form(dir.path());
        form.show();
        testsupport::pumpEvents();
        child<QPushButton>(form, "cmdSearch")->click();
        testsupport::pumpEvents();
        EXPECT_EQ(child<QListWidget>(form, "lstFoundFiles")->count(), 1);
        EXPECT_EQ(dir.read("prog/EXEMPLU"), c.program);
        EXPECT_EQ(dir.exists("prog/NOTA.TXT"), c.note);
        EXPECT_EQ(dir.read("prog/ALTUL"), "not installed");
        EXPECT_FALSE(dir.exists("prog/EXEMPLU.~77-0"));
        EXPECT_FALSE(dir.exists("prog/INSTALARE.LST"));
        EXPECT_TRUE(messages.texts().isEmpty());
        dir.remove("prog/NOTA.TXT");
    }
}

TEST_F(InstallerFixture, UnwritableEntryStopsTheUpdateAndSaysNothingChanged)
{
    // The updater, the second entry, has a folder in its place: the program, written
    // first, stays the old one and the updater is not started.
    writePackage({file("EXEMPLU.EXE", exe), file("update.exe", "new updater"), file("NOTA.TXT", "n")});
    QDir(dir.path()).mkpath("prog/update");
    installer::Form3 form(dir.path());
    searchAndChoose(form);
    child<QPushButton>(form, "Command1")->click();
    EXPECT_EQ(dir.read("prog/EXEMPLU"), "old program");
    EXPECT_FALSE(dir.exists("prog/NOTA.TXT"));
    EXPECT_EQ(QDir(dir.file("prog")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"EXEMPLU", "update"}));
    EXPECT_EQ(messages.texts(),
              QStringList{"Fisierul update.exe nu a putut fi scris in locatia selectata. Actualizarea "
                          "a fost oprita. Nu s-a scris niciun fisier."});
    EXPECT_TRUE(shellCalls.isEmpty());
}

TEST_F(InstallerFixture, TheUpdaterThePackageBringsCanStart)
{
    // A package adding the updater: the file can run and is started for real; a start
    // that fails is reported after the success of the unpacking.
    writePackage({file("update.exe", "#!/bin/sh\nexit 0\n")});
    installer::Form3 form(dir.path());
    searchAndChoose(form);
    platform::setShellHook({});
    child<QPushButton>(form, "Command1")->click();
    EXPECT_TRUE(QFileInfo(dir.file("prog/update")).isExecutable());
    EXPECT_EQ(messages.texts(),
              QStringList{"Operatiune efectuata. Atentie la instructiunile din stanga sus."});

    messages.clear();
    dir.write("prog/UPDATE.MCO", dir.read("UPDATE.MCO"));  // read from there after an unpacking
    platform::setShellHook([](const QString&, const QString&) { return false; });
    child<QPushButton>(form, "Command1")->click();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[1].text,
              "Programul update nu a putut fi pornit din locatia selectata: " + dir.path() + "/prog");
    EXPECT_EQ(messages.shown()[1].icon, platform::MessageIcon::Critical);
}

TEST_F(InstallerFixture, ExitEndsTheProgramCancelOnlyStopsTheSearch)
{
    writePackage({file("A", "a")});
    installer::Form3 form(dir.path());
    form.show();
    testsupport::pumpEvents();
    auto* exit = child<QPushButton>(form, "cmdExit");
    exit->setText("Cancel");  // as during a search
    exit->click();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(form.searchActive(), 0);
    EXPECT_EQ(exit->text(), "Cancel");
    exit->setText("E&xit");
    exit->click();
    EXPECT_EQ(ends, 1);
}

TEST_F(InstallerFixture, MissingPackageStillOpensTheWindow)
{
    installer::Form3 form(dir.path());
    form.show();
    testsupport::pumpEvents();
    EXPECT_TRUE(dir.exists("UPDATE.MCO"));
    // The zero bytes that reads past the end give stay out of the caption.
    EXPECT_EQ(form.windowTitle(), "UPDATE-");
    // Enter presses "Continua", the window's default button.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_EQ(child<QPushButton>(form, "cmdSearch")->text(), "&Reset");
}

TEST_F(InstallerFixture, FoundListHeadingAndTargetBoxReadAsTheyShould)
{
    installer::Form3 form(dir.path());
    form.show();
    // The count stands beside the heading, not over its end, and the heading fits its box.
    auto* heading = child<QLabel>(form, "lblfound");
    auto* count = child<QLabel>(form, "lblCount");
    EXPECT_FALSE(heading->geometry().intersects(count->geometry()));
    EXPECT_LE(QFontMetrics(heading->font()).horizontalAdvance(heading->text()),
              heading->contentsRect().width());
    // Text boxes and lists keep the system's window colours on the yellow window.
    const QColor yellow(255, 255, 0);
    EXPECT_EQ(form.palette().color(QPalette::Window), yellow);
    const QColor boxColour = QApplication::palette().color(QPalette::Base);
    ASSERT_NE(boxColour, yellow);
    for (const char* name : {"Text2", "lstFoundFiles", "drvList"}) {
        QWidget* box = child<QWidget>(form, name);
        EXPECT_EQ(box->palette().color(QPalette::Base), boxColour) << name;
        EXPECT_EQ(box->palette().color(QPalette::Text),
                  QApplication::palette().color(QPalette::Text))
            << name;
    }
    // The instruction box keeps its own navy and white.
    auto* text1 = child<QTextEdit>(form, "Text1");
    EXPECT_EQ(text1->palette().color(QPalette::Base), QColor(0, 0, 128));
    EXPECT_EQ(text1->palette().color(QPalette::Text), QColor(Qt::white));
}

TEST_F(InstallerFixture, TypedFolderIsTrimmedAndTakenAsAFolder)
{
    // Blanks around the text, no final separator, relative to the folder the installer
    // works in: the files still go into that folder, and the updater starts there.
    writePackage({file("NOTA.TXT", "nota")});
    installer::Form3 form(dir.path());
    searchAndChoose(form);
    child<QLineEdit>(form, "Text2")->setText("  prog  ");
    child<QPushButton>(form, "Command1")->click();
    EXPECT_EQ(dir.read("prog/NOTA.TXT"), "nota");
    EXPECT_FALSE(dir.exists("progNOTA.TXT"));
    EXPECT_EQ(shellCalls, QStringList{"start " + dir.path() + "/prog/update"});
}

TEST_F(InstallerFixture, CancelOrCloseDuringTheSearch)
{
    // Folders are walked last to first: "zz" is found first, then the walk is stopped
    // from inside, the way input handled between folders does it.
    writePackage({file("A", "a")});
    QDir(dir.path()).mkpath("zz");
    dir.write("zz/EXEMPLU.exe", "x");
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "cancel");
        installer::Form3 form(dir.path());
        form.show();
        testsupport::pumpEvents();
        auto* list = child<QListWidget>(form, "lstFoundFiles");
        auto* exit = child<QPushButton>(form, "cmdExit");
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, &form, [&] {
            EXPECT_EQ(exit->text(), "Cancel");
            if (close)
                form.close();
            else
                exit->click();
        });
        child<QPushButton>(form, "cmdSearch")->click();
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), dir.path() + "/zz/");
        EXPECT_EQ(form.searchActive(), 0);
        EXPECT_EQ(ends, close ? 1 : 0);
        // A cancelled search ends as every search; a closed window runs none of its end.
        EXPECT_EQ(child<QPushButton>(form, "cmdSearch")->text(), close ? "Continua" : "&Reset");
        EXPECT_EQ(exit->text(), close ? "Cancel" : "E&xit");
    }
}

TEST_F(InstallerFixture, UnreadableFoldersAndOtherFileSystemsGiveOneMessageAtTheEnd)
{
    // Three folders that cannot be read and one other file system, each holding the
    // program: the search lists only "prog", shows no box while it walks, and one at the end.
    writePackage({file("A", "a")});
    for (const char* folder : {"u1", "u2/u3", "mnt"}) {
        QDir(dir.path()).mkpath(folder);
        dir.write(QString(folder) + "/EXEMPLU", "x");
    }
    const installertest::FakeFolders fake(
        {dir.file("u1"), dir.file("u2"), dir.file("alt")}, {dir.file("mnt")});
    installer::Form3 form(dir.path());
    form.show();
    testsupport::pumpEvents();
    auto* list = child<QListWidget>(form, "lstFoundFiles");
    int messagesWhileWalking = 0;
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, &form,
                     [&] { messagesWhileWalking += int(messages.shown().size()); });
    child<QPushButton>(form, "cmdSearch")->click();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), dir.path() + "/prog/");
    EXPECT_EQ(messagesWhileWalking, 0);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Update raporteaza o eroare de sistem in directorul " +
                                            dir.path() + "/u2. Directoare care nu au putut fi citite: 3.");
    EXPECT_EQ(messages.shown()[0].title, "ATENTIE MARE-PERICOL DE ALTERARE DATE");
    EXPECT_EQ(child<QPushButton>(form, "cmdSearch")->text(), "&Reset");
    EXPECT_EQ(child<QPushButton>(form, "cmdExit")->text(), "E&xit");
}

TEST_F(InstallerFixture, StartFolderFollowsTheDriveListAndTheReset)
{
    writePackage({file("A", "a")});
    installer::Form3 form(dir.path());
    form.show();
    form.activateWindow();
    testsupport::pumpEvents();
    auto* drives = child<QComboBox>(form, "drvList");
    const QString drive = drives->currentText();
    EXPECT_EQ(drive, installer::driveOf(dir.path(), installer::driveRoots()));
    EXPECT_EQ(form.startFolder(), dir.path());

    // Choosing the working folder's drive puts the search at that folder; leaving the
    // drive list then moves it to the drive's root.
    drives->setFocus();
    testsupport::pumpEvents();
    emit drives->activated(drives->currentIndex());
    EXPECT_EQ(form.startFolder(), dir.path());
    child<QLineEdit>(form, "Text2")->setFocus();
    testsupport::pumpEvents();
    EXPECT_EQ(form.startFolder(), drive);

    // The reset brings the search back to the working folder and its drive.
    auto* search = child<QPushButton>(form, "cmdSearch");
    search->setText("&Reset");  // as after a search
    search->click();
    EXPECT_EQ(form.startFolder(), dir.path());
    EXPECT_EQ(drives->currentText(), drive);
    EXPECT_EQ(search->text(), "Continua");
}
