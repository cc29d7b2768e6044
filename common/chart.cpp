#include "common/chart.h"

#include "common/fields.h"
#include "platform/file_names.h"
#include "platform/text_decoding.h"

#include <QSet>
#include <algorithm>

namespace common {

namespace {
constexpr int kAccountWidth = 15;
constexpr int kNameWidth = 40;
}  // namespace

QString AccountLineText(const QString& account, const QString& name)
{
    return QStringLiteral("\"") + fitText(account, kAccountWidth) + QStringLiteral("\",\"") +
           fitText(name, kNameWidth) + QStringLiteral("\"\r\n");
}

std::optional<QString> ReadChartText(const QString& workingFolder)
{
    bool readOk = false;
    QString text =
        platform::readTextFile(platform::pathIn(workingFolder, QString::fromLatin1(kChartFileName)),
                               &readOk);
    if (!readOk)
        return std::nullopt;
    return text;
}

bool ForEachChartRecord(const QString& text, int limit,
                        const std::function<void(QStringView account, QStringView name)>& record)
{
    bool whole = true;
    int count = 0;
    FieldReader reader(text);
    while (!reader.atEnd()) {
        if (limit > 0 && count >= limit)
            break;
        const std::optional<QStringView> account = reader.nextView();
        if (!account)
            break;
        const bool accountCut = reader.lastWasCut();
        const std::optional<QStringView> name = reader.nextView();
        if (!name) {
            // A record without its name: the file ends in the middle of a record.
            whole = false;
            break;
        }
        // A value holding a quote or a line break could not be written back as a record
        // (nor read whole, when an inner quote ended it early): the record is left out,
        // and the chart counts as not read whole, so that no writer replaces the file with
        // a chart that lacks it.
        if (hasQuoteOrBreak(*account) || hasQuoteOrBreak(*name) || accountCut ||
            reader.lastWasCut()) {
            whole = false;
            continue;
        }
        record(*account, *name);
        ++count;
    }
    return whole;
}

QVector<AccountLine> ReadChart(const QString& workingFolder, int limit, bool* ok)
{
    QVector<AccountLine> lines;
    const std::optional<QString> text = ReadChartText(workingFolder);
    if (!text) {
        if (ok)
            *ok = false;
        return lines;
    }
    // A record takes 62 characters as the editor writes it.
    lines.reserve(limit > 0 ? std::min<qsizetype>(limit, text->size() / 62 + 1) : text->size() / 62 + 1);
    const bool whole = ForEachChartRecord(*text, limit, [&](QStringView account, QStringView name) {
        lines.append({fitText(account, kAccountWidth), fitText(name, kNameWidth)});
    });
    if (ok)
        *ok = whole;
    return lines;
}

void SortChart(QVector<AccountLine>& lines)
{
    // Sort keys computed once; QString's operator< compares UTF-16 code units, so the
    // blank sorts before the point and the point before the digits, whatever the locale.
    QVector<QPair<QString, int>> keys;
    keys.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        keys.append({fitText(lines[i].account, kAccountWidth), i});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QPair<QString, int>& a, const QPair<QString, int>& b) {
                         return a.first < b.first;
                     });
    QVector<AccountLine> sorted;
    sorted.reserve(lines.size());
    for (const auto& key : keys)
        sorted.append(lines[key.second]);
    lines = std::move(sorted);
}

ChartNames::ChartNames(const QVector<AccountLine>& lines) : lines_(lines)
{
    // Read through a const reference: lines_ shares its records with the caller and must
    // not be copied.
    const QVector<AccountLine>& records = lines_;
    first_.reserve(records.size());
    for (const AccountLine& line : records)
        add(trimBlanks(QStringView(line.account)), fitText(line.name, kNameWidth));
}

ChartNames::ChartNames(const QString& chartText, bool* whole) : text_(chartText)
{
    // A record takes 62 characters as the editor writes it.
    first_.reserve(text_.size() / 62 + 1);
    // Each account as ReadChart fits it, trimmed: the blanks it would be padded with go
    // again.
    const bool read = ForEachChartRecord(text_, 0, [this](QStringView account, QStringView name) {
        add(trimBlanks(account.left(kAccountWidth)), fitText(name, kNameWidth));
    });
    if (whole)
        *whole = read;
}

void ChartNames::add(QStringView key, const QString& name)
{
    if (!first_.contains(key))
        first_.insert(key, name);
}

bool ChartNames::contains(const QString& account) const
{
    return first_.contains(trimBlanks(QStringView(account)));
}

QString ChartNames::name(const QString& account) const
{
    return first_.value(trimBlanks(QStringView(account)));
}

QString AccountPrefix(const QString& account, int length)
{
    return trimBlanks(account).left(std::max(0, length));
}

namespace {

// The groups in order of first occurrence, record by record; the prefixes seen are views
// into the records' texts, which outlive the collection.
class PrefixGroupCollector {
public:
    explicit PrefixGroupCollector(int length) : length_(std::max(0, length)) {}
    // The group of `account` (its prefix once trimmed) with `name` when it is new.
    template <class Name>
    void add(QStringView account, const Name& name)
    {
        const QStringView prefix = trimBlanks(account).left(length_);
        if (seen_.contains(prefix))
            return;
        seen_.insert(prefix);
        groups_.append({prefix.toString(), name()});
    }
    QVector<PrefixGroup> groups() const { return groups_; }

private:
    int length_;
    QSet<QStringView> seen_;
    QVector<PrefixGroup> groups_;
};

}  // namespace

QVector<PrefixGroup> BuildPrefixGroups(const QVector<AccountLine>& lines, int length)
{
    PrefixGroupCollector groups(length);
    for (const AccountLine& line : lines)
        groups.add(line.account, [&] { return line.name; });
    return groups.groups();
}

QVector<PrefixGroup> BuildPrefixGroups(const QString& chartText, int length, bool* whole)
{
    PrefixGroupCollector groups(length);
    const bool read = ForEachChartRecord(chartText, 0, [&](QStringView account, QStringView name) {
        // The account and the name as ReadChart fits them (the account's padding is
        // trimmed again).
        groups.add(account.left(kAccountWidth), [&] { return fitText(name, kNameWidth); });
    });
    if (whole)
        *whole = read;
    return groups.groups();
}

PrefixGroupSums::PrefixGroupSums(const QVector<PrefixGroup>& groups, int length) : length_(length)
{
    slots_.reserve(groups.size());
    slotOf_.reserve(groups.size());
    for (const PrefixGroup& g : groups) {
        const QString prefix = trimBlanks(g.prefix);
        if (slotOf_.contains(prefix))
            continue;
        slotOf_.insert(prefix, slots_.size());
        slots_.append({prefix, g.name, true});
    }
    used_.fill(false, slots_.size());
}

void PrefixGroupSums::add(const QString& account, double ind, double inc, double rud, double ruc)
{
    // Keyed as the chart's groups are: a prefix ending in a blank ("401 " of "401 01")
    // belongs to its group.
    const QString prefix = trimBlanks(AccountPrefix(account, length_));
    int slot;
    const auto it = slotOf_.constFind(prefix);
    if (it == slotOf_.cend()) {
        slot = slots_.size();
        slotOf_.insert(prefix, slot);
        slots_.append({prefix, QString(), false});
        used_.append(true);
    } else {
        slot = it.value();
        used_[slot] = true;
    }
    GroupSums& s = slots_[slot];
    s.sums[0].add(ind);
    s.sums[1].add(inc);
    s.sums[2].add(rud);
    s.sums[3].add(ruc);
}

QVector<GroupSums> PrefixGroupSums::groups() const
{
    QVector<GroupSums> out;
    for (int i = 0; i < slots_.size(); ++i)
        if (used_[i])
            out.append(slots_[i]);
    return out;
}

}  // namespace common
