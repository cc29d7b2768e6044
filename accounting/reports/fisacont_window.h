// The account sheet window FISACONT: the period boxes, the account box filled by the
// period extraction, the text sheet, the browser page and printing.
#pragma once

#include <QString>
#include <QVector>
#include <QWidget>
#include <memory>
#include <optional>

#include "accounting/processing/opened_database.h"
#include "common/chart.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace platform {
class Database;
}

namespace talmer {

struct SheetRequest;

class FISACONT : public QWidget {
    Q_OBJECT
public:
    explicit FISACONT(const QString& workingFolder, QWidget* parent = nullptr);
    ~FISACONT() override;

    // The notice that tells the extraction may take long.
    static QString noticeText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void wire();
    void loadChart();
    void validateDate(QLineEdit* box, QWidget* next);
    void clearAccountBox();
    void runExtraction();
    void showSheet();
    void exportBrowser();
    void print();
    void showNotice(int intervalMs);
    SheetRequest request() const;
    // The request of the text sheet and of the browser page, once the period and the
    // account are given and the chart was read whole; otherwise its message, and nothing.
    std::optional<SheetRequest> checkedRequest() const;
    // TALMER.MDB for a step: the one the window holds, or opened again now when it holds none.
    platform::Database& database();

    QString folder_;
    OpenedDatabase db_;  // TALMER.MDB, opened by the first step that needs it
    QVector<common::AccountLine> chart_;
    bool chartWhole_ = false;  // the chart list holds every record of CONTURI.MCO

    QPlainTextEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* text6_ = nullptr;
    QLineEdit* text7_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
    QLabel* text5_ = nullptr;
    QTimer* timer1_ = nullptr;
};

}  // namespace talmer
