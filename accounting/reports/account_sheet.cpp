#include "accounting/reports/account_sheet.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/balanceline.h"
#include "common/fields.h"
#include "common/money.h"
#include "common/printfile.h"
#include "platform/db.h"
#include "platform/files.h"

namespace talmer {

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
    const QDate date = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? DayText(date) : stored;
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

void writeSheetPage(common::PrintFileWriter& w, const AccountSheet& sheet,
                    const common::ChartNames& chart)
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
    for (const SheetLine& l : sheet.lines) {
        w.item(QStringLiteral("|")).item(l.data);
        w.tab(12).item(QStringLiteral("|")).item(l.doc);
        w.tab(23).item(QStringLiteral("|")).item(l.explic);
        w.tab(65).item(QStringLiteral("|")).item(l.ccoresp);
        w.tab(81).item(QStringLiteral("|")).money(l.sumed);
        w.tab(96).item(QStringLiteral("|")).money(l.sumec);
        w.tab(111).item(QStringLiteral("|")).item(SideMark(l.sold));
        w.tab(115).item(QStringLiteral("|")).money(std::fabs(l.sold));
        w.tab(130).item(QStringLiteral("|")).endLine();
        w.line(QString::fromLatin1(kSeparatorLine));
    }
    w.item(QString::fromLatin1(kTotalsLabel));
    w.tab(81).item(QStringLiteral("|")).money(sheet.totalDebit);
    w.tab(96).item(QStringLiteral("|")).money(sheet.totalCredit);
    w.tab(111).item(QString::fromLatin1(kTotalsTail)).endLine();
    w.line(ruleLine());
}

void composeText(common::PrintFileWriter& w, const AccountSheetBook& book,
                 const SheetRequest& request)
{
    const common::ChartNames chart(request.chart);
    const bool all = IsAllAccounts(request);
    const QString mark = endMark();
    for (const QString& account : sheetAccounts(request)) {
        writeSheetPage(w, book.build(account, request.periodStart), chart);
        if (all) {
            w.endLine();
            w.line(mark);
            w.endLine();
        }
    }
}

void appendAccountBlock(QStringList& out, const AccountSheet& sheet,
                        const common::ChartNames& chart)
{
    using common::FormatMoney;
    using common::htmlEscape;
    const ChartEntry entry = chartEntry(chart, sheet.account);
    out << QStringLiteral("<P align=left></U></FONT>SIMBOL CONT: ") + htmlEscape(entry.account) +
               QStringLiteral("&nbsp;&nbsp;&nbsp; DENUMIRE: ") + htmlEscape(entry.name) +
               QStringLiteral("&nbsp;</P>");
    out << QStringLiteral("<TABLE border=1>");
    out << QStringLiteral("<TR>") << QStringLiteral("<TD><P align=center>DATA </P></TD>")
        << QStringLiteral("<TD>DOCUMENT</TD>") << QStringLiteral("<TD>EXPLICATII</TD>")
        << QStringLiteral("<TD>CONT CORESP.</TD>") << QStringLiteral("<TD>DEBIT</TD>")
        << QStringLiteral("<TD>CREDIT</TD>") << QStringLiteral("<TD>D/C</TD>")
        << QStringLiteral("<TD>SOLD</TD></TR>");
    for (const SheetLine& l : sheet.lines) {
        out << QStringLiteral("<TR>");
        out << QStringLiteral("<TD><FONT size=2>") + htmlEscape(l.data) + QStringLiteral("</FONT></TD>");
        out << QStringLiteral("<TD><FONT size=2>") + htmlEscape(l.doc) + QStringLiteral("</FONT></TD>");
        out << QStringLiteral("<TD><FONT size=2>") + htmlEscape(l.explic) + QStringLiteral("</FONT></TD>");
        out << QStringLiteral("<TD><P align=center><FONT size=2><STRONG>") + htmlEscape(l.ccoresp) +
                   QStringLiteral("</STRONG></FONT></P></TD>");
        out << QStringLiteral("<TD><P align=right><FONT size=2>") + FormatMoney(l.sumed) +
                   QStringLiteral("</FONT></P></TD>");
        out << QStringLiteral("<TD><P align=right><FONT size=2>") + FormatMoney(l.sumec) +
                   QStringLiteral("</FONT></P></TD>");
        out << QStringLiteral("<TD><P align=center><FONT size=2>") + SideMark(l.sold) +
                   QStringLiteral("</FONT></P></TD>");
        out << QStringLiteral("<TD><P align=right><FONT size=2><STRONG>") +
                   FormatMoney(std::fabs(l.sold)) + QStringLiteral("</STRONG></FONT></P></TD></TR>");
    }
    out << QStringLiteral("<TR>")
        << QStringLiteral("<TD colSpan=4><P align=left><STRONG>TOTALIZARE DE CONTROL</STRONG></P></TD>")
        << QStringLiteral("<TD>") + FormatMoney(sheet.totalDebit) + QStringLiteral("</TD>")
        << QStringLiteral("<TD>") + FormatMoney(sheet.totalCredit) + QStringLiteral("</TD>")
        << QStringLiteral("<TD>***</TD>") << QStringLiteral("<TD>*****</TD></TR>");
    out << QStringLiteral("</TABLE>");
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

    // Two rows a note, in archive order, the debit row before the credit row.
    const QString taken = QStringLiteral(" FROM ") + archive +
                          QStringLiteral(" WHERE DAT >= ?1 AND DAT < ?2");
    platform::Statement insert = db.prepare(
        QStringLiteral("INSERT INTO ") + work +
        QStringLiteral(" (DAT, DOC, EXPLIC, CONT, CCORESP, SUMED, SUMEC)"
                       " SELECT DAT, DOC, EXPLIC, CONT, CCORESP, SUMED, SUMEC FROM ("
                       " SELECT rowid AS r, 0 AS side, DAT, DOC, EXPLIC, CONTD AS CONT,"
                       " CONTC AS CCORESP, SUME AS SUMED, 0 AS SUMEC") +
        taken +
        QStringLiteral(" UNION ALL SELECT rowid, 1, DAT, DOC, EXPLIC, CONTC, CONTD, 0, SUME") +
        taken + QStringLiteral(") ORDER BY r, side"));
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
    const double rounded = common::RoundMoney(sold);
    if (rounded > 0)
        return QStringLiteral(" D ");
    if (rounded < 0)
        return QStringLiteral(" C ");
    return QStringLiteral("***");
}

AccountSheetBook::AccountSheetBook(platform::Database& db, const QString& workingFolder,
                                   const std::optional<QString>& onlyAccount)
{
    QString sql = QStringLiteral("SELECT DAT, DOC, EXPLIC, trim(CONT), CCORESP, SUMED, SUMEC FROM ") +
                  platform::quoteIdentifier(QString::fromLatin1(kSheetWorkTable)) +
                  QStringLiteral(" WHERE CONT IS NOT NULL");
    if (onlyAccount)
        sql += QStringLiteral(" AND trim(CONT) = ?1");
    sql += QStringLiteral(" ORDER BY rowid");
    platform::Statement rows = db.prepare(sql);
    if (onlyAccount)
        rows.bind(1, common::trimBlanks(*onlyAccount));
    while (rows.step()) {
        Row row;
        row.data = common::fitText(storedDateText(rows.text(0)), 10);
        row.doc = common::fitText(rows.text(1), 10);
        row.explic = common::fitText(rows.text(2), 40);
        row.ccoresp = common::fitText(rows.text(4), 15);
        row.sumed = common::RoundMoney(rows.real(5));
        row.sumec = common::RoundMoney(rows.real(6));
        rows_[rows.text(3)].append(row);
    }

    bool ok = false;
    const QString extract = platform::readTextFile(
        platform::pathIn(workingFolder, QString::fromLatin1(kBalanceExtractFile)), &ok);
    if (!ok)
        throw std::runtime_error("cannot read the balance extract");
    for (const common::BalanceRow& line : common::ReadBalanceLines(extract)) {
        if (!closing_.contains(line.cont))
            closing_.insert(line.cont, line.ind + line.rud - line.inc - line.ruc);
    }
}

AccountSheet AccountSheetBook::build(const QString& account, const QString& periodStart) const
{
    AccountSheet sheet;
    sheet.account = common::trimBlanks(account);

    SheetLine carried;
    carried.data = common::fitText(common::trimBlanks(periodStart), 10);
    carried.doc = common::fitText(QStringLiteral(" ******** "), 10);
    carried.explic = common::fitText(QStringLiteral("SOLD R E P O R T A T"), 40);
    carried.ccoresp = common::fitText(QStringLiteral("  ****** "), 15);

    const QVector<Row> rows = rows_.value(sheet.account);
    sheet.lines.reserve(rows.size() + 1);
    sheet.lines.append(carried);
    for (const Row& row : rows) {
        SheetLine line;
        line.data = row.data;
        line.doc = row.doc;
        line.explic = row.explic;
        line.ccoresp = row.ccoresp;
        line.sumed = row.sumed;
        line.sumec = row.sumec;
        sheet.lines.append(line);
    }

    // The last line holds the closing balance; every earlier line the balance before the
    // next line's movement, so the first line ends with the opening balance.
    const int n = sheet.lines.size();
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

QString AccountSheetText(const AccountSheetBook& book, const SheetRequest& request)
{
    common::PrintFileWriter w;
    composeText(w, book, request);
    return w.text();
}

QString AccountSheetHtml(const AccountSheetBook& book, const SheetRequest& request)
{
    const common::ChartNames chart(request.chart);
    const bool all = IsAllAccounts(request);
    QStringList out;
    out << QStringLiteral("<HTML>") << QStringLiteral("<HEAD><META charset=\"utf-8\"></HEAD>")
        << QStringLiteral("<BODY>") << common::CompanyHeaderHtml(QStringLiteral("<BR>ADRESA: "))
        << QString::fromLatin1(all ? kHtmlTitleAll : kHtmlTitleOne);
    for (const QString& account : sheetAccounts(request)) {
        appendAccountBlock(out, book.build(account, request.periodStart), chart);
        if (all)
            out << QString::fromLatin1(kHtmlEndMark);
    }
    QString closing = QStringLiteral("<P align=left>INTOCMIT");
    for (int i = 0; i < 89; ++i)
        closing += QStringLiteral("&nbsp;");
    out << closing + QStringLiteral("VERIFICAT</P></BODY></HTML>");
    return out.join(kCrLf) + kCrLf;
}

void WriteAccountSheetText(platform::Database& db, const QString& workingFolder,
                           const SheetRequest& request)
{
    const AccountSheetBook book(db, workingFolder, onlyAccountOf(request));
    common::PrintFileWriter w;
    composeText(w, book, request);
    if (!w.save(workingFolder))
        throw std::runtime_error("cannot write the print file");
}

void WriteAccountSheetHtml(platform::Database& db, const QString& workingFolder,
                           const SheetRequest& request)
{
    const AccountSheetBook book(db, workingFolder, onlyAccountOf(request));
    const QString path = workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kHtmlFileName);
    if (!platform::writeTextAtomic(path, AccountSheetHtml(book, request)))
        throw std::runtime_error("cannot write the browser page");
}

}  // namespace talmer
