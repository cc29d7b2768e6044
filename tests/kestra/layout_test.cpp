// The scratch database, the report layouts, their page-footer adjustment, the display's
// configuration and the laid-out pages.
#include "kestra_fixture.h"

#include "common/database_failure.h"

#include "common/schema_reports.h"
#include "common/stored_amount.h"
#include "platform/db_copy.h"
#include "platform/report_preview.h"
#include "kestra/monthly/balance_display.h"
#include "kestra/monthly/layouts.h"
#include "kestra/monthly/report_run.h"
#include "kestra/monthly/scratch.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/amount_texts.h"
#include "support/faults.h"
#include "support/memory.h"

#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

using namespace kestra;
using platform::report::ReportError;

TEST(ScratchDatabase, ResetReplacesTheFileWithTheTemplate)
{
    kestratest::Book book;
    const auto& dir = book.dir();
    // No scratch database yet: the reset makes one.
    ASSERT_TRUE(ResetScratchDatabase(book.path()));
    {
        auto db = OpenScratchDatabase(book.path());
        WriteReportRows(*db, {ReportRow{"401", "X", "", {1, 2, 3, 4, 5, 6, 7, 8}, 1}});
        EXPECT_EQ(db->count(common::kReportRowTable), 1);
        // While a connection holds it (a preview), it is not replaced.
        EXPECT_FALSE(ResetScratchDatabase(book.path()));
    }
    ASSERT_TRUE(ResetScratchDatabase(book.path()));
    EXPECT_EQ(OpenScratchDatabase(book.path())->count(common::kReportRowTable), 0);
    // A missing template is refused and the scratch database stays whole.
    dir.remove("DUNSO.MCO");
    EXPECT_FALSE(ResetScratchDatabase(book.path()));
    EXPECT_TRUE(dir.exists("DUNSO.MDB"));
    EXPECT_NO_THROW(OpenScratchDatabase(book.path()));
}

// Each way the reset can fail is told apart, and none of them touches a scratch database
// that holds rows: a damaged template is never copied over it.
TEST(ScratchDatabase, EachFailureOfTheResetSaysWhatFailed)
{
    const struct {
        const char* name;
        std::function<void(const kestratest::Book&)> damage;
        ScratchReset result;
    } cases[] = {
        {"missing", [](const kestratest::Book& b) { b.dir().remove("DUNSO.MCO"); }, ScratchReset::TemplateMissing},
        {"no database", [](const kestratest::Book& b) { b.dir().write("DUNSO.MCO", "not a database\r\n"); },
         ScratchReset::TemplateDamaged},
        {"cut short", [&](const kestratest::Book& b) { b.dir().write("DUNSO.MCO", b.dir().read("DUNSO.MCO").left(600)); },
         ScratchReset::TemplateDamaged},
        {"other database", [](const kestratest::Book& b) { b.dir().write("DUNSO.MCO", b.dir().read("TALMER.MDB")); },
         ScratchReset::TemplateDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kestratest::Book book;
        ASSERT_EQ(MakeScratchDatabase(book.path()), ScratchReset::Done);
        WriteReportRows(*OpenScratchDatabase(book.path()), {ReportRow{"401", "X", "", {}, 1}});
        const QByteArray before = book.dir().read("DUNSO.MDB");
        c.damage(book);
        EXPECT_EQ(MakeScratchDatabase(book.path()), c.result);
        EXPECT_EQ(book.dir().read("DUNSO.MDB"), before);
    }
    // A full disk: the copy is not written whole and the old file stays.
    kestratest::Book book;
    ASSERT_EQ(MakeScratchDatabase(book.path()), ScratchReset::Done);
    WriteReportRows(*OpenScratchDatabase(book.path()), {ReportRow{"401", "X", "", {}, 1}});
    const QByteArray before = book.dir().read("DUNSO.MDB");
    EXPECT_TRUE(testsupport::runWithFileSizeLimit(1024, [&] {
        return MakeScratchDatabase(book.path()) == ScratchReset::CopyFailed;
    }));
    EXPECT_EQ(book.dir().read("DUNSO.MDB"), before);

    EXPECT_EQ(ScratchResetMessage(ScratchReset::Done), "Comanda executata.");
    EXPECT_EQ(ScratchResetMessage(ScratchReset::InUse),
              "Aceasta comanda are efect numai la inceputul sesiunii de rapoarte.");
    EXPECT_EQ(ScratchResetMessage(ScratchReset::TemplateMissing),
              "Lipseste fisierul DUNSO.MCO. Operatiune abandonata.");
    EXPECT_EQ(ScratchResetMessage(ScratchReset::TemplateDamaged),
              "Fisierul DUNSO.MCO este deteriorat. Operatiune abandonata.");
    EXPECT_EQ(ScratchResetMessage(ScratchReset::CopyFailed),
              "Fisierul DUNSO.MDB nu a putut fi scris. Operatiune abandonata.");
}

TEST(ScratchDatabase, NewRowsReadZeroAndTheOrdersOfTheLayouts)
{
    kestratest::Book book;
    ASSERT_TRUE(ResetScratchDatabase(book.path()));
    auto db = OpenScratchDatabase(book.path());
    db->exec("INSERT INTO \"RAPOARTE_A\" (TEXT1) VALUES ('9')");
    auto st = db->prepare("SELECT NUMARD1, NUMARD8, TEXT3, NUMARI1 FROM \"RAPOARTE_A\"");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toDouble(), 0.0);
    EXPECT_EQ(st.value(1).toDouble(), 0.0);
    EXPECT_EQ(st.text(2), "");
    EXPECT_EQ(st.value(3).toInt(), 0);

    WriteReportRows(*db, {ReportRow{"4011", "", "", {100, 0, 0, 0, 100, 0, 100, 0}, 1},
                          ReportRow{"4012", "", "", {50, 0, 0, 0, 50, 0, 50, 0}, 2},
                          ReportRow{"401", "F", "T", {150, 0, 0, 0, 150, 0, 150, 0}, 3}});
    auto accounts = [](const platform::report::DataSource& data) {
        QStringList out;
        for (qsizetype r = 0; r < data.rowCount(); ++r)
            out << data.value(r, 0).toString();
        return out.join(',');
    };
    EXPECT_EQ(accounts(ReadReportRows(*db, RowOrder::AccountThenNumber)), "401,4011,4012");
    const auto data = ReadReportRows(*db, RowOrder::Number);
    EXPECT_EQ(accounts(data), "4011,4012,401");
    EXPECT_EQ(ReportColumnTotal(data, data.column("ACCOUNTD1")).toDouble(), 150);  // the "T" row left out
    ClearReportRows(*db);
    EXPECT_EQ(ReadReportRows(*db, RowOrder::Number).rowCount(), 0);
}

TEST(ReportLayouts, PageFooterFollowsTheFooterOffset)
{
    for (const char* name : {kLayoutAnalyticNames, kLayoutAnalytic, kLayoutSyntheticNames, kLayoutSynthetic})
        for (const auto& [offset, height] : {std::pair{-10, 510}, {0, 810}, {10, 1110}, {15, 1260}}) {
            const auto layout = MakeLayout(name, offset);
            EXPECT_EQ(layout.section(4).height, height) << name << " " << offset;
            EXPECT_EQ(layout.section(4).name, "PageFooter");
            EXPECT_EQ(layout.width, 16086);
        }
    EXPECT_THROW(MakeLayout("alt_r", 0), ReportError);
}

TEST(ReportLayouts, LookupsAndFontChanges)
{
    auto layout = MakeLayout(kLayoutAnalyticNames, 0);
    auto& detail = layout.section("temp_detail");
    EXPECT_EQ(detail.control("text1").name, "Text1");
    EXPECT_EQ(detail.control("TEXT10").name, "Text10");
    EXPECT_EQ(detail.control(13).name, "Text1");
    EXPECT_THROW(detail.control("Text11"), ReportError);
    EXPECT_THROW(layout.section(5).control("Function1"), ReportError);  // bal_den_r has none
    EXPECT_EQ(layout.section(5).control(4).name, "Label101");
    EXPECT_EQ(layout.section(1).control(5).name, "Label22");

    auto& amount = detail.control("Text3");
    AdjustTextBoxFont(amount, 2, "0.5");
    EXPECT_DOUBLE_EQ(amount.font.size, 10.75);
    AdjustTextBoxFont(amount, 0, "");  // no offset read: adds 0
    EXPECT_DOUBLE_EQ(amount.font.size, 10.75);
    EXPECT_THROW(AdjustTextBoxFont(amount, 0, "abc"), ReportError);
    // Texts that read as numbers but give no font size; the size stays as it was.
    for (const char* offset : {"inf", "-inf", "nan", "1e308", "-20", "-10.75"}) {
        EXPECT_THROW(AdjustTextBoxFont(amount, 0, QString::fromLatin1(offset)), ReportError) << offset;
        EXPECT_DOUBLE_EQ(amount.font.size, 10.75) << offset;
    }
    // The typed amount texts as offsets: a number in a typed form reads as meant ("0,5" is
    // half a point); a text that is no number is refused.
    for (const testsupport::AmountText& c : testsupport::kAmountTexts) {
        auto control = detail.control("Text3");
        if (!c.number) {
            EXPECT_THROW(AdjustTextBoxFont(control, 0, QString::fromLatin1(c.text)), ReportError) << c.text;
        } else {
            AdjustTextBoxFont(control, 0, QString::fromLatin1(c.text));
            EXPECT_DOUBLE_EQ(control.font.size, 10.75 + c.meant) << c.text;
        }
    }
    // Without a comma a point is the decimal point, as in the accounting program.
    auto pointed = detail.control("Text3");
    AdjustTextBoxFont(pointed, 0, "1.500");
    EXPECT_DOUBLE_EQ(pointed.font.size, 12.25);
    EXPECT_THROW(AdjustFunctionFont(amount, 0, "0"), ReportError);
    EXPECT_THROW(SetLabelCaption(amount, "x"), ReportError);
}

TEST(ReportLayouts, AmountsAndFooterFile)
{
    EXPECT_EQ(FormatReportNumber(1234567.5, "#,##0.00"), "1,234,567.50");
    EXPECT_EQ(FormatReportNumber(0, "#,##0.00"), "0.00");
    EXPECT_EQ(FormatReportNumber(-1234, "#,##0.00"), "-1,234.00");

    kestratest::Book book;
    EXPECT_FALSE(ReadFooterOffset(book.path()));
    ASSERT_TRUE(WriteFooterOffset(book.path(), -3));
    EXPECT_EQ(book.dir().read("Footer.mco"), QByteArray("-3\r\n"));
    EXPECT_EQ(ReadFooterOffset(book.path()), -3);
    book.dir().write("Footer.mco", "x\r\n");
    EXPECT_FALSE(ReadFooterOffset(book.path()));
}

namespace {

// What a report program shows for a monthly analytic run with names: the codes of its rows
// and its control totals, or the message it showed instead.
QString shownReport(const QString& folder, const char* month)
{
    platform::ScriptedMessages messages;
    ReportInputs inputs;
    inputs.month = QString::fromLatin1(month);
    const auto report = RunMonthlyAnalytic(folder, inputs);
    if (!report)
        return messages.texts().join('|');
    const auto layout = BuildBalanceLayout(report->request, *report->scratch, {}, 0);
    ReleaseScratch(*report);
    QStringList shown;
    for (qsizetype r = 0; r < layout.data.rowCount(); ++r)
        shown << layout.data.value(r, 0).toString();
    for (int k = 101; k <= 108; ++k)
        shown << layout.section(5).control(QStringLiteral("Label%1").arg(k)).text;
    return shown.join(' ');
}

}  // namespace

// Two report programs on one folder, each running a monthly analytic (MARTIE here, MAI in a
// second process started before any database is open): the first holds DUNSO.MDB from
// emptying its rows until its layout has read them and their totals back. The second, run
// meanwhile, says the database is busy and shows nothing; run once the first has let go,
// it shows its own month. Neither ever shows the other's rows nor an emptied table.
TEST(ScratchDatabase, TwoReportProgramsOnOneFolderEachShowTheirOwnReport)
{
    kestratest::Book book;
    book.chart({{"4011", "FURNIZORI"}, {"5311", "CASA"}});
    book.balance("MARTIE_BAL", {{"4011", 100, 0, 0, 0}});
    book.balance("MAI_BAL", {{"5311", 0, 0, 70, 0}});
    const QString march = "4011 100.00 0.00 0.00 0.00 100.00 0.00 100.00 0.00";
    const QString may = "5311 0.00 0.00 70.00 0.00 70.00 0.00 70.00 0.00";
    const struct {
        const char* name;
        bool firstHoldsUntilTheSecondEnds;
        int secondWaitsMs;
        QString second;
    } cases[] = {
        {"second run while the first holds", true, 300, QString::fromLatin1(common::kNotExclusiveText)},
        {"second run as the first lets go", false, 20000, may},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int go[2], result[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(result), 0);
        const pid_t second = ::fork();
        ASSERT_GE(second, 0);
        if (second == 0) {
            ::close(go[1]);
            ::close(result[0]);
            char start = 0;
            if (::read(go[0], &start, 1) != 1)
                ::_exit(1);
            platform::setBusyTimeoutMs(c.secondWaitsMs);
            QByteArray shown;
            try {
                shown = shownReport(book.path(), "MAI").toUtf8();
            } catch (const std::exception& e) {
                shown = QByteArray("exception: ") + e.what();
            }
            const bool written = ::write(result[1], shown.constData(), size_t(shown.size())) == shown.size();
            ::_exit(written ? 0 : 1);
        }
        ::close(go[0]);
        ::close(result[1]);

        platform::ScriptedMessages messages;
        ReportInputs inputs;
        inputs.month = QStringLiteral("MARTIE");
        auto first = RunMonthlyAnalytic(book.path(), inputs);
        ASSERT_TRUE(first) << messages.texts().join('|').toStdString();
        ASSERT_EQ(::write(go[1], "g", 1), 1);
        ::close(go[1]);
        QByteArray fromSecond;
        auto readSecond = [&] {
            char buffer[512];
            ssize_t got;
            while ((got = ::read(result[0], buffer, sizeof buffer)) > 0)
                fromSecond.append(buffer, int(got));
            int status = 0;
            ::waitpid(second, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        };
        if (c.firstHoldsUntilTheSecondEnds)
            readSecond();
        const auto layout = BuildBalanceLayout(first->request, *first->scratch, {}, 0);
        ReleaseScratch(*first);
        first.reset();
        if (!c.firstHoldsUntilTheSecondEnds)
            readSecond();
        ::close(result[0]);

        QStringList shown;
        for (qsizetype r = 0; r < layout.data.rowCount(); ++r)
            shown << layout.data.value(r, 0).toString();
        for (int k = 101; k <= 108; ++k)
            shown << const_cast<platform::report::Layout&>(layout).section(5).control(QStringLiteral("Label%1").arg(k)).text;
        EXPECT_EQ(shown.join(' ').toStdString(), march.toStdString());
        EXPECT_EQ(fromSecond.toStdString(), c.second.toStdString());
        // Each run after them shows its own month again.
        EXPECT_EQ(shownReport(book.path(), "MAI").toStdString(), may.toStdString());
        EXPECT_EQ(shownReport(book.path(), "MARTIE").toStdString(), march.toStdString());
    }
}

// Two report programs started together on a folder without DUNSO.MDB (a new installation,
// or the file removed), each running its first report: one makes the file, the other waits
// its turn and then either makes it again before the first opens it or leaves it to the
// first; neither removes the journal of the other's rows. Both show their report, in every
// one of many starts.
TEST(ScratchDatabase, TwoFirstRunsTogetherBothShowTheirReport)
{
    kestratest::Book book;
    book.chart({{"4011", "FURNIZORI"}, {"5311", "CASA"}});
    book.balance("MARTIE_BAL", {{"4011", 100, 0, 0, 0}});
    const QString march = "4011 100.00 0.00 0.00 0.00 100.00 0.00 100.00 0.00";
    const QString scratch = book.dir().file(QString::fromLatin1(kScratchFile));
    constexpr int kStarts = 50;
    int failed = 0;
    for (int start = 0; start < kStarts && failed == 0; ++start) {
        ASSERT_TRUE(platform::removeDatabaseFile(scratch));
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t runs[2];
        int results[2][2];
        for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(::pipe(results[k]), 0);
            runs[k] = ::fork();
            ASSERT_GE(runs[k], 0);
            if (runs[k] == 0) {
                ::close(go[1]);
                ::close(results[k][0]);
                char mark = 0;
                if (::read(go[0], &mark, 1) != 1)
                    ::_exit(1);
                QByteArray shown;
                try {
                    shown = shownReport(book.path(), "MARTIE").toUtf8();
                } catch (const std::exception& e) {
                    shown = QByteArray("exception: ") + e.what();
                }
                const bool written =
                    ::write(results[k][1], shown.constData(), size_t(shown.size())) == shown.size();
                ::_exit(written ? 0 : 1);
            }
            ::close(results[k][1]);
        }
        ::close(go[0]);
        // Both let go at once.
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        ::close(go[1]);
        for (int k = 0; k < 2; ++k) {
            QByteArray shown;
            char buffer[512];
            ssize_t got;
            while ((got = ::read(results[k][0], buffer, sizeof buffer)) > 0)
                shown.append(buffer, int(got));
            ::close(results[k][0]);
            int status = 0;
            ::waitpid(runs[k], &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            if (shown != march.toUtf8()) {
                ++failed;
                ADD_FAILURE() << "start " << start << ", run " << k << ": " << shown.toStdString();
            }
        }
    }
    // The file both used is whole, and shows the month again.
    EXPECT_EQ(shownReport(book.path(), "MARTIE").toStdString(), march.toStdString());
}

namespace {

// `code` laid out alone in the account field Text1 of the analytic layout with names, the
// field first set up by `setUp`: its placed text, or nullopt when it makes no one page.
std::optional<platform::report::PlacedText> LaidOutCode(
    const QString& code, const std::function<void(platform::report::Control&)>& setUp = {})
{
    auto layout = MakeLayout(kLayoutAnalyticNames, 0);
    auto& field = layout.section(3).control("Text1");
    if (setUp)
        setUp(field);
    field.dataField = "TEXT1";
    layout.data = platform::report::DataSource(QStringList{"TEXT1"}, {{QVariant(code)}});
    const auto pages = platform::report::layOut(layout);
    if (pages.size() != 1 || !pages[0].find("Text1"))
        return std::nullopt;
    return *pages[0].find("Text1");
}

}  // namespace

// A code or an amount too wide for its box is drawn smaller, but never below 6 points: one
// that fits at 6 points or more only without its padding takes the padding back; one too
// wide even then stays at 6 points and reaches into its cell on the side away from its
// alignment, moved back where it would cross the cell's rule; one too wide for its cell is
// broken into lines inside it. A text that fits keeps its padding and its font.
TEST(ReportLayouts, ShrunkTextsKeepAReadableSize)
{
    using platform::report::Align;
    using platform::report::textWidth;
    const QString code = QStringLiteral("4111.0000000001");
    const QString shorter = QStringLiteral("4111.00000001");
    const platform::report::Font arial;  // Arial 8.25, as the account field
    const double wide = textWidth(arial, code);
    const int pad = platform::report::kTextPadding;
    // The account column of the layout with names runs from the rule at 720 to the one at
    // 1680; a text keeps its padding clear of them.
    const int cellLeft = 376 + 720 + pad;
    const int cellRight = 376 + 1680 - pad;
    enum class Placed { Padded, WholeBox, InCell, OnLines };
    const struct {
        const char* name;
        QString code;
        int width;
        Align align;
        Placed placed;
    } cases[] = {
        {"fits", code, int(wide) + 2 * pad + 20, Align::Left, Placed::Padded},
        {"fits at 6.1 points without its padding", code, int(wide * 6.1 / (8.25 * 0.97)), Align::Left,
         Placed::WholeBox},
        {"13 characters in the account box of the layout with names", shorter, 849, Align::Left,
         Placed::InCell},
        {"right-aligned, moved back inside its cell", shorter, 600, Align::Right, Placed::InCell},
        {"15 characters in the account box of the layout with names", code, 849, Align::Left,
         Placed::OnLines},
        {"right-aligned, far too wide", code, int(wide / 3), Align::Right, Placed::OnLines},
        {"centred, far too wide", code, int(wide / 3), Align::Center, Placed::OnLines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int fieldLeft = 0;
        const auto t = LaidOutCode(c.code, [&](platform::report::Control& field) {
            EXPECT_TRUE(field.shrinkToFit);
            field.width = c.width;
            field.align = c.align;
            fieldLeft = field.left;
        });
        ASSERT_TRUE(t);
        EXPECT_EQ(t->text, c.code);
        EXPECT_GE(t->font.size, platform::report::kSmallestFittedSize);
        const int boxLeft = 376 + fieldLeft;
        switch (c.placed) {
        case Placed::Padded:
            EXPECT_DOUBLE_EQ(t->font.size, 8.25);
            EXPECT_EQ(t->rect.left(), boxLeft + pad);
            EXPECT_EQ(t->rect.width(), c.width - 2 * pad);
            EXPECT_LE(textWidth(t->font, t->text), t->rect.width());
            break;
        case Placed::WholeBox:
            EXPECT_LT(t->font.size, 8.25);
            EXPECT_EQ(t->rect.left(), boxLeft);
            EXPECT_EQ(t->rect.width(), c.width);
            EXPECT_LE(textWidth(t->font, t->text), t->rect.width());
            break;
        case Placed::InCell:
            EXPECT_DOUBLE_EQ(t->font.size, platform::report::kSmallestFittedSize);
            EXPECT_TRUE(t->lines.isEmpty());
            EXPECT_GT(t->rect.width(), c.width);
            EXPECT_LE(textWidth(t->font, t->text), t->rect.width());
            EXPECT_GE(t->rect.left(), cellLeft);
            EXPECT_LE(t->rect.left() + t->rect.width(), cellRight);
            if (c.align == Align::Left) {
                EXPECT_EQ(t->rect.left(), boxLeft);
            }
            break;
        case Placed::OnLines:
            EXPECT_DOUBLE_EQ(t->font.size, platform::report::kSmallestFittedSize);
            EXPECT_GE(t->lines.size(), 2);
            EXPECT_EQ(t->lines.join(QString()), c.code);
            for (const QString& line : t->lines)
                EXPECT_LE(textWidth(t->font, line), t->rect.width()) << line.toStdString();
            EXPECT_GE(t->rect.left(), cellLeft);
            EXPECT_LE(t->rect.left() + t->rect.width(), cellRight);
            break;
        }
    }
}

// A code too wide for its cell at the smallest size breaks after its last "." that fits,
// so that its first line never reads as another code of the chart; it breaks at a
// character only where no "." fits, and then as late as it can.
TEST(ReportLayouts, ACodeOnLinesBreaksAfterItsLastPointThatFits)
{
    const struct {
        QString code;
        QStringList lines;  // empty: broken at a character
    } cases[] = {
        {QStringLiteral("5328.999999.999"), {"5328.999999.", "999"}},
        {QStringLiteral("4111.0000000001"), {"4111.", "0000000001"}},
        {QStringLiteral("401.00023.00011"), {"401.00023.", "00011"}},
        {QStringLiteral("532899999999999"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        const auto t = LaidOutCode(c.code);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->text, c.code);
        ASSERT_EQ(t->lines.size(), 2) << t->lines.join('/').toStdString();
        EXPECT_EQ(t->lines.join(QString()), c.code);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(t->lines, c.lines);
            continue;
        }
        // As much as fits on the first line.
        const QString longer = t->lines[0] + t->lines[1].left(1);
        EXPECT_GT(platform::report::textWidth(t->font, longer), t->rect.width() * 0.97);
    }
}

// A layout's rows hold each value as it was given: numbers, integers, texts (a text that
// UTF-8 cannot carry, a lone surrogate, included), bytes and other kinds come back of their
// kind and value; a null comes back null, as does a value outside the rows. A column's
// numbers are each value as QVariant::toDouble reads it, in row order.
TEST(ReportLayouts, RowsKeepEveryValueAsGiven)
{
    const QVector<QVariant> values = {QVariant(1.5),
                                      QVariant(-0.0),
                                      QVariant(qint64(1) << 60),
                                      QVariant(QStringLiteral("Brașov")),
                                      QVariant(QString("")),
                                      QVariant(QStringLiteral(" 12.5 ")),
                                      QVariant(QString(QChar(0xD800))),
                                      QVariant(QByteArray("12")),
                                      QVariant(7),
                                      QVariant(1e300)};
    QVector<QVector<QVariant>> rows;
    for (const QVariant& v : values)
        rows.append({v, QVariant()});
    const platform::report::DataSource data({"A", "B"}, rows);
    ASSERT_EQ(data.rowCount(), rows.size());
    QVector<double> expected;
    for (qsizetype r = 0; r < values.size(); ++r) {
        SCOPED_TRACE(r);
        const QVariant got = data.value(r, 0);
        EXPECT_EQ(got.metaType(), values[r].metaType());
        EXPECT_EQ(got, values[r]);
        EXPECT_FALSE(data.value(r, 1).isValid());
        expected.append(values[r].toDouble());
    }
    EXPECT_TRUE(std::signbit(data.value(1, 0).toDouble()));
    QVector<double> numbers[3];
    for (int col = 0; col < 3; ++col)
        data.forEachNumber(col, [&](double n) { numbers[col].append(n); });
    EXPECT_EQ(numbers[0], expected);
    EXPECT_EQ(numbers[1], QVector<double>(values.size(), 0.0));
    EXPECT_TRUE(numbers[2].isEmpty());
    EXPECT_FALSE(data.value(0, 2).isValid());
    EXPECT_FALSE(data.value(rows.size(), 0).isValid());
}

TEST(ReportLayouts, PageFooterLargerThanThePageStillEnds)
{
    auto layout = MakeLayout(kLayoutAnalytic, 32767);
    layout.data = platform::report::DataSource(QStringList{"TEXT1"}, {{QVariant("401")}, {QVariant("402")}});
    layout.section(3).control("Text1").dataField = "TEXT1";
    const auto pages = platform::report::layOut(layout);
    EXPECT_GE(pages.size(), 2);
    EXPECT_LE(pages.size(), 4);
}

namespace {

// The example table of the display: two accounts and their totalling row.
std::shared_ptr<platform::Database> exampleScratch(const kestratest::Book& book, int extraRows = 0)
{
    EXPECT_TRUE(ResetScratchDatabase(book.path()));
    auto db = OpenScratchDatabase(book.path());
    QVector<ReportRow> rows = {ReportRow{"4011", "Furnizori interni", "", {100, 0, 0, 0, 100, 0, 100, 0}, 1},
                               ReportRow{"4012", "Furnizori externi", "", {50, 0, 0, 0, 50, 0, 50, 0}, 2}};
    for (int i = 0; i < extraRows; ++i)
        rows.append(ReportRow{QStringLiteral("5%1").arg(i, 3, 10, QChar('0')), "", "", {1, 0, 0, 0, 1, 0, 1, 0}, 3 + i});
    rows.append(ReportRow{"401", "FURNIZORI", "T", {150, 0, 0, 0, 150, 0, 150, 0}, 3 + extraRows});
    WriteReportRows(*db, rows);
    return db;
}

const common::CompanySettings kFirm{"FIRMA TEST SRL", "STR. LUNGA 1", "1", "2026"};

// The four month layouts (analytic and synthetic, each with and without names) of the rows
// in `db`, each with its name and its laid-out pages.
std::vector<std::pair<std::string, QVector<platform::report::Page>>> monthLayoutPages(
    platform::Database& db, const common::CompanySettings& firm)
{
    std::vector<std::pair<std::string, QVector<platform::report::Page>>> laidOut;
    for (const BalanceKind kind : {BalanceKind::Analytic, BalanceKind::Synthetic})
        for (const bool withNames : {true, false}) {
            const DisplayRequest request{kind, false, withNames, MonthHeadLine("MARTIE")};
            const auto layout = BuildBalanceLayout(request, db, firm, 0);
            laidOut.emplace_back(layout.name.toStdString(), platform::report::layOut(layout));
        }
    return laidOut;
}

}  // namespace

TEST(BalanceDisplay, AnalyticWithNamesLaidOut)
{
    kestratest::Book book;
    auto db = exampleScratch(book);
    DisplayRequest request{BalanceKind::Analytic, false, true, MonthHeadLine("IANUARIE")};
    const auto layout = BuildBalanceLayout(request, *db, kFirm, 0);
    EXPECT_EQ(layout.name, "bal_den_r");
    // Amount fields one point larger (n 0, offset 1); the account field keeps its size.
    auto& detail = const_cast<platform::report::Layout&>(layout).section(3);
    EXPECT_DOUBLE_EQ(detail.control("Text3").font.size, 9.25);
    EXPECT_DOUBLE_EQ(detail.control("Text1").font.size, 8.25);

    const auto pages = platform::report::layOut(layout);
    ASSERT_EQ(pages.size(), 1);
    const auto& page = pages[0];
    EXPECT_EQ(page.textsOf("Label1"), QStringList{"SOCIETATEA COMERCIALA:FIRMA TEST SRL"});
    EXPECT_EQ(page.textsOf("Label4"), QStringList{"ADRESA:STR. LUNGA 1"});
    EXPECT_EQ(page.textsOf("Label11"), QStringList{"ANUL: 2026"});
    EXPECT_EQ(page.textsOf("Label22"), QStringList{"LUNA: IANUARIE"});
    EXPECT_EQ(page.textsOf("Label30"), QStringList{"SUME PRECEDENTE"});
    EXPECT_EQ(page.textsOf("Label10"), QStringList{"B A L A N T A   de   V E R I F I C A R E"});
    // Rows by account text: the totalling row 401 right before 4011.
    EXPECT_EQ(page.textsOf("Text1"), (QStringList{"401", "4011", "4012"}));
    EXPECT_EQ(page.textsOf("Text3"), (QStringList{"150.00", "100.00", "50.00"}));
    // Control totals leave the totalling row out.
    EXPECT_EQ(page.textsOf("Label101"), QStringList{"150.00"});
    EXPECT_EQ(page.textsOf("Label108"), QStringList{"0.00"});
    EXPECT_EQ(page.textsOf("Label20"), QStringList{"pagini:"});
    EXPECT_EQ(page.textsOf("Label14"), QStringList{"1"});
    EXPECT_EQ(page.textsOf("Label18"), QStringList{"1"});

    // Positions in twips on the page: left margin 376, top margin 360.
    const auto* first = page.find("Text1");
    ASSERT_TRUE(first);
    // The account is drawn inside its box's padding.
    const int pad = platform::report::kTextPadding;
    EXPECT_EQ(first->rect, QRect(376 + 768 + pad, 360 + 1905 + 960 + 48, 849 - 2 * pad, 387));
    const auto* footer = page.find("Label20");
    EXPECT_EQ(footer->rect.top(), 360 + (11906 - 720 - 810) + 96);
    const auto* total = page.find("Label101");
    EXPECT_EQ(total->rect.top(), 360 + 1905 + 960 + 3 * 480);

    // The same pages print (into a PDF here).
    const QString pdf = book.dir().file("report.pdf");
    ASSERT_TRUE(platform::report::printPages(platform::report::PagedReport(layout), pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST(BalanceDisplay, WithoutNamesFooterFunctionsCountEveryAccountOnceAndPagesAreNumbered)
{
    kestratest::Book book;
    auto db = exampleScratch(book, 60);
    DisplayRequest request{BalanceKind::Analytic, true, false, PeriodHeadLine("15-01-2005", "30-06-2005")};
    const auto layout = BuildBalanceLayout(request, *db, kFirm, 0);
    EXPECT_EQ(layout.name, "bal_faraden_r");
    const auto pages = platform::report::layOut(layout);
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(pages[0].textsOf("Label22"), QStringList{"PERIOADA: 01-2005 la 06-2005"});
    EXPECT_EQ(pages[1].textsOf("Label30"), QStringList{"SUME INITIALE"});
    EXPECT_EQ(pages[1].textsOf("Label31"), QStringList{"RULAJE IN PERIOADA"});
    EXPECT_TRUE(pages[1].textsOf("Label22").isEmpty());  // the report header is on page 1 only
    EXPECT_EQ(pages[2].textsOf("Label14"), QStringList{"3"});
    EXPECT_EQ(pages[2].textsOf("Label18"), QStringList{QString::number(pages.size())});
    // Period without names: rows by account text; the footer sums the account rows, the
    // totalling row 401 shown but not added again.
    EXPECT_EQ(pages[0].textsOf("Text1").first(), "401");
    EXPECT_EQ(pages.last().textsOf("Function1"), QStringList{"210.00"});
    EXPECT_DOUBLE_EQ(layout.section(3).controls[10].font.size, 11.25);  // Text2: 8.25 + 2 + 1
    int detailRows = 0;
    for (const auto& page : pages)
        detailRows += page.textsOf("Text1").size();
    EXPECT_EQ(detailRows, 63);
}

// Codes of 15 characters and totals of 13 digits print whole on every layout: a text wider
// than its box is drawn smaller (and a code too wide for its cell at the smallest size on
// lines inside it), not cut; a text that fits keeps its font.
TEST(BalanceDisplay, LongCodesAndTotalsFitTheirBoxesWhole)
{
    kestratest::Book book;
    const QString code = QStringLiteral("401.00023.00011");
    ASSERT_EQ(code.size(), 15);
    const double big = 1234567890123.45;  // 13 digits before the point
    const QString bigText = QStringLiteral("1,234,567,890,123.45");
    ASSERT_TRUE(ResetScratchDatabase(book.path()));
    auto db = OpenScratchDatabase(book.path());
    WriteReportRows(*db, {ReportRow{code, "FURNIZORI", "", {big, big, big, big, big, big, big, big}, 1},
                          ReportRow{"5311", "CASA", "", {0, 0, 0, 0, 0, 0, 0, 0}, 2}});
    for (const auto& [layoutName, pages] : monthLayoutPages(*db, kFirm)) {
        SCOPED_TRACE(layoutName);
        ASSERT_EQ(pages.size(), 1);
        const auto& page = pages[0];
        const auto* first = page.find("Text1");
        ASSERT_TRUE(first);
        int amounts = 0;
        for (const auto& t : page.texts) {
            const bool isCode = t.control == "Text1" && t.section == "TEMP_Detail";
            const bool isAmount = t.text == bigText;
            if (!isCode && !isAmount)
                continue;
            amounts += isAmount;
            // Whole: on one line, or broken into lines inside its cell.
            EXPECT_EQ(t.lines.isEmpty() ? t.text : t.lines.join(QString()), t.text);
            for (const QString& line : t.lines.isEmpty() ? QStringList{t.text} : t.lines)
                EXPECT_LE(platform::report::textWidth(t.font, line), t.rect.width())
                    << t.control.toStdString() << " " << line.toStdString();
            EXPECT_GE(t.font.size, platform::report::kSmallestFittedSize) << t.control.toStdString();
        }
        // Eight amounts on the row and eight totals.
        EXPECT_EQ(amounts, 16);
        const QStringList codes = page.textsOf("Text1");
        EXPECT_TRUE(codes.contains(code) && codes.contains("5311"));
        // A short code keeps the font of its design.
        for (const auto& t : page.texts)
            if (t.control == "Text1" && t.text == "5311")
                EXPECT_DOUBLE_EQ(t.font.size, 8.25);
    }
}

// Every laid-out text and shape of a book of many rows (codes of 3 to 15 characters, names
// long, short, blank and with Romanian letters, amounts from zero to 13 digits, totalling
// rows) on the four month layouts, taken down whole and compared with the pages these
// layouts gave when they were made (since redrawn where a code too wide for the account
// column of the layouts with names stands on lines inside it, broken after its last "."
// that fits): each text's box, font as placed, alignment, colours and lines, each shape.
TEST(BalanceDisplay, ManyRowsLayOutExactlyAsMade)
{
    kestratest::Book book;
    ASSERT_TRUE(ResetScratchDatabase(book.path()));
    auto db = OpenScratchDatabase(book.path());
    QVector<ReportRow> rows;
    const double amounts[] = {0, 0.01, 7.5, 123.45, 98765.43, 4567890.12, 123456789.99, 1234567890123.45};
    for (int i = 0; i < 600; ++i) {
        const int synthetic = 401 + i / 40;
        QString code = QString::number(synthetic);
        if (i % 40 != 0)
            code += QStringLiteral(".%1").arg(i % 40, 5, 10, QChar('0'));
        if (i % 7 == 0)
            code += QStringLiteral(".%1").arg(i, 5, 10, QChar('0'));
        QString name = QStringLiteral("CONT %1").arg(i);
        if (i % 3 == 0)
            name += QStringLiteral(" FURNIZORI DE IMOBILIZARI SI SERVICII DIVERSE");
        if (i % 13 == 0)
            name += QStringLiteral(" ȘTEFĂNEȘTI ÎNTREPRINDERE ŢARĂ Şi ţâşnire");
        if (i % 11 == 0)
            name = QString();  // a blank name
        ReportRow row{code, name, i % 40 == 0 ? "T" : "", {}, i + 1};
        for (int k = 0; k < 8; ++k)
            row.d[k] = amounts[(i * 3 + k * 5) % 8] * ((i + k) % 5 == 0 ? -1 : 1);
        rows.append(row);
    }
    WriteReportRows(*db, rows);
    const std::map<std::string, std::pair<int, QByteArray>> golden = {
        {"month bal_den_r", {6592, "7ae004cc8c6028748ade46e6f19f20fa82558312"}},
        {"month bal_faraden_r", {5858, "343e45d8b9c52028732cc3541d9fe8132cc4f18e"}},
        {"month sin_den_r", {6592, "e60da8be5fbc45a5137a61050556009041f9f785"}},
        {"month sin_faraden_r", {5858, "b90560b49b440af554045ccb21013d4e7b3644f2"}},
        {"period bal_den_r", {6592, "480c9f58ecc8cfcbe75908896d71a69320e0ac24"}},
        {"period bal_faraden_r", {5858, "4f4eeb22e0b9ae7c7d500e2da770d25070c63ee0"}},
        {"period sin_den_r", {6592, "2d873719af4d754219bedbad812d9d5acfe4aefa"}},
        {"period sin_faraden_r", {5858, "1e9ced38e5ce6c204a04887d05a446a7a902d4f6"}},
    };
    std::vector<std::pair<std::string, QVector<platform::report::Page>>> laidOut;
    for (const bool period : {false, true})
        for (const BalanceKind kind : {BalanceKind::Analytic, BalanceKind::Synthetic})
            for (const bool withNames : {true, false}) {
                const DisplayRequest request{kind, period, withNames,
                                             period ? PeriodHeadLine("15-01-2005", "30-06-2005")
                                                    : MonthHeadLine("MARTIE")};
                const auto layout = BuildBalanceLayout(request, *db, kFirm, 0);
                laidOut.emplace_back((period ? "period " : "month ") + layout.name.toStdString(),
                                     platform::report::layOut(layout));
            }
    for (const auto& [layoutName, pages] : laidOut) {
        SCOPED_TRACE(layoutName);
        QCryptographicHash digest(QCryptographicHash::Sha1);
        int texts = 0;
        int shrunk = 0;
        for (const auto& page : pages) {
            for (const auto& t : page.texts) {
                ++texts;
                shrunk += std::fmod(t.font.size * 4, 1) != 0;  // the sizes of the design are in quarters
                digest.addData(QStringLiteral("%1|%2|%3,%4,%5,%6|%7|%8|%9|%10%11%12|%13|%14|%15|%16\n")
                                   .arg(t.section, t.control)
                                   .arg(t.rect.left()).arg(t.rect.top()).arg(t.rect.width()).arg(t.rect.height())
                                   .arg(t.text, t.font.family)
                                   .arg(t.font.size, 0, 'g', 17)
                                   .arg(int(t.font.bold)).arg(int(t.font.italic)).arg(int(t.font.underline))
                                   .arg(int(t.align))
                                   .arg(t.color.name(QColor::HexArgb), t.background.isValid() ? t.background.name(QColor::HexArgb) : QStringLiteral("-"))
                                   .arg(t.lines.join(QLatin1Char('/')))
                                   .toUtf8());
            }
            for (const auto& s : page.shapes)
                digest.addData(QStringLiteral("%1|%2,%3,%4,%5|%6\n")
                                   .arg(int(s.kind))
                                   .arg(s.rect.left()).arg(s.rect.top()).arg(s.rect.width()).arg(s.rect.height())
                                   .arg(s.fill.isValid() ? s.fill.name(QColor::HexArgb) : QStringLiteral("-"))
                                   .toUtf8());
            digest.addData(QByteArrayView("page\n"));
        }
        // The book holds codes and amounts too wide for their boxes at the size of their design.
        EXPECT_GT(shrunk, 100);
        ASSERT_TRUE(golden.count(layoutName));
        EXPECT_EQ(texts, golden.at(layoutName).first);
        EXPECT_EQ(digest.result().toHex(), golden.at(layoutName).second);
    }
}

// The preview of a report of many pages lays out the page it shows, not the whole report:
// 20,000 accounts (over a thousand pages, whose texts laid out at once take about 60 MB)
// shown on their first and last page take under 8 MB beyond the layout's rows, and printed
// page by page under 16 MB. The pages shown are the pages laid out whole, numbers and all.
// The layout's rows themselves, read back from the row table, take under 8 MB (held a
// value at a time, as they once were, about 18 MB).
TEST(BalanceDisplay, PreviewOfManyPagesHoldsThePageItShows)
{
    kestratest::Book book;
    ASSERT_TRUE(ResetScratchDatabase(book.path()));
    auto db = OpenScratchDatabase(book.path());
    QVector<ReportRow> rows;
    for (int i = 0; i < 20000; ++i) {
        ReportRow row{QStringLiteral("4111.%1").arg(i, 5, 10, QChar('0')),
                      QStringLiteral("Client număr %1 din Brașov").arg(i), "", {}, i + 1};
        for (int k = 0; k < 8; ++k)
            row.d[k] = (i * 8 + k) * 1.25;
        rows.append(row);
    }
    WriteReportRows(*db, rows);
    const DisplayRequest request{BalanceKind::Analytic, false, true, MonthHeadLine("MARTIE")};
    const testsupport::PeakMemory built;
    auto layout = BuildBalanceLayout(request, *db, kFirm, 0);
    EXPECT_LT(built.growthKb(), 8 * 1024);
    const QVector<platform::report::Page> whole = platform::report::layOut(layout);
    ASSERT_GT(whole.size(), 1000);

    const auto report = std::make_shared<const platform::report::PagedReport>(std::move(layout));
    const testsupport::PeakMemory peak;
    platform::report::PreviewWindow preview(QStringLiteral("RAPORT CONTABILITATE"));
    preview.setReport(report);
    preview.show();
    testsupport::pumpEvents();
    preview.showPage(preview.pageCount() - 1);
    testsupport::pumpEvents();
    EXPECT_LT(peak.growthKb(), 8 * 1024);
    ASSERT_TRUE(platform::report::printPages(*report, book.dir().file("report.pdf")));
    EXPECT_LT(peak.growthKb(), 16 * 1024);

    ASSERT_EQ(preview.pageCount(), whole.size());
    EXPECT_EQ(preview.currentPage(), whole.size() - 1);
    for (const int i : {0, 1, int(whole.size()) / 2, int(whole.size()) - 1}) {
        SCOPED_TRACE(i);
        const auto page = preview.page(i);
        ASSERT_EQ(page.texts.size(), whole[i].texts.size());
        ASSERT_EQ(page.shapes.size(), whole[i].shapes.size());
        for (int t = 0; t < page.texts.size(); ++t) {
            EXPECT_EQ(page.texts[t].control, whole[i].texts[t].control);
            EXPECT_EQ(page.texts[t].text, whole[i].texts[t].text);
            EXPECT_EQ(page.texts[t].rect, whole[i].texts[t].rect);
        }
    }
    const auto last = preview.page(int(whole.size()) - 1);
    EXPECT_EQ(last.textsOf("Label14"), QStringList{QString::number(whole.size())});
    EXPECT_EQ(last.textsOf("Label18"), QStringList{QString::number(whole.size())});
}

// Amounts of 13 digits in every column of every layout, on the rows, in the control totals
// and in the footer sums: each reads as a number of its own, with a visible gap to its
// neighbours on the laid-out page.
TEST(BalanceDisplay, NeighbouringAmountsNeverTouch)
{
    kestratest::Book book;
    const double big = 1234567890123.45;
    ASSERT_TRUE(ResetScratchDatabase(book.path()));
    auto db = OpenScratchDatabase(book.path());
    WriteReportRows(*db, {ReportRow{"4011", "FURNIZORI", "", {big, -big, big, -big, big, -big, big, -big}, 1},
                          ReportRow{"4012", "FURNIZORI", "", {big, -big, big, -big, big, -big, big, -big}, 2}});
    const QRegularExpression amount(QStringLiteral("^-?[0-9,]+\\.[0-9]{2}$"));
    constexpr double kVisibleGap = 45;  // twips: 3 pixels in the preview
    for (const auto& [layoutName, pages] : monthLayoutPages(*db, kFirm)) {
        SCOPED_TRACE(layoutName);
        ASSERT_EQ(pages.size(), 1);
        QVector<const platform::report::PlacedText*> amounts;
        for (const auto& t : pages[0].texts)
            if (amount.match(t.text).hasMatch())
                amounts.append(&t);
        // Two rows of eight and eight totals.
        EXPECT_EQ(amounts.size(), 24);
        int neighbours = 0;
        for (const auto* a : amounts)
            for (const auto* b : amounts) {
                if (a == b || a->rect.bottom() < b->rect.top() || b->rect.bottom() < a->rect.top())
                    continue;  // not on one line
                const auto [aLeft, aRight] = platform::report::textSpan(*a);
                const auto [bLeft, bRight] = platform::report::textSpan(*b);
                if (aLeft > bLeft)
                    continue;  // each pair once, left to right
                ++neighbours;
                EXPECT_GE(bLeft - aRight, kVisibleGap)
                    << a->control.toStdString() << " " << a->text.toStdString() << " | "
                    << b->control.toStdString() << " " << b->text.toStdString();
            }
        EXPECT_GE(neighbours, 3 * 7);
    }
}

// A company name and an address longer than their labels print whole in every layout:
// broken into lines inside the label's width, the label grown to hold them, the labels
// below and the page head moved down; painted line by line at the preview's scale and at
// the printer's.
TEST(BalanceDisplay, LongCompanyLinesPrintWholeOnLinesOfTheirOwn)
{
    kestratest::Book book;
    auto db = exampleScratch(book);
    const common::CompanySettings firm{
        QString::fromUtf8("SC ȘTEFĂNEȘTI DISTRIBUȚIE ȘI LOGISTICĂ D'ARTAGNAN & FIII SRL"),
        QString::fromUtf8("Str. Învățătorului nr. 12, bl. A4, sc. 2, ap. 31, Iași, jud. Iași"), "0",
        "2026"};
    using platform::report::PlacedText;
    for (const auto& [layoutName, pages] : monthLayoutPages(*db, firm)) {
        SCOPED_TRACE(layoutName);
        ASSERT_EQ(pages.size(), 1);
        const auto& page = pages[0];
        const PlacedText* name = page.find("Label1");
        const PlacedText* address = page.find("Label4");
        ASSERT_TRUE(name && address);
        EXPECT_EQ(name->text, "SOCIETATEA COMERCIALA:" + firm.name);
        EXPECT_EQ(address->text, "ADRESA:" + firm.address);
        for (const PlacedText* t : {name, address}) {
            SCOPED_TRACE(t->control.toStdString());
            ASSERT_GE(t->lines.size(), 2);
            EXPECT_EQ(t->lines.join(' '), t->text);
            for (const QString& line : t->lines)
                EXPECT_LE(platform::report::textWidth(t->font, line), t->rect.width()) << line.toStdString();
            EXPECT_GE(t->rect.height(), t->lines.size() * platform::report::lineHeight(t->font));
        }
        // Nothing below the grown labels overlaps them; the page head follows the
        // report head, the rows the page head.
        for (const auto& t : page.texts) {
            if (&t == name || &t == address || !t.rect.intersects(name->rect.united(address->rect)))
                continue;
            ADD_FAILURE() << t.control.toStdString() << " overlaps the company lines";
        }
        EXPECT_GE(address->rect.top(), name->rect.top() + name->rect.height());
        int headBottom = 0, pageHeadTop = INT_MAX, pageHeadBottom = 0;
        for (const auto& t : page.texts) {
            if (t.section == "ReportHeader")
                headBottom = std::max(headBottom, t.rect.top() + t.rect.height());
            if (t.section == "PageHeader") {
                pageHeadTop = std::min(pageHeadTop, t.rect.top());
                pageHeadBottom = std::max(pageHeadBottom, t.rect.top() + t.rect.height());
            }
        }
        EXPECT_GE(pageHeadTop, headBottom);
        EXPECT_GE(page.find("Text1")->rect.top(), pageHeadBottom);

        // Painted: ink on the label's last line, at the preview's and a printer's scale.
        for (const double scale : {1.0 / 15.0, 600.0 / 1440.0}) {
            SCOPED_TRACE(scale);
            platform::report::Page only;
            only.texts.append(*name);
            const QRect box = name->rect;
            QImage image(int((box.left() + box.width()) * scale) + 2,
                         int((box.top() + box.height()) * scale) + 2, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            platform::report::paintPage(painter, only, scale);
            painter.end();
            const double lastTop = box.top() + (name->lines.size() - 1) * platform::report::lineHeight(name->font);
            int ink = 0;
            for (int y = int(lastTop * scale) + 1; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ink += image.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_GT(ink, 0);
        }
    }
}

// A report without account rows totals 0.00 in every column, as the footer sums of the
// other layouts do: the control totals never print their design captions.
TEST(BalanceDisplay, ControlTotalsWithoutRowsReadZero)
{
    kestratest::Book book;
    ASSERT_TRUE(ResetScratchDatabase(book.path()));
    auto db = OpenScratchDatabase(book.path());
    for (const bool period : {false, true}) {
        const auto layout = BuildBalanceLayout({BalanceKind::Analytic, period, true, "x"}, *db, kFirm, 0);
        const auto pages = platform::report::layOut(layout);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].textsOf("Text1").isEmpty());
        for (int k = 101; k <= 108; ++k)
            EXPECT_EQ(pages[0].textsOf(QStringLiteral("Label%1").arg(k)), QStringList{"0.00"}) << k;
    }
}

// The rows are the report: a row table that cannot be read, damaged or held by another
// program, fails the layout of every kind (the window then shows its layout message),
// never lays out a report without rows or totals.
TEST(BalanceDisplay, RowsThatCannotBeReadFailTheLayout)
{
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged" : "held");
        kestratest::Book book;
        exampleScratch(book);
        const QString path = book.dir().file("DUNSO.MDB");
        if (damaged)
            testsupport::damageTable(path, "RAPOARTE_A");
        testsupport::ShortBusyTimeout shortWait(100);
        auto db = OpenScratchDatabase(book.path());
        std::optional<testsupport::ExclusiveHold> other;
        if (!damaged) {
            other.emplace(path);
            ASSERT_TRUE(other->held());
        }
        for (const bool period : {false, true})
            for (const BalanceKind kind : {BalanceKind::Analytic, BalanceKind::Synthetic})
                for (const bool withNames : {true, false})
                    EXPECT_THROW(BuildBalanceLayout({kind, period, withNames, "x"}, *db, kFirm, 0),
                                 platform::DbError)
                        << period << int(kind) << withNames;
    }
}

// Values of every kind the row table can hold: a null shows blank and adds nothing, an
// amount shows and adds as that number; names keep their letters. The footer sums of both
// analytic layouts are the same. An amount column holding what is no amount (a text, a
// blob, a number past the amount limit, as a program outside the suite may leave it) fails
// the layout: the rows are read through the one reader of a stored amount.
TEST(BalanceDisplay, ValuesOfEveryKindShowAsTheyAreHeld)
{
    kestratest::Book book;
    auto db = exampleScratch(book);
    db->exec("DELETE FROM \"RAPOARTE_A\"");
    db->exec("INSERT INTO \"RAPOARTE_A\" (TEXT1, TEXT2, TEXT3, NUMARD1, NUMARD2, NUMARD3, NUMARD4, "
             "NUMARD5, NUMARD6, NUMARD7, NUMARD8, NUMARI1) VALUES "
             "('4011', 'Furnizori', '', 100, 100, 100, 100, 100, 100, 100, 100, 2), "
             "(NULL, 'Client din Brașov', NULL, NULL, 3, 12, -0.5, 7, 0, 0, 1.25, 1)");
    auto st = db->prepare("SELECT typeof(TEXT1), typeof(NUMARD1) FROM \"RAPOARTE_A\" WHERE NUMARI1 = 1");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(QStringList({st.text(0), st.text(1)}).join(','), "null,null");
    st = {};
    for (const bool withNames : {true, false}) {
        SCOPED_TRACE(withNames);
        const auto layout = BuildBalanceLayout(
            {BalanceKind::Analytic, false, withNames, MonthHeadLine("MARTIE")}, *db, kFirm, 0);
        const auto pages = platform::report::layOut(layout);
        ASSERT_EQ(pages.size(), 1);
        const auto& page = pages[0];
        // Ordered by account or by number: the row without an account comes first.
        EXPECT_EQ(page.textsOf("Text1"), (QStringList{"", "4011"}));
        const int firstAmount = withNames ? 3 : 2;
        if (withNames) {
            EXPECT_EQ(page.textsOf("Text2"), (QStringList{"Client din Brașov", "Furnizori"}));
        }
        const QStringList amounts[] = {{"", "100.00"},      {"3.00", "100.00"}, {"12.00", "100.00"},
                                       {"-0.50", "100.00"}, {"7.00", "100.00"}, {"0.00", "100.00"},
                                       {"0.00", "100.00"},  {"1.25", "100.00"}};
        const QStringList totals = {"100.00", "103.00", "112.00", "99.50",
                                    "107.00", "100.00", "100.00", "101.25"};
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(page.textsOf(QStringLiteral("Text%1").arg(firstAmount + k)), amounts[k]) << k;
            const QString total = withNames ? QStringLiteral("Label%1").arg(101 + k)
                                            : QStringLiteral("Function%1").arg(k + 1);
            EXPECT_EQ(page.textsOf(total), QStringList{totals[k]}) << k;
        }
    }
    for (const char* value : {"'abc'", "X'3132'", "9e999"}) {
        SCOPED_TRACE(value);
        db->exec(QStringLiteral("UPDATE \"RAPOARTE_A\" SET NUMARD2 = %1 WHERE NUMARI1 = 1").arg(value));
        EXPECT_THROW(BuildBalanceLayout({BalanceKind::Analytic, false, true, MonthHeadLine("MARTIE")},
                                        *db, kFirm, 0),
                     common::StoredAmountRefused);
    }
}

// A printer offset that leaves the amounts no size above zero is passed over, as one that
// reads as no number is: every amount and every footer sum prints at its design size.
TEST(BalanceDisplay, AnOffsetLeavingNoFontSizeKeepsTheAmountsAtTheirDesignSize)
{
    kestratest::Book book;
    auto db = exampleScratch(book);
    const QRegularExpression amount(QStringLiteral("^-?[0-9,]+\\.[0-9]{2}$"));
    for (const char* offset : {"-20", "-10.25"}) {
        const common::CompanySettings firm{"FIRMA TEST SRL", "STR. LUNGA 1", offset, "2026"};
        for (const auto& [layoutName, pages] : monthLayoutPages(*db, firm)) {
            SCOPED_TRACE(layoutName + " " + offset);
            ASSERT_EQ(pages.size(), 1);
            int amounts = 0;
            for (const auto& t : pages[0].texts) {
                if (!amount.match(t.text).hasMatch())
                    continue;
                ++amounts;
                EXPECT_GE(t.font.size, 6.0) << t.control.toStdString();
            }
            EXPECT_EQ(amounts, 3 * 8 + 8);  // three rows and the totals
        }
    }
}

namespace {

// Whether `page` painted at `dpi` leaves ink inside `inside` (twips on the page): only the
// texts given are painted.
bool inkWithin(const QVector<platform::report::PlacedText>& texts, const QRect& inside, int dpi)
{
    const double scale = dpi / 1440.0;
    const QRect px(int(std::floor(inside.left() * scale)), int(std::floor(inside.top() * scale)),
                   int(std::ceil(inside.width() * scale)) + 1, int(std::ceil(inside.height() * scale)) + 1);
    QImage image(px.size(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-px.left(), -px.top());
    platform::report::Page page;
    page.texts = texts;
    platform::report::paintPage(painter, page, scale);
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

// The left and right edges, in device pixels at `dpi`, of the ink of one placed text.
std::pair<int, int> inkSpan(const platform::report::PlacedText& text, int dpi)
{
    const double scale = dpi / 1440.0;
    const int width = int(std::ceil((376 + 16086) * scale));
    const QRect rows(0, int(text.rect.top() * scale) - 2, width, int(text.rect.height() * scale) + 40);
    QImage image(rows.size(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, -rows.top());
    platform::report::Page page;
    page.texts = {text};
    platform::report::paintPage(painter, page, scale);
    painter.end();
    int left = width, right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

}  // namespace

// A printer offset that would take the amounts below 6 points (-8.2, -8 and -8.2499 leave
// them 0.05, 0.25 and 0.0001 points in the layout with names) is held at 6 points, as
// offsets that leave no size are passed over: every code and amount is laid out at 6
// points or more, and painted at the preview's scale each shows its ink.
TEST(BalanceDisplay, AnOffsetNeverTakesCodesOrAmountsBelowSixPoints)
{
    kestratest::Book book;
    auto db = exampleScratch(book);
    const QRegularExpression amount(QStringLiteral("^-?[0-9,]+\\.[0-9]{2}$"));
    for (const char* offset : {"-8.2", "-8", "-8.2499", "-10.2"}) {
        const common::CompanySettings firm{"FIRMA TEST SRL", "STR. LUNGA 1", offset, "2026"};
        for (const auto& [layoutName, pages] : monthLayoutPages(*db, firm)) {
            SCOPED_TRACE(layoutName + " " + offset);
            ASSERT_EQ(pages.size(), 1);
            int amounts = 0;
            int codes = 0;
            for (const auto& t : pages[0].texts) {
                const bool isCode = t.control == "Text1" && t.section == "TEMP_Detail";
                if (!isCode && !amount.match(t.text).hasMatch())
                    continue;
                (isCode ? codes : amounts) += 1;
                EXPECT_GE(t.font.size, platform::report::kSmallestFittedSize) << t.control.toStdString();
                EXPECT_TRUE(inkWithin({t}, t.rect, 96)) << t.control.toStdString() << " " << t.text.toStdString();
            }
            EXPECT_EQ(amounts, 3 * 8 + 8);  // three rows and the totals
            EXPECT_EQ(codes, 3);
        }
    }
}

// A code or an amount too wide for its box at 6 points stays inside its cell: a code of 15
// characters in the narrow account column of the layouts with names, the widest amounts in
// every column. On the laid-out page, and painted at 300 dpi as the printer draws it, no
// text reaches the column rule on either side of it, nor the name beside the code.
TEST(BalanceDisplay, ATextTooWideForItsBoxNeverCrossesAColumnRule)
{
    kestratest::Book book;
    ASSERT_TRUE(ResetScratchDatabase(book.path()));
    auto db = OpenScratchDatabase(book.path());
    const double widest = -9999999999999.99;
    WriteReportRows(*db, {ReportRow{"4111.0000000001", "CLIENTI INTERNI DIN BRASOV", "",
                                    {widest, widest, widest, widest, widest, widest, widest, widest}, 1},
                          ReportRow{"4111.000000001", "CLIENTI", "", {}, 2}});
    // The offset makes the amounts as large as the layouts allow before the next step.
    const common::CompanySettings firm{"FIRMA TEST SRL", "STR. LUNGA 1", "2", "2026"};
    for (const auto& [layoutName, pages] : monthLayoutPages(*db, firm)) {
        SCOPED_TRACE(layoutName);
        ASSERT_EQ(pages.size(), 1);
        const auto& page = pages[0];
        int checked = 0;
        for (const auto& t : page.texts) {
            if (t.section != "TEMP_Detail")
                continue;
            // The rules beside the text's box: the vertical lines across its height.
            int leftRule = INT_MIN, rightRule = INT_MAX;
            const int middle = t.rect.left() + t.rect.width() / 2;
            for (const auto& s : page.shapes) {
                if (s.kind != platform::report::ControlKind::Line || s.rect.left() != s.rect.right() ||
                    s.rect.bottom() < t.rect.top() || s.rect.top() > t.rect.top())
                    continue;
                if (s.rect.left() <= middle)
                    leftRule = std::max(leftRule, s.rect.left());
                else
                    rightRule = std::min(rightRule, s.rect.left());
            }
            ASSERT_NE(leftRule, INT_MIN) << t.control.toStdString();
            ASSERT_NE(rightRule, INT_MAX) << t.control.toStdString();
            const auto [left, right] = platform::report::textSpan(t);
            EXPECT_GT(left, leftRule) << t.control.toStdString() << " " << t.text.toStdString();
            EXPECT_LT(right, rightRule) << t.control.toStdString() << " " << t.text.toStdString();
            const auto [inkLeft, inkRight] = inkSpan(t, 300);
            ASSERT_LE(inkLeft, inkRight) << t.control.toStdString() << " shows no ink";
            EXPECT_GT(inkLeft, int(leftRule * 300 / 1440.0)) << t.control.toStdString();
            EXPECT_LT(inkRight, int(rightRule * 300 / 1440.0)) << t.control.toStdString();
            ++checked;
        }
        EXPECT_GE(checked, 2 * 9);
    }
}

TEST(ReportPainting, TextsKeepTheirShareOfThePageWhateverTheResolution)
{
    // One head label painted at the preview's scale on devices that report different
    // resolutions: the text covers the same pixels on each, as its box and lines do.
    platform::report::Page page;
    platform::report::Font arial;
    page.texts.append({"ReportHeader", "Label1", QRect(0, 0, 3600, 240), "MMMMMMMMMM", arial,
                       platform::report::Align::Left, Qt::black, QColor()});
    auto inkWidth = [&](int dpi) {
        QImage image(300, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        QPainter painter(&image);
        platform::report::paintPage(painter, page, 1.0 / 15.0);
        painter.end();
        int right = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    right = std::max(right, x + 1);
        return right;
    };
    const int at96 = inkWidth(96);
    EXPECT_GT(at96, 40);
    EXPECT_LE(at96, 3600 / 15);  // inside the label's width
    EXPECT_NEAR(inkWidth(72), at96, 2);
    EXPECT_NEAR(inkWidth(192), at96, 2);
}
