// Chart of accounts file: reading, chart order, names, prefix groups, and the chart
// editor's save and closing steps through its window.
#include "accounting/processing/chart_editor.h"
#include "accounting/processing/cont_window.h"
#include "common/chart.h"
#include "common/fields.h"
#include "platform/messages.h"
#include "support/month_box.h"
#include "support/workdir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using common::AccountLine;
using platform::ScriptedMessages;
using testsupport::TempWorkdir;

namespace {

// Builds one chart record through the same writer the code under test uses, so the expected file
// bytes below carry its padding and cuts rather than hand-typed ones.
QByteArray record(const char* account, const char* name)
{
    return common::AccountLineText(QString::fromUtf8(account), QString::fromUtf8(name)).toUtf8();
}

// Fits each account to 15 characters and each name to 40, as ReadChart does, so in-memory charts
// compare equal to charts read from a file.
QVector<AccountLine> lines(std::initializer_list<std::pair<const char*, const char*>> items)
{
    QVector<AccountLine> out;
    for (const auto& [a, n] : items)
        out.append({common::fitText(QString::fromUtf8(a), 15), common::fitText(QString::fromUtf8(n), 40)});
    return out;
}

// A row as the boxes give it when both were typed.
talmer::PairRow typedRow(const QString& account, const QString& name)
{
    // Both cells are marked typed, as they are when both boxes were filled in.
    return {common::StoredCell::typed(account), common::StoredCell::typed(name)};
}

template <typename T>
T* child(QWidget& w, const char* name)
{
    // EXPECT rather than ASSERT, since gtest ASSERT macros only work in functions returning void;
    // a missing widget is reported by name and the pointer is still returned.
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

}  // namespace

TEST(ChartFile, RecordIs62BytesWithPaddingAndCuts)
{
    // 62 bytes: quote, 15-character account, quote, comma, quote, 40-character name, quote, then
    // CR LF, so 1+15+1+1+1+40+1+2.
    const QByteArray r = record("401", "FURNIZORI");
    EXPECT_EQ(r, QByteArray("\"401            \",\"FURNIZORI                               \"\r\n"));
    EXPECT_EQ(r.size(), 62);
    // A 17-character account keeps its first 15 characters, so the two records are byte for byte
    // equal.
    EXPECT_EQ(record("12345678901234567", "X"),
              record("123456789012345", "X"));  // account cut to 15
    EXPECT_EQ(record("1", QByteArray(50, 'N').constData()).size(), 62);  // name cut to 40
}

TEST(ChartFile, ReadFitsValuesKeepsFileOrderAndReportsDamage)
{
    TempWorkdir dir(false);
    // Records of other writers carry unpadded values; one record is appended out of order.
    dir.write("CONTURI.MCO", record("401", "FURNIZORI") + record("4011", "CLIENTI") +
                                 "\"121\",\"CONT NECUNOSCUT\"\r\n");
    bool ok = false;
    // The flag is set true only when the whole file was read as records.
    QVector<AccountLine> chart = common::ReadChart(dir.path(), common::kChartListLimit, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(chart.size(), 3);
    // The unpadded third record comes back fitted and stays last, after 4011, so reading keeps
    // file order and does not sort.
    EXPECT_EQ(chart[2].account, QStringLiteral("121            "));
    EXPECT_EQ(chart[2].name, common::fitText(QStringLiteral("CONT NECUNOSCUT"), 40));

    // Stopping at the list limit is not damage: the flag stays true with only the first two
    // records returned.
    chart = common::ReadChart(dir.path(), 2, &ok);  // the list limit
    EXPECT_TRUE(ok);
    EXPECT_EQ(chart.size(), 2);

    dir.write("CONTURI.MCO", record("401", "FURNIZORI") + "\"402\"\r\n");  // cut mid-record
    // A limit of 0 is used for full reads in these tests; later calls get records back with it.
    common::ReadChart(dir.path(), 0, &ok);
    EXPECT_FALSE(ok);

    dir.remove("CONTURI.MCO");
    // A missing file gives an empty chart and counts as not read whole.
    EXPECT_TRUE(common::ReadChart(dir.path(), 0, &ok).isEmpty());
    EXPECT_FALSE(ok);

    // A value holding a quote cannot be written back: the record is rejected, and the
    // chart does not count as read whole.
    dir.write("CONTURI.MCO", "40\"1,\"X\"\r\n" + record("402", "Y"));
    // The quote-damaged record is skipped and reading goes on, so 402 still comes back, but the
    // flag reports the chart as partial.
    chart = common::ReadChart(dir.path(), 0, &ok);
    ASSERT_EQ(chart.size(), 1);
    EXPECT_EQ(chart[0].account.trimmed(), QStringLiteral("402"));
    EXPECT_FALSE(ok);
    // Nor can a quoted value with a quote inside, which would be read cut at that quote.
    for (const char* inner : {"\"4012\",\"NUME \"CU\" GHILIMELE\"\r\n",
                              "\"40\"12\",\"NUME\"\r\n"}) {
        dir.write("CONTURI.MCO", inner + record("402", "Y"));
        chart = common::ReadChart(dir.path(), 0, &ok);
        ASSERT_EQ(chart.size(), 1) << inner;
        EXPECT_EQ(chart[0].account.trimmed(), QStringLiteral("402"));
        EXPECT_FALSE(ok) << inner;
    }
    // Blanks after a closing quote are no damage.
    dir.write("CONTURI.MCO", "\"401\"  ,\"FURNIZORI\" \r\n");
    // Both records' blanks after the closing quotes are tolerated, and the flag stays true.
    EXPECT_EQ(common::ReadChart(dir.path(), 0, &ok).size(), 1);
    EXPECT_TRUE(ok);
}

TEST(ChartOrder, ByCharacterCodeOfPaddedAccountAndStable)
{
    // Worked order by character code of the 15-character padded account: the empty account is all
    // blanks and sorts first, then " 9" (blank before digits), "401" before "401.01" (blank 0x20
    // before '.' 0x2E), "401.01" before "4011" ('.' before '1'), then 402, "B" (uppercase after
    // digits) and last "a". The two "401" records keep their input order, A before A2.
    QVector<AccountLine> chart = lines({{"402", "D"},
                                        {"4011", "C"},
                                        {"401", "A"},
                                        {"401.01", "B"},
                                        {"401", "A2"},
                                        {"a", "LOWER"},
                                        {"B", "UPPER"},
                                        {" 9", "LEADING BLANK"},
                                        {"", "EMPTY"}});
    // Sorts in place.
    common::SortChart(chart);
    QStringList order;
    for (const AccountLine& l : chart)
        order << l.name.trimmed();
    EXPECT_EQ(order, (QStringList{"EMPTY", "LEADING BLANK", "A", "A2", "B", "C", "D", "UPPER",
                                  "LOWER"}));
}

TEST(ChartNames, FirstRecordOfTrimmedAccountWins)
{
    const QVector<AccountLine> chart =
        lines({{"401", "FURNIZORI"}, {"4011", "CLIENTI"}, {" 401", "ALT NUME"}, {"401", "DOI"}});
    // Lookups go by trimmed account. " 401" trims to 401 but comes after the first 401 record, so
    // FURNIZORI wins, and so does it over the later "DOI".
    const common::ChartNames names(chart);
    EXPECT_EQ(names.name(QStringLiteral("  401 ")), common::fitText(QStringLiteral("FURNIZORI"), 40));
    EXPECT_TRUE(names.contains(QStringLiteral("4011")));
    EXPECT_FALSE(names.contains(QStringLiteral("40 11")));  // inner blanks count
    // An unknown account yields an empty string, not a padded one.
    EXPECT_EQ(names.name(QStringLiteral("999")), QString());
}

TEST(PrefixGroups, OneGroupPerPrefixInFirstOccurrenceOrder)
{
    // A chart in chart order with two records appended at the end by processing.
    const QVector<AccountLine> chart = lines({{"1", "CLASA 1"},
                                              {"10", "GRUPA 10"},
                                              {"101", "CAPITAL"},
                                              {"1012", "CAPITAL VARSAT"},
                                              {"4", "CLASA 4"},
                                              {"40", "GRUPA 40"},
                                              {"401", "FURNIZORI"},
                                              {"121", "CONT NECUNOSCUT"},
                                              {"4", "ALT NUME"}});
    struct Case {
        int length;
        QStringList expected;  // prefix=name
    };
    const Case cases[] = {
        {1, {"1=CLASA 1", "4=CLASA 4"}},
        {2, {"1=CLASA 1", "10=GRUPA 10", "4=CLASA 4", "40=GRUPA 40", "12=CONT NECUNOSCUT"}},
        {3,
         {"1=CLASA 1", "10=GRUPA 10", "101=CAPITAL", "4=CLASA 4", "40=GRUPA 40", "401=FURNIZORI",
          "121=CONT NECUNOSCUT"}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const common::PrefixGroup& g : common::BuildPrefixGroups(chart, c.length))
            got << g.prefix + "=" + g.name.trimmed();
        EXPECT_EQ(got, c.expected) << "length " << c.length;
    }
    // Blanks around the account are dropped before the first two characters are taken.
    EXPECT_EQ(common::AccountPrefix(QStringLiteral("  4011 "), 2), QStringLiteral("40"));
}

// The names and the groups the reports make straight from the chart's text are those of
// the records ReadChart reads: values fitted (an account cut at 15 characters, a name at
// 40), the first record of an account counting, a record with a quote left out and the
// chart then not whole.
TEST(ChartText, NamesAndGroupsAreThoseOfTheRecordsReadChartReads)
{
    TempWorkdir dir(false);
    // The records mix padded, unpadded and unquoted values, a blank-surrounded " 401" duplicating
    // 401, a 19-character account that cut to 15 collides with the next record, and an all-blank
    // account. This checks that text-based lookups fit and pick records as ReadChart does.
    const QByteArray records = record("401", "FURNIZORI") + "\"4011\",\"CLIENTI\"\r\n" +
                               "\" 401  \",\"ALT NUME\"\r\n" + "4012 , FARA GHILIMELE \r\n" +
                               "\"1234567890123456789\",\"" + QByteArray(50, 'N') + "\"\r\n" +
                               "\"123456789012345\",\"DUPA TAIERE\"\r\n" + record("5", "CLASA 5") +
                               "\"  \",\"FARA CONT\"\r\n";
    const QStringList probes = {"401", " 401 ", "4011", "4012", "1234567890123456789", "123456789012345",
                                "5", "", "999", "40"};
    // The second text adds a quote-damaged record followed by a good one, so the chart is read
    // only in part.
    for (const QByteArray& text : {records, records + "40\"1,\"X\"\r\n" + record("402", "Y")}) {
        dir.write("CONTURI.MCO", text);
        bool listWhole = false;
        const QVector<AccountLine> chart = common::ReadChart(dir.path(), 0, &listWhole);
        const std::optional<QString> chartText = common::ReadChartText(dir.path());
        ASSERT_TRUE(chartText);
        // The flag starts as the opposite of the expected result, so the next check proves
        // ChartNames set it rather than left it alone.
        bool whole = !listWhole;
        const common::ChartNames fromText(*chartText, &whole);
        EXPECT_EQ(whole, listWhole);
        const common::ChartNames fromList(chart);
        for (const QString& probe : probes) {
            EXPECT_EQ(fromText.contains(probe), fromList.contains(probe)) << probe.toStdString();
            EXPECT_EQ(fromText.name(probe), fromList.name(probe)) << probe.toStdString();
        }
        // Lengths run past the 15-character account width to cover prefixes longer than any fitted
        // account.
        for (int length = 0; length <= 16; ++length) {
            // The flag is reset before each build for the same reason as above.
            whole = !listWhole;
            const QVector<common::PrefixGroup> groups = common::BuildPrefixGroups(*chartText, length, &whole);
            EXPECT_EQ(whole, listWhole);
            const QVector<common::PrefixGroup> expected = common::BuildPrefixGroups(chart, length);
            ASSERT_EQ(groups.size(), expected.size()) << length;
            for (qsizetype i = 0; i < groups.size(); ++i) {
                EXPECT_EQ(groups[i].prefix, expected[i].prefix) << length;
                EXPECT_EQ(groups[i].name, expected[i].name) << length;
            }
        }
    }
    // A null flag pointer is accepted when the caller does not ask whether the chart was whole.
    EXPECT_EQ(common::ChartNames(QStringLiteral("\"401\",\"A\"\r\n"), nullptr).name("401"),
              common::fitText(QStringLiteral("A"), 40));
    dir.remove("CONTURI.MCO");
    // Without the file there is no text at all, which is told apart from an empty chart.
    EXPECT_FALSE(common::ReadChartText(dir.path()));
}

// An account whose prefix ends in a blank ("401 01" at length 4) is summed into the chart's
// group of that prefix, under its name and in chart order, never on a line of its own.
TEST(PrefixGroups, SumsFindTheGroupOfAPrefixEndingInABlank)
{
    const QVector<AccountLine> chart = lines({{"401 01", "FURNIZOR A"}, {"4111", "CLIENTI"}});
    // The sums must be built with the same length as the groups they are given.
    common::PrefixGroupSums sums(common::BuildPrefixGroups(chart, 4), 4);
    sums.add(QStringLiteral("4111"), 0, 0, 5, 0);
    // "401 01" cut to length 4 is "401 " with a trailing blank. It lands in the chart's "401"
    // group, and "401 02", absent from the chart, joins it: 10 + 2.5 = 12.5.
    sums.add(QStringLiteral("401 01"), 0, 0, 0, 10);
    sums.add(QStringLiteral("401 02"), 0, 0, 0, 2.5);
    QStringList got;
    for (const common::GroupSums& g : sums.groups())
        got << QStringLiteral("%1=%2:%3:%4")
                   .arg(g.prefix, g.name.trimmed())
                   .arg(g.inChart)
                   .arg(g.sums[2].amount() + g.sums[3].amount());
    // Groups come out in chart order, 401 before 4111, both marked as in the chart.
    EXPECT_EQ(got, (QStringList{"401=FURNIZOR A:1:12.5", "4111=CLIENTI:1:5"}));
}

TEST(ChartEditor, SaveInChartOrderThenClosingDropsBlankNames)
{
    TempWorkdir dir(false);
    dir.write("CONTURI.MCO", record("402", "CONT 402") + record("4011", "CLIENTI") +
                                 "\"121\",\"CONT NECUNOSCUT\"\r\n");
    talmer::ChartEditorGrid grid;
    ASSERT_TRUE(grid.load(dir.path()));
    EXPECT_EQ(grid.loadedCount(), 3);
    // Three loaded records plus ten empty rows for additions.
    EXPECT_EQ(grid.gridRows(), 13);
    ASSERT_TRUE(grid.add(typedRow("401", "FURNIZORI")));
    ASSERT_TRUE(grid.add(typedRow("401.01", QString(50, 'N'))));
    ASSERT_TRUE(grid.add(typedRow("12345678901234567", "LUNG")));
    ASSERT_TRUE(grid.add(typedRow("403", "")));            // deleted at the closing
    ASSERT_TRUE(grid.add(typedRow("", "FARA CONT")));      // kept, sorts first
    // The saved bytes show that row 1 holds the 402 record. Its name becomes a single blank, which
    // is kept by the save and dropped at the closing.
    grid.setCurrentRow(1);                       // 402: its name emptied
    grid.modify({grid.pair(1).account, common::StoredCell::typed(" ")});

    // Written sorted by padded account: the blank account first, then 121, the account cut to 15,
    // 401, 401.01, 4011, 402, 403. The 50-character name is cut to 40.
    ASSERT_EQ(talmer::WriteChart(dir.path(), grid.recordsInChartOrder(grid.recordCount())),
              talmer::ChartWriteResult::Written);
    const QByteArray saved = record("", "FARA CONT") + record("121", "CONT NECUNOSCUT") +
                             record("123456789012345", "LUNG") + record("401", "FURNIZORI") +
                             record("401.01", QByteArray(40, 'N').constData()) +
                             record("4011", "CLIENTI") + record("402", " ") + record("403", "");
    EXPECT_EQ(dir.read("CONTURI.MCO"), saved);

    // Both 402 (a blank name) and 403 (an empty name) go, since a name that trims to empty counts
    // as blank.
    EXPECT_EQ(talmer::DropBlankNamedRecords(dir.path()), talmer::ChartDropResult::Rewritten);
    EXPECT_EQ(dir.read("CONTURI.MCO"),
              record("", "FARA CONT") + record("121", "CONT NECUNOSCUT") +
                  record("123456789012345", "LUNG") + record("401", "FURNIZORI") +
                  record("401.01", QByteArray(40, 'N').constData()) + record("4011", "CLIENTI"));
    // The rewrite leaves no temporary file behind.
    EXPECT_FALSE(dir.exists("CONTURI.TMP"));
}

TEST(ChartEditorWindow, ElevenAdditionsSaveTheBlockAndClose)
{
    TempWorkdir dir(false);
    dir.write("CONTURI.MCO", record("5", "CLASA 5") + record("401", "FURNIZORI"));
    ScriptedMessages messages;
    // The window deletes itself on close, and the QPointer lets the test see that without touching
    // a dead object.
    auto* w = new talmer::CONT(dir.path());
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<talmer::CONT> alive(w);
    w->show();
    auto* text1 = child<QLineEdit>(*w, "Text1");
    auto* text2 = child<QLineEdit>(*w, "Text2");
    auto* add = child<QPushButton>(*w, "Command1");
    const QAbstractItemModel* model = child<QAbstractItemView>(*w, "Grid1")->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CONTUL"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("DENUMIRE CONT"));
    EXPECT_EQ(model->rowCount(), 2 + 10);  // the loaded records and ten rows for additions
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("401            "));

    // A value with a quote is refused with a message, and the record count stays at the two loaded
    // records.
    text1->setText("4\"01");  // a quote cannot go into the file
    text2->setText("X");
    add->click();
    ASSERT_EQ(messages.texts(), QStringList{"Textul nu poate contine ghilimele sau rand nou."});
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("ATENTIE"));
    EXPECT_EQ(w->grid()->recordCount(), 2);
    messages.clear();

    // Accounts run from 310 down to 300. i = 3 gives 307 with an empty name, and the eleventh
    // click (i = 10, account 300) comes after the block of ten is full.
    for (int i = 0; i < 11; ++i) {
        text1->setText(QString::number(300 + 10 - i));
        text2->setText(i == 3 ? QString() : QStringLiteral("CONT %1").arg(i));
        add->click();
    }
    ASSERT_EQ(messages.texts(),
              QStringList{"Au fost retinute conturile adaugate!! Aplicatia permite adaugarea unui "
                          "bloc de maxim 10 conturi odata. Pentru continuare rog reveniti."});
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("VERIFICARE"));
    // Lets the deferred delete of the closed window run so the QPointer becomes null.
    testsupport::pumpEvents();
    EXPECT_TRUE(alive.isNull());  // the window closed

    bool ok = false;
    const QVector<AccountLine> chart = common::ReadChart(dir.path(), 0, &ok);
    ASSERT_TRUE(ok);
    // Two loaded records and ten additions, the one with an empty name dropped at closing;
    // the eleventh addition (300) is not kept.
    QStringList accounts;
    for (const AccountLine& l : chart)
        accounts << l.account.trimmed();
    // Read back in chart order; 307 is missing because its name was empty.
    EXPECT_EQ(accounts, (QStringList{"301", "302", "303", "304", "305", "306", "308", "309",
                                     "310", "401", "5"}));
}

TEST(ChartEditorWindow, ChartReadInPartIsNeverWrittenBack)
{
    // Charts the editor cannot read whole: neither the save nor the closing rewrites them.
    const QByteArray damaged[] = {
        record("401", "FURNIZORI") + record("402", "") + "\"403\"",             // cut mid-record
        record("401", "FURNIZORI") + "\"40\r\n2\",\"X\"\r\n" + record("403", ""),  // line break
        record("401", "FURNIZORI") + "40\"2,\"X\"\r\n" + record("403", ""),      // quote
        record("401", "FURNIZORI") + "\"4012\",\"NUME \"CU\" GHILIMELE\"\r\n",  // inner quote
    };
    // For each damaged chart, the save is refused with one message and the window stays open.
    // Closing adds no message and leaves the file bytes untouched.
    for (const QByteArray& chart : damaged) {
        TempWorkdir dir(false);
        dir.write("CONTURI.MCO", chart);
        ScriptedMessages messages;
        {
            talmer::CONT w(dir.path());
            w.show();
            child<QLineEdit>(w, "Text1")->setText("500");
            child<QLineEdit>(w, "Text2")->setText("NOU");
            child<QPushButton>(w, "Command1")->click();
            child<QPushButton>(w, "Command4")->click();
            ASSERT_EQ(messages.texts(),
                      QStringList{"Fisierul CONTURI.MCO nu a putut fi citit complet. Planul de "
                                  "conturi nu a fost salvat."});
            EXPECT_TRUE(w.isVisible());
            w.close();
        }
        EXPECT_EQ(messages.texts().size(), 1);
        EXPECT_EQ(dir.read("CONTURI.MCO"), chart);
    }

    // A missing chart has nothing to lose: the save creates the file.
    TempWorkdir dir(false);
    ScriptedMessages messages;
    {
        // No message and no explicit close here: the file holds just the added record once the
        // window is gone.
        talmer::CONT w(dir.path());
        w.show();
        child<QLineEdit>(w, "Text1")->setText("500");
        child<QLineEdit>(w, "Text2")->setText("NOU");
        child<QPushButton>(w, "Command1")->click();
        child<QPushButton>(w, "Command4")->click();
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(dir.read("CONTURI.MCO"), record("500", "NOU"));
}

TEST(ChartEditorWindow, CloseWithoutSavingOnlyPadsTheRecordsWhereTheyStand)
{
    TempWorkdir dir(false);
    // The last record was appended by processing: unpadded, after the chart order.
    dir.write("CONTURI.MCO",
              record("401", "FURNIZORI") + record("4011", "CLIENTI") + "\"121\",\"CONT NECUNOSCUT\"\r\n");
    ScriptedMessages messages;
    {
        talmer::CONT w(dir.path());
        w.show();
        // Row 1 is edited with an empty name but never saved.
        w.grid()->setCurrentRow(1);
        child<QLineEdit>(w, "Text1")->setText("401");
        child<QLineEdit>(w, "Text2")->clear();  // a name emptied but never saved
        child<QPushButton>(w, "Command2")->click();
        child<QPushButton>(w, "Command3")->click();
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    // Only the unpadded 121 record changes, gaining its padding. The order stays as in the file,
    // and 4011 keeps its name.
    EXPECT_EQ(dir.read("CONTURI.MCO"), record("401", "FURNIZORI") + record("4011", "CLIENTI") +
                                           record("121", "CONT NECUNOSCUT"));
}

TEST(ChartEditorWindow, DoubleClickModifyAndSaveDeletesAnAccount)
{
    TempWorkdir dir(false);
    dir.write("CONTURI.MCO", record("401", "FURNIZORI") + record("4011", "CLIENTI"));
    ScriptedMessages messages;
    auto* w = new talmer::CONT(dir.path());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    auto* view = child<QAbstractItemView>(*w, "Grid1");
    const QModelIndex first = view->model()->index(0, 1);
    view->setCurrentIndex(first);
    // The double click copies the row into the boxes with its padding, as the check below shows.
    emit view->doubleClicked(first);
    auto* text1 = child<QLineEdit>(*w, "Text1");
    auto* text2 = child<QLineEdit>(*w, "Text2");
    EXPECT_EQ(text1->text(), QStringLiteral("401            "));  // padding kept
    // Emptying the name and saving removes 401 from the file, while 4011 is kept.
    testsupport::retypeBox(text2, "");
    child<QPushButton>(*w, "Command2")->click();
    child<QPushButton>(*w, "Command4")->click();
    testsupport::pumpEvents();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(dir.read("CONTURI.MCO"), record("4011", "CLIENTI"));
}

// From the keyboard: the arrows move to a row and Enter (either key) brings it to the boxes,
// as a double click does.
TEST(ChartEditorWindow, EnterOnARowBringsItToTheBoxes)
{
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        TempWorkdir dir(false);
        dir.write("CONTURI.MCO", record("401", "FURNIZORI") + record("4011", "CLIENTI"));
        ScriptedMessages messages;
        talmer::CONT w(dir.path());
        w.show();
        // The window is made active so the key clicks reach the view.
        QApplication::setActiveWindow(&w);
        auto* view = child<QAbstractItemView>(w, "Grid1");
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(view->model()->index(0, 1));
        QTest::keyClick(view, Qt::Key_Down);
        // The keypad Enter key is sent with the keypad modifier, as a real keypad produces it. The
        // Down arrow has moved from row 0 to 4011, and focus stays on the grid.
        QTest::keyClick(view, enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(child<QLineEdit>(w, "Text1")->text(), QStringLiteral("4011           "));
        EXPECT_EQ(child<QLineEdit>(w, "Text2")->text().trimmed(), QStringLiteral("CLIENTI"));
        EXPECT_TRUE(view->hasFocus());
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}
