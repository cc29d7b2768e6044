// The main menu of TALMER (window Form1): journal, processing, reports (or the report
// program), settings, and CLOSE, which frees the instance mark and ends the program.
#pragma once

#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;

namespace talmer {

// The report program switch: a click sets it, a double click clears it.
class ReportSwitch : public QRadioButton {
    Q_OBJECT
public:
    explicit ReportSwitch(QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(const QString& workingFolder, QWidget* parent = nullptr);
    // The main menu lives as long as the program: gone, it frees the instance mark this
    // process holds.
    ~Form1() override;

    // First showing: runs the separator test on RAP and shows the menu. Returns false
    // when the test could not run: the message is shown, the instance mark is freed and
    // the program must end.
    bool showFirst();
    bool reportSwitchSet() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void openJournal();
    void openProcessing();
    void openReports();
    void openSettings();
    bool chartTest();

    QString folder_;
    ReportSwitch* option1_ = nullptr;
    bool namePainted_ = false;
    bool closing_ = false;
};

// What closing the main menu calls to end the program (QCoreApplication::quit by
// default). Tests replace it; returns the previous hook.
using QuitHook = std::function<void()>;
QuitHook setQuitHook(QuitHook hook);

}  // namespace talmer
