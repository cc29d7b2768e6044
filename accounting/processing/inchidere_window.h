// The closing-scheme editor: writes a closing scheme, loads a saved one by its name and
// saves it under a name (asking before it overwrites a saved scheme).
#pragma once

#include "accounting/processing/opened_database.h"
#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QPlainTextEdit;

namespace common {
class StoredBox;
}

namespace talmer {

// Said when a save would store an empty text over a saved scheme; nothing is stored.
inline constexpr const char* kSchemeTextEmptyText = "Textul schemei este gol. Nu am salvat nimic.";
// The same, where the text is empty because the read of the chosen scheme failed.
inline constexpr const char* kSchemeNotReadText =
    "Schema aleasa nu a putut fi citita. Nu am salvat nimic.";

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
    QPlainTextEdit* text1_ = nullptr;
    // The scheme text box: a scheme brought into it and left as it showed is saved as it
    // is stored; a changed text as typed.
    std::unique_ptr<common::StoredBox> scheme_;
    QComboBox* combo1_ = nullptr;
    bool namesRead_ = false;  // the list holds the saved schemes' names
    // The name of the scheme last chosen when it could not be read: the box was emptied and
    // holds none of it.
    std::optional<QString> unreadName_;
    bool firstReadDone_ = false;  // the read after the first show has ended
};

}  // namespace talmer
