// The redenomination window (TRANSFER BALANTA.. DENOMINARE): converts a month balance, or
// the archived balance of a month, into DENOMINARE_BAL at 10,000 to 1 and books the
// rounding differences on the account typed in Text2.
#pragma once

#include "common/months.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace talmer {

class TRANSFER_D : public QWidget {
    Q_OBJECT
public:
    explicit TRANSFER_D(const QString& workingFolder, QWidget* parent = nullptr);

    const common::Month* month() const { return month_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseMonth();
    void redenominate();

    QString folder_;
    const common::Month* month_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QRadioButton* option1_ = nullptr;
};

}  // namespace talmer
