// What a refresh or an update carries: through REFRESH and one updater window of each
// product, a table or a column outside the copy list, a template column that would store
// an amount only changed, a template that drops the rows it is given, and values whose
// storage class or leading U+FEFF a copy could lose. Each either comes through as it stood
// (storage class and bytes), or the migration is refused naming it, and nothing changes.
#include "fixtures.h"

#include "accounting/settings/refresh.h"
#include "common/migrate.h"
#include "common/schema_products.h"
#include "platform/messages.h"
#include "updater/accounting/form7.h"
#include "updater/accounting/form8.h"
#include "updater/commercial/form6.h"
#include "updater/enterprise/form5.h"

#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace updatertest;

// How one product's migration is run: REFRESH, or the window's "EXECUTA UPDATE" after a
// test that found the update needed.
using Run = std::function<void(const QString& folder)>;

template <class W>
Run pressUpdate()
{
    return [](const QString& folder) {
        RecordingState s;
        s.state.updateNeeded = 1;
        W window(folder, s.state);
        window.show();
        window.template findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    };
}

struct Product {
    const char* name;
    Run run;
    const char* liveFile;
    const char* copyFile;
    const char* templateFile;  // null: the folder's own TALMER.MCO
    const common::DatabaseDef* schema;  // null: the folder's own TALMER.MDB
    // A table of the copy list, as the list names it, with an amount and a text column.
    const char* table;
    const char* amount;
    const char* text;
    // A table outside the copy list (made on both sides when `otherMade`), filled by `otherRow`.
    const char* other;
    const char* otherMade;
    const char* otherRow;
};

const Product kProducts[] = {
    {"REFRESH", [](const QString& folder) { talmer::RunAccountingRefresh(folder); }, "TALMER.MDB",
     "TALMER.TMP", nullptr, nullptr, "ARHIVA", "SUME", "EXPLIC", "DENOMINARE_BAL", nullptr,
     "INSERT INTO DENOMINARE_BAL VALUES ('401', 1.5, 2, 3, 4)"},
    {"Form7", pressUpdate<updater::Form7>(), "TALMER.MDB", "TALMER.TMP", nullptr, nullptr, "ARHIVA", "SUME",
     "EXPLIC", "DENOMINARE_BAL", nullptr, "INSERT INTO DENOMINARE_BAL VALUES ('401', 1.5, 2, 3, 4)"},
    {"Form8", pressUpdate<updater::Form8>(), "ZOLPEN.MDB", "ZOLPEN.TMP", "ZOLPEN.MCO", &common::PawnShopSchema(),
     "ZOLPEN", "SUMA", "NUME", "GARANTII", "CREATE TABLE GARANTII (BUN TEXT(50), VALOARE DOUBLE)",
     "INSERT INTO GARANTII VALUES ('inel', 120.5)"},
    {"Form6", pressUpdate<updater::Form6>(), "ZUMP.MDB", "ZUMPTERA.TMP", "ZUMPTERA.MCO", &common::CommercialSchema(),
     "MARFA", "PRET", "DENUMIRE", "RAPOARTE", nullptr, "INSERT INTO RAPOARTE (TEXT1) VALUES ('r')"},
    {"Form5", pressUpdate<updater::Form5>(), "TIRBALONE.MDB", "TIRBALONE.TMP", "TIRBALONE.MCO",
     &common::EnterpriseSchema(), "MARFA", "PRET", "DENUMIRE", "RAPOARTE", nullptr,
     "INSERT INTO RAPOARTE (TEXT1) VALUES ('r')"},
};

// The template's table `table` made again with `column` declared `type` (its tables ship
// empty).
QString retyped(const char* table, const char* column, const char* type)
{
    return QStringLiteral("RETYPE %1 %2 %3").arg(QLatin1String(table), QLatin1String(column), QLatin1String(type));
}

void changeTemplate(const QString& path, const QString& statement)
{
    auto db = platform::Database::open(path);
    if (!statement.startsWith(QLatin1String("RETYPE "))) {
        db->exec(statement);
        return;
    }
    const QStringList parts = statement.split(QLatin1Char(' '));
    const QString table = db->tableName(parts[1]);
    auto sql = db->prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?1"));
    sql.bind(1, table);
    ASSERT_TRUE(sql.step());
    QString create = sql.text(0);
    create.replace(QRegularExpression(QStringLiteral("(\"%1\") [A-Z]+(\\(\\d+\\))?").arg(parts[2]),
                                      QRegularExpression::CaseInsensitiveOption),
                   QStringLiteral("\\1 ") + parts[3]);
    sql = {};
    db->exec(QStringLiteral("DROP TABLE %1").arg(platform::quoteIdentifier(table)));
    db->exec(create);
}

struct CarryCase {
    const char* name;
    // Statements with %T (the listed table), %A (its amount), %X (its text column), %O (the
    // other table): run on the live database, and on the template.
    QStringList live;
    QStringList templ;
    // The rows compared before and after (storage class and bytes of every value), from
    // the same placeholders; with `refused` the migration is refused instead.
    QString kept;
    // The refusal: "%T.%A: n" or "%T: n randuri"; empty when the migration goes through.
    QString refused;
};

QString filled(QString text, const Product& p)
{
    return text.replace(QLatin1String("%T"), QLatin1String(p.table))
        .replace(QLatin1String("%A"), QLatin1String(p.amount))
        .replace(QLatin1String("%X"), QLatin1String(p.text))
        .replace(QLatin1String("%O"), QLatin1String(p.other));
}

// Each value of the rows `select` gives, with its storage class and bytes.
QStringList storedRows(const QString& path, const QString& select)
{
    auto db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
    auto st = db->prepare(select);
    QStringList rows;
    while (st.step()) {
        QStringList values;
        for (int c = 0; c < st.columnCount(); ++c) {
            const platform::StoredValue v = st.stored(c);
            values << QString::number(int(v.storage)) + QLatin1Char(':') +
                          (v.storage == platform::StorageClass::Integer ? QString::number(v.integer)
                           : v.storage == platform::StorageClass::Real
                               ? QString::number(v.real, 'g', 17)
                               : QString::fromLatin1(v.bytes.toHex()));
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

class CarryTest : public ::testing::TestWithParam<std::tuple<Product, CarryCase>> {};

TEST_P(CarryTest, CarriedWholeOrRefusedWithNothingChanged)
{
    const Product& p = std::get<0>(GetParam());
    const CarryCase& c = std::get<1>(GetParam());
    testsupport::TempWorkdir dir;
    const QString live = dir.file(p.liveFile);
    const QString templ = dir.file(p.templateFile ? p.templateFile : "TALMER.MCO");
    if (p.schema) {
        installTemplate(dir, p.templateFile);
        makeDatabase(*p.schema, live);
    }
    // Three rows of the listed table: amounts with cents, a tie, a whole one.
    for (const char* amount : {"11.37", "1000.5", "2"})
        exec(live, {filled(QStringLiteral("INSERT INTO \"%T\" (\"%X\", \"%A\") VALUES ('nota', %1)"), p)
                        .arg(QLatin1String(amount))
                        .toUtf8()
                        .constData()});
    if (p.otherMade) {
        exec(live, {p.otherMade});
        exec(templ, {p.otherMade});
    }
    exec(live, {p.otherRow});
    for (const QString& sql : c.live)
        exec(live, {filled(sql, p).toUtf8().constData()});
    for (const QString& sql : c.templ)
        changeTemplate(templ, filled(sql, p));

    const QByteArray liveBefore = dir.read(p.liveFile);
    const QStringList before = storedRows(live, filled(c.kept, p));
    ASSERT_FALSE(before.isEmpty());
    platform::ScriptedMessages messages;
    p.run(dir.path());
    ASSERT_FALSE(messages.texts().isEmpty());
    if (!c.refused.isEmpty()) {
        const QStringList line = filled(c.refused, p).split(QStringLiteral(": "));
        const bool rows = line[1].endsWith(QLatin1String(" randuri"));
        const QStringList where = line[0].split(QLatin1Char('.'));
        EXPECT_EQ(messages.texts(),
                  QStringList{common::RefusedValuesText(
                      {{where[0], rows ? QString() : where[1], line[1].section(' ', 0, 0).toLongLong()}})});
        EXPECT_EQ(dir.read(p.liveFile), liveBefore);
        return;
    }
    EXPECT_EQ(messages.texts().first(), common::kMigrationDoneText);
    EXPECT_TRUE(dir.exists(p.copyFile));  // the database was migrated, not left as it was
    EXPECT_EQ(storedRows(live, filled(c.kept, p)), before);
}

const CarryCase kCases[] = {
    {"a table outside the copy list", {}, {}, "SELECT * FROM \"%O\" ORDER BY rowid", {}},
    {"a column outside the copy list",
     {"ALTER TABLE \"%T\" ADD COLUMN VALUTA TEXT(3)", "UPDATE \"%T\" SET VALUTA = 'EUR'"},
     {"ALTER TABLE \"%T\" ADD COLUMN VALUTA TEXT(3)"},
     "SELECT VALUTA FROM \"%T\" ORDER BY rowid",
     {}},
    {"amounts into a long", {}, {retyped("%T", "%A", "LONG")}, "SELECT 1", "%T.%A: 2"},
    {"amounts into a smallint", {}, {retyped("%T", "%A", "SMALLINT")}, "SELECT 1", "%T.%A: 2"},
    {"amounts into yes/no", {}, {retyped("%T", "%A", "YESNO")}, "SELECT 1", "%T.%A: 3"},
    {"a template dropping the rows it is given", {},
     {"CREATE TRIGGER drop_row AFTER INSERT ON \"%T\" BEGIN DELETE FROM \"%T\" WHERE rowid = "
      "new.rowid; END"},
     "SELECT 1",
     "%T: 3 randuri"},
    {"a text of a code page and a blob of UTF-8",
     {"UPDATE \"%T\" SET \"%X\" = CAST(x'e3e2eeba' AS TEXT) WHERE rowid = 1",
      "UPDATE \"%T\" SET \"%X\" = x'616263' WHERE rowid = 2", "UPDATE \"%T\" SET \"%X\" = x'00' WHERE rowid = 3"},
     {},
     "SELECT \"%X\", \"%A\" FROM \"%T\" ORDER BY rowid",
     {}},
    {"a leading U+FEFF", {"UPDATE \"%T\" SET \"%X\" = CAST(x'efbbbf616263' AS TEXT)"}, {},
     "SELECT \"%X\" FROM \"%T\" ORDER BY rowid", {}},
};

std::string caseName(const ::testing::TestParamInfo<std::tuple<Product, CarryCase>>& info)
{
    std::string name = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(RefreshAndWindows, CarryTest,
                         ::testing::Combine(::testing::ValuesIn(kProducts), ::testing::ValuesIn(kCases)),
                         caseName);

}  // namespace
