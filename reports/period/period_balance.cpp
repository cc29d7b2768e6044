/*
 * Builds the period balance reports from two archived monthly balances. The two date boxes are
 * parsed day first and reduced to the first day of their month. ReadArchivedMemo fetches the memo
 * archived for each of those days from the balanta table of TALMER.MDB, and
 * common::ReadBalanceRecords parses it. BuildPeriodAnalyticRows joins the start and end records by
 * account. The analytic run stores those rows with totalling rows; the synthetic run turns them
 * back into SourceRow lines and sums them by prefix group. Each run resets the scratch database
 * first and stops at the first step that fails; checkPeriod and archivedBalances show their own
 * refusal messages.
 */
#include "reports/period/period_balance.h"

#include "common/fields.h"
#include "common/money.h"
#include "platform/db.h"
#include "reports/monthly/scratch.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>

namespace kestra {

// The separators may be "-", "." or "/", with blanks around the parts. A one- or two-digit year
// gets 2000 added, so "5.3.05" gives 2005-03-05. Dates that do not exist, such as "31-04-2006",
// give nullopt.
std::optional<QDate> ParseDayFirstDate(const QString& text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})\\s*[-./]\\s*(\\d{1,2})\\s*[-./]\\s*(\\d{1,4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() <= 2)
        year += 2000;
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString DateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd-MM-yyyy"));
}

// For example, "15-03-2006" gives 2006-03-01, the day under which a month's balance is archived.
std::optional<QDate> PeriodMonthStart(const QString& box)
{
    const auto date = ParseDayFirstDate(box);
    if (!date)
        return std::nullopt;
    return QDate(date->year(), date->month(), 1);
}

// The first ten characters of DAT are compared with the ISO day, such as "2006-03-01". When
// several rows match, the first by rowid wins. memo is set only on Found, and any exception is
// Failed, kept apart from Missing.
ArchiveLookup ReadArchivedMemo(const QString& workingFolder, const QDate& firstDay, QString& memo)
{
    try {
        auto db = platform::Database::open(workingFolder + QStringLiteral("/TALMER.MDB"),
                                           platform::Database::Mode::ReadOnly);
        auto st = db->prepare(
            QStringLiteral("SELECT BALANTA FROM %1 WHERE substr(DAT, 1, 10) = ? ORDER BY rowid")
                .arg(platform::quoteIdentifier(QStringLiteral("balanta"))));
        st.bind(1, firstDay.toString(Qt::ISODate));
        if (!st.step())
            return ArchiveLookup::Missing;
        memo = st.text(0);
        return ArchiveLookup::Found;
    } catch (const std::exception&) {
        return ArchiveLookup::Failed;
    }
}

namespace {
// The numeric value of an account text: blanks, tabs and line feeds anywhere are passed
// over; "&H" and "&O" begin a hexadecimal or octal whole number; a "D" exponent counts as
// "E"; a text that does not begin with a number is 0.
double numericKey(QStringView account)
{
    // For example, " 40 1 " gives 401, "&H1F" gives 31, "&O17" gives 15, and "&X1" gives 0.
    QVarLengthArray<QChar, 64> text;
    for (const QChar c : account)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            text.append(c);
    if (text.size() >= 2 && text[0] == QLatin1Char('&')) {
        const QChar radixLetter = text[1].toUpper();
        const int radix = radixLetter == QLatin1Char('H') ? 16 : radixLetter == QLatin1Char('O') ? 8 : 0;
        if (radix == 0)
            return 0;
        qint64 value = 0;
        for (qsizetype i = 2; i < text.size(); ++i) {
            const char16_t upper = text[i].toUpper().unicode();
            const int digit = upper >= u'0' && upper <= u'9'   ? upper - u'0'
                              : upper >= u'A' && upper <= u'F' ? upper - u'A' + 10
                                                               : -1;
            // Reading stops at the first digit outside the radix. It also stops once the value
            // passes 2^48, which keeps value * radix + digit within qint64.
            if (digit < 0 || digit >= radix || value > (qint64(1) << 48))
                break;
            value = value * radix + digit;
        }
        return double(value);
    }
    // Only the first D is turned into an exponent letter.
    for (QChar& c : text)
        if (c == QLatin1Char('D') || c == QLatin1Char('d')) {
            c = QLatin1Char('E');
            break;
        }
    return common::LeadingNumber(QStringView(text.constData(), text.size())) + 0.0;  // -0 and 0 are one key
}
}  // namespace

// Built from lines, text_ stays null; built from chart text, lines_ stays empty. name() chooses
// its source by text_.isNull().
PeriodChartNames::PeriodChartNames(const QVector<common::AccountLine>& lines)
    : exact_(lines), lines_(lines)
{
}

PeriodChartNames::PeriodChartNames(const QString& chartText, bool* whole)
    : exact_(chartText, whole), text_(chartText)
{
}

// An exact record wins; otherwise the account is matched by numeric value, so "04010" finds the
// name of "4010". When several records share a value, the first one read keeps it. No match at all
// gives an empty QString.
QString PeriodChartNames::name(const QString& account) const
{
    if (exact_.contains(account))
        return exact_.name(account);
    // The numeric values are found once, when an account first lacks its exact record.
    if (!numeric_) {
        numeric_.emplace();
        auto add = [this](QStringView account, QStringView name) {
            const double key = numericKey(account);
            if (!numeric_->contains(key))
                numeric_->insert(key, common::fitText(name, 40));
        };
        if (text_.isNull()) {
            for (const common::AccountLine& line : lines_)
                add(line.account, line.name);
        } else {
            // The records as ReadChart fits them: the account's first 15 characters (its
            // blanks count for nothing here).
            common::ForEachChartRecord(text_, 0, [&](QStringView account, QStringView name) {
                add(account.left(15), name);
            });
        }
    }
    return numeric_->value(numericKey(account));
}

// Start records fill d[0] and d[1]. Each end record fills d[4] and d[5] of the first row with the
// same trimmed account, or of a new row, replacing any earlier end amounts. The change is then
// derived: a start d[0] of 100 with an end ind 100 and rud 50 gives d[4]=150 and d[2]=50.
QVector<ReportRow> BuildPeriodAnalyticRows(const QVector<common::BalanceRow>& start,
                                           const QVector<common::BalanceRow>& end,
                                           const PeriodChartNames* names)
{
    QVector<ReportRow> rows;
    // The first row of each account text; the keys view the texts of the rows, which stay
    // where they are when the rows move.
    QHash<QStringView, qsizetype> first;
    rows.reserve(start.size() + end.size());
    first.reserve(start.size());
    for (const common::BalanceRow& b : start) {
        ReportRow& r = rows.emplaceBack();
        r.text1 = common::trimBlanks(b.cont);
        if (names)
            r.text2 = names->name(b.cont);
        r.d[0] = b.ind;
        r.d[1] = b.inc;
        // Duplicate start accounts each keep their own row, but only the first one receives end
        // amounts.
        if (!first.contains(r.text1))
            first.insert(r.text1, rows.size() - 1);
    }
    for (const common::BalanceRow& b : end) {
        const QString account = common::trimBlanks(b.cont);
        const auto it = first.constFind(account);
        qsizetype i;
        if (it != first.cend()) {
            i = it.value();
        } else {
            i = rows.size();
            ReportRow& r = rows.emplaceBack();
            r.text1 = account;
            if (names)
                r.text2 = names->name(b.cont);
            first.insert(r.text1, i);
        }
        rows[i].d[4] = b.ind + b.rud;
        rows[i].d[5] = b.inc + b.ruc;
    }
    for (ReportRow& r : rows) {
        r.d[2] = r.d[4] - r.d[0];
        r.d[3] = r.d[5] - r.d[1];
        SetFinalBalance(r);
    }
    return rows;
}

// Rows with a blank account are dropped. The rest are stably sorted by TEXT1 as text, so "10"
// comes before "9" and equal accounts keep their order. Only d[0..3] are carried over.
QVector<SourceRow> PeriodLines(const QVector<ReportRow>& accountRows)
{
    QVector<const ReportRow*> sorted;
    sorted.reserve(accountRows.size());
    for (const ReportRow& r : accountRows)
        if (!common::trimBlanks(r.text1).isEmpty())
            sorted.append(&r);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ReportRow* a, const ReportRow* b) { return a->text1 < b->text1; });
    QVector<SourceRow> lines;
    lines.reserve(sorted.size());
    for (const ReportRow* r : sorted) {
        SourceRow s;
        s.account = common::trimBlanks(r->text1);
        s.ind = r->d[0];
        s.inc = r->d[1];
        s.rud = r->d[2];
        s.ruc = r->d[3];
        lines.append(s);
    }
    return lines;
}

namespace {

struct PeriodMonths {
    QDate start, end;
};

// Both boxes must parse; otherwise the refusal is shown with the VERIFICARE title and the run
// stops.
std::optional<PeriodMonths> checkPeriod(const ReportInputs& inputs)
{
    const auto start = PeriodMonthStart(inputs.firstDate);
    const auto end = PeriodMonthStart(inputs.secondDate);
    if (!start || !end) {
        run::ShowRefusal(QLatin1String(kNoPeriodText), QStringLiteral("VERIFICARE"));
        return std::nullopt;
    }
    return PeriodMonths{*start, *end};
}

// The two archived balances; a month not archived shows its message, a balance that
// cannot be read (the database, or a memo with a line that is no whole record: an amount
// that is no number within the amount limit, an account that is no account) shows the
// failure: a report without the records that could not be read would be wrong.
std::optional<std::pair<QVector<common::BalanceRow>, QVector<common::BalanceRow>>>
archivedBalances(const QString& workingFolder, const PeriodMonths& period)
{
    QVector<common::BalanceRow> balances[2];
    const QDate days[2] = {period.start, period.end};
    // The start month is read first; the first month missing or failing stops both.
    for (int i = 0; i < 2; ++i) {
        QString memo;
        switch (ReadArchivedMemo(workingFolder, days[i], memo)) {
        case ArchiveLookup::Missing:
            run::ShowRefusal(QLatin1String(kNotArchivedText), QStringLiteral("ATENTIE"));
            return std::nullopt;
        case ArchiveLookup::Failed:
            run::ShowRefusal(QLatin1String(kFailedText), QStringLiteral("ATENTIE"));
            return std::nullopt;
        case ArchiveLookup::Found:
            break;
        }
        if (!common::ReadBalanceRecords(memo, balances[i])) {
            run::ShowRefusal(QLatin1String(kFailedText), QStringLiteral("ATENTIE"));
            return std::nullopt;
        }
    }
    return std::make_pair(balances[0], balances[1]);
}

}  // namespace

// The period is checked before anything is touched. The rest of the steps follow the order needed
// to build the report: reset scratch, chart names, emptied scratch, archives, and store.
std::optional<PreparedReport> RunPeriodAnalytic(const QString& workingFolder,
                                                const ReportInputs& inputs)
{
    const auto period = checkPeriod(inputs);
    if (!period)
        return std::nullopt;
    // The reset result is not checked; OpenEmptiedScratch decides whether the run goes on.
    ResetScratchDatabase(workingFolder);
    const auto names = run::WholeChartNames<PeriodChartNames>(workingFolder);
    if (!names)
        return std::nullopt;
    auto report = run::OpenEmptiedScratch(workingFolder, inputs);
    if (!report)
        return std::nullopt;
    const auto balances = archivedBalances(workingFolder, *period);
    if (!balances)
        return std::nullopt;
    QVector<ReportRow> rows = BuildPeriodAnalyticRows(balances->first, balances->second, &*names);
    // The period rows carry no numbers of their own: the totalling rows are numbered from 1.
    if (!run::StoreAnalyticRows(*report->scratch, workingFolder, std::move(rows), 0))
        return std::nullopt;
    report->request = {BalanceKind::Analytic, true, inputs.withNames,
                       PeriodHeadLine(inputs.firstDate, inputs.secondDate)};
    return report;
}

// The same checks and order as the analytic run, except that no names are looked up: the group
// rows take their names from the chart groups at the chosen level.
std::optional<PreparedReport> RunPeriodSynthetic(const QString& workingFolder,
                                                 const ReportInputs& inputs)
{
    const auto period = checkPeriod(inputs);
    if (!period)
        return std::nullopt;
    ResetScratchDatabase(workingFolder);
    const auto groups = run::GroupsAtLevel(workingFolder, inputs.level);
    if (!groups)
        return std::nullopt;
    auto report = run::OpenEmptiedScratch(workingFolder, inputs);
    if (!report)
        return std::nullopt;
    const auto balances = archivedBalances(workingFolder, *period);
    if (!balances)
        return std::nullopt;
    const QVector<ReportRow> accounts =
        BuildPeriodAnalyticRows(balances->first, balances->second, nullptr);
    if (!run::StoreRows(*report->scratch,
                        SumPrefixGroups(groups->groups, groups->level, PeriodLines(accounts))))
        return std::nullopt;
    report->request = {BalanceKind::Synthetic, true, inputs.withNames,
                       PeriodHeadLine(inputs.firstDate, inputs.secondDate)};
    return report;
}

}  // namespace kestra
