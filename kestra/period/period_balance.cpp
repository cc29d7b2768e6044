#include "kestra/period/period_balance.h"

#include "common/fields.h"
#include "common/money.h"
#include "common/months.h"
#include "common/past_limit.h"
#include "platform/db.h"
#include "kestra/monthly/scratch.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>

namespace kestra {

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

std::optional<QDate> PeriodMonthStart(const QString& box)
{
    const auto date = ParseDayFirstDate(box);
    if (!date)
        return std::nullopt;
    return QDate(date->year(), date->month(), 1);
}

std::optional<QByteArray> ReadArchivedMemo(const QString& workingFolder, const QDate& firstDay)
{
    auto db = platform::Database::open(workingFolder + QStringLiteral("/TALMER.MDB"),
                                       platform::Database::Mode::ReadOnly);
    auto st = db->prepare(
        QStringLiteral("SELECT BALANTA FROM %1 WHERE substr(DAT, 1, 10) = ? ORDER BY rowid")
            .arg(platform::quoteIdentifier(QStringLiteral("balanta"))));
    st.bind(1, firstDay.toString(Qt::ISODate));
    if (!st.step())
        return std::nullopt;
    // The memo's bytes as stored, never decoded whole: its accounts may be of either encoding.
    return st.bytes(0).toByteArray();
}

namespace {
// The numeric value of an account text: blanks, tabs and line feeds anywhere are passed
// over; "&H" and "&O" begin a hexadecimal or octal whole number; a "D" exponent counts as
// "E"; a text that does not begin with a number is 0.
double numericKey(QStringView account)
{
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
            if (digit < 0 || digit >= radix || value > (qint64(1) << 48))
                break;
            value = value * radix + digit;
        }
        return double(value);
    }
    for (QChar& c : text)
        if (c == QLatin1Char('D') || c == QLatin1Char('d')) {
            c = QLatin1Char('E');
            break;
        }
    return common::LeadingNumber(QStringView(text.constData(), text.size())) + 0.0;  // -0 and 0 are one key
}
}  // namespace

PeriodChartNames::PeriodChartNames(const QString& chartText, bool* whole)
    : exact_(chartText, whole), text_(chartText)
{
}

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
        // The records as ReadChart fits them: the account's first 15 characters (its
        // blanks count for nothing here).
        common::ForEachChartRecord(text_, 0, [&](QStringView account, QStringView name) {
            add(account.left(15), name);
        });
    }
    return numeric_->value(numericKey(account));
}

void PeriodRows::addStart(const common::BalanceRow& b)
{
    ReportRow& r = rows_.emplaceBack();
    r.text1 = common::trimBlanks(b.cont);
    if (names_)
        r.text2 = names_->name(b.cont);
    r.d[0] = b.ind;
    r.d[1] = b.inc;
    if (!first_.contains(r.text1))
        first_.insert(r.text1, rows_.size() - 1);
}

void PeriodRows::addEnd(const common::BalanceRow& b)
{
    const QString account = common::trimBlanks(b.cont);
    const auto it = first_.constFind(account);
    qsizetype i;
    if (it != first_.cend()) {
        i = it.value();
    } else {
        i = rows_.size();
        ReportRow& r = rows_.emplaceBack();
        r.text1 = account;
        if (names_)
            r.text2 = names_->name(b.cont);
        first_.insert(r.text1, i);
    }
    // The end month's total sums, in whole cents (the reader took every amount within the
    // limit).
    ReportRow& r = rows_[i];
    r.d[4] = RowSum(r, 4, common::MoneyCents(b.ind) + __int128(common::MoneyCents(b.rud)));
    r.d[5] = RowSum(r, 5, common::MoneyCents(b.inc) + __int128(common::MoneyCents(b.ruc)));
}

QVector<ReportRow> PeriodRows::take()
{
    for (ReportRow& r : rows_) {
        r.d[2] = RowSum(r, 2, RowAmountCents(r, 4) - RowAmountCents(r, 0));
        r.d[3] = RowSum(r, 3, RowAmountCents(r, 5) - RowAmountCents(r, 1));
        SetFinalBalance(r);
    }
    first_.clear();
    return std::move(rows_);
}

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

// The refusal of a period report for an amount of the archived balance of the month of
// `firstDay` that is no amount, naming it where it stands: "Suma '12abc' a contului 4012
// (SUME PRECEDENTE DEBITOR), in balanta arhivata a lunii MARTIE 2005, nu este stocata ca
// numar. Raportul nu a fost afisat.", the column as the month's balance names it.
QString ArchivedAmountRefusalText(const common::RefusedRecordAmount& refused, const QDate& firstDay)
{
    return common::ReportAmountRefusalText(
        refused.fault, refused.figure,
        QStringLiteral("a contului %1 (%2), in balanta arhivata a lunii %3 %4,")
            .arg(refused.account, common::BalanceColumnName(refused.column),
                 QLatin1String(common::monthAt(firstDay.month()).name), QString::number(firstDay.year())));
}

// The rows of the two archived balances, each record going into `rows` as its memo is read;
// a month not archived shows its message, a balance that cannot be read (the database, or
// a memo with a line that is no whole record: an account that is no account) shows the
// failure, and an amount that is no number within the amount limit its refusal, and gives
// false: a report without the records that could not be read would be wrong.
bool archivedRows(const QString& workingFolder, const PeriodMonths& period, PeriodRows& rows)
{
    const QDate days[2] = {period.start, period.end};
    for (int i = 0; i < 2; ++i) {
        std::optional<QByteArray> memo;
        try {
            memo = ReadArchivedMemo(workingFolder, days[i]);
        } catch (const std::exception& e) {
            run::ShowFailure(e);
            return false;
        }
        if (!memo) {
            run::ShowRefusal(QLatin1String(kNotArchivedText), platform::kAttentionTitle);
            return false;
        }
        common::RefusedRecordAmount refused;
        // Account by account, as the archive wrote the memo.
        const bool read = common::ForEachMemoRecord(
            *memo,
            [&](common::BalanceRow&& b) {
                if (i == 0)
                    rows.addStart(b);
                else
                    rows.addEnd(b);
            },
            nullptr, common::RecordSpan::OneLine, &refused);
        if (!read) {
            run::ShowRefusal(refused.account.isEmpty() ? QLatin1String(kFailedText)
                                                       : ArchivedAmountRefusalText(refused, days[i]),
                             platform::kAttentionTitle);
            return false;
        }
    }
    return true;
}

std::optional<PreparedReport> periodAnalytic(const QString& workingFolder, const ReportInputs& inputs)
{
    const auto period = checkPeriod(inputs);
    if (!period)
        return std::nullopt;
    ResetScratchDatabase(workingFolder);
    const auto names = run::WholeChartNames<PeriodChartNames>(workingFolder);
    if (!names)
        return std::nullopt;
    auto report = run::OpenEmptiedScratch(workingFolder, inputs);
    if (!report)
        return std::nullopt;
    PeriodRows rows(&*names);
    if (!archivedRows(workingFolder, *period, rows))
        return std::nullopt;
    // The period rows carry no numbers of their own: the totalling rows are numbered from 1.
    if (!run::StoreAnalyticRows(*report->scratch, workingFolder, rows.take(), 0))
        return std::nullopt;
    report->request = {BalanceKind::Analytic, true, inputs.withNames,
                       PeriodHeadLine(inputs.firstDate, inputs.secondDate)};
    return report;
}

std::optional<PreparedReport> periodSynthetic(const QString& workingFolder, const ReportInputs& inputs)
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
    PeriodRows rows(nullptr);
    if (!archivedRows(workingFolder, *period, rows))
        return std::nullopt;
    const QVector<ReportRow> accounts = rows.take();
    if (!run::StoreRows(*report->scratch,
                        SumPrefixGroups(groups->groups, groups->level, PeriodLines(accounts))))
        return std::nullopt;
    report->request = {BalanceKind::Synthetic, true, inputs.withNames,
                       PeriodHeadLine(inputs.firstDate, inputs.secondDate)};
    return report;
}

}  // namespace

std::optional<PreparedReport> RunPeriodAnalytic(const QString& workingFolder,
                                                const ReportInputs& inputs)
{
    return run::RefusingAmountsPastLimit(true, [&] { return periodAnalytic(workingFolder, inputs); });
}

std::optional<PreparedReport> RunPeriodSynthetic(const QString& workingFolder,
                                                 const ReportInputs& inputs)
{
    return run::RefusingAmountsPastLimit(true, [&] { return periodSynthetic(workingFolder, inputs); });
}

}  // namespace kestra
