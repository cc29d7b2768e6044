// The totalling accounts list as the window edits it: a grid of account/name rows with
// append, change, insert and delete, the import of the shipped synthetic account list,
// and the save that replaces the table TOTALIZARI (the first of equal accounts kept). A
// loaded cell the accountant did not change goes back as it was stored.
#pragma once

#include "accounting/processing/text_pair_grid.h"
#include "platform/db_stored.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace platform {
class Database;
}

namespace talmer {

inline constexpr const char* kTotallingTable = "TOTALIZARI";
inline constexpr const char* kSyntheticListFile = "cont_tot.mco";
inline constexpr int kSyntheticListLimit = 449;

class TotallingGrid : public TextPairGrid {
    Q_OBJECT
public:
    static constexpr int kSpareRows = 19;  // empty rows after a loaded table

    explicit TotallingGrid(QObject* parent = nullptr);

    // Fills the grid from TOTALIZARI in table order, each cell with its value as stored;
    // throws platform::DbError, leaving the grid as it was.
    void load(platform::Database& db);
    // Replaces the list by the records of cont_tot.mco (at most 449). Returns false,
    // leaving the grid as it was, when the file cannot be read.
    bool importSyntheticList(const QString& workingFolder);

    int listCount() const { return count_; }  // N
    const QStringList& accountChoices() const { return choices_; }

    // The values written by ADAUG, MODIFIC and INSERT from the typed texts.
    static QString typedAccount(const QString& text);
    static QString typedName(const QString& text);

    // ADAUG, MODIFIC and INSERT write the boxes' cells: a cell that holds its stored value
    // as it stands, a typed one as typedAccount and typedName make it.
    void append(const common::StoredCell& account, const common::StoredCell& name);
    void modify(const common::StoredCell& account, const common::StoredCell& name);
    void insert(const common::StoredCell& account, const common::StoredCell& name);
    void remove();

    // First row 1..N whose account equals `text` exactly; 0 when none.
    int findAccount(const QString& text) const;
    void mark(int row);  // the account cell of `row` shows green
    bool isMarked(int row) const { return marked_.contains(row); }

    // The rows the save stores: a cell that still shows what was loaded goes as it was
    // stored (storage class and bytes); a changed cell as the save makes it from the grid's
    // text (the account's first 10 characters, the name stripped and cut to 100), null when
    // it holds only blanks.
    struct SavePlan {
        struct Row {
            platform::StoredValue account;
            platform::StoredValue name;
        };
        QVector<Row> rows;        // to be stored, in grid order
        QStringList duplicates;   // the message of each refused row
    };
    SavePlan planSave() const;

protected:
    QVariant background(int row, int column) const override;

private:
    void ensureRows(int rows);
    void setRow(int row, const common::StoredCell& account, const common::StoredCell& name);
    static PairRow keptRow(const common::StoredCell& account, const common::StoredCell& name);

    int count_ = 0;
    QStringList choices_;
    QSet<int> marked_;
};

// Replaces every row of TOTALIZARI by the planned rows, in one transaction.
// Throws platform::DbError; the table is then unchanged.
void StoreTotallingRows(platform::Database& db, const QVector<TotallingGrid::SavePlan::Row>& rows);

}  // namespace talmer
