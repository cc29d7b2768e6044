// REDEFINIRI: copies TALMER.MDB into a typed folder under the day's date and, after the
// copy, replaces the database by its template or removes one archived year.
#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

#include "accounting/settings/redefinitions.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace talmer {

class Form25 : public QWidget {
    Q_OBJECT
public:
    explicit Form25(const QString& workingFolder, QWidget* parent = nullptr);

    // Where the day that names the copy comes from, asked at each operation (the system's
    // date unless a test sets another clock): a window left open past midnight names its
    // copy after the day it is made.
    void setClock(std::function<QDate()> today) { today_ = std::move(today); }

private:
    void execute();
    void finish();   // closes the window, then the closing message
    void failure();  // the operation did nothing; the window stays open
    void inUse();    // another program holds the database: nothing done, the window stays open
    void report(RedefinitionResult result);  // the closing message of a copy or a removal

    QString folder_;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
    // The controls, in the order they are made, which is the order Tab follows.
    QLabel* label5_ = nullptr;
    QLabel* label7_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label1_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QLabel* label4_ = nullptr;
    QRadioButton* option3_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label2_ = nullptr;
    QRadioButton* option2_ = nullptr;
    // The window's two data bindings, shown as framed bars bearing their names.
    QLabel* arhiva_ = nullptr;
    QLabel* balanta_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command1_ = nullptr;
};

}  // namespace talmer
