#include "accounting/reports/account_sheet.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <utility>

#include "common/balanceline.h"
#include "common/fields.h"
#include "common/money.h"
#include "common/printfile.h"
#include "platform/atomic_file.h"
#include "platform/db.h"
#include "platform/file_names.h"
#include "platform/text_decoding.h"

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

// The account of a work-table row as the sheets key it: the row's CONT without surrounding
// blanks. The extraction stores in CONT the note's account as its characters read
// (storedtext, once a row), so that an account stored in either encoding (a note typed here,
// a note of an older archive in Windows-1250) is one account, and every read of the work
// table compares the text as it stands.
const QString kRowAccount = QStringLiteral("trim(CONT)");

// A note's SUME that is a text or a blob goes into the work table as a blob of its bytes
// led by one of these, so that the sheet names it as the note stores it.
constexpr char kCarriedText = 'T';
constexpr char kCarriedBlob = 'B';

// Money texts and roundings; a sheet line has a zero on one side, which needs no work.
QString moneyText(double amount)
{
    static const QString zero = common::FormatMoney(0);
    return amount == 0 ? zero : common::FormatMoney(amount);
}

QString ruleLine() { return QString(129, QLatin1Char('=')) + QLatin1Char('|'); }

QString endMark()
{
    QString mark;
    for (int i = 0; i < 11; ++i)
        mark += QStringLiteral("***end fisa");
    return mark + QStringLiteral("***end fi");
}

// The balance extract's lines: the memo's bytes as stored without blank lines, each line
// with CR LF. The memo is split one character a byte: its line ends and blanks are ASCII,
// which no byte of an account in either encoding stands for, so every account keeps its
// bytes for the extract's reader (common::ForEachMemoRecord) to read account by account.
QByteArray extractBytes(QByteArrayView memo)
{
    QByteArray out;
    for (const QString& line : platform::splitLines(QString::fromLatin1(memo))) {
        if (common::trimBlanks(line).isEmpty())
            continue;
        out += line.toLatin1();
        out += "\r\n";
    }
    return out;
}

void writeExtract(const QString& workingFolder, const QByteArray& bytes)
{
    const QString path = platform::pathIn(workingFolder, QString::fromLatin1(kBalanceExtractFile));
    if (!platform::writeFileAtomic(path, bytes))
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

// Receives a page part by part (UTF-8 bytes), so that the sheets of every account of a
// large archive never stand in memory as one text.
using PageSink = std::function<void(const QByteArray&)>;

// Lines of a sheet handed on every few hundred, so that a large account's sheet goes out
// in pieces.
constexpr int kLinesPerPart = 512;

// The text page: each sheet as it is read, for every account followed by the end mark.
class TextSheets : public SheetSink {
public:
    TextSheets(const SheetRequest& request, const PageSink& sink)
        : chart_(request.chart), all_(IsAllAccounts(request)), sink_(sink)
    {
    }

    void begin(const QString& account) override
    {
        for (const QString& line : common::CompanyHeaderLines())
            w_.line(line);
        w_.line(QString::fromLatin1(kSheetTitle));
        const ChartEntry entry = chartEntry(chart_, account);
        w_.line(QStringLiteral("SIMBOL CONT: ") + entry.account);
        w_.line(QStringLiteral("DENUMIRE CONT: ") + entry.name);
        w_.line(rule_);
        w_.line(QString::fromLatin1(kHeadLine));
        w_.line(rule_);
        written_ = 0;
    }

    void line(const SheetLine& l) override
    {
        w_.item(QStringLiteral("|")).item(l.data);
        w_.tab(12).item(QStringLiteral("|")).item(l.doc);
        w_.tab(23).item(QStringLiteral("|")).item(l.explic);
        w_.tab(65).item(QStringLiteral("|")).item(l.ccoresp);
        w_.tab(81).item(QStringLiteral("|")).item(moneyText(l.sumed));
        w_.tab(96).item(QStringLiteral("|")).item(moneyText(l.sumec));
        w_.tab(111).item(QStringLiteral("|")).item(SideMark(l.sold));
        w_.tab(115).item(QStringLiteral("|")).item(moneyText(std::fabs(l.sold)));
        w_.tab(130).item(QStringLiteral("|")).endLine();
        w_.line(separator_);
        if (++written_ % kLinesPerPart == 0)
            sink_(w_.takeUtf8());
    }

    void end(double totalDebit, double totalCredit) override
    {
        w_.item(QString::fromLatin1(kTotalsLabel));
        w_.tab(81).item(QStringLiteral("|")).money(totalDebit);
        w_.tab(96).item(QStringLiteral("|")).money(totalCredit);
        w_.tab(111).item(QString::fromLatin1(kTotalsTail)).endLine();
        w_.line(rule_);
        if (all_) {
            w_.endLine();
            w_.line(mark_);
            w_.endLine();
        }
        sink_(w_.takeUtf8());
    }

private:
    const common::ChartNames chart_;
    const bool all_;
    const PageSink& sink_;
    const QString rule_ = ruleLine();
    const QString separator_ = QString::fromLatin1(kSeparatorLine);
    const QString mark_ = endMark();
    common::PrintFileWriter w_;
    int written_ = 0;
};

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

// The browser page's block of each sheet as it is read.
class HtmlSheets : public SheetSink {
public:
    HtmlSheets(const SheetRequest& request, HtmlLines& out, const PageSink& sink)
        : chart_(request.chart), all_(IsAllAccounts(request)), out_(out), sink_(sink)
    {
    }

    void begin(const QString& account) override
    {
        const ChartEntry entry = chartEntry(chart_, account);
        out_ << "<P align=left></U></FONT>SIMBOL CONT: "_L1 << escaped(entry.account)
             << "&nbsp;&nbsp;&nbsp; DENUMIRE: "_L1 << escaped(entry.name) << "&nbsp;</P>"_L1;
        out_.end();
        out_.line("<TABLE border=1>"_L1);
        out_.line("<TR>"_L1).line("<TD><P align=center>DATA </P></TD>"_L1).line("<TD>DOCUMENT</TD>"_L1);
        out_.line("<TD>EXPLICATII</TD>"_L1).line("<TD>CONT CORESP.</TD>"_L1).line("<TD>DEBIT</TD>"_L1);
        out_.line("<TD>CREDIT</TD>"_L1).line("<TD>D/C</TD>"_L1).line("<TD>SOLD</TD></TR>"_L1);
        written_ = 0;
    }

    void line(const SheetLine& l) override
    {
        out_.line("<TR>"_L1);
        out_ << "<TD><FONT size=2>"_L1 << escaped(l.data) << "</FONT></TD>"_L1;
        out_.end();
        out_ << "<TD><FONT size=2>"_L1 << escaped(l.doc) << "</FONT></TD>"_L1;
        out_.end();
        out_ << "<TD><FONT size=2>"_L1 << escaped(l.explic) << "</FONT></TD>"_L1;
        out_.end();
        out_ << "<TD><P align=center><FONT size=2><STRONG>"_L1 << escaped(l.ccoresp)
             << "</STRONG></FONT></P></TD>"_L1;
        out_.end();
        out_ << "<TD><P align=right><FONT size=2>"_L1 << moneyText(l.sumed) << "</FONT></P></TD>"_L1;
        out_.end();
        out_ << "<TD><P align=right><FONT size=2>"_L1 << moneyText(l.sumec) << "</FONT></P></TD>"_L1;
        out_.end();
        out_ << "<TD><P align=center><FONT size=2>"_L1 << SideMark(l.sold) << "</FONT></P></TD>"_L1;
        out_.end();
        out_ << "<TD><P align=right><FONT size=2><STRONG>"_L1 << moneyText(std::fabs(l.sold))
             << "</STRONG></FONT></P></TD></TR>"_L1;
        out_.end();
        if (++written_ % kLinesPerPart == 0)
            out_.flushInto(sink_);
    }

    void end(double totalDebit, double totalCredit) override
    {
        using common::FormatMoney;
        out_.line("<TR>"_L1);
        out_.line("<TD colSpan=4><P align=left><STRONG>TOTALIZARE DE CONTROL</STRONG></P></TD>"_L1);
        (out_ << "<TD>"_L1 << FormatMoney(totalDebit) << "</TD>"_L1).end();
        (out_ << "<TD>"_L1 << FormatMoney(totalCredit) << "</TD>"_L1).end();
        out_.line("<TD>***</TD>"_L1).line("<TD>*****</TD></TR>"_L1);
        out_.line("</TABLE>"_L1);
        if (all_)
            out_.line(QLatin1StringView(kHtmlEndMark));
        out_.flushInto(sink_);
    }

private:
    const common::ChartNames chart_;
    const bool all_;
    HtmlLines& out_;
    const PageSink& sink_;
    int written_ = 0;
};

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
    // The memo's bytes as stored, never decoded whole: its accounts may be of either encoding.
    const QByteArray memo = found ? balance.bytes(0).toByteArray() : QByteArray();
    balance = platform::Statement();
    if (!found) {
        writeExtract(workingFolder, QByteArray());
        tx.commit();
        result.status = PeriodExtraction::Status::NoBalance;
        return result;
    }

    // Two rows a note, in archive order, the debit row before the credit row: every note
    // taken is paired with the two sides 0 (debit) and 1 (credit). The row's account goes
    // as its characters, the one reading of a stored text (storedtext: a text of UTF-8 as it
    // stands, one of Windows-1250 as the same characters in UTF-8), read here once a row so
    // that the sheets key and compare it as it stands (kRowAccount); the corresponding
    // account as stored. SUME goes as it is stored; a text or a blob as a blob of its bytes
    // led by its storage class (sheetAmountFigure), which the number columns keep as they
    // stand.
    platform::Statement insert = db.prepare(
        QStringLiteral("INSERT INTO ") + work +
        QStringLiteral(" (DAT, DOC, EXPLIC, CONT, CCORESP, SUMED, SUMEC)"
                       " SELECT a.DAT, a.DOC, a.EXPLIC,"
                       " storedtext(CASE s.side WHEN 0 THEN a.CONTD ELSE a.CONTC END),"
                       " CASE s.side WHEN 0 THEN a.CONTC ELSE a.CONTD END,"
                       " CASE s.side WHEN 0 THEN %1 ELSE 0 END,"
                       " CASE s.side WHEN 0 THEN 0 ELSE %1 END FROM ")
            .arg(QStringLiteral("(CASE typeof(a.SUME) WHEN 'text' THEN CAST('%1' || a.SUME AS BLOB)"
                                " WHEN 'blob' THEN CAST('%2' || a.SUME AS BLOB) ELSE a.SUME END)")
                     .arg(QString(QLatin1Char(kCarriedText)), QString(QLatin1Char(kCarriedBlob)))) +
        archive +
        QStringLiteral(" AS a CROSS JOIN (SELECT 0 AS side UNION ALL SELECT 1) AS s"
                       " WHERE a.DAT >= ?1 AND a.DAT < ?2 ORDER BY a.rowid, s.side"));
    insert.bind(1, isoText(*start)).bind(2, afterEnd);
    insert.run();
    insert = platform::Statement();

    // One entry an account, by its characters: an account stored in either encoding is one.
    platform::Statement distinct = db.prepare(QStringLiteral("SELECT DISTINCT ") + kRowAccount +
                                              QStringLiteral(" FROM ") + work +
                                              QStringLiteral(" WHERE CONT IS NOT NULL"));
    QStringList accounts;
    while (distinct.step())
        accounts.append(distinct.text(0));
    distinct = platform::Statement();
    accounts.append(QString::fromLatin1(kAllAccountsEntry));
    std::sort(accounts.begin(), accounts.end());

    writeExtract(workingFolder, extractBytes(memo));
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

QString SheetColumnName(int column)
{
    static const char* const names[] = {"DEBIT",         "CREDIT",      "SOLD DEBITOR",
                                        "SOLD CREDITOR", "TOTAL DEBIT", "TOTAL CREDIT"};
    return QLatin1String(names[std::clamp(column, 0, int(std::size(names)) - 1)]);
}

QString SheetRefusalText(const common::AmountPastLimit& refusal)
{
    return common::AmountPastLimitText(refusal, SheetColumnName(refusal.column));
}

SheetNoteRefused::SheetNoteRefused(common::StoredAmountFault fault, QString figure, QString account,
                                   int column, QString date, QString document)
    : std::runtime_error("a note's amount on the account sheet is no amount"),
      fault(fault),
      figure(std::move(figure)),
      account(std::move(account)),
      column(column),
      date(std::move(date)),
      document(std::move(document))
{
}

QString SheetNoteRefused::text() const
{
    return common::ReportAmountRefusalText(
        fault, figure,
        QStringLiteral("a contului %1 (%2), in nota din %3 cu documentul %4,")
            .arg(account, SheetColumnName(column), date, document));
}

namespace {

// The figure of a work-table amount that is no amount (`figure` as the work table holds it):
// a blob the extraction made of a note's text or blob is named as the note stores it
// ('12abc', X'3132').
QString sheetAmountFigure(const platform::Statement& rows, int col, const QString& figure)
{
    if (rows.storageClass(col) != platform::StorageClass::Blob)
        return figure;
    const QByteArrayView carried = rows.bytes(col);
    if (carried.isEmpty() || (carried.front() != kCarriedText && carried.front() != kCarriedBlob))
        return figure;
    platform::StoredValue stored;
    stored.storage = carried.front() == kCarriedText ? platform::StorageClass::Text
                                                     : platform::StorageClass::Blob;
    stored.bytes = carried.sliced(1).toByteArray();
    return common::StoredValueFigure(stored);
}

// The amount of a work-table row in column `col` (SheetDebit's or SheetCredit's, `column`)
// through the one reader of a stored amount, a missing one 0. One that is no amount refuses
// the sheet naming the note as the sheet shows it: the row's account (column `accountCol`,
// trimmed), its date and document (columns `dateCol` and `dateCol` + 1).
double sheetAmount(const platform::Statement& rows, int col, int column, int accountCol, int dateCol)
{
    try {
        return common::StoredAmount(rows, col).value_or(0.0);
    } catch (const common::StoredAmountRefused& e) {
        throw SheetNoteRefused(e.fault, sheetAmountFigure(rows, col, e.figure),
                               common::trimBlanks(rows.text(accountCol)), column,
                               common::trimBlanks(common::fitText(storedDateText(rows.text(dateCol)), 10)),
                               common::trimBlanks(common::fitText(rows.text(dateCol + 1), 10)));
    }
}

// Reads the work table's rows into sheet lines. Dates and corresponding accounts repeat
// over many rows: each distinct text is fitted once.
class RowReader {
public:
    // Columns: DAT, DOC, EXPLIC, CCORESP, SUMED, SUMEC, the row's account (kRowAccount).
    static QString select(const QString& where, const QString& order)
    {
        return QStringLiteral("SELECT DAT, DOC, EXPLIC, CCORESP, SUMED, SUMEC, ") + kRowAccount +
               QStringLiteral(" FROM ") +
               platform::quoteIdentifier(QString::fromLatin1(kSheetWorkTable)) +
               QStringLiteral(" WHERE CONT IS NOT NULL") + where + QStringLiteral(" ORDER BY ") + order;
    }

    void read(const platform::Statement& rows, SheetLine& row)
    {
        const QString dat = rows.text(0);
        auto date = dates_.constFind(dat);
        if (date == dates_.cend())
            date = dates_.insert(dat, common::fitText(storedDateText(dat), 10));
        row.data = *date;
        row.doc = common::fitText(rows.text(1), 10);
        row.explic = common::fitText(rows.text(2), 40);
        const QString ccoresp = rows.text(3);
        auto other = others_.constFind(ccoresp);
        if (other == others_.cend())
            other = others_.insert(ccoresp, common::fitText(ccoresp, 15));
        row.ccoresp = *other;
        row.sumed = common::RoundMoney(sheetAmount(rows, 4, SheetDebit, 6, 0));
        row.sumec = common::RoundMoney(sheetAmount(rows, 5, SheetCredit, 6, 0));
    }

private:
    QHash<QString, QString> dates_;
    QHash<QString, QString> others_;
};

// Carries one account's balance forward from its opening balance, in whole cents, and
// checks at the end that the rows read are the rows summed. Every balance and total it
// gives is one the sheet shows: past the amount limit it throws common::AmountPastLimit.
class SheetBalance {
public:
    SheetBalance(const QString& account, qint64 closing, const AccountSheetBook::Movements& m)
        : account_(account), closing_(closing), debit_(m.debit), credit_(m.credit),
          left_(m.debit - m.credit)
    {
    }
    // The balance before the first row: the closing balance less every movement.
    double opening() const { return shown(closing_ - left_); }
    // The balance after a row.
    double after(const SheetLine& row)
    {
        left_ -= common::MoneyCents(row.sumed) - common::MoneyCents(row.sumec);
        return shown(closing_ - left_);
    }
    void finish(SheetSink& sink) const
    {
        if (left_ != 0)
            throw std::runtime_error("the work table changed while its sheet was written");
        const double debit = common::SumWithinLimit(debit_, false, account_, SheetTotalDebit);
        const double credit = common::SumWithinLimit(credit_, false, account_, SheetTotalCredit);
        sink.end(debit, credit);
    }

private:
    // A balance as the sheet shows it: its size, on the side of its sign.
    double shown(__int128 sold) const
    {
        if (sold < 0)
            return -common::SumWithinLimit(-sold, false, account_, SheetBalanceCredit);
        return common::SumWithinLimit(sold, false, account_, SheetBalanceDebit);
    }

    QString account_;
    __int128 closing_, debit_, credit_, left_;
};

// Account codes in the order the sorted read gives them (byte order of their UTF-8 text).
bool strictlyAscending(const std::vector<QByteArray>& keys)
{
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i - 1] < keys[i]))
            return false;
    return true;
}

}  // namespace

AccountSheetBook::AccountSheetBook(platform::Database& db, const QString& workingFolder,
                                   const std::optional<QString>& onlyAccount)
    : db_(db), onlyAccount_(onlyAccount)
{
    QFile extract(platform::pathIn(workingFolder, QString::fromLatin1(kBalanceExtractFile)));
    if (!extract.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the balance extract");
    const QByteArray memo = extract.readAll();
    if (extract.error() != QFileDevice::NoError)
        throw std::runtime_error("cannot read the balance extract");
    extract.close();
    if (!ReadClosingBalances(memo, closing_))
        throw std::runtime_error("the balance extract is not whole");

    QString sql = QStringLiteral("SELECT ") + kRowAccount + QStringLiteral(", SUMED, SUMEC, DAT, DOC FROM ") +
                  platform::quoteIdentifier(QString::fromLatin1(kSheetWorkTable)) +
                  QStringLiteral(" WHERE CONT IS NOT NULL");
    if (onlyAccount)
        sql += QStringLiteral(" AND ") + kRowAccount + QStringLiteral(" = ?1");
    platform::Statement rows = db.prepare(sql);
    if (onlyAccount)
        rows.bind(1, common::trimBlanks(*onlyAccount));
    std::string key;
    while (rows.step()) {
        const QByteArrayView account = rows.bytes(0);
        key.assign(account.data(), size_t(account.size()));
        // An amount that is no number, or that no sheet can show to the cent, is refused
        // where it comes in, naming its note.
        const double debit = sheetAmount(rows, 1, SheetDebit, 0, 3);
        const double credit = sheetAmount(rows, 2, SheetCredit, 0, 3);
        Movements& m = movements_[key];
        m.debit += common::MoneyCents(debit);
        m.credit += common::MoneyCents(credit);
    }
}

void AccountSheetBook::writeSheets(const QStringList& accounts, const QString& periodStart,
                                   SheetSink& sink) const
{
    SheetLine carried;
    carried.data = common::fitText(common::trimBlanks(periodStart), 10);
    carried.doc = common::fitText(QStringLiteral(" ******** "), 10);
    carried.explic = common::fitText(QStringLiteral("SOLD R E P O R T A T"), 40);
    carried.ccoresp = common::fitText(QStringLiteral("  ****** "), 15);

    std::vector<QByteArray> keys;
    keys.reserve(size_t(accounts.size()));
    for (const QString& account : accounts)
        keys.push_back(common::trimBlanks(account).toUtf8());

    // Every account's rows come from one read sorted by account when the accounts are asked
    // for in that order (the account list is); otherwise each account's rows are read alone.
    const bool oneRead = keys.size() > 1 && !onlyAccount_ && strictlyAscending(keys);
    platform::Statement rows = db_.prepare(
        oneRead ? RowReader::select(QString(), kRowAccount + QStringLiteral(", rowid"))
                : RowReader::select(QStringLiteral(" AND ") + kRowAccount + QStringLiteral(" = ?1"),
                                    QStringLiteral("rowid")));
    bool pending = false;  // the sorted read stands on a row not yet taken
    bool exhausted = false;
    RowReader reader;
    SheetLine row;
    for (const QByteArray& key : keys) {
        const QString account = QString::fromUtf8(key);
        const auto found = movements_.find(key.toStdString());
        SheetBalance balance(account, closing_.value(account, 0),
                             found == movements_.end() ? Movements{} : found->second);
        sink.begin(account);
        carried.sold = balance.opening();
        sink.line(carried);
        if (!oneRead) {
            rows.reset(true);
            rows.bind(1, account);
        }
        while (!exhausted) {
            if (!pending && !rows.step()) {
                exhausted = oneRead;
                break;
            }
            pending = false;
            if (oneRead) {
                const QByteArrayView rowAccount = rows.bytes(6);
                const int order = rowAccount.compare(QByteArrayView(key), Qt::CaseSensitive);
                if (order < 0)
                    continue;  // an account not asked for
                if (order > 0) {
                    pending = true;  // the next account's rows
                    break;
                }
            }
            reader.read(rows, row);
            row.sold = balance.after(row);
            sink.line(row);
        }
        balance.finish(sink);
    }
}

AccountSheet AccountSheetBook::buildAccountSheet(const QString& account, const QString& periodStart) const
{
    class Collect : public SheetSink {
    public:
        void begin(const QString& account) override { sheet.account = account; }
        void line(const SheetLine& line) override { sheet.lines.push_back(line); }
        void end(double totalDebit, double totalCredit) override
        {
            sheet.totalDebit = totalDebit;
            sheet.totalCredit = totalCredit;
        }
        AccountSheet sheet;
    } collect;
    writeSheets({account}, periodStart, collect);
    return collect.sheet;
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

void composeText(const AccountSheetBook& book, const SheetRequest& request, const PageSink& sink)
{
    TextSheets sheets(request, sink);
    book.writeSheets(sheetAccounts(request), request.periodStart, sheets);
}

void composeHtml(const AccountSheetBook& book, const SheetRequest& request, const PageSink& sink)
{
    const bool all = IsAllAccounts(request);
    HtmlLines out;
    out.line("<HTML>"_L1).line("<HEAD><META charset=\"utf-8\"></HEAD>"_L1).line("<BODY>"_L1);
    (out << common::CompanyHeaderHtml(QStringLiteral("<BR>ADRESA: "))).end();
    out.line(QLatin1StringView(all ? kHtmlTitleAll : kHtmlTitleOne));
    HtmlSheets sheets(request, out, sink);
    book.writeSheets(sheetAccounts(request), request.periodStart, sheets);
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
    composeText(book, request, [&](const QByteArray& part) { bytes += part; });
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
    const AccountSheetBook book(db, workingFolder, onlyAccountOf(request));
    writePage(workingFolder + QLatin1Char('/') + QString::fromLatin1(common::kPrintFileName),
              [&](const PageSink& sink) { composeText(book, request, sink); },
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
