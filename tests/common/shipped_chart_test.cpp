// The chart of accounts shipped with the installation: whole, in chart order, one record
// layout, and holding the accounts of the current general chart.
#include "common/chart.h"
#include "common/fields.h"

#include "support/workdir.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(ShippedChart, WholeInChartOrderWithTheCurrentGeneralAccounts)
{
    // The raw chart file is read whole; the test stops here if the installation lacks it or it
    // cannot be opened.
    QFile file(testsupport::installDir() + "/CONTURI.MCO");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Every record is the 62-byte AccountLine, upper-case ASCII.
    ASSERT_EQ(bytes.size() % 62, 0);
    for (char c : bytes)
        ASSERT_TRUE(static_cast<unsigned char>(c) < 128 && !(c >= 'a' && c <= 'z')) << c;

    bool ok = false;
    // The same file is parsed by ReadChart, which must report success through ok.
    const auto chart = common::ReadChart(testsupport::installDir(), 0, &ok);
    ASSERT_TRUE(ok);
    // There is one entry per 62-byte record, so a 620-byte file must give exactly 10 entries and
    // no record is dropped or split.
    ASSERT_EQ(chart.size(), bytes.size() / 62);
    // Each entry is written back with AccountLineText and joined in order, and the result must
    // equal the file's bytes exactly, so parsing and writing agree on the layout. For ASCII text
    // the Latin-1 form matches the bytes one to one.
    QString written;
    for (const auto& line : chart)
        written += common::AccountLineText(line.account, line.name);
    EXPECT_EQ(written.toLatin1(), bytes);
    // A sorted copy must match the chart account by account, so the file is already in the order
    // SortChart gives. Names are not compared here.
    auto sorted = chart;
    common::SortChart(sorted);
    for (int i = 0; i < chart.size(); ++i)
        ASSERT_EQ(sorted[i].account, chart[i].account) << i;

    // Lookup by account over the parsed chart, used by the checks below.
    const common::ChartNames names(chart);
    const struct {
        const char* account;
        const char* name;
    } accounts[] = {
        {"2075", "FOND COMERCIAL NEGATIV"},
        {"26751", "IMPRUMUTURI ACORDATE PE TERMEN LUNG - CR"},
        {"26761", "DOBANDA AFERENTA IMPRUMUTURILOR ACORDATE"},
        {"29661", "AJUSTARI PENTRU PIERDEREA DE VALOARE A I"},
        {"29681", "AJUSTARI PENTRU PIERDEREA DE VALOARE A A"},
        {"3481", "DIFERENTE DE PRET LA PRODUSE - IN CURS"},
        {"3482", "DIFERENTE DE PRET LA PRODUSE - TERMINAT"},
        {"44281", "TVA NEEXIGIBILA - COLECTATA"},
        {"44282", "TVA NEEXIGIBILA - DEDUCTIBILA"},
        {"4951", "AJUSTARI PENTRU DEPRECIEREA CREANTELOR -"},
        {"4952", "AJUSTARI PENTRU DEPRECIEREA CREANTELOR -"},
        {"5414", "ACREDITIVE IN VALUTA"},
        {"6091", "REDUCERI COMERCIALE PRIMITE - MATERIILOR"},
        {"6092", "REDUCERI COMERCIALE PRIMITE - ALTE CHELT"},
        {"6351", "CHELTUIELI CU ALTE IMPOZITE, TAXE SI VAR"},
        {"6352", "CHELTUIELI CU ALTE IMPOZITE, TAXE SI VAR"},
        {"6455", "CHELTUIELI PRIVIND CONTRIBUTIA UNITATII"},
        {"6511", "CHELTUIELI OCAZIONATE DE CONSTITUIREA FI"},
        {"6512", "CHELTUIELI DIN DERULAREA OPERATIUNILOR D"},
        {"6513", "CHELTUIELI DIN LICHIDAREA OPERATIUNILOR"},
        {"7511", "VENITURI OCAZIONATE DE CONSTITUIREA FIDU"},
        {"7512", "VENITURI DIN DERULAREA OPERATIUNILOR DE"},
        {"7513", "VENITURI DIN LICHIDAREA OPERATIUNILOR DE"},
        {"65881", "ALTE CHELTUIELI DE EXPLOATARE"},
        {"65882", "ALTE CHELTUIELI DE EXPLOATARE NEDEDUCTIB"},
        {"68151", "CHELTUIELI CU PRODUCTIA VANDUTA"},
        {"68152", "CHELTUIELI DIN VANZAREA MARFURILOR"},
        {"6818", "CHELTUIELI DE EXPLOATARE PRIVIND AJUSTAR"},
        {"7015", "VENITURI DIN VANZAREA PRODUSELOR FINITE"},
        {"7017", "VENITURI DIN VANZAREA PRODUSELOR AGRICOL"},
        {"7018", "VENITURI DIN VANZAREA ACTIVELOR BIOLOGIC"},
        {"2673", "CREANTE FATA DE ENTITATILE ASOCIATE SI E"},
        {"2674", "DOBANDA AFERENTA CREANTELOR FATA DE ENTI"},
        {"3922", "AJUSTARI PENTRU DEPRECIEREA MATERIALELOR"},
    };
    for (const auto& a : accounts) {
        ASSERT_TRUE(names.contains(QLatin1String(a.account))) << a.account;
        // The name is compared with the listed one as fitText shapes it to 40 characters, so the
        // lookup must give the name in that form.
        EXPECT_EQ(names.name(QLatin1String(a.account)), common::fitText(QLatin1String(a.name), 40)) << a.account;
    }
}
