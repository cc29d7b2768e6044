// Every month box of the accounting program takes a typed text as it is typed: nothing
// completes "ma" or "martie" into a month name. No editable box of any window completes
// a text (an account, a month, a saved name) while it is typed.
#include "accounting/startup/windows.h"
#include "common/months.h"
#include "platform/messages.h"
#include "support/month_box.h"
#include "support/workdir.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(MonthBoxes, EveryMonthBoxTakesTheTextAsTyped)
{
    using talmer::WindowKind;
    testsupport::TempWorkdir dir;
    platform::ScriptedMessages messages;
    int boxes = 0;
    for (int k = int(WindowKind::Journal); k <= int(WindowKind::MonthArchive); ++k) {
        const talmer::WindowFactory factory = talmer::windowFactory(WindowKind(k));
        if (!factory)
            continue;
        QPointer<QWidget> window = factory(dir.path());
        ASSERT_TRUE(window) << k;
        window->show();
        testsupport::pumpEvents();
        for (QComboBox* box : window->findChildren<QComboBox*>()) {
            if (!box->isEditable() || box->findText(QStringLiteral("MARTIE")) < 0)
                continue;
            ++boxes;
            for (const QString& typed : testsupport::kTypedMonthTexts)
                EXPECT_EQ(testsupport::typeIntoMonthBox(box, typed), typed)
                    << window->objectName().toStdString() << "." << box->objectName().toStdString();
        }
        if (window) {
            window->close();
            delete window;
        }
        testsupport::pumpEvents();
    }
    // JURNAL_BUN, PRE, BALA, SINTETIC, Form2, Form3, TRANSFER_J (2), TRANSFER_B (2),
    // TRANSFER_D and arhiva.
    EXPECT_GE(boxes, 12);
}

TEST(MonthBoxes, NoEditableBoxCompletesTheTypedText)
{
    using talmer::WindowKind;
    testsupport::TempWorkdir dir;
    platform::ScriptedMessages messages;
    int boxes = 0;
    for (int k = int(WindowKind::Journal); k <= int(WindowKind::MonthArchive); ++k) {
        const talmer::WindowFactory factory = talmer::windowFactory(WindowKind(k));
        if (!factory)
            continue;
        QPointer<QWidget> window = factory(dir.path());
        ASSERT_TRUE(window) << k;
        for (QComboBox* box : window->findChildren<QComboBox*>()) {
            if (!box->isEditable())
                continue;
            ++boxes;
            EXPECT_EQ(box->completer(), nullptr)
                << window->objectName().toStdString() << "." << box->objectName().toStdString();
            EXPECT_EQ(box->insertPolicy(), QComboBox::NoInsert) << box->objectName().toStdString();
        }
        delete window;
        testsupport::pumpEvents();
    }
    // The month boxes above, PRE's two account boxes, FISACONT's account box, the journal's
    // template names, INCHIDERE's scheme names and Form41's totalling account.
    EXPECT_GE(boxes, 18);
}
