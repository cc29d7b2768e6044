// Replays the fuzz seeds and every saved finding through the reader properties the fuzz
// targets check, in the ordinary build: a fixed reader stays fixed.
#include "fuzz/properties.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

namespace fuzzcheck {
// Lets googletest print a Target parameter by its name alone, so failure messages and parameter
// listings show the target's name.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }
}  // namespace fuzzcheck

namespace {

// One instance per fuzz target; each test reads its Target through GetParam().
class ReaderProperties : public testing::TestWithParam<fuzzcheck::Target> {};

// The files of tests/fuzz/<kind>/<target>/.
QStringList inputsOf(const char* kind, const char* target)
{
    // FUZZ_SOURCE_DIR is joined to the literal at compile time. A folder that does not exist lists
    // nothing, so a target without findings replays none. Hidden files are included and names are
    // sorted, so the replay order is fixed.
    const QDir dir(QStringLiteral(FUZZ_SOURCE_DIR "/%1/%2").arg(QLatin1String(kind), QLatin1String(target)));
    QStringList paths;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

void replay(const fuzzcheck::Target& target, const QStringList& paths)
{
    for (const QString& path : paths) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // An empty text means every property held for these bytes. The path goes into the failure
        // message so the offending file is known.
        const QString fault = target.check(file.readAll());
        EXPECT_TRUE(fault.isEmpty()) << path.toStdString() << ": " << fault.toStdString();
    }
}

TEST_P(ReaderProperties, SeedsKeepThem)
{
    const QStringList seeds = inputsOf("corpus", GetParam().name);
    // A target must have seeds, while its findings folder may be empty.
    EXPECT_FALSE(seeds.isEmpty()) << "no seeds for " << GetParam().name;
    replay(GetParam(), seeds);
}

TEST_P(ReaderProperties, SavedFindingsKeepThem)
{
    replay(GetParam(), inputsOf("findings", GetParam().name));
}

// Each instance is named after its target, as in Fuzz/ReaderProperties.SeedsKeepThem/chart.
INSTANTIATE_TEST_SUITE_P(Fuzz, ReaderProperties, testing::ValuesIn(fuzzcheck::targets()),
                         [](const testing::TestParamInfo<fuzzcheck::Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
