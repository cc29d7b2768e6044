// The common frame of the journal and balance transfer windows: a source month box, a
// target month box, the year of an archived month and the "from the archive" tick; OK
// runs the transfer of the window.
#pragma once

#include "common/months.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class Database;
}

namespace talmer {

class MonthTransferWindow : public QWidget {
    Q_OBJECT
public:
    const common::Month* source() const { return source_; }
    const common::Month* target() const { return target_; }

protected:
    // The transfer of a window on checked choices; true when it was done.
    using FromMonth = std::function<bool(platform::Database& db, const common::Month& source,
                                         const common::Month& target)>;
    using FromArchive =
        std::function<bool(platform::Database& db, const QString& monthCode,
                           const QString& yearText, const common::Month& target)>;

    MonthTransferWindow(const QString& workingFolder, const QString& caption,
                        const QString& failureText, FromMonth fromMonth, FromArchive fromArchive,
                        QWidget* parent);

    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;

private:
    void runTransfer();

    QString folder_;
    QString failureText_;
    FromMonth fromMonth_;
    FromArchive fromArchive_;
    const common::Month* source_ = nullptr;
    const common::Month* target_ = nullptr;
};

// TRANSFER JURNAL: a month journal replaced by another month's or by an archived month's notes.
class TRANSFER_J : public MonthTransferWindow {
    Q_OBJECT
public:
    explicit TRANSFER_J(const QString& workingFolder, QWidget* parent = nullptr);
};

// TRANSFER BALANTA: a month balance replaced by another month's or by an archived balance.
class TRANSFER_B : public MonthTransferWindow {
    Q_OBJECT
public:
    explicit TRANSFER_B(const QString& workingFolder, QWidget* parent = nullptr);
};

}  // namespace talmer
