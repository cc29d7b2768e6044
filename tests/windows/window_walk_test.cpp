// Walks every window of the four programs offscreen, in the fonts the programs use, and
// reads it as a person would: each caption, label, button text, grid header and fixed
// description whole inside its box, each control inside its window.
#include "caption_contrast.h"
#include "caption_fit.h"
#include "window_table.h"

#include "accounting/archive/arhiva_window.h"
#include "accounting/archive/transfer_d.h"
#include "accounting/archive/transfer_window.h"
#include "accounting/journal/jurnal_bun.h"
#include "accounting/processing/cont_window.h"
#include "accounting/processing/form41.h"
#include "accounting/processing/inchidere_window.h"
#include "accounting/processing/pre_window.h"
#include "accounting/reports/bala_window.h"
#include "accounting/reports/fisacont_window.h"
#include "accounting/reports/sintetic_window.h"
#include "accounting/settings/form2.h"
#include "accounting/settings/form25.h"
#include "accounting/settings/form3.h"
#include "accounting/startup/form1.h"
#include "accounting/startup/form4.h"
#include "accounting/startup/rapoarte.h"
#include "accounting/startup/setari.h"
#include "common/viewer.h"
#include "installer/form1.h"
#include "installer/form3.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/report_preview.h"
#include "kestra/monthly/form1.h"
#include "support/workdir.h"
#include "updater/accounting/form7.h"
#include "updater/accounting/form8.h"
#include "updater/commercial/form6.h"
#include "updater/commercial/form61.h"
#include "updater/enterprise/form5.h"
#include "updater/enterprise/form51.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using windowwalk::Captions;
using windowwalk::WindowCase;

// Every updater window built here gets this one state. Its endProgram is replaced by a function
// that does nothing, so a window that asks to end its program leaves the test run going.
updater::UpdaterState& updaterState()
{
    // As a function-local static, it is built once, on the first call, and kept to the end of the
    // run. What one updater window changes in it is still there for the next.
    static updater::UpdaterState state = [] {
        updater::UpdaterState s;
        s.endProgram = [] {};
        return s;
    }();
    return state;
}

// Turns a window type into the maker a WindowCase holds. Each call builds a fresh W on the given
// working folder, and the test owns the result through a unique_ptr.
template <class W>
std::function<QWidget*(const QString&)> window()
{
    return [](const QString& folder) -> QWidget* { return new W(folder); };
}

// Works like window(), for the updater windows, whose constructor also takes the shared state.
template <class W>
std::function<QWidget*(const QString&)> updaterWindow()
{
    return [](const QString& folder) -> QWidget* { return new W(folder, updaterState()); };
}

std::function<QWidget*(const QString&)> viewer()
{
    // The viewer is made only after a page file is written into the working folder: 400 lines of
    // 120 X characters, each ended by CR LF. It therefore opens on a full page of fixed-width
    // text.
    return [](const QString& folder) -> QWidget* {
        QFile page(folder + "/TIPAR.TXT");
        page.open(QIODevice::WriteOnly);
        for (int i = 0; i < 400; ++i)
            page.write(QByteArray(120, 'X') + "\r\n");
        page.close();
        return new common::Form500(folder);
    };
}

std::function<QWidget*(const QString&)> preview()
{
    // The preview window takes no folder; it is built from its title alone.
    return [](const QString&) -> QWidget* {
        return new platform::report::PreviewWindow(QStringLiteral("BALANTA ANALITICA"));
    };
}

// Typed into every date box of the table, so each date box is checked holding the same text.
const char* const kDate = "31-12-2026";

// The report buttons read "IN CURS" while their report runs.
Captions reportRuns(QWidget*)
{
    Captions c;
    for (const char* button : {"Command1", "Command2", "Command12", "Command14"})
        c.emplace_back(QLatin1String(button), QStringLiteral("IN CURS"));
    return c;
}

// The update button names each table as it is copied, and the end.
Captions enterpriseProgress(QWidget* window)
{
    Captions c;
    // The cast holds because only the Form5 line of the table names this function. It gives one
    // caption per table in the profile's migration list, in order, then the end caption; with
    // three tables, Command1 is read four times.
    for (const common::TableEntry& t : static_cast<updater::Form5*>(window)->profile().migration.tables)
        c.emplace_back(QStringLiteral("Command1"), updater::TableProgressCaption(t.table));
    c.emplace_back(QStringLiteral("Command1"), QStringLiteral("EXECUTA UPDATE-END"));
    return c;
}

// The search buttons while a search runs and after it; a count of many folders.
Captions folderSearch(QWidget*)
{
    return {{QStringLiteral("cmdExit"), QStringLiteral("Cancel")},
            {QStringLiteral("cmdSearch"), QStringLiteral("&Reset")},
            {QStringLiteral("lblCount"), QStringLiteral(" 99999")}};
}

}  // namespace

bool windowwalk::setUpAsSeen(QWidget* window, const WindowCase& c)
{
    // Hiding comes before typing. Any name that is not found fails the test and stops the setup at
    // once, so a renamed control is reported, not skipped.
    for (const char* name : c.unread) {
        QWidget* control = window->findChild<QWidget*>(QLatin1String(name));
        EXPECT_TRUE(control) << name;
        if (!control)
            return false;
        control->hide();
    }
    for (const auto& [box, text] : c.typed) {
        // Only line edits take typed text. A typed name that belongs to another kind of control
        // counts as missing.
        auto* edit = window->findChild<QLineEdit*>(QLatin1String(box));
        EXPECT_TRUE(edit) << box;
        if (!edit)
            return false;
        edit->setText(QLatin1String(text));
    }
    return true;
}

std::vector<WindowCase> windowwalk::windows()
{
    // Each line fills WindowCase in member order: program, window and maker, then typed boxes,
    // unread controls, whole-line boxes and later captions. Slots left out stay empty, so {} only
    // holds a place; Form6's {"Text1"}, for example, lands in wholeLines after two empty lists.
    return {
        // TALMER
        {"TALMER", "Form1", window<talmer::Form1>()},
        {"TALMER", "RAPOARTE", window<talmer::RAPOARTE>()},
        {"TALMER", "SETARI", window<talmer::SETARI>()},
        {"TALMER", "Form4", window<talmer::Form4>(), {{"Text3", "-0.5"}, {"Text4", "2026"}}},
        {"TALMER", "JURNAL_BUN", window<talmer::JURNAL_BUN>(), {{"Text1", kDate}}, {"Drive1"}},
        {"TALMER", "PRE", window<talmer::PRE>()},
        {"TALMER", "CONT", window<talmer::CONT>()},
        {"TALMER", "INCHIDERE", window<talmer::INCHIDERE>()},
        {"TALMER", "Form41", window<talmer::Form41>()},
        {"TALMER", "BALA", window<talmer::BALA>()},
        {"TALMER", "SINTETIC", window<talmer::SINTETIC>()},
        {"TALMER", "FISACONT", window<talmer::FISACONT>(),
         {{"Text2", kDate}, {"Text6", kDate}, {"Text7", kDate}}},
        {"TALMER", "Form2", window<talmer::Form2>()},
        {"TALMER", "Form3", window<talmer::Form3>()},
        {"TALMER", "Form25", window<talmer::Form25>(), {{"Text2", "2026"}}},
        {"TALMER", "TRANSFER_J", window<talmer::TRANSFER_J>()},
        {"TALMER", "TRANSFER_B", window<talmer::TRANSFER_B>()},
        {"TALMER", "TRANSFER_D", window<talmer::TRANSFER_D>()},
        {"TALMER", "arhiva", window<talmer::arhiva>()},
        {"TALMER", "Form500", viewer()},
        // KESTRA
        {"KESTRA", "Form1", window<kestra::Form1>(),
         {{"Text1", kDate}, {"Text2", kDate}, {"Text3", kDate}}, {}, {}, reportRuns},
        {"KESTRA", "preview", preview()},
        // update
        {"update", "Form7", updaterWindow<updater::Form7>()},
        {"update", "Form8", updaterWindow<updater::Form8>()},
        {"update", "Form6", updaterWindow<updater::Form6>(), {}, {}, {"Text1"}},
        {"update", "Form61", updaterWindow<updater::Form61>(), {}, {}, {"Text1"}},
        {"update", "Form5", updaterWindow<updater::Form5>(), {}, {}, {"Text1"}, enterpriseProgress},
        {"update", "Form51", updaterWindow<updater::Form51>(), {}, {}, {"Text1"}},
        // VOSKAR
        {"VOSKAR", "Form3", window<installer::Form3>(), {}, {"Picture1", "drvList"}, {},
         folderSearch},
        {"VOSKAR", "Form1", window<installer::Form1>()},
    };
}

namespace {

class WindowWalk : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowWalk, EveryCaptionFitsItsControlAndEveryControlItsWindow)
{
    const WindowCase& c = GetParam();
    testsupport::TempWorkdir dir;
    platform::ScriptedMessages messages;
    const windowwalk::KeepRunning keepRunning;
    // Declared last, so the window is deleted first, while the working folder, the scripted
    // messages and the quit hook are still in place.
    std::unique_ptr<QWidget> w(c.make(dir.path()));
    ASSERT_TRUE(w);
    w->show();
    // Runs what showing the window queued before its children are read.
    QApplication::processEvents();
    // Frames and panels that a button or a run shows later are read as they will be seen.
    windowwalk::WalkOptions options;
    options.wholeLines = c.wholeLines;
    const QList<QWidget*> all = w->findChildren<QWidget*>();
    // Each hidden child with a name of its own (not empty, and without Qt's qt_ prefix) is shown
    // and recorded in shownLater; unnamed children keep their state. The list is taken before the
    // loop, so children made while showing are not visited.
    for (QWidget* child : all) {
        if (child->isHidden() && !child->objectName().isEmpty() &&
            !child->objectName().startsWith(QLatin1String("qt_"))) {
            options.shownLater.insert(child);
            child->show();
        }
    }
    // Runs after the loop above, so the controls listed as unread end up hidden even when the loop
    // showed them.
    ASSERT_TRUE(windowwalk::setUpAsSeen(w.get(), c));
    QApplication::processEvents();
    // WINDOW_WALK_SHOTS=<folder> keeps a picture of each window for a look by eye.
    const QString shots = qEnvironmentVariable("WINDOW_WALK_SHOTS");
    if (!shots.isEmpty())
        w->grab().save(QStringLiteral("%1/%2_%3.png").arg(shots, QLatin1String(c.program),
                                                           QLatin1String(c.window)));
    // Each check returns one line per fault. The lines are joined under the program and window, so
    // a failure names every fault at once.
    const QStringList faults = windowwalk::captionFaults(w.get(), options);
    EXPECT_TRUE(faults.isEmpty()) << c.program << " " << c.window << ":\n  "
                                  << faults.join(QStringLiteral("\n  ")).toStdString();
    const QStringList unreadable = windowwalk::contrastFaults(w.get());
    EXPECT_TRUE(unreadable.isEmpty()) << c.program << " " << c.window << ":\n  "
                                      << unreadable.join(QStringLiteral("\n  ")).toStdString();

    if (c.laterCaptions) {
        // Each later caption is set on its control's text property alone, the whole window is
        // checked again, and the first text is put back before the next. Every caption is thus
        // read against the first layout, and never two together.
        for (const auto& [control, caption] : c.laterCaptions(w.get())) {
            // Found by object name anywhere below the window; a missing one ends the test.
            QWidget* shown = w->findChild<QWidget*>(control);
            ASSERT_TRUE(shown) << control.toStdString();
            const char* property = "text";
            const QVariant before = shown->property(property);
            shown->setProperty(property, caption);
            const QStringList later = windowwalk::captionFaults(w.get(), options);
            EXPECT_TRUE(later.isEmpty()) << c.program << " " << c.window << " with "
                                         << control.toStdString() << " \"" << caption.toStdString()
                                         << "\":\n  " << later.join(QStringLiteral("\n  ")).toStdString();
            shown->setProperty(property, before);
        }
    }
    w->close();
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, WindowWalk, ::testing::ValuesIn(windowwalk::windows()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             // Names read program_window, so window names shared between programs
                             // (Form1 three times, Form3 twice) still give distinct test names.
                             return std::string(info.param.program) + "_" + info.param.window;
                         });

// The faces the windows name resolve to the installed fonts they stand for, fixed pitch
// kept for the page font.
TEST(SuiteFonts, NamedFacesResolveToTheirStandIns)
{
    struct Face {
        const char* named;
        const char* resolved;
        bool fixed;
    };
    // Each face is asked for bold at 8.25 points and must come out at 11 pixels, which is 8.25 ×
    // 96 / 72 at 96 dots per inch. The last face must be fixed pitch, and the others must not be.
    for (const Face& f : {Face{"MS Sans Serif", "Liberation Sans", false},
                          Face{"Arial", "Liberation Sans", false},
                          Face{"Tahoma", "Liberation Sans", false},
                          Face{"Arial Narrow", "Liberation Sans Narrow", false},
                          Face{"Courier New", "Liberation Mono", true}}) {
        const QFontInfo info(platform::windowFont(QLatin1String(f.named), 8.25, true));
        EXPECT_EQ(info.family(), QLatin1String(f.resolved)) << f.named;
        EXPECT_EQ(info.fixedPitch(), f.fixed) << f.named;
        EXPECT_TRUE(info.bold()) << f.named;
        EXPECT_EQ(info.pixelSize(), 11) << f.named;
    }
    // The application's own default font must resolve to the same sans family that the first three
    // faces do.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QLatin1String("Liberation Sans"));
}

}  // namespace
