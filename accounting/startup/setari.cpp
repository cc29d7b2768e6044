/*
 * Builds the settings menu: two frames of buttons built from one table, a REFRESH button over the
 * first frame, a CLOSE button and two framed labels, VECHE and NOUA. Each table entry gets its
 * factory from windowFactory by kind. The entry with no kind gets a factory that creates the
 * company identity window Form4. A button whose factory is empty is disabled. A click opens its
 * window through openFromMenu, but REDEFINIRI must first pass CheckDatabaseTemplate. REFRESH runs
 * RunAccountingRefresh in place and turns any std::exception into a message.
 */
#include "accounting/startup/setari.h"

#include "accounting/settings/refresh.h"

#include "accounting/startup/form4.h"
#include "accounting/startup/menu_look.h"
#include "accounting/startup/windows.h"
#include "platform/access.h"
#include "platform/messages.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <exception>
#include <optional>

namespace talmer {

SETARI::SETARI(const QString& workingFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(workingFolder)
{
    setObjectName(QStringLiteral("SETARI"));
    setWindowTitle(QStringLiteral("SETARI"));
    resize(px(6600), px(4920));

    auto* initFrame = new QGroupBox(QStringLiteral("INITIALIZARE/REINITIALIZARE"), this);
    initFrame->setObjectName(QStringLiteral("Frame1"));
    placeTwips(initFrame, 120, 120, 6360, 1560);
    auto* dataFrame = new QGroupBox(QStringLiteral("MANEVRARE DATE"), this);
    dataFrame->setObjectName(QStringLiteral("Frame2"));
    placeTwips(dataFrame, 120, 1800, 6360, 2160);

    // kind empty: the company identity window of this program.
    struct Entry {
        QWidget* parent;
        const char* name;
        const char* caption;
        const char* tip;
        int left, top;
        std::optional<WindowKind> kind;
    };
    // 2055 wide: "CONTURI de TOTALIZARE" fits inside the button's border.
    const int w = 2055, h = 495;
    // Positions count from each frame's corner. Columns at 120, 2190 and 4260 twips with buttons
    // 2055 wide leave a 15-twip gap: 120 + 2055 = 2175, one pixel short of 2190. Rows start at
    // 300, 900 and 1500, so a 495-twip height leaves 105 twips between rows.
    const Entry entries[] = {
        {initFrame, "Command6", "NUME FIRMA", nullptr, 120, 300, std::nullopt},
        {initFrame, "Command1", "ANULARE JURNAL", nullptr, 2190, 300, WindowKind::ClearJournal},
        {initFrame, "Command2", "ANULARE BALANTA", nullptr, 4260, 300, WindowKind::ClearBalance},
        {initFrame, "Command3", "REDEFINIRI", nullptr, 120, 900, WindowKind::Redefinitions},
        {dataFrame, "Command5", "PLANUL DE CONTURI", nullptr, 120, 300,
         WindowKind::ChartOfAccounts},
        {dataFrame, "Command7", "SCHEME DE INCHIDERE", nullptr, 2190, 300,
         WindowKind::ClosingSchemes},
        {dataFrame, "Command13", "CONTURI de TOTALIZARE", nullptr, 4260, 300,
         WindowKind::TotallingAccounts},
        {dataFrame, "Command8", "TRANSFER JURNAL",
         "Transfera jurnalul dintr-o luna in alta sau din arhiva.", 120, 900,
         WindowKind::JournalTransfer},
        {dataFrame, "Command12", "TRANSFER BALANTA",
         "Transfera balanta  dintr-o luna in alta sau din arhiva.", 2190, 900,
         WindowKind::BalanceTransfer},
        {dataFrame, "Command11", "DENOMINARE", nullptr, 4260, 900, WindowKind::Redenomination},
        {dataFrame, "Command10", "ARHIVARE",
         "Permite arhivarea datelor in vederea editarii \"fisei contului\" si salvarii", 120,
         1500, WindowKind::MonthArchive},
    };
    for (const Entry& e : entries) {
        // A null tip gives an empty string, so menuButton sets no tooltip.
        auto* button = menuButton(e.parent, e.name, QLatin1String(e.caption), kLightYellow,
                                  e.tip ? QString::fromLatin1(e.tip) : QString());
        placeTwips(button, e.left, e.top, w, h);
        WindowFactory factory;
        if (e.kind)
            factory = windowFactory(*e.kind);
        else
            factory = [](const QString& folder) -> QWidget* { return new Form4(folder); };
        // The Form4 factory is always set, so NUME FIRMA is always enabled; the others depend on
        // windowFactory.
        button->setEnabled(bool(factory));
        // REDEFINIRI first checks that the database template can be opened; that test
        // shows its own message and keeps the menu on screen.
        const bool templateTest = e.kind == WindowKind::Redefinitions;
        // The factory is captured by value and used at every click.
        connect(button, &QPushButton::clicked, this, [this, factory, templateTest] {
            if (templateTest && !CheckDatabaseTemplate(folder_))
                return;
            openFromMenu(this, factory, folder_, QStringLiteral("OPERATIUNE ESUATA"),
                         platform::kAttentionTitle);
        });
    }

    // REFRESH belongs to the window and is drawn over the first frame's lower right corner.
    auto* refresh = menuButton(this, "Command9", QStringLiteral("REFRESH"), kLightYellow);
    // In window coordinates 4380 + 2055 = 6435, inside the window's width of 6600. Rows 1020 to
    // 1515 fall within the first frame, which spans 120 to 1680.
    placeTwips(refresh, 4380, 1020, w, h);
    // The refresh runs inside the settings menu, which stays on screen; the migration
    // shows its own one message.
    connect(refresh, &QPushButton::clicked, this, [this] {
        try {
            RunAccountingRefresh(folder_);
        } catch (const std::exception&) {
            platform::showMessage(QStringLiteral("OPERATIUNE ESUATA"), platform::kAttentionTitle,
                                  platform::MessageIcon::Information, platform::MessageButtons::Ok);
        }
    });
    // Keeps REFRESH stacked above the frame it overlaps, so it stays visible and clickable.
    refresh->raise();

    auto* closeButton = menuButton(this, "Command4", QStringLiteral("CLOSE"), kLightYellow);
    placeTwips(closeButton, 4380, 4140, w, h);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // The two database bindings used by the refresh.
    for (const char* name : {"VECHE", "NOUA"}) {
        auto* binding = new QLabel(QLatin1String(name), this);
        binding->setObjectName(QLatin1String(name));
        binding->setFrameShape(QFrame::Panel);
        binding->setAlignment(Qt::AlignCenter);
        // The first letter picks the column: VECHE at 120 twips, NOUA at 1560, both on the row at
        // 4200.
        placeTwips(binding, name[0] == 'V' ? 120 : 1560, 4200, 1335, 375);
    }

    platform::applyAccessibility(this);
}

}  // namespace talmer
