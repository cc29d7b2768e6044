// The screen that every updater window shares: the description box Text1, the data
// bindings VECHE (live database) and NOUA (work copy), and the buttons "EXECUTA UPDATE"
// (Command1), "EXIT" (Command2) and the test (Command3). Closing the window, however it
// happens, ends the updater.
#pragma once

#include "platform/twips.h"
#include "updater/accounting/update_run.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

namespace updater {

struct UpdaterFormLayout {
    const char* objectName;
    QString caption;
    int clientWidth, clientHeight;  // twips
    QString description;            // Text1, fixed
    platform::Twips text1;
    double text1Points;
    platform::Twips veche, noua;
    platform::Twips command3;
    QString command3Caption;
    platform::Twips command1, command2;
    bool greenTestButton = false;  // "TEST" drawn green and large
};

class UpdaterForm : public QWidget {
    Q_OBJECT
public:
    UpdaterForm(const QString& workingFolder, UpdaterState& state, const UpdaterFormLayout& layout,
                UpdaterProfile profile, QWidget* parent = nullptr);

    const UpdaterProfile& profile() const { return profile_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Runs at the start of the test (the debt-check windows clear their own flag).
    virtual void beforeTest() {}
    // Called once the subclass has added its own controls.
    void finishBuilding();

    QPushButton* command1() const { return command1_; }
    UpdaterState& state() const { return state_; }
    const QString& folder() const { return folder_; }
    UpdaterProfile profile_;

private:
    void runTest();
    void runUpdate();

    QString folder_;
    UpdaterState& state_;
    QPushButton* command1_ = nullptr;
};

}  // namespace updater
