/*
 * Keeps the totalling accounts list in a TextPairGrid whose rows 1..count_ form the list, followed
 * by spare empty rows. load and importSyntheticList replace the whole list and reset the model.
 * The edit methods overwrite or shift rows around current_. planSave turns the rows into stored
 * values, leaving out later duplicates, and StoreTotallingRows writes the result in one
 * transaction. choices_ holds the accounts as last loaded or imported, and marked_ holds the row
 * numbers shown green.
 */
#include "accounting/processing/totalling_list.h"

#include "common/fields.h"
#include "platform/db.h"
#include "platform/file_names.h"
#include "platform/text_decoding.h"

#include <QColor>
#include <optional>

namespace talmer {

namespace {
constexpr int kAccountWidth = 10;
constexpr int kNameWidth = 100;
constexpr int kImportRows = 449;
}  // namespace

TotallingGrid::TotallingGrid(QObject* parent)
    : TextPairGrid(QStringLiteral("CONT"), QStringLiteral("DENUMIREA CONTULUI DE TOTALIZARE"),
                   parent)
{
    // A new grid holds spare rows only, with row 1 current and a list count of 0 until a load or
    // import.
    current_ = 1;
    cells_.resize(kSpareRows);
}

void TotallingGrid::load(platform::Database& db)
{
    platform::Statement st = db.prepare(
        QStringLiteral("SELECT CONT, DENUMIRE FROM %1 ORDER BY rowid")
            .arg(platform::quoteIdentifier(QString::fromLatin1(kTotallingTable))));
    QVector<PairRow> rows;
    while (st.step()) {
        // Each value as stored first: reading a blob as a text converts it in the statement.
        platform::StoredValue account = st.stored(0);
        platform::StoredValue name = st.stored(1);
        rows.append(PairRow{common::StoredCell::loaded(st.text(0), std::move(account)),
                            common::StoredCell::loaded(st.text(1), std::move(name))});
    }
    // Every row is read before the reset, so a DbError thrown while stepping leaves the grid as it
    // was.
    beginResetModel();
    cells_ = rows;
    cells_.resize(rows.size() + kSpareRows);
    count_ = int(rows.size());
    // The last loaded row becomes current, or row 1 when the table is empty.
    current_ = count_ > 0 ? count_ : 1;
    // choices_ is rebuilt from the loaded accounts only; the edit methods do not change it.
    choices_.clear();
    for (const PairRow& row : rows)
        choices_.append(row.account.text());
    // Marks are kept by row number, so they are cleared whenever the list is replaced.
    marked_.clear();
    endResetModel();
}

bool TotallingGrid::importSyntheticList(const QString& workingFolder)
{
    bool ok = false;
    const QString text = platform::readTextFile(
        platform::pathIn(workingFolder, QString::fromLatin1(kSyntheticListFile)), &ok);
    if (!ok)
        return false;
    QVector<PairRow> rows;
    common::FieldReader reader(text);
    // Reading stops after 449 records, at the end of the text, or when no account field can be
    // read; a record without a name field gets an empty name.
    while (!reader.atEnd() && rows.size() < kSyntheticListLimit) {
        const std::optional<QString> account = reader.next();
        if (!account)
            break;
        const QString name = reader.next().value_or(QString());
        // Each field is fitted to its column width (account 10, name 100) before it is stripped.
        rows.append(PairRow{common::StoredCell::typed(common::trimBlanks(common::fitText(*account, kAccountWidth))),
                            common::StoredCell::typed(common::trimBlanks(common::fitText(name, kNameWidth)))});
    }
    beginResetModel();
    cells_ = rows;
    // The imported grid has at least 449 rows: 30 records are followed by 419 empty rows, while
    // 449 records leave none.
    cells_.resize(std::max<int>(kImportRows, int(rows.size())));
    count_ = int(rows.size());
    current_ = 1;
    choices_.clear();
    for (const PairRow& row : rows)
        choices_.append(row.account.text());
    marked_.clear();
    endResetModel();
    return true;
}

QString TotallingGrid::typedAccount(const QString& text)
{
    return common::trimBlanks(text).left(kAccountWidth);
}

QString TotallingGrid::typedName(const QString& text)
{
    // The name is cut to 100 characters but not stripped.
    return text.left(kNameWidth);
}

void TotallingGrid::ensureRows(int rows)
{
    // The grid grows with the list: one empty row always follows it.
    if (rows <= cells_.size())
        return;
    const int first = int(cells_.size());
    // The new model rows run from the old size to rows-1: growing from 20 rows to 22 inserts model
    // rows 20 and 21.
    beginInsertRows(QModelIndex(), first, rows - 1);
    cells_.resize(rows);
    endInsertRows();
}

PairRow TotallingGrid::keptRow(const common::StoredCell& account, const common::StoredCell& name)
{
    // A cell that still holds its stored value is kept as it is; a typed cell goes through
    // typedAccount or typedName.
    return {account.cellToKeep(typedAccount), name.cellToKeep(typedName)};
}

void TotallingGrid::setRow(int row, const common::StoredCell& account, const common::StoredCell& name)
{
    if (row < 1)
        return;
    ensureRows(row);
    writeRow(row, keptRow(account, name));
}

void TotallingGrid::append(const common::StoredCell& account, const common::StoredCell& name)
{
    // The list grows first and a spare row is then ensured after it: with count_ 5 the new row is
    // 6 and the grid holds at least 7 rows.
    ++count_;
    ensureRows(count_ + 1);
    current_ = count_;
    setRow(count_, account, name);
}

void TotallingGrid::modify(const common::StoredCell& account, const common::StoredCell& name)
{
    // The current row is written as it stands; count_ does not change.
    setRow(current_, account, name);
}

void TotallingGrid::insert(const common::StoredCell& account, const common::StoredCell& name)
{
    const int r = current_;
    // Only a row inside the list can be inserted before or removed.
    if (r < 1 || r > count_)
        return;
    ensureRows(count_ + 2);
    // Rows shift down from the bottom up, so none is overwritten before it is copied: with r 2 and
    // count_ 4, row 5 takes 4, 4 takes 3, 3 takes 2, and row 2 then takes the new cells.
    for (int d = count_ + 1; d >= r + 1; --d)
        cells_[d - 1] = cells_[d - 2];
    cells_[r - 1] = keptRow(account, name);
    ++count_;
    // The model's row count changes only through ensureRows; the shifted rows are reported here as
    // changed, from r to the new last row.
    emit dataChanged(index(r - 1, 0), index(count_ - 1, 1));
}

void TotallingGrid::remove()
{
    const int r = current_;
    if (r < 1 || r > count_)
        return;
    // A row below the list is ensured, so the last copy pulls an empty row into the old last row.
    ensureRows(count_ + 1);
    for (int d = r; d <= count_; ++d)
        cells_[d - 1] = cells_[d];
    --count_;
    // The range ends at model row count_, the old last row, which now holds empty cells.
    emit dataChanged(index(r - 1, 0), index(count_, 1));
}

int TotallingGrid::findAccount(const QString& text) const
{
    // The comparison is exact, case- and blank-sensitive, and spare rows are not searched.
    for (int row = 1; row <= count_ && row <= cells_.size(); ++row) {
        if (cells_[row - 1].account.text() == text)
            return row;
    }
    return 0;
}

void TotallingGrid::mark(int row)
{
    if (row < 1 || row > cells_.size())
        return;
    marked_.insert(row);
    emit dataChanged(index(row - 1, 0), index(row - 1, 0));
}

TotallingGrid::SavePlan TotallingGrid::planSave() const
{
    // A typed account as the save stores it: its first 10 characters; null when blank.
    const auto typedAccountValue = [](const QString& text) {
        // The account is cut, not stripped: leading blanks are stored as typed.
        const QString account = text.left(kAccountWidth);
        return common::trimBlanks(account).isEmpty() ? platform::StoredValue{}
                                                     : platform::storedText(account);
    };
    // A typed name: stripped and cut to 100, stripped again; null when blank.
    const auto typedNameValue = [](const QString& text) {
        // A second strip is needed because the cut can leave a blank at the end, as when the 100th
        // character is a space.
        const QString name = common::trimBlanks(common::trimBlanks(text).left(kNameWidth));
        return name.isEmpty() ? platform::StoredValue{} : platform::storedText(name);
    };
    SavePlan plan;
    // The stripped accounts of the rows above, by their characters as a stored text is read:
    // two accounts are the same when they read alike, in either encoding, and two that read
    // differently never are.
    QSet<QString> seen;
    for (int a = 1; a <= count_ && a <= cells_.size(); ++a) {
        const common::StoredCell& account = cells_[a - 1].account;
        const common::StoredCell& name = cells_[a - 1].name;
        const SavePlan::Row row{account.valueToStore(typedAccountValue),
                                name.valueToStore(typedNameValue)};
        // The account without its blanks; empty: no account. A stored number by its text.
        const bool bytes = row.account.storage == platform::StorageClass::Text ||
                           row.account.storage == platform::StorageClass::Blob;
        const QString key =
            row.account.storage == platform::StorageClass::Null
                ? QString()
                : common::trimBlanks(bytes ? platform::decodeStoredText(row.account.bytes) : account.text());
        // Only the first row with a given key is planned; each later one yields a message and is
        // left out. A row with no account has an empty key and is never counted as a duplicate.
        if (!key.isEmpty() && seen.contains(key)) {
            plan.duplicates.append(QStringLiteral("CONTUL ") +
                                   common::trimBlanks(account.text().left(kAccountWidth)) +
                                   QStringLiteral("(") +
                                   common::trimBlanks(common::trimBlanks(name.text()).left(kNameWidth)) +
                                   QStringLiteral(") este DUBLAT. Acesta nu a fost salvat"));
        } else {
            plan.rows.append(row);
        }
        if (!key.isEmpty())
            seen.insert(key);
    }
    return plan;
}

QVariant TotallingGrid::background(int row, int column) const
{
    // An account chosen from the list stays green for the rest of the visit.
    if (column == 0 && marked_.contains(row))
        return QColor(0, 128, 0);
    return {};
}

void StoreTotallingRows(platform::Database& db,
                        const QVector<TotallingGrid::SavePlan::Row>& rows)
{
    const QString table = platform::quoteIdentifier(QString::fromLatin1(kTotallingTable));
    // The delete and all the inserts share this transaction, so a DbError thrown before commit
    // leaves the old rows in place.
    platform::Transaction tx(db);
    db.prepare(QStringLiteral("DELETE FROM %1").arg(table)).run();
    platform::Statement insert =
        db.prepare(QStringLiteral("INSERT INTO %1 (CONT, DENUMIRE) VALUES (?, ?)").arg(table));
    for (const auto& row : rows) {
        insert.reset(true);
        insert.bind(1, row.account);
        insert.bind(2, row.name);
        insert.run();
    }
    tx.commit();
}

}  // namespace talmer
