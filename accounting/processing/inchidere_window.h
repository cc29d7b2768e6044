// The closing-scheme editor: writes a closing scheme, loads a saved one by its name and
// saves it under a name (asking before it overwrites a saved scheme).
#pragma once

#include "accounting/processing/opened_database.h"

#include <QWidget>

class QComboBox;
class QPlainTextEdit;

namespace talmer {

class INCHIDERE : public QWidget {
    Q_OBJECT
public:
    explicit INCHIDERE(const QString& workingFolder, QWidget* parent = nullptr);
    ~INCHIDERE() override;

private:
    void fillNames();
    void chooseName(const QString& name);
    void saveAndClose();

    QString folder_;
    OpenedDatabase db_;  // with why it is missing
    QPlainTextEdit* text1_ = nullptr;
    QComboBox* combo1_ = nullptr;
};

}  // namespace talmer
