// Database, acceptance rules, transactions and locks.
#include "platform/db.h"
#include "platform/text_decoding.h"
#include "platform/filelock.h"
#include "platform/lock_wait.h"
#include "support/faults.h"

#include <QDate>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cctype>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// One case of acceptValue: a column type text, an offered value, whether it is taken and what it
// becomes. Stored values are compared as text, so 12.5 and "12.5" count as the same.
struct AcceptCase {
    const char* label;
    const char* type;
    QVariant value;
    bool accepted;
    QVariant stored;  // expected stored value when accepted
};

class AcceptValueTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(AcceptValueTest, RefusesWhatTheColumnCannotHold)
{
    const AcceptCase& c = GetParam();
    const ColumnInfo column = parseColumnType("F", c.type);
    // The marker shows whether a refused value left the output untouched.
    const QVariant untouched = QStringLiteral("untouched");
    QVariant stored = untouched;
    EXPECT_EQ(acceptValue(column, c.value, stored), c.accepted) << c.label;
    if (c.accepted) {
        // Nullness is compared on its own, because a null and an empty string would both read as
        // empty text.
        EXPECT_EQ(stored.isNull(), c.stored.isNull()) << c.label;
        if (!c.stored.isNull()) {
            EXPECT_EQ(stored.toString(), c.stored.toString()) << c.label;
        }
    } else {
        EXPECT_EQ(stored, untouched) << c.label;
    }
}

// The cases show these rules. TEXT(n) counts characters, not bytes. Numbers are trimmed, but
// empty, blank, comma-decimal, infinite and trailing-letter texts are refused. SMALLINT takes
// -32768 to 32767 and LONG up to 2147483647. DATETIME keeps only the date, in yyyy-mm-dd form, and
// reads slash and dotted dates day first. It drops a valid time, AM/PM mark, known zone or offset,
// and refuses the rest. Byte arrays read as UTF-8, with U+FEFF kept as a character.
const AcceptCase kAcceptCases[] = {
    {"null anywhere", "DOUBLE", QVariant(), true, QVariant()},
    {"null date", "DATETIME", QVariant(), true, QVariant()},
    {"text fits", "TEXT(5)", QStringLiteral("ABCDE"), true, QStringLiteral("ABCDE")},
    {"text too long", "TEXT(5)", QStringLiteral("ABCDEF"), false, {}},
    {"letters count, not bytes", "TEXT(5)", QStringLiteral("ŞŢĂÎÂ"), true, QStringLiteral("ŞŢĂÎÂ")},
    {"memo unbounded", "MEMO", QString(300, QLatin1Char('x')), true, QString(300, QLatin1Char('x'))},
    {"number text", "DOUBLE", QStringLiteral(" 12.50 "), true, 12.5},
    {"negative exponent", "DOUBLE", QStringLiteral("-1.5e2"), true, -150.0},
    {"empty text in number", "DOUBLE", QStringLiteral(""), false, {}},
    {"blank text in number", "DOUBLE", QStringLiteral("   "), false, {}},
    {"non-numeric", "DOUBLE", QStringLiteral("12A"), false, {}},
    {"comma decimal", "DOUBLE", QStringLiteral("12,5"), false, {}},
    {"infinity", "DOUBLE", QStringLiteral("inf"), false, {}},
    {"double value", "DOUBLE", 3.25, true, 3.25},
    {"smallint top", "SMALLINT", QStringLiteral("32767"), true, 32767},
    {"smallint over", "SMALLINT", 32768, false, {}},
    {"smallint bottom", "SMALLINT", -32768, true, -32768},
    {"long over", "LONG", 2147483648.0, false, {}},
    {"long top", "LONG", QStringLiteral("2147483647"), true, 2147483647LL},
    {"date dd-mm-yyyy", "DATETIME", QStringLiteral("29-02-2024"), true, QStringLiteral("2024-02-29")},
    {"date yyyy-mm-dd", "DATETIME", QStringLiteral("2024-12-31"), true, QStringLiteral("2024-12-31")},
    {"invalid date", "DATETIME", QStringLiteral("29-02-2023"), false, {}},
    {"date and time", "DATETIME", QStringLiteral("2024-01-05 10:30:00"), true, QStringLiteral("2024-01-05")},
    {"date and milliseconds", "DATETIME", QStringLiteral("2024-01-05 10:30:00.000"), true,
     QStringLiteral("2024-01-05")},
    {"date and microseconds", "DATETIME", QStringLiteral("2024-01-05 10:30:00.123456"), true,
     QStringLiteral("2024-01-05")},
    {"date T time Z", "DATETIME", QStringLiteral("2024-01-05T10:30:00Z"), true, QStringLiteral("2024-01-05")},
    {"date T time", "DATETIME", QStringLiteral("2024-01-05T10:30:00"), true, QStringLiteral("2024-01-05")},
    {"date T time and offset", "DATETIME", QStringLiteral("2024-01-05T10:30:00+02:00"), true,
     QStringLiteral("2024-01-05")},
    {"a blank before the offset", "DATETIME", QStringLiteral("2024-01-05 10:30:00 +02:00"), true,
     QStringLiteral("2024-01-05")},
    {"dotted, a blank before the offset", "DATETIME", QStringLiteral("05.01.2024 10:30:00 +02:00"), true,
     QStringLiteral("2024-01-05")},
    {"zone UTC", "DATETIME", QStringLiteral("2024-01-05 10:30:00 UTC"), true, QStringLiteral("2024-01-05")},
    {"zone GMT with an offset", "DATETIME", QStringLiteral("2024-01-05 10:30 GMT+2"), true,
     QStringLiteral("2024-01-05")},
    {"zone Z after a blank", "DATETIME", QStringLiteral("2024-01-05 10:30:00 Z"), true,
     QStringLiteral("2024-01-05")},
    {"zone EET", "DATETIME", QStringLiteral("2024-01-05 10:30:00 EET"), true, QStringLiteral("2024-01-05")},
    {"a zone that names nothing", "DATETIME", QStringLiteral("2024-01-05 10:30:00 XYZ"), false, {}},
    {"a slash date with AM, day first", "DATETIME", QStringLiteral("1/5/2024 10:30:00 AM"), true,
     QStringLiteral("2024-05-01")},
    {"12 AM", "DATETIME", QStringLiteral("1/5/2024 12:00:00 AM"), true, QStringLiteral("2024-05-01")},
    {"12 PM and a zone", "DATETIME", QStringLiteral("2024-01-05 12:30PM +02:00"), true,
     QStringLiteral("2024-01-05")},
    {"an hour past 12 with PM", "DATETIME", QStringLiteral("1/5/2024 13:30:00 PM"), false, {}},
    {"hour 0 with AM", "DATETIME", QStringLiteral("1/5/2024 0:30 AM"), false, {}},
    {"AM without a time", "DATETIME", QStringLiteral("1/5/2024 AM"), false, {}},
    {"U+FEFF before a date", "DATETIME", QString(QChar(0xFEFF)) + QStringLiteral("2024-01-05"), false, {}},
    {"U+FEFF counts as one character", "TEXT(3)", QByteArray("\xEF\xBB\xBF" "ab"), true,
     QString(QChar(0xFEFF)) + QStringLiteral("ab")},
    {"dotted date", "DATETIME", QStringLiteral("5.1.2024"), true, QStringLiteral("2024-01-05")},
    {"no such month", "DATETIME", QStringLiteral("2024-13-05"), false, {}},
    {"no such hour", "DATETIME", QStringLiteral("2024-01-05 25:00"), false, {}},
    {"no such minute", "DATETIME", QStringLiteral("2024-01-05T10:60:00Z"), false, {}},
    {"a zone without a time", "DATETIME", QStringLiteral("2024-01-05Z"), false, {}},
    {"words", "DATETIME", QStringLiteral("abc"), false, {}},
    {"five stars", "DATETIME", QStringLiteral("*****"), false, {}},
    {"QDate", "DATETIME", QDate(2025, 1, 7), true, QStringLiteral("2025-01-07")},
    {"yes", "YESNO", true, true, 1},
    {"no", "YESNO", 0, true, 0},
    {"yesno text", "YESNO", QStringLiteral("maybe"), false, {}},
};

// Names each instance after its label, with every character that is not a letter or digit turned
// into an underscore, since gtest names allow only those.
INSTANTIATE_TEST_SUITE_P(Kinds, AcceptValueTest, ::testing::ValuesIn(kAcceptCases),
                         [](const ::testing::TestParamInfo<AcceptCase>& info) {
                             std::string name;
                             for (const char* p = info.param.label; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test gets a new database file in its own temporary directory. One table name
        // contains a space and the other is lower case, to exercise quoting and case folding.
        path = dir.path() + "/T.MDB";
        auto db = Database::create(path);
        db->exec(R"(CREATE TABLE "NOTE TIP" ("DENUMIRE" TEXT(50), "NOTATIP" MEMO))");
        db->exec(R"(CREATE TABLE "fcontului" ("DAT" DATETIME, "CONT" TEXT(15),)"
                 R"( "SUMED" DOUBLE DEFAULT 0, "NR" SMALLINT))");
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(DbTest, OpenRefusesMissingFileAndNonDatabase)
{
    EXPECT_THROW(Database::open(dir.path() + "/NONE.MDB"), DbError);
    // A failed open must not create the missing file.
    EXPECT_FALSE(QFile::exists(dir.path() + "/NONE.MDB"));
    QFile junk(dir.path() + "/JUNK.MDB");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(Database::open(junk.fileName()), DbError);
    QFile empty(dir.path() + "/EMPTY.MDB");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_THROW(Database::open(empty.fileName()), DbError);
    // Nor may it write anything into an empty file.
    EXPECT_EQ(QFileInfo(empty.fileName()).size(), 0);
}

TEST_F(DbTest, SchemaQueriesAndCasefold)
{
    auto db = Database::open(path);
    // Table lookup ignores case, and tableName returns the stored spelling.
    EXPECT_TRUE(db->hasTable("note tip"));
    EXPECT_TRUE(db->hasTable("FCONTULUI"));
    EXPECT_FALSE(db->hasTable("NOTE"));
    EXPECT_EQ(db->tableName("Note Tip"), "NOTE TIP");

    const QList<ColumnInfo> cols = db->columns("fcontului");
    ASSERT_EQ(cols.size(), 4);
    EXPECT_EQ(cols[0].kind, ColumnKind::DateTime);
    EXPECT_EQ(cols[1].kind, ColumnKind::Text);
    EXPECT_EQ(cols[1].textSize, 15);
    EXPECT_EQ(cols[2].kind, ColumnKind::Double);
    EXPECT_EQ(cols[2].defaultValue.toDouble(), 0.0);
    // The declared DEFAULT 0 comes back as the value 0, not as null.
    EXPECT_FALSE(cols[2].defaultValue.isNull());
    EXPECT_EQ(cols[3].kind, ColumnKind::SmallInt);
    EXPECT_TRUE(db->columns("missing").isEmpty());

    // The SQL casefold folds Romanian capitals to their lower-case forms and turns NULL into NULL.
    Statement st = db->prepare("SELECT casefold(?1) = casefold(?2), casefold(NULL) IS NULL");
    st.bind(1, QStringLiteral("ŞTEFĂNESCU ŢĂRAN Î"));
    st.bind(2, QStringLiteral("ştefănescu ţăran î"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.integer(0), 1);
    EXPECT_EQ(st.integer(1), 1);
    // caseFolded maps ß to ss and treats the comma-below letters ș and ț the same in either case.
    EXPECT_EQ(caseFolded(QStringLiteral("Straße ȘȚ")), caseFolded(QStringLiteral("STRASSE șț")));

    EXPECT_EQ(db->count("NOTE TIP"), 0);
    // A missing table makes count throw rather than return 0.
    EXPECT_THROW(db->count("missing"), DbError);
    EXPECT_THROW(db->prepare("SELEC nonsense"), DbError);
}

// A stored text reads the same through every reader of it (a statement's text and value, a
// value held apart, the SQL casefold and storedtext): UTF-8 with a leading U+FEFF as a
// character, else Windows-1250, a blob's bytes alike. Two different texts never fold or
// compare equal; one text in either encoding always does.
TEST_F(DbTest, AStoredTextReadsTheSameThroughEveryReader)
{
    const struct {
        const char* stored;  // SQL of the stored value
        QString read;
    } cases[] = {
        {"CAST(x'46C333' AS TEXT)", QStringLiteral("FĂ3")},        // Windows-1250
        {"CAST(x'46C48233' AS TEXT)", QStringLiteral("FĂ3")},      // UTF-8
        {"CAST(x'46C233' AS TEXT)", QStringLiteral("FÂ3")},        // Windows-1250
        {"CAST(x'504CC35449' AS TEXT)", QStringLiteral("PLĂTI")},  // Windows-1250
        {"CAST(x'EFBBBF4142' AS TEXT)", QStringLiteral("\uFEFFAB")},
        {"x'427261BA6F76'", QStringLiteral("Braşov")},  // a blob of Windows-1250
        {"'ab'", QStringLiteral("ab")},
    };
    auto db = Database::open(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Statement st = db->prepare(QStringLiteral("SELECT %1").arg(QLatin1String(c.stored)));
        ASSERT_TRUE(st.step());
        // stored gives the column's storage class and its raw bytes, which decodeStoredText must
        // read the same way as the statement does.
        const StoredValue stored = st.stored(0);
        EXPECT_EQ(st.text(0), c.read);
        // Only text storage goes through value and storedVariant. A blob is checked through text
        // and decodeStoredText alone.
        if (stored.storage == StorageClass::Text) {
            EXPECT_EQ(st.value(0).toString(), c.read);
            EXPECT_EQ(storedVariant(stored).toString(), c.read);
        }
        EXPECT_EQ(decodeStoredText(stored.bytes), c.read);
    }
    // Folded: each pair equal exactly when the two read as one text but for letter case.
    for (const auto& a : cases)
        for (const auto& b : cases) {
            SCOPED_TRACE(QStringLiteral("%1 / %2").arg(QLatin1String(a.stored), QLatin1String(b.stored)).toStdString());
            // lower on one side only makes the equality depend on casefold handling letter case,
            // not on the two texts already matching.
            Statement st = db->prepare(
                QStringLiteral("SELECT casefold(%1) = casefold(lower(%2))").arg(QLatin1String(a.stored), QLatin1String(b.stored)));
            ASSERT_TRUE(st.step());
            const bool sameText = caseFolded(a.read) == caseFolded(b.read);
            EXPECT_EQ(st.integer(0), sameText ? 1 : 0);
            // storedtext: the characters as a UTF-8 text, equal exactly when the two read as
            // one text.
            Statement chars = db->prepare(
                QStringLiteral("SELECT storedtext(%1) = storedtext(%2), typeof(storedtext(%1)), "
                               "storedtext(%1)")
                    .arg(QLatin1String(a.stored), QLatin1String(b.stored)));
            ASSERT_TRUE(chars.step());
            // Unlike casefold, storedtext keeps letter case, so only texts that read identically
            // compare equal.
            EXPECT_EQ(chars.integer(0), a.read == b.read ? 1 : 0);
            EXPECT_EQ(chars.text(1), QStringLiteral("text"));
            EXPECT_EQ(chars.bytes(2).toByteArray(), a.read.toUtf8());
        }
    // storedtext passes NULL through as NULL and gives a number as its digits.
    Statement none = db->prepare("SELECT storedtext(NULL) IS NULL, storedtext(401)");
    ASSERT_TRUE(none.step());
    EXPECT_EQ(none.integer(0), 1);
    EXPECT_EQ(none.text(1), QStringLiteral("401"));
}

// A cut to a column's width keeps the characters every reader reads: the first N code points
// of UTF-8; the first N bytes of another code page's text, or, when those bytes would read
// as other characters (well-formed UTF-8 by chance), the UTF-8 of the characters they held.
TEST(StoredText, ACutReadsAsTheFirstCharactersOfTheText)
{
    const struct {
        const char* label;
        QByteArray bytes;
        int width;
        QByteArray cut;
    } cases[] = {
        {"Windows-1250 cut into UTF-8 by chance", QByteArray("\x50\xC3\xAA" "UNEA\xAA\xAA"), 7,
         QStringLiteral("PĂŞUNEA").toUtf8()},
        {"Windows-1250 cut staying no UTF-8", QByteArray("\x50\xC3" "A\xAA\xAA"), 3,
         QByteArray("\x50\xC3" "A")},
        {"Windows-1250 cut to ASCII", QByteArray("PAUNE\xAA"), 3, QByteArray("PAU")},
        {"UTF-8 by code points", QStringLiteral("PĂŞUNE").toUtf8(), 3, QStringLiteral("PĂŞ").toUtf8()},
        {"U+FEFF one of them", QByteArray("\xEF\xBB\xBF" "abc"), 2, QByteArray("\xEF\xBB\xBF" "a")},
        {"short enough", QByteArray("\x50\xC3"), 2, QByteArray("\x50\xC3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray cut = firstStoredCharacters(c.bytes, c.width);
        // Comparing hex strings makes a failure show the exact bytes.
        EXPECT_EQ(cut.toHex(' '), c.cut.toHex(' '));
        // Whatever bytes the cut keeps, they must decode to the first width characters and hold no
        // more characters than that.
        EXPECT_EQ(decodeStoredText(cut), decodeStoredText(c.bytes).left(c.width));
        EXPECT_EQ(storedCharacters(cut), std::min<qsizetype>(c.width, storedCharacters(c.bytes)));
    }
}

TEST_F(DbTest, TransactionRollsBackUnlessCommitted)
{
    auto db = Database::open(path);
    auto insert = [&](const QString& name) {
        Statement st = db->prepare(R"(INSERT INTO "NOTE TIP" (DENUMIRE) VALUES (?1))");
        st.bind(1, name).run();
    };
    {
        Transaction tx(*db);
        insert("A");
        insert("B");
    }  // no commit: rolled back
    EXPECT_EQ(db->count("NOTE TIP"), 0);
    {
        Transaction tx(*db);
        insert("A");
        {
            Transaction inner(*db);  // nested: a savepoint
            insert("B");
        }
        tx.commit();
    }
    EXPECT_EQ(db->count("NOTE TIP"), 1);
    // A failing statement inside a transaction throws; the transaction still rolls back.
    try {
        Transaction tx(*db);
        insert("C");
        db->exec("INSERT INTO missing VALUES (1)");
        tx.commit();
        FAIL() << "no exception";
    } catch (const DbError&) {
    }
    // C was undone along with the failed insert into the missing table, and the earlier A stays.
    EXPECT_EQ(db->count("NOTE TIP"), 1);
}

TEST_F(DbTest, ExclusiveLockRefusedWhileOpen)
{
    {
        auto db = Database::open(path);
        // An open connection keeps the exclusive lock from being taken: held() is false and busy()
        // is true.
        FileLock exclusive(path, FileLock::Kind::Exclusive);
        EXPECT_FALSE(exclusive.held());
        EXPECT_TRUE(exclusive.busy());
        auto second = Database::open(path);  // shared locks coexist
        EXPECT_TRUE(second != nullptr);
    }
    FileLock exclusive(path, FileLock::Kind::Exclusive);
    EXPECT_TRUE(exclusive.held());
    // Once the exclusive lock is held, opening the database throws.
    EXPECT_THROW(Database::open(path), DbError);  // being replaced
}

// Runs `child` in a forked process and returns its exit status (-1 when it died).
int inChild(const std::function<int()>& child)
{
    const pid_t pid = ::fork();
    // The child leaves through _exit, so it runs none of the parent's atexit handlers or test
    // teardown.
    if (pid == 0)
        ::_exit(child());
    int status = 0;
    // waitpid is retried until it reports the child, for example after an interruption by a
    // signal.
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True when another process sees a record lock of this process on the file (SQLite's).
bool recordLockedForOthers(const QString& path)
{
    // The probe must run in another process, because POSIX record locks never conflict with locks
    // of the same process, and F_GETLK there would report nothing.
    return inChild([&] {
               const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
               struct flock probe {};
               probe.l_type = F_WRLCK;
               probe.l_whence = SEEK_SET;
               if (fd < 0 || ::fcntl(fd, F_GETLK, &probe) != 0)
                   return 2;
               // 0 means no conflicting lock and 2 means the probe itself failed, so only a
               // reported lock yields true.
               return probe.l_type == F_UNLCK ? 0 : 1;
           }) == 1;
}

TEST_F(DbTest, LocksAreTakenOnTheDatabaseFileItself)
{
    // Another program has the database open: an operation that replaces it is refused.
    int ready[2], done[2];
    // The child writes to ready once it holds the database, then blocks on done until the parent
    // has finished its checks.
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        int rc = 1;
        try {
            auto db = Database::open(path);
            rc = ::write(ready[1], "r", 1) == 1 ? 0 : 1;
            char c;
            (void)::read(done[0], &c, 1);
        } catch (...) {
        }
        ::_exit(rc);
    }
    char c = 0;
    // Waits until the child really has the database open.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    {
        FileLock exclusive(path, FileLock::Kind::Exclusive);
        EXPECT_FALSE(exclusive.held());
        EXPECT_TRUE(exclusive.busy());
        auto mine = Database::open(path);  // shared use goes on beside it
    }
    // Lets the child close its database and exit with 0.
    ASSERT_EQ(::write(done[1], "d", 1), 1);
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
    {
        // Once the child has gone, nothing holds the file and the exclusive lock is granted.
        FileLock exclusive(path, FileLock::Kind::Exclusive);
        EXPECT_TRUE(exclusive.held());
    }

    // A connection holding the database keeps SQLite's locks while other connections of
    // the same process open and close the file.
    {
        testsupport::ExclusiveHold hold(path);
        ASSERT_TRUE(recordLockedForOthers(path));
        {
            // A 50 ms busy timeout makes the blocked read fail quickly.
            testsupport::ShortBusyTimeout quick(50);
            EXPECT_THROW(Database::open(path)->count("NOTE TIP"), DbError);
        }
        // Closing a descriptor drops every POSIX lock the process holds on that file. The hold's
        // locks must therefore survive the other connection and the FileLock probe opening and
        // closing the same file.
        EXPECT_TRUE(recordLockedForOthers(path));
        {
            FileLock probe(path, FileLock::Kind::Exclusive);
            EXPECT_TRUE(probe.busy());
        }
        EXPECT_TRUE(recordLockedForOthers(path));
    }
    EXPECT_FALSE(recordLockedForOthers(path));

    // Nothing is left beside the database.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"T.MDB"});
}

// A wait for another holder's lock, a connection's (its busy timeout) or a FileLock's taken
// with a wait, spends its pauses in the thread's BetweenTries action (a window runs its
// events there): it goes on when the hold goes during a pause, and ends at its time when
// the hold stays.
TEST_F(DbTest, AWaitForALockSpendsItsPausesBetweenTries)
{
    {
        testsupport::ShortBusyTimeout timeout(5000);
        testsupport::ExclusiveHold hold(path);
        int pauses = 0;
        // The action is called once per pause. Releasing the hold on the fourth pause shows that
        // the wait retries and succeeds without running out its 5000 ms.
        const BetweenTries between([&](int) {
            if (++pauses == 4)
                hold.release();
        });
        EXPECT_EQ(Database::open(path)->count("NOTE TIP"), 0);
        EXPECT_EQ(pauses, 4);
    }
    {
        std::optional<FileLock> other;
        other.emplace(path, FileLock::Kind::Exclusive);
        ASSERT_TRUE(other->held());
        int pauses = 0;
        const BetweenTries between([&](int) {
            if (++pauses == 3)
                other.reset();
        });
        // The shared lock waits up to 5000 ms and is granted as soon as the other holder's
        // exclusive lock is dropped on the third pause.
        FileLock mine(path, FileLock::Kind::Shared, 5000);
        EXPECT_TRUE(mine.held());
        EXPECT_EQ(pauses, 3);
    }
    {
        // Held throughout: the wait pauses between its tries, each pause asked of the
        // action with its length, the pauses growing and the last cut to the time left, so
        // that together they never pass the timeout; then it gives up, once, at its time.
        constexpr int kTimeoutMs = 300;
        testsupport::ShortBusyTimeout timeout(kTimeoutMs);
        testsupport::ExclusiveHold hold(path);
        QList<int> pauses;
        const BetweenTries between([&](int ms) {
            pauses << ms;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        });
        // waitsRunOut counts waits that ended at their timeout. Taking its value before the read
        // lets the test check for exactly one more.
        const int runOutBefore = waitsRunOut();
        QElapsedTimer took;
        took.start();
        try {
            Database::open(path)->count("NOTE TIP");
            ADD_FAILURE() << "read a held database";
        } catch (const DbError& e) {
            // The error reports busy(), so a held database can be told apart from other failures.
            EXPECT_TRUE(e.busy());
        }
        EXPECT_GE(took.elapsed(), kTimeoutMs);
        EXPECT_EQ(waitsRunOut() - runOutBefore, 1);
        ASSERT_FALSE(pauses.isEmpty());
        int total = 0;
        for (int i = 0; i < pauses.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GT(pauses[i], 0);
            EXPECT_LE(pauses[i], 100);
            // The last pause is excluded from the growth check because it may be cut to the time
            // left.
            if (i > 0 && i + 1 < pauses.size())
                EXPECT_GE(pauses[i], pauses[i - 1]);
            total += pauses[i];
        }
        EXPECT_EQ(pauses.first(), 1);
        EXPECT_LE(total, kTimeoutMs);
    }
}

TEST_F(DbTest, ReadOnlyModeReadsButRefusesWrites)
{
    auto db = Database::open(path, Database::Mode::ReadOnly);
    // A transaction can still be opened on a read-only connection. Reads work inside it, and the
    // write throws.
    Transaction tx(*db);
    EXPECT_EQ(db->count("NOTE TIP"), 0);
    EXPECT_THROW(db->exec(R"(INSERT INTO "NOTE TIP" (DENUMIRE) VALUES ('x'))"), DbError);
    tx.commit();
}

// A read-only open writes nothing: a file in WAL mode keeps every byte, its header's
// journal mode (bytes 18 and 19: 2, 2) included, and a view is found only among tables and
// views, never among tables. A journal a killed writer left is rolled back first, so the
// committed rows are read.
TEST_F(DbTest, ReadOnlyOpenWritesNothingAndReadsTheCommittedFile)
{
    {
        auto db = Database::open(path);
        db->exec(R"(INSERT INTO "NOTE TIP" (DENUMIRE) VALUES ('a'))");
        db->exec(R"(CREATE VIEW "VEDERE" AS SELECT * FROM "NOTE TIP")");
        // WAL is switched on last, so the file's header records that mode when the read-only open
        // is checked.
        db->exec("PRAGMA journal_mode=WAL");
    }
    auto bytes = [this] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    ASSERT_EQ(before.mid(18, 2), QByteArray("\x02\x02", 2));
    {
        auto db = Database::open(path, Database::Mode::ReadOnly);
        EXPECT_EQ(db->count("NOTE TIP"), 1);
        EXPECT_EQ(db->tableName("vedere"), "VEDERE");
        // Among::Tables leaves out views, so the view is neither named nor given columns.
        EXPECT_EQ(db->tableName("vedere", Database::Among::Tables), "");
        EXPECT_EQ(db->columns("VEDERE").size(), 2);
        EXPECT_TRUE(db->columns("VEDERE", Database::Among::Tables).isEmpty());
        EXPECT_EQ(db->columns("note tip", Database::Among::Tables).size(), 2);
    }
    EXPECT_EQ(bytes(), before);

    Database::open(path)->exec("SELECT 1");  // journal_mode=DELETE again
    testsupport::leaveHotJournal(
        path, "DELETE FROM \"NOTE TIP\"; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
              "FROM n WHERE i < 3000) INSERT INTO fcontului (CONT) SELECT printf('%0200d', i) FROM n");
    auto db = Database::open(path, Database::Mode::ReadOnly);
    // The committed row is still read and none of the unfinished inserts are.
    EXPECT_EQ(db->count("NOTE TIP"), 1);
    EXPECT_EQ(db->count("fcontului"), 0);
    // The read-only open leaves no journal file beside the database.
    EXPECT_FALSE(QFile::exists(path + "-journal"));
}

TEST_F(DbTest, StatementValuesAndReuse)
{
    auto db = Database::open(path);
    Statement ins = db->prepare(R"(INSERT INTO fcontului (DAT, CONT, SUMED, NR) VALUES (?1, ?2, ?3, ?4))");
    for (int i = 0; i < 3; ++i) {
        ins.bind(1, QVariant(QDate(2024, 1, i + 1))).bind(2, QString("40%1").arg(i));
        ins.bind(3, i * 1.5).bind(4, QVariant());
        ins.run();
        // The statement must be reset before it is bound and run again for the next row.
        ins.reset();
    }
    Statement sel = db->prepare("SELECT DAT, CONT, SUMED, NR FROM fcontului ORDER BY rowid");
    QStringList dates;
    while (sel.step()) {
        // A QDate is stored and read back as yyyy-mm-dd text.
        dates << sel.text(0);
        // A null NR reads as null, an invalid variant, empty text and the integer 0.
        EXPECT_TRUE(sel.isNull(3));
        EXPECT_FALSE(sel.value(3).isValid());
        EXPECT_EQ(sel.text(3), "");
        EXPECT_EQ(sel.integer(3), 0);
    }
    EXPECT_EQ(dates, QStringList({"2024-01-01", "2024-01-02", "2024-01-03"}));
}

}  // namespace
