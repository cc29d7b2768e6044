// The chart of accounts file CONTURI.MCO: AccountLine records ("account", "name").
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

#include "common/money.h"

namespace common {

inline constexpr const char* kChartFileName = "CONTURI.MCO";
inline constexpr int kChartListLimit = 5000;
// Shown when CONTURI.MCO cannot be opened where the chart is needed.
inline constexpr const char* kChartMissingText =
    "Fisierul de conturi nu este prezent in directorul de lucru!! Operatiune abandonata.";
inline constexpr const char* kChartMissingTitle = "VERIFICARE";

struct AccountLine {
    QString account;  // padded or cut to 15
    QString name;     // padded or cut to 40
};

// The 62-byte record as the chart editor writes it ("...15...","...40..." CR LF).
QString AccountLineText(const QString& account, const QString& name);

// Reads CONTURI.MCO in file order; `limit` records at most (0 = all). Values are fitted
// to 15 and 40. `ok` is false when the file cannot be opened or read whole: a record cut
// short at the end, or a record left out because a value holds a quote or a line break.
QVector<AccountLine> ReadChart(const QString& workingFolder, int limit = kChartListLimit,
                               bool* ok = nullptr);

// The text of CONTURI.MCO, decoded; nullopt when the file cannot be opened or read.
std::optional<QString> ReadChartText(const QString& workingFolder);
// The records of a chart's text as ReadChart reads them, in file order, `limit` at most
// (0 = all): each record's account and name, as written (not yet fitted), go to `record`.
// False when the text is not read whole (as ReadChart's `ok`). Large charts are looked up
// or grouped this way without a list of their records.
bool ForEachChartRecord(const QString& text, int limit,
                        const std::function<void(QStringView account, QStringView name)>& record);

// Chart order: by the 15-padded account, character code by character code; stable.
void SortChart(QVector<AccountLine>& lines);

// Name lookup: the name of the first record whose trimmed account equals the trimmed key.
class ChartNames {
public:
    explicit ChartNames(const QVector<AccountLine>& lines);
    // From a chart's text (ReadChartText), its records read as ReadChart reads them;
    // `whole` as ReadChart's `ok`.
    ChartNames(const QString& chartText, bool* whole);
    bool contains(const QString& account) const;
    QString name(const QString& account) const;  // 40-padded name, "" when absent
private:
    void add(QStringView key, const QString& name);  // the first record of each key counts
    // What the keys below view: implicitly shared copies of the records or of the text,
    // never changed, so that the lookup outlives its source.
    QVector<AccountLine> lines_;
    QString text_;
    // Each trimmed account with the 40-padded name of its first record.
    QHash<QStringView, QString> first_;
};

// Prefix of length p of an account: its first p characters after trimming.
QString AccountPrefix(const QString& account, int length);

struct PrefixGroup {
    QString prefix;
    QString name;  // the name of the first record with that prefix
};
// One group per distinct prefix of length p, in order of first occurrence in the file.
QVector<PrefixGroup> BuildPrefixGroups(const QVector<AccountLine>& lines, int length);
// The same from a chart's text (ReadChartText); `whole` as ReadChart's `ok`.
QVector<PrefixGroup> BuildPrefixGroups(const QString& chartText, int length, bool* whole);

// The sums of one prefix group over the balance rows added to it.
struct GroupSums {
    QString prefix;        // without blanks
    QString name;          // the chart group's name; empty for a prefix the chart lacks
    bool inChart = true;   // false for a prefix that is no group of the chart
    // IND, INC, RUD and RUC of the group's rows, added in whole cents.
    std::array<CentsSum, 4> sums{};
};

// The group step of the synthetic balances: every balance row is added to the group of its
// prefix, wherever it stands among the rows (rows of accounts appended to the chart, or the
// redenomination difference row, come after the others). The result holds the groups that
// received rows: the chart's groups in chart order, then each prefix that is no group of
// the chart on a line of its own, in the order the rows first bring it.
class PrefixGroupSums {
public:
    PrefixGroupSums(const QVector<PrefixGroup>& groups, int length);
    void add(const QString& account, double ind, double inc, double rud, double ruc);
    QVector<GroupSums> groups() const;

private:
    int length_;
    QVector<GroupSums> slots_;
    QVector<bool> used_;
    QHash<QString, int> slotOf_;
};

}  // namespace common

// A chart of many accounts grows without copying its texts.
Q_DECLARE_TYPEINFO(common::AccountLine, Q_RELOCATABLE_TYPE);

