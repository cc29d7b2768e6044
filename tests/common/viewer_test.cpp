/*
 * Tests the print-file viewer: how writeViewerParts splits TIPAR.TXT into numbered VIEWs/N.mco
 * parts, how Form500 shows those parts and moves between them, how ShowTextReport chooses between
 * a plain text box and the viewer, and how PrintTextReport drives a line printer. Each test writes
 * a print file into a temporary work folder, runs the code on that folder, and checks the part
 * files, widgets, scripted messages, or recorded shell and printer calls. ViewerFixture records
 * shell opens through a hook that it restores on tear-down. PrintFixture adds a fake printer
 * factory and saves and restores the company settings around each test.
 */
#include "common/company.h"
#include "common/viewer.h"

#include "platform/messages.h"
#include "platform/shell.h"
#include "platform/text_decoding.h"
#include "support/faults.h"
#include "support/workdir.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "support/amount_texts.h"

namespace {

// Returns count copies of a single line made of width fill characters; a count of 0 gives an empty
// list.
QStringList linesOf(int count, int width, QChar fill = u'x')
{
    return QStringList(count, QString(width, fill));
}

// Builds print-file bytes: each line in UTF-8 followed by CR LF, the last line included, so an
// empty list gives empty bytes.
QByteArray fileOf(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += l.toUtf8() + "\r\n";
    return bytes;
}

// The parts as the viewer built them from the whole page held in memory: the page
// decoded whole, split into lines, P lines a part with CR LF, each part in UTF-8.
QList<QByteArray> wholePageParts(const QByteArray& page)
{
    const QStringList lines = platform::splitLines(platform::decodeText(page));
    // Width starts at 1, so a page that is empty or made only of empty lines still gives a nonzero
    // divisor for the part size.
    int width = 1;
    // Only the first 100 lines set the width; for example, 100 lines of 10 followed by lines of
    // 500 give a width of 10 and a part size of 3000.
    for (int i = 0; i < qMin<qsizetype>(lines.size(), 100); ++i)
        width = qMax(width, int(lines.at(i).size()));
    // Example: a width of 106 gives 30000 / 106 = 283 lines a part; a line wider than 30000 gives
    // 0, which is raised to 1.
    const int partSize = qMax(1, 30000 / width);
    // Starts with one empty part, so an empty page still yields a single part with no bytes.
    QList<QByteArray> parts{QByteArray()};
    int count = 0;
    for (const QString& line : lines) {
        // A new part is opened only when another line arrives, so a page of exactly partSize lines
        // gives one part and never a trailing empty one.
        if (count == partSize) {
            parts.append(QByteArray());
            count = 0;
        }
        parts.last() += (line + QStringLiteral("\r\n")).toUtf8();
        ++count;
    }
    return parts;
}

TEST(ViewerPagingTest, PartSizeFromTheFirstHundredLines)
{
    // width and partSize are the expected paging values; partLines holds the CR LF count expected
    // in each part, e.g. 284 lines of 106 give 283 and then 1.
    const struct {
        QStringList lines;
        int width, partSize;
        QVector<int> partLines;
    } cases[] = {
        {linesOf(283, 106), 106, 283, {283}},
        {linesOf(284, 106), 106, 283, {283, 1}},
        {linesOf(10, 74), 74, 405, {10}},
        {{}, 1, 30000, {0}},
        // Only the first 100 lines count for the width.
        {linesOf(100, 10) + linesOf(5, 500), 10, 3000, {105}},
        // A line longer than a part still gets a part of its own.
        {linesOf(3, 40000), 40000, 1, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        testsupport::TempWorkdir dir{false};
        dir.write("TIPAR.TXT", fileOf(c.lines));
        const common::ViewerPaging p = common::writeViewerParts(dir.path());
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.partSize, c.partSize);
        ASSERT_EQ(p.parts, c.partLines.size());
        // Part files are numbered from 1, and each part's line count is the number of CR LF pairs
        // it holds.
        for (int i = 0; i < p.parts; ++i)
            EXPECT_EQ(dir.read(QStringLiteral("VIEWs/%1.mco").arg(i + 1)).count("\r\n"), c.partLines[i]);
    }
}

// The page is read a piece at a time and never held whole: every part holds the same bytes
// as when the whole page was read, split and paged in memory, wherever the reads cut it.
TEST(ViewerPagingTest, StreamedPartsHoldTheBytesOfTheWholePageParts)
{
    // Builds 400 lines of 20 to 109 letters that end in turn with LF, CR and CR LF, so reads of
    // any size cut lines and line ends at many different offsets.
    QByteArray wide;
    for (int i = 0; i < 400; ++i)
        wide += QByteArray(20 + i % 90, char('a' + i % 26)) + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r" : "\r\n");
    // The pages cover an empty page, a lone CR at the end, mixed line ends, both encodings, byte
    // order marks, a width taken from the first 100 lines only, and lines longer than a part.
    const QByteArray pages[] = {
        "",
        "a",
        "\r\n",
        "a\r",
        "a\r\nb\r\n",
        "a\nb\rc\r\n\r\n\n\rd",
        "\xc8\x98TEF\xc4\x82NE\xc8\x98TI\r\nIa\xc8\x99i\r\n",      // UTF-8
        "\xaa\xba\xe3\xee\r\nSRL\r\n",                                 // Windows-1250
        wide + "\xe2\x82\r\nrest\r\n",   // a cut sequence deep in the page: Windows-1250 throughout
        "\xef\xbb\xbf" "a\r\n\xef\xbb\xbf" "b\r\n",                    // byte order marks
        wide,
        fileOf(linesOf(100, 10) + linesOf(5, 500) + linesOf(3000, 3)),
        fileOf(linesOf(3, 40000)),
    };
    for (const QByteArray& page : pages) {
        // The reference parts are built once per page and compared against the result for every
        // read size.
        const QList<QByteArray> expected = wholePageParts(page);
        // Read sizes range from 1 byte, which splits every CR LF and every multi-byte sequence, up
        // to 1 << 20 bytes, which reads most of these pages in one go.
        for (qint64 chunk : {1, 2, 3, 7, 4096, 1 << 20}) {
            testsupport::TempWorkdir dir{false};
            dir.write("TIPAR.TXT", page);
            const common::ViewerPaging p = common::writeViewerParts(dir.path(), chunk);
            ASSERT_EQ(p.parts, expected.size()) << page.left(40).toStdString() << " chunk " << chunk;
            for (int i = 0; i < p.parts; ++i)
                EXPECT_EQ(dir.read(QStringLiteral("VIEWs/%1.mco").arg(i + 1)), expected[i])
                    << "part " << i + 1 << " chunk " << chunk;
        }
    }
}

// 1000 lines of 106 characters plus CR LF make 108000 bytes, paged 283 lines a part into 283, 283,
// 283 and 151 lines.
TEST(ViewerPagingTest, PartsOnAFullDiskAreAFailure)
{
    testsupport::TempWorkdir dir{false};
    dir.write("TIPAR.TXT", fileOf(linesOf(1000, 106)));
    QDir().mkpath(dir.file("VIEWs"));
    // Under a 20000-byte file limit even the first part of 283 * 108 = 30564 bytes cannot be
    // written, and the call must report no parts.
    EXPECT_FALSE(testsupport::runWithFileSizeLimit(20000, [&] {
        return common::writeViewerParts(dir.path()).parts > 0;
    }));
    // With a limit of 1 << 20 bytes all four parts fit, so the same call succeeds.
    EXPECT_TRUE(testsupport::runWithFileSizeLimit(1 << 20, [&] {
        return common::writeViewerParts(dir.path()).parts == 4;
    }));
}

struct ViewerFixture : ::testing::Test {
    testsupport::TempWorkdir dir{false};
    platform::ScriptedMessages messages;
    QStringList shell;
    platform::ShellHook previousHook;
    void SetUp() override
    {
        // The hook records each shell request as action, a space and target, and reports success,
        // so tests can see which file would be opened.
        previousHook = platform::setShellHook([this](const QString& a, const QString& t) {
            shell << a + u' ' + t;
            return true;
        });
    }
    // Restores the hook that was in place before SetUp so later tests see the earlier behaviour.
    void TearDown() override { platform::setShellHook(previousHook); }
};

TEST_F(ViewerFixture, PagesThePrintFileAndMovesBetweenParts)
{
    // An earlier opening left five parts; this one writes two.
    QDir().mkpath(dir.file("VIEWs"));
    // Five stale parts stand in for an earlier opening; only parts 1 and 2 should be rewritten.
    for (int n = 1; n <= 5; ++n)
        dir.write(QStringLiteral("VIEWs/%1.mco").arg(n), "old");
    QStringList lines = linesOf(284, 106);
    // The last line is marked so that part 2 (283 lines a part, then 1) can be recognised.
    lines[283] = QStringLiteral("LAST");
    dir.write("TIPAR.TXT", fileOf(lines));

    QPointer<common::Form500> v = new common::Form500(dir.path());
    auto* text1 = v->findChild<QPlainTextEdit*>("Text1");
    auto* text2 = v->findChild<QLineEdit*>("Text2");
    auto* scroll = v->findChild<QScrollBar*>("scroll");
    ASSERT_TRUE(text1 && text2 && scroll);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("VIZUALIZARE"));
    EXPECT_EQ(v->partCount(), 2);
    EXPECT_EQ(scroll->minimum(), 1);
    EXPECT_EQ(text2->text(), QStringLiteral("1 din 2"));
    // 283 newlines: each CR LF is read as one line end, and every line is terminated.
    EXPECT_EQ(text1->toPlainText().count(u'\n'), 283);
    EXPECT_EQ(dir.read("VIEWs/2.mco"), QByteArray("LAST\r\n"));
    // Part 5 keeps its old bytes, and partCount still reports 2, so stale parts beyond the count
    // are neither removed nor counted.
    EXPECT_EQ(dir.read("VIEWs/5.mco"), QByteArray("old"));

    // Moving the bar loads the chosen part into the box and updates the "N din M" caption.
    scroll->setValue(2);
    EXPECT_EQ(text2->text(), QStringLiteral("2 din 2"));
    EXPECT_EQ(text1->toPlainText(), QStringLiteral("LAST\n"));
    EXPECT_TRUE(messages.shown().isEmpty());

    // The window can be minimized and maximized; the page grows with it and the part bar,
    // its caption and the page box keep to the right edge.
    EXPECT_TRUE(v->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(v->windowFlags() & Qt::WindowMaximizeButtonHint);
    v->show();
    v->resize(v->width() + 200, v->height() + 100);
    QApplication::processEvents();
    auto* label1 = v->findChild<QLabel*>("Label1");
    ASSERT_TRUE(label1);
    for (QWidget* edge : {static_cast<QWidget*>(scroll), static_cast<QWidget*>(label1),
                          static_cast<QWidget*>(text2)}) {
        EXPECT_TRUE(v->rect().contains(edge->geometry())) << edge->objectName().toStdString();
        EXPECT_GE(edge->geometry().right(), v->width() - 50) << edge->objectName().toStdString();
    }
    // The text box grows by exactly the amounts the window was resized.
    EXPECT_EQ(text1->width(), 14535 / 15 + 200);
    EXPECT_EQ(text1->height(), 10695 / 15 + 100);
    delete v;
}

TEST_F(ViewerFixture, EmptyOrMissingPrintFileGivesOneEmptyPart)
{
    // A missing print file and an empty one are both expected to give one empty part, with 1.mco
    // written empty.
    for (bool present : {false, true}) {
        if (present)
            dir.write("TIPAR.TXT", "");
        auto* v = new common::Form500(dir.path());
        EXPECT_EQ(v->partCount(), 1);
        EXPECT_EQ(v->findChild<QLineEdit*>("Text2")->text(), QStringLiteral("1 din 1"));
        EXPECT_TRUE(v->findChild<QPlainTextEdit*>("Text1")->toPlainText().isEmpty());
        EXPECT_EQ(dir.read("VIEWs/1.mco"), QByteArray());
        delete v;
    }
}

TEST_F(ViewerFixture, PartsThatCannotBeWrittenLeaveTheBoxEmpty)
{
    // Part 2 cannot be written (a folder holds its name): nothing is shown.
    QDir().mkpath(dir.file("VIEWs/2.mco"));
    dir.write("TIPAR.TXT", fileOf(linesOf(284, 106)));
    auto* v = new common::Form500(dir.path());
    EXPECT_EQ(v->partCount(), 1);
    EXPECT_EQ(v->findChild<QLineEdit*>("Text2")->text(), QStringLiteral("1 din 1"));
    EXPECT_TRUE(v->findChild<QPlainTextEdit*>("Text1")->toPlainText().isEmpty());
    delete v;
}

TEST_F(ViewerFixture, PartTooLargeForTheBoxCallsTheEditor)
{
    // 100 short lines set P = 3000; the long lines after them make part 2 too large.
    QStringList lines = linesOf(3000, 10, u'a') + linesOf(60, 2000, u'b');
    dir.write("TIPAR.TXT", fileOf(lines));
    auto* v = new common::Form500(dir.path());
    auto* text1 = v->findChild<QPlainTextEdit*>("Text1");
    auto* scroll = v->findChild<QScrollBar*>("scroll");
    ASSERT_EQ(v->partCount(), 2);
    const QString before = text1->toPlainText();
    // While the thumb is dragged the failure waits for the release.
    scroll->setSliderDown(true);
    scroll->setValue(2);
    EXPECT_TRUE(messages.texts().isEmpty());
    scroll->setSliderDown(false);
    EXPECT_EQ(messages.texts(), QStringList{"Fisierul este foarte mare .Apelez un editor"});
    EXPECT_EQ(messages.shown().value(0).title, QStringLiteral("ATENTIE"));
    // The editor is opened through the shell on the print file itself; the caption moves to part 2
    // while the box keeps part 1's text.
    EXPECT_EQ(shell, QStringList{"open " + dir.file("TIPAR.TXT")});
    EXPECT_EQ(v->findChild<QLineEdit*>("Text2")->text(), QStringLiteral("2 din 2"));
    EXPECT_EQ(text1->toPlainText(), before);
    delete v;
}

TEST_F(ViewerFixture, ClosesWhenAnotherWindowOfTheProgramIsActivated)
{
    dir.write("TIPAR.TXT", "a\r\n");
    QWidget other;
    other.show();
    QPointer<common::Form500> v = common::ShowViewer(dir.path());
    QApplication::setActiveWindow(v);
    testsupport::pumpEvents();
    ASSERT_TRUE(v);
    QApplication::setActiveWindow(&other);
    other.activateWindow();
    testsupport::pumpEvents();
    // QPointer turns null once the viewer is deleted, so the delete below does nothing on success
    // and cleans up if the viewer stayed open.
    EXPECT_TRUE(v.isNull());
    delete v.data();
}

// The part bar is in the Tab order, and from the keyboard the arrows and PgUp/PgDn move
// one part at a time, as a click on the bar does.
TEST_F(ViewerFixture, PartBarIsReachedByTabAndItsKeysChangeThePart)
{
    // 300 lines a part: three parts, of a's, b's and c's.
    dir.write("TIPAR.TXT",
              fileOf(linesOf(300, 100, u'a') + linesOf(300, 100, u'b') + linesOf(300, 100, u'c')));
    // 100-character lines give 30000 / 100 = 300 lines a part, so each letter fills exactly one
    // part.
    QPointer<common::Form500> v = common::ShowViewer(dir.path());
    QApplication::setActiveWindow(v);
    testsupport::pumpEvents();
    ASSERT_TRUE(v);
    ASSERT_EQ(v->partCount(), 3);
    auto* text1 = v->findChild<QPlainTextEdit*>("Text1");
    auto* text2 = v->findChild<QLineEdit*>("Text2");
    auto* scroll = v->findChild<QScrollBar*>("scroll");
    ASSERT_TRUE(text1 && text2 && scroll);
    auto press = [&](QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(to, &event);
        testsupport::pumpEvents();
    };
    text1->setFocus();
    press(text1, Qt::Key_Tab);
    EXPECT_EQ(v->focusWidget(), scroll);
    // The steps check that Down stops at the last part, PageUp stops at the first, and End jumps
    // to the last part.
    const struct {
        int key;
        int part;
    } steps[] = {{Qt::Key_Down, 2},     {Qt::Key_Down, 3},   {Qt::Key_Down, 3},
                 {Qt::Key_PageUp, 2},   {Qt::Key_PageUp, 1}, {Qt::Key_PageUp, 1},
                 {Qt::Key_PageDown, 2}, {Qt::Key_Up, 1},     {Qt::Key_End, 3}};
    for (const auto& step : steps) {
        press(scroll, step.key);
        EXPECT_EQ(v->currentPart(), step.part) << step.key;
        EXPECT_EQ(text2->text(), QStringLiteral("%1 din 3").arg(step.part)) << step.key;
        // Part n starts with a line of the nth letter: a, b or c.
        EXPECT_TRUE(text1->toPlainText().startsWith(QString(100, QChar(u'a' + step.part - 1))))
            << step.key;
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    delete v.data();
}

TEST_F(ViewerFixture, ShowTextReportUsesTheViewerAbove30000Bytes)
{
    // 30000 and 30001 bytes sit on either side of the limit, so only a size strictly above 30000
    // opens the viewer.
    for (int size : {30000, 30001}) {
        messages.clear();
        QByteArray bytes(size - 2, 'x');
        bytes += "\r\n";
        dir.write("TIPAR.TXT", bytes);
        QPlainTextEdit box;
        common::ShowTextReport(dir.path(), &box);
        // The box holds one character fewer than the file because CR LF becomes a single line end.
        EXPECT_EQ(box.toPlainText().size(), size - 1);  // CR LF reads as one line end
        const bool big = size > 30000;
        EXPECT_EQ(messages.texts(),
                  big ? QStringList{"Fisierul este mare. Pentru vizualizare se segmenteaza."}
                      : QStringList());
        // A viewer window may appear among the top-level widgets only for the big file; it is
        // deleted so it cannot carry over into the next loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<common::Form500*>(w)) {
                EXPECT_TRUE(big);
                delete v;
            }
    }
}

// With no print file, the message is shown, the box keeps its old text, and exactly one viewer is
// opened.
TEST_F(ViewerFixture, ShowTextReportWithoutPrintFileShowsTheViewer)
{
    QPlainTextEdit box;
    box.setPlainText("old");
    common::ShowTextReport(dir.path(), &box);
    EXPECT_EQ(messages.texts(),
              QStringList{"Fisierul este mare. Pentru vizualizare se segmenteaza."});
    EXPECT_EQ(box.toPlainText(), QStringLiteral("old"));
    int viewers = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<common::Form500*>(w)) {
            ++viewers;
            delete v;
        }
    EXPECT_EQ(viewers, 1);
}

// Records what the report steps send to the printer.
struct FakePrinter : platform::LinePrinter {
    struct Log {
        platform::PrintSetup setup;
        QStringList lines;
        bool ended = false, aborted = false;
        int failAt = -1;
    };
    explicit FakePrinter(Log& log) : log_(log) {}
    bool begin(const platform::PrintSetup& s) override
    {
        log_.setup = s;
        return true;
    }
    bool printLine(int column, const QString& text) override
    {
        // Refuses the line whose 0-based index equals failAt; the default of -1 never matches, so
        // every line is accepted.
        if (log_.lines.size() == log_.failAt)
            return false;
        log_.lines << QString::number(column) + u'|' + text;
        return true;
    }
    // Records that the job ended and reports success.
    bool end() override { return log_.ended = true; }
    void abort() override { log_.aborted = true; }
    // Held by reference, so the Log, a fixture member, must outlive each printer that the factory
    // makes.
    Log& log_;
};

struct PrintFixture : ViewerFixture {
    FakePrinter::Log log;
    bool noPrinter = false;
    platform::PrinterFactory previous;
    common::CompanySettings savedCompany;
    void SetUp() override
    {
        ViewerFixture::SetUp();
        savedCompany = common::company();
        // When noPrinter is set, the factory returns null to stand for no printer being available.
        previous = platform::setPrinterFactory([this]() -> std::unique_ptr<platform::LinePrinter> {
            if (noPrinter)
                return nullptr;
            return std::make_unique<FakePrinter>(log);
        });
        // The second line keeps its leading spaces, so the test can check they reach the printer
        // unchanged.
        dir.write("TIPAR.TXT", "one\r\n  two\r\n");
    }
    void TearDown() override
    {
        platform::setPrinterFactory(previous);
        common::setCompany(savedCompany);
        ViewerFixture::TearDown();
    }
};

TEST_F(PrintFixture, FontSizeFollowsTheOffset)
{
    const struct {
        const char* offset;
        double size;
    } cases[] = {{"-0.5", 8.0}, {"", 8.5}, {"+1", 9.5}, {"abc", 8.5}, {"0,5", 9.0}};
    for (const auto& c : cases) {
        // The third field of the company settings carries the offset text.
        common::setCompany({{}, {}, QString::fromLatin1(c.offset), {}});
        log = {};
        ASSERT_TRUE(common::PrintTextReport(dir.path(), 8.5, 5, platform::Orientation::Portrait));
        EXPECT_DOUBLE_EQ(log.setup.fontSize, c.size) << c.offset;
    }
    // An offset past any font size gives the size 0, which a printer refuses.
    for (const char* offset : {"1e40", "-1e40", "1e400"}) {
        common::setCompany({{}, {}, QString::fromLatin1(offset), {}});
        log = {};
        common::PrintTextReport(dir.path(), 8.5, 5, platform::Orientation::Portrait);
        // Offsets that are too large, or that overflow a double, give a font size of exactly 0.
        EXPECT_EQ(log.setup.fontSize, 0.0) << offset;
    }
    // The typed amount texts as offsets, read as the amounts are booked.
    for (const testsupport::AmountText& c : testsupport::kAmountTexts) {
        common::setCompany({{}, {}, QString::fromLatin1(c.text), {}});
        log = {};
        ASSERT_TRUE(common::PrintTextReport(dir.path(), 8.5, 5, platform::Orientation::Portrait));
        // Compared as float, since the parsed amount is added to 8.5.
        EXPECT_FLOAT_EQ(log.setup.fontSize, float(8.5 + c.meant)) << c.text;
    }
    // These checks look at the setup and lines of the last print job only.
    EXPECT_EQ(log.setup.fontFamily, QStringLiteral("Courier New"));
    EXPECT_TRUE(log.setup.bold);
    EXPECT_EQ(log.setup.orientation, platform::Orientation::Portrait);
    // Each line is sent at the column passed in, here 5, with its text unchanged.
    EXPECT_EQ(log.lines, QStringList({"5|one", "5|  two"}));
    EXPECT_TRUE(log.ended);
}

TEST_F(PrintFixture, FailedLineAbortsAndNoPrinterIsReported)
{
    // The first line is accepted and the second refused, so the job must be aborted and never
    // ended.
    log.failAt = 1;
    EXPECT_FALSE(common::PrintTextReport(dir.path(), 7, 6, platform::Orientation::Landscape));
    EXPECT_TRUE(log.aborted);
    EXPECT_FALSE(log.ended);

    noPrinter = true;
    EXPECT_FALSE(common::PrintTextReport(dir.path(), 7, 6, platform::Orientation::Landscape));
    // When no printer can be made, the no-printer message is shown exactly once and the call
    // fails.
    EXPECT_EQ(messages.texts(), QStringList{platform::noPrinterMessage()});
}

}  // namespace
