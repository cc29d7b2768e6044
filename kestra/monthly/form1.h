// The report window of KESTRA ("RAPOARTE CONTABILITATE"): the month, period, group-level
// and layout inputs, the four balance reports, the footer offset and REFRESH.
#pragma once

#include "kestra/monthly/report_run.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace platform::report {
class PreviewWindow;
}

namespace kestra {

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(const QString& workingFolder, QWidget* parent = nullptr);
    ~Form1() override;

    int footerOffset() const { return footerOffset_; }
    // The preview of a layout (by layout name) while it is open; nullptr otherwise.
    platform::report::PreviewWindow* preview(const QString& layoutName) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Run = std::optional<PreparedReport> (*)(const QString&, const ReportInputs&);
    void buildControls();
    void activated();
    void saveFooterOffset();
    void checkDateBox(QLineEdit* box);
    void runReport(QPushButton* button, Run run);
    void showReport(const PreparedReport& report);
    void refresh();

    QString workdir_;
    QDate startDate_;
    int footerOffset_ = 0;
    bool scrollMoved_ = false;
    bool working_ = false;  // a report run or REFRESH is in hand
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QLineEdit* text4_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QScrollBar* hscroll_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command12_ = nullptr;
    QPushButton* command14_ = nullptr;
    QPushButton* command15_ = nullptr;
    QPushButton* command4_ = nullptr;
    QHash<QString, QPointer<platform::report::PreviewWindow>> previews_;
};

// The message of a report layout that cannot be shown; the program ends after it.
QString LayoutErrorText();

// The program's start: finishes or undoes an installation cut short in the working folder
// (common::settleInstallationAtStart: null, after its message, when it cannot), reads the
// company settings of the working folder once, then creates the report window and shows
// it (not modal). The window deletes itself on close.
Form1* StartReportProgram(const QString& workingFolder);

}  // namespace kestra
