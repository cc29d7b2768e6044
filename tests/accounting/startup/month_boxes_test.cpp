// Every month box of the accounting program takes a typed text as it is typed: nothing
// completes "ma" or "martie" into a month name.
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
