// The closing-scheme editor: writes a closing scheme, loads a saved one by its name and
// saves it under a name (asking before it overwrites a saved scheme).
#pragma once

#include "accounting/processing/opened_database.h"
#include "platform/db_stored.h"

#include <QWidget>
#include <optional>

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
    OpenedDatabase db_;  // TALMER.MDB, opened again by a step that finds it closed
    // The scheme text last brought into the box, as stored, and the box's text then: while
    // the box still shows it, a save writes the text back as it was stored.
    std::optional<platform::StoredValue> chosenText_;
    QString shownText_;
    QPlainTextEdit* text1_ = nullptr;
    QComboBox* combo1_ = nullptr;
};

}  // namespace talmer
