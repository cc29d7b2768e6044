// The installer window: shows the package's instructions, finds the folders that hold
// the program the package updates, unpacks the package into the chosen folder and
// starts the updater there.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace installer {

class Form1;

// Ends the program (both ways out of the installer window). Tests replace it.
using ProgramEndHook = std::function<void()>;
ProgramEndHook setProgramEndHook(ProgramEndHook hook);

class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(const QString& workingFolder, QWidget* parent = nullptr);
    ~Form3() override;

    // The folder whose package the window reads: the start folder, then the folder of
    // the last complete unpacking.
    const QString& currentFolder() const { return currentFolder_; }
    // The folder where the next search starts.
    const QString& startFolder() const { return dirPath_; }
    // -1 while a search may go on, 0 once it is to stop.
    qint16 searchActive() const { return searchActive_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void load();
    void activate();
    void endProgram();

    // Start-folder lists.
    void refreshDrives();
    void selectDrive(const QString& root);
    QString shownDrive() const;
    bool setDirPath(const QString& path);
    void driveChanged();
    void goToDriveRoot();

    void searchClicked();
    void resetSearch();
    void chooseTarget();
    void unpackClicked();
    void showInstructions(bool second);

    QString currentFolder_;
    QString dirPath_;
    QString packageName_;
    qint16 searchActive_ = 0;
    bool searching_ = false;
    bool ending_ = false;
    int foundCount_ = 0;

    QTextEdit* text1_ = nullptr;
    QLabel* label1_ = nullptr;
    QComboBox* drvList_ = nullptr;
    QLabel* picture3_ = nullptr;
    QWidget* picture1_ = nullptr;
    QLabel* lblCriteria_ = nullptr;
    QLineEdit* txtSearchSpec_ = nullptr;
    QListWidget* filList_ = nullptr;
    QListWidget* dirList_ = nullptr;
    QWidget* picture2_ = nullptr;
    QLabel* lblfound_ = nullptr;
    QLabel* lblCount_ = nullptr;
    QListWidget* lstFoundFiles_ = nullptr;
    QLabel* label2_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* cmdSearch_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    Form1* busy_ = nullptr;
};

}  // namespace installer
