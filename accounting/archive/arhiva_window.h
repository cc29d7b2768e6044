// The month archive window (SALVARE IN ARHIVA): archives the journal and the balance of
// one month, or of all twelve months, under the year typed in Text1.
#pragma once

#include "common/months.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace talmer {

class arhiva : public QWidget {
    Q_OBJECT
public:
    explicit arhiva(const QString& workingFolder, QWidget* parent = nullptr);

    // The month chosen by Combo1; nullptr before the first choice.
    const common::Month* month() const { return month_; }

private:
    void chooseMonth();
    void runArchive();

    QString folder_;
    const common::Month* month_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QLineEdit* text1_ = nullptr;
};

}  // namespace talmer
