// The windows that empty one month's journal (Form2) or balance (Form3): a month box,
// OK and CLOSE. The month is chosen when the box loses the focus, and again by OK, which
// empties the table of the month that the box shows.
#pragma once

#include "accounting/settings/month_clear.h"

#include <QColor>
#include <QWidget>

class QComboBox;

namespace common {
struct Month;
}

namespace talmer {

class MonthClearWindow : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        const char* caption;      // window title
        const char* instruction;  // Label1
        const char* binding;      // name of the data binding shown on the window
        QString abandonTitle = QStringLiteral("ATENTIE!");  // title of the abandon message
        // Background colours of the window, Label1, Label7, OK and CLOSE; a colour left
        // invalid keeps the style's own.
        QColor window = {};
        QColor label1 = {};
        QColor label7 = {};
        QColor ok = {};
        QColor close = {};
    };
    MonthClearWindow(const QString& workingFolder, MonthTableKind kind, const Texts& texts,
                     QWidget* parent = nullptr);

    // The month accepted by the last month choice or OK; nullptr before any.
    const common::Month* chosenMonth() const { return month_; }

private:
    void chooseMonth();
    void emptyTable();

    QString folder_;
    MonthTableKind kind_;
    QString abandonTitle_;
    QComboBox* combo1_ = nullptr;
    const common::Month* month_ = nullptr;
};

}  // namespace talmer
