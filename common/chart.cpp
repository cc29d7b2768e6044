#include "common/chart.h"

#include "common/fields.h"
#include "platform/files.h"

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

QVector<AccountLine> ReadChart(const QString& workingFolder, int limit, bool* ok)
{
    QVector<AccountLine> lines;
    bool readOk = false;
    const QString text =
        platform::readTextFile(platform::pathIn(workingFolder, QString::fromLatin1(kChartFileName)),
                               &readOk);
    if (!readOk) {
        if (ok)
            *ok = false;
        return lines;
    }
    bool whole = true;
    // A record takes 62 characters as the editor writes it.
    lines.reserve(limit > 0 ? std::min<qsizetype>(limit, text.size() / 62 + 1) : text.size() / 62 + 1);
    FieldReader reader(text);
    while (!reader.atEnd()) {
        if (limit > 0 && lines.size() >= limit)
            break;
        const std::optional<QString> account = reader.next();
        if (!account)
            break;
        const bool accountCut = reader.lastWasCut();
        const std::optional<QString> name = reader.next();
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
        lines.append({fitText(*account, kAccountWidth), fitText(*name, kNameWidth)});
    }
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
    // From the last record to the first: each record's number replaces a later one's, so
    // every key is left with its first record. Read through a const reference: lines_
    // shares its records with the caller and must not be copied.
    const QVector<AccountLine>& records = lines_;
    first_.reserve(records.size());
    for (qsizetype i = records.size() - 1; i >= 0; --i)
        first_.insert(trimBlanks(QStringView(records[i].account)), int(i));
}

bool ChartNames::contains(const QString& account) const
{
    return first_.contains(trimBlanks(QStringView(account)));
}

QString ChartNames::name(const QString& account) const
{
    const auto it = first_.constFind(trimBlanks(QStringView(account)));
    if (it == first_.cend())
        return QString();
    return fitText(lines_.at(it.value()).name, kNameWidth);
}

QString AccountPrefix(const QString& account, int length)
{
    return trimBlanks(account).left(std::max(0, length));
}

QVector<PrefixGroup> BuildPrefixGroups(const QVector<AccountLine>& lines, int length)
{
    QVector<PrefixGroup> groups;
    QHash<QString, int> seen;
    for (const AccountLine& line : lines) {
        const QString prefix = AccountPrefix(line.account, length);
        if (seen.contains(prefix))
            continue;
        seen.insert(prefix, groups.size());
        groups.append({prefix, line.name});
    }
    return groups;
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
    s.ind += ind;
    s.inc += inc;
    s.rud += rud;
    s.ruc += ruc;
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
