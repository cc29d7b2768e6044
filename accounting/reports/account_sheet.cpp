#include "accounting/reports/account_sheet.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "common/balanceline.h"
#include "common/fields.h"
#include "common/money.h"
#include "common/printfile.h"
#include "platform/db.h"
#include "platform/files.h"

namespace talmer {

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kSheetTitle = "                      F I S A    C O N T U L U I ";
constexpr const char* kHeadLine =
    "|  DATA    | DOCUMENT |            E X P L I C A T I I          |C.CORESPONDENT |    DEBIT"
    "     |    CREDIT    |D/C|    SOLD      |";
constexpr const char* kSeparatorLine =
    "|----------|----------|-----------------------------------------|---------------|---------"
    "-----|--------------|---|--------------|";
constexpr const char* kTotalsLabel = "|   T O T A L I Z A R E  D E  C O N T R O L";
constexpr const char* kTotalsTail = "|***|**************|";

constexpr const char* kHtmlTitleOne =
    "<P align=center><FONT size=6><U>F I S A&nbsp;&nbsp; C O N T U L U I</U></FONT></P>";
constexpr const char* kHtmlTitleAll =
    "<P align=center><FONT size=6><U>F I S A&nbsp;&nbsp; C O N T U R I L O R</U></FONT></P>";
constexpr const char* kHtmlEndMark =
    "<P>end fisa **** end fisa*** end fisa*** end fisa*** end fisa*** fisa*** end fisa*** end "
    "fisa***</P></BODY></HTML>";

const QString kCrLf = QStringLiteral("\r\n");

// Money texts and roundings; a sheet line has a zero on one side, which needs no work.
QString moneyText(double amount)
{
    static const QString zero = common::FormatMoney(0);
    return amount == 0 ? zero : common::FormatMoney(amount);
}

// The archive stores its amounts rounded to hundredths. Such an amount is the double nearest
// to its hundredths, which is what RoundMoney gives back for it, so only the other amounts
// need RoundMoney's work.
double rounded(double amount)
{
    if (amount == 0)
        return 0.0;
    const double cents = std::round(amount * 100);
    if (std::fabs(cents) < 1e15 && cents / 100 == amount)
        return amount;
    return common::RoundMoney(amount);
}

QString ruleLine() { return QString(129, QLatin1Char('=')) + QLatin1Char('|'); }

QString endMark()
{
    QString mark;
    for (int i = 0; i < 11; ++i)
        mark += QStringLiteral("***end fisa");
    return mark + QStringLiteral("***end fi");
}

// The balance extract's lines: the memo without blank lines, each line with CR LF.
QString extractText(const QString& memo)
{
    QString out;
    for (const QString& line : platform::splitLines(memo)) {
        if (common::trimBlanks(line).isEmpty())
            continue;
        out += line + kCrLf;
    }
    return out;
}

void writeExtract(const QString& workingFolder, const QString& text)
{
    const QString path = platform::pathIn(workingFolder, QString::fromLatin1(kBalanceExtractFile));
    if (!platform::writeTextAtomic(path, text))
        throw std::runtime_error("cannot write the balance extract");
}

// A stored date (YYYY-MM-DD, possibly with a time) as "dd-mm-yyyy"; other texts unchanged.
QString storedDateText(const QString& stored)
{
    const auto digits = [&](int from, int count) {
        for (int i = from; i < from + count; ++i)
            if (!stored.at(i).isDigit())
                return false;
        return true;
    };
    if (stored.size() < 10 || stored.at(4) != u'-' || stored.at(7) != u'-' || !digits(0, 4) ||
        !digits(5, 2) || !digits(8, 2))
        return stored;
    return stored.mid(8, 2) + u'-' + stored.mid(5, 2) + u'-' + stored.left(4);
}

QString isoText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

struct ChartEntry {
    QString account;  // 15 characters
    QString name;     // 40 characters
};

ChartEntry chartEntry(const common::ChartNames& chart, const QString& account)
{
    if (!chart.contains(account))
        return {QString(15, QLatin1Char(' ')), QString(40, QLatin1Char(' '))};
    return {common::fitText(account, 15), common::fitText(chart.name(account), 40)};
}

// The entries of the account list that get a sheet, or the one typed account.
QStringList sheetAccounts(const SheetRequest& request)
{
    if (!IsAllAccounts(request))
        return {request.account};
    QStringList accounts;
    for (const QString& entry : request.accountList)
        if (entry != QLatin1String(kAllAccountsEntry))
            accounts.append(entry);
    return accounts;
}

// Writes one account's sheet; `flush` is called every few hundred lines, so that the
// sheet of an account of a large archive goes out in pieces.
void writeSheetPage(common::PrintFileWriter& w, const AccountSheet& sheet,
                    const common::ChartNames& chart, const std::function<void()>& flush)
{
    for (const QString& line : common::CompanyHeaderLines())
        w.line(line);
    w.line(QString::fromLatin1(kSheetTitle));
    const ChartEntry entry = chartEntry(chart, sheet.account);
    w.line(QStringLiteral("SIMBOL CONT: ") + entry.account);
    w.line(QStringLiteral("DENUMIRE CONT: ") + entry.name);
    w.line(ruleLine());
    w.line(QString::fromLatin1(kHeadLine));
    w.line(ruleLine());
    static const QString separator = QString::fromLatin1(kSeparatorLine);
    int written = 0;
    for (const SheetLine& l : sheet.lines) {
        w.item(QStringLiteral("|")).item(l.data);
        w.tab(12).item(QStringLiteral("|")).item(l.doc);
        w.tab(23).item(QStringLiteral("|")).item(l.explic);
        w.tab(65).item(QStringLiteral("|")).item(l.ccoresp);
        w.tab(81).item(QStringLiteral("|")).item(moneyText(l.sumed));
        w.tab(96).item(QStringLiteral("|")).item(moneyText(l.sumec));
        w.tab(111).item(QStringLiteral("|")).item(SideMark(l.sold));
        w.tab(115).item(QStringLiteral("|")).item(moneyText(std::fabs(l.sold)));
        w.tab(130).item(QStringLiteral("|")).endLine();
        w.line(separator);
        if (++written % 512 == 0)
            flush();
    }
    w.item(QString::fromLatin1(kTotalsLabel));
    w.tab(81).item(QStringLiteral("|")).money(sheet.totalDebit);
    w.tab(96).item(QStringLiteral("|")).money(sheet.totalCredit);
    w.tab(111).item(QString::fromLatin1(kTotalsTail)).endLine();
    w.line(ruleLine());
}

// The page is built sheet by sheet and kept as UTF-8, so that the sheets of every account
// of a large archive never stand in memory as one wide-character text.
// Receives a page part by part (UTF-8 bytes), so that the sheets of every account of a
// large archive never stand in memory as one text.
using PageSink = std::function<void(const QByteArray&)>;

using SheetSource = std::function<AccountSheet(const QString& account)>;

void composeText(const SheetSource& sheetOf, const SheetRequest& request, const PageSink& sink)
{
    const common::ChartNames chart(request.chart);
    const bool all = IsAllAccounts(request);
    const QString mark = endMark();
    for (const QString& account : sheetAccounts(request)) {
        common::PrintFileWriter w;
        writeSheetPage(w, sheetOf(account), chart,
                       [&] { sink(w.takeUtf8()); });
        if (all) {
            w.endLine();
            w.line(mark);
            w.endLine();
        }
        sink(w.takeUtf8());
    }
}

// Escapes a text for the page; most texts hold nothing to escape and are kept as they are.
QString escaped(const QString& text)
{
    for (QChar c : text) {
        if (c == u'&' || c == u'<' || c == u'>' || c == u'"' || c == u'\'')
            return common::htmlEscape(text);
    }
    return text;
}

// Page lines: each piece is appended in turn and every line ends with CR LF.
class HtmlLines {
public:
    HtmlLines& operator<<(QLatin1StringView piece)
    {
        text_ += piece;
        return *this;
    }
    HtmlLines& operator<<(const QString& piece)
    {
        text_ += piece;
        return *this;
    }
    HtmlLines& end()
    {
        text_ += kCrLf;
        return *this;
    }
    HtmlLines& line(QLatin1StringView text) { return (*this << text).end(); }
    // Hands what has been written so far to `sink` as UTF-8.
    void flushInto(const PageSink& sink)
    {
        sink(platform::encodeText(text_));
        text_.clear();
    }

private:
    QString text_;
};

void appendAccountBlock(HtmlLines& out, const AccountSheet& sheet, const common::ChartNames& chart)
{
    using common::FormatMoney;
    const ChartEntry entry = chartEntry(chart, sheet.account);
    out << "<P align=left></U></FONT>SIMBOL CONT: "_L1 << escaped(entry.account)
        << "&nbsp;&nbsp;&nbsp; DENUMIRE: "_L1 << escaped(entry.name) << "&nbsp;</P>"_L1;
    out.end();
    out.line("<TABLE border=1>"_L1);
    out.line("<TR>"_L1).line("<TD><P align=center>DATA </P></TD>"_L1).line("<TD>DOCUMENT</TD>"_L1);
    out.line("<TD>EXPLICATII</TD>"_L1).line("<TD>CONT CORESP.</TD>"_L1).line("<TD>DEBIT</TD>"_L1);
    out.line("<TD>CREDIT</TD>"_L1).line("<TD>D/C</TD>"_L1).line("<TD>SOLD</TD></TR>"_L1);
    for (const SheetLine& l : sheet.lines) {
        out.line("<TR>"_L1);
        out << "<TD><FONT size=2>"_L1 << escaped(l.data) << "</FONT></TD>"_L1;
        out.end();
        out << "<TD><FONT size=2>"_L1 << escaped(l.doc) << "</FONT></TD>"_L1;
        out.end();
        out << "<TD><FONT size=2>"_L1 << escaped(l.explic) << "</FONT></TD>"_L1;
        out.end();
        out << "<TD><P align=center><FONT size=2><STRONG>"_L1 << escaped(l.ccoresp)
            << "</STRONG></FONT></P></TD>"_L1;
        out.end();
        out << "<TD><P align=right><FONT size=2>"_L1 << moneyText(l.sumed) << "</FONT></P></TD>"_L1;
        out.end();
        out << "<TD><P align=right><FONT size=2>"_L1 << moneyText(l.sumec) << "</FONT></P></TD>"_L1;
        out.end();
        out << "<TD><P align=center><FONT size=2>"_L1 << SideMark(l.sold) << "</FONT></P></TD>"_L1;
        out.end();
        out << "<TD><P align=right><FONT size=2><STRONG>"_L1 << moneyText(std::fabs(l.sold))
            << "</STRONG></FONT></P></TD></TR>"_L1;
        out.end();
    }
    out.line("<TR>"_L1);
    out.line("<TD colSpan=4><P align=left><STRONG>TOTALIZARE DE CONTROL</STRONG></P></TD>"_L1);
    (out << "<TD>"_L1 << FormatMoney(sheet.totalDebit) << "</TD>"_L1).end();
    (out << "<TD>"_L1 << FormatMoney(sheet.totalCredit) << "</TD>"_L1).end();
    out.line("<TD>***</TD>"_L1).line("<TD>*****</TD></TR>"_L1);
    out.line("</TABLE>"_L1);
}

std::optional<QString> onlyAccountOf(const SheetRequest& request)
{
    if (IsAllAccounts(request))
        return std::nullopt;
    return common::trimBlanks(request.account);
}

}  // namespace

// ---- Dates ------------------------------------------------------------------------

std::optional<QDate> ParseTypedDate(const QString& text)
{
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})[-./ ](\\d{1,2})[-./ ](\\d{4}|\\d{2})$"));
    static const QRegularExpression yearFirst(
        QStringLiteral("^(\\d{4})[-./](\\d{1,2})[-./](\\d{1,2})$"));
    const QString t = common::trimBlanks(text);
    int day = 0, month = 0, year = 0;
    if (const auto m = dayFirst.match(t); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;
    } else if (const auto m2 = yearFirst.match(t); m2.hasMatch()) {
        year = m2.captured(1).toInt();
        month = m2.captured(2).toInt();
        day = m2.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid() || year < 100)
        return std::nullopt;
    return date;
}

QString DayText(const QDate& date) { return date.toString(QStringLiteral("dd-MM-yyyy")); }

// ---- Period extraction ------------------------------------------------------------

PeriodExtraction ExtractAccountSheetPeriod(platform::Database& db, const QString& workingFolder,
                                           const QString& startText, const QString& endText)
{
    using platform::quoteIdentifier;
    const QString work = quoteIdentifier(QString::fromLatin1(kSheetWorkTable));
    const QString archive = quoteIdentifier(QStringLiteral("arhiva"));
    const QString balances = quoteIdentifier(QStringLiteral("balanta"));

    PeriodExtraction result;
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM ") + work);

    const auto start = ParseTypedDate(startText);
    const auto end = ParseTypedDate(endText);
    if (!start || !end) {
        tx.commit();
        result.status = PeriodExtraction::Status::NoPeriod;
        return result;
    }
    // The period ends with the last day of the end date's month.
    const QDate endMonth(end->year(), end->month(), 1);
    const QString afterEnd = isoText(endMonth.addMonths(1));

    platform::Statement balance = db.prepare(QStringLiteral("SELECT BALANTA FROM ") + balances +
                                             QStringLiteral(" WHERE DAT >= ?1 AND DAT < ?2 "
                                                            "ORDER BY rowid LIMIT 1"));
    balance.bind(1, isoText(endMonth)).bind(2, afterEnd);
    const bool found = balance.step();
    const QString memo = found ? balance.text(0) : QString();
    balance = platform::Statement();
    if (!found) {
        writeExtract(workingFolder, QString());
        tx.commit();
        result.status = PeriodExtraction::Status::NoBalance;
        return result;
    }

    // Two rows a note, in archive order, the debit row before the credit row: every note
    // taken is paired with the two sides 0 (debit) and 1 (credit).
    platform::Statement insert = db.prepare(
        QStringLiteral("INSERT INTO ") + work +
        QStringLiteral(" (DAT, DOC, EXPLIC, CONT, CCORESP, SUMED, SUMEC)"
                       " SELECT a.DAT, a.DOC, a.EXPLIC,"
                       " CASE s.side WHEN 0 THEN a.CONTD ELSE a.CONTC END,"
                       " CASE s.side WHEN 0 THEN a.CONTC ELSE a.CONTD END,"
                       " CASE s.side WHEN 0 THEN a.SUME ELSE 0 END,"
                       " CASE s.side WHEN 0 THEN 0 ELSE a.SUME END FROM ") +
        archive +
        QStringLiteral(" AS a CROSS JOIN (SELECT 0 AS side UNION ALL SELECT 1) AS s"
                       " WHERE a.DAT >= ?1 AND a.DAT < ?2 ORDER BY a.rowid, s.side"));
    insert.bind(1, isoText(*start)).bind(2, afterEnd);
    insert.run();
    insert = platform::Statement();

    platform::Statement distinct = db.prepare(QStringLiteral("SELECT DISTINCT trim(CONT) FROM ") +
                                              work + QStringLiteral(" WHERE CONT IS NOT NULL"));
    QStringList accounts;
    while (distinct.step())
        accounts.append(distinct.text(0));
    distinct = platform::Statement();
    accounts.append(QString::fromLatin1(kAllAccountsEntry));
    std::sort(accounts.begin(), accounts.end());

    writeExtract(workingFolder, extractText(memo));
    tx.commit();
    result.status = PeriodExtraction::Status::Done;
    result.accounts = accounts;
    return result;
}

// ---- Sheets -----------------------------------------------------------------------

QString SideMark(double sold)
{
    // Only a balance near zero can change its side by rounding.
    const double shown = std::fabs(sold) >= 0.01 ? sold : common::RoundMoney(sold);
    if (shown > 0)
        return QStringLiteral(" D ");
    if (shown < 0)
        return QStringLiteral(" C ");
    return QStringLiteral("***");
}

AccountSheetBook::AccountSheetBook(platform::Database& db, const QString& workingFolder,
                                   const std::optional<QString>& onlyAccount)
{
    QString from = QStringLiteral(" FROM ") +
                   platform::quoteIdentifier(QString::fromLatin1(kSheetWorkTable)) +
                   QStringLiteral(" WHERE CONT IS NOT NULL");
    if (onlyAccount)
        from += QStringLiteral(" AND trim(CONT) = ?1");
    platform::Statement rows = db.prepare(
        QStringLiteral("SELECT DAT, DOC, EXPLIC, trim(CONT), CCORESP, SUMED, SUMEC") + from +
        QStringLiteral(" ORDER BY rowid"));
    if (onlyAccount)
        rows.bind(1, common::trimBlanks(*onlyAccount));
    // Dates and corresponding accounts repeat over many rows: each distinct text is fitted
    // once and shared by its rows, which keeps a large archive's rows small.
    QHash<QString, QString> dates;
    QHash<QString, QString> others;
    while (rows.step()) {
        SheetLine row;
        const QString dat = rows.text(0);
        auto date = dates.constFind(dat);
        if (date == dates.cend())
            date = dates.insert(dat, common::fitText(storedDateText(dat), 10));
        row.data = *date;
        row.doc = common::fitText(rows.text(1), 10);
        row.explic = common::fitText(rows.text(2), 40);
        const QString ccoresp = rows.text(4);
        auto other = others.constFind(ccoresp);
        if (other == others.cend())
            other = others.insert(ccoresp, common::fitText(ccoresp, 15));
        row.ccoresp = *other;
        row.sumed = rounded(rows.real(5));
        row.sumec = rounded(rows.real(6));
        byAccount_[rows.text(3)].push_back(int(rows_.size()));
        rows_.push_back(std::move(row));
    }

    bool ok = false;
    const QString extract = platform::readTextFile(
        platform::pathIn(workingFolder, QString::fromLatin1(kBalanceExtractFile)), &ok);
    if (!ok)
        throw std::runtime_error("cannot read the balance extract");
    if (!ReadClosingBalances(extract, closing_))
        throw std::runtime_error("the balance extract is not whole");
}

AccountSheet AccountSheetBook::buildAccountSheet(const QString& account, const QString& periodStart) const
{
    return sheetOf(account, periodStart, nullptr);
}

AccountSheet AccountSheetBook::takeAccountSheet(const QString& account, const QString& periodStart)
{
    return sheetOf(account, periodStart, this);
}

AccountSheet AccountSheetBook::sheetOf(const QString& account, const QString& periodStart,
                                       AccountSheetBook* takeFrom) const
{
    AccountSheet sheet;
    sheet.account = common::trimBlanks(account);

    SheetLine carried;
    carried.data = common::fitText(common::trimBlanks(periodStart), 10);
    carried.doc = common::fitText(QStringLiteral(" ******** "), 10);
    carried.explic = common::fitText(QStringLiteral("SOLD R E P O R T A T"), 40);
    carried.ccoresp = common::fitText(QStringLiteral("  ****** "), 15);

    const auto found = byAccount_.constFind(sheet.account);
    sheet.lines.push_back(carried);
    if (found != byAccount_.cend() && takeFrom && byAccount_.size() == 1) {
        // The book's rows are this account's, in order: each leaves the book as it is taken,
        // and the blocks it leaves hold the sheet's next lines.
        std::deque<SheetLine>& rows = takeFrom->rows_;
        while (!rows.empty()) {
            sheet.lines.push_back(std::move(rows.front()));
            rows.pop_front();
        }
        takeFrom->byAccount_.clear();
    } else if (found != byAccount_.cend()) {
        for (int row : *found)
            sheet.lines.push_back(rows_[size_t(row)]);
    }

    // The last line holds the closing balance; every earlier line the balance before the
    // next line's movement, so the first line ends with the opening balance.
    const int n = int(sheet.lines.size());
    sheet.lines[n - 1].sold = closing_.value(sheet.account, 0.0);
    for (int k = n - 2; k >= 0; --k) {
        const SheetLine& next = sheet.lines[k + 1];
        sheet.lines[k].sold = next.sold - next.sumed + next.sumec;
    }
    for (const SheetLine& line : sheet.lines) {
        sheet.totalDebit += line.sumed;
        sheet.totalCredit += line.sumec;
    }
    return sheet;
}

// ---- Pages ------------------------------------------------------------------------

bool SheetRequestComplete(const SheetRequest& request)
{
    return ParseTypedDate(request.periodStart) && ParseTypedDate(request.periodEnd) &&
           !common::trimBlanks(request.account).isEmpty();
}

bool IsAllAccounts(const SheetRequest& request)
{
    return common::trimBlanks(request.account) == QLatin1String(kAllAccountsEntry);
}

namespace {

void composeHtml(const AccountSheetBook& book, const SheetRequest& request, const PageSink& sink)
{
    const common::ChartNames chart(request.chart);
    const bool all = IsAllAccounts(request);
    HtmlLines out;
    out.line("<HTML>"_L1).line("<HEAD><META charset=\"utf-8\"></HEAD>"_L1).line("<BODY>"_L1);
    (out << common::CompanyHeaderHtml(QStringLiteral("<BR>ADRESA: "))).end();
    out.line(QLatin1StringView(all ? kHtmlTitleAll : kHtmlTitleOne));
    for (const QString& account : sheetAccounts(request)) {
        appendAccountBlock(out, book.buildAccountSheet(account, request.periodStart), chart);
        if (all)
            out.line(QLatin1StringView(kHtmlEndMark));
        out.flushInto(sink);
    }
    out << "<P align=left>INTOCMIT"_L1;
    for (int i = 0; i < 89; ++i)
        out << "&nbsp;"_L1;
    out.line("VERIFICAT</P></BODY></HTML>"_L1);
    out.flushInto(sink);
}

void writePage(const QString& path,
               const std::function<void(const PageSink&)>& compose, const char* failure)
{
    platform::AtomicFileWriter file(path);
    compose([&](const QByteArray& bytes) { file.write(bytes); });
    if (!file.commit())
        throw std::runtime_error(failure);
}

}  // namespace

QByteArray AccountSheetText(const AccountSheetBook& book, const SheetRequest& request)
{
    QByteArray bytes;
    composeText([&](const QString& account) { return book.buildAccountSheet(account, request.periodStart); },
                request, [&](const QByteArray& part) { bytes += part; });
    return bytes;
}

QByteArray AccountSheetHtml(const AccountSheetBook& book, const SheetRequest& request)
{
    QByteArray bytes;
    composeHtml(book, request, [&](const QByteArray& part) { bytes += part; });
    return bytes;
}

void WriteAccountSheetText(platform::Database& db, const QString& workingFolder,
                           const SheetRequest& request)
{
    AccountSheetBook book(db, workingFolder, onlyAccountOf(request));
    writePage(workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kPrintFileName),
              [&](const PageSink& sink) {
                  // One account's sheet takes the rows read for it; every account's sheet
                  // is built from the rows they share.
                  const bool all = IsAllAccounts(request);
                  composeText(
                      [&](const QString& account) {
                          return all ? book.buildAccountSheet(account, request.periodStart)
                                     : book.takeAccountSheet(account, request.periodStart);
                      },
                      request, sink);
              },
              "cannot write the print file");
}

void WriteAccountSheetHtml(platform::Database& db, const QString& workingFolder,
                           const SheetRequest& request)
{
    const AccountSheetBook book(db, workingFolder, onlyAccountOf(request));
    writePage(workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kHtmlFileName),
              [&](const PageSink& sink) { composeHtml(book, request, sink); },
              "cannot write the browser page");
}

}  // namespace talmer
