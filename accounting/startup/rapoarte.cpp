/*
 * Builds the reports menu: a frame holding the two balance buttons, then the account sheet button
 * and CLOSE below it, all placed in twips. Each report button is tied to a WindowKind. A kind for
 * which windowFactory gives no factory leaves its button disabled. A click asks windowFactory
 * again and opens the window through openFromMenu, which is given the failure message and title.
 */
#include "accounting/startup/rapoarte.h"

#include "accounting/startup/menu_look.h"
#include "accounting/startup/windows.h"
#include "platform/access.h"
#include "platform/messages.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace talmer {

RAPOARTE::RAPOARTE(const QString& workingFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(workingFolder)
{
    setObjectName(QStringLiteral("RAPOARTE"));
    setWindowTitle(QStringLiteral("RAPOARTE"));
    resize(px(4455), px(2970));
    setBackground(this, kLightCyan);

    auto* frame = new QGroupBox(QStringLiteral("RAPOARTE LUNARE"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    placeTwips(frame, 120, 120, 4215, 1335);
    setBackground(frame, kPaleYellow);

    const QString balanceTip = QStringLiteral("Permite vizualizarea balantei si tiparirea acesteia");
    struct Entry {
        QWidget* parent;
        const char* name;
        const char* caption;
        QColor colour;
        QString tip;
        int left, top, width, height;
        WindowKind kind;
    };
    // The two balance buttons are children of the frame, so their twip positions count from the
    // frame's corner; the account sheet button counts from the window's.
    const Entry entries[] = {
        {frame, "Command3", "BALANTA ANALITICA", kRed, balanceTip, 120, 360, 1935, 855,
         WindowKind::AnalyticBalance},
        {frame, "Command13", "BALANTA SINTETICA", kLightYellow, balanceTip, 2160, 360, 1935, 855,
         WindowKind::SyntheticBalance},
        {this, "Command11", "Fisa contului", kLightBlue,
         QStringLiteral("Permite vizualizarea si listarea fisei contului ."), 120, 1560, 2055, 495,
         WindowKind::AccountSheet},
    };
    for (const Entry& e : entries) {
        auto* button = menuButton(e.parent, e.name, QLatin1String(e.caption), e.colour, e.tip);
        placeTwips(button, e.left, e.top, e.width, e.height);
        // Copied out of the entry so the click lambda captures the kind by value; e is a reference
        // into the table, which is gone once the constructor returns.
        const WindowKind kind = e.kind;
        // An empty factory means that window cannot be opened, so its button stays disabled.
        button->setEnabled(bool(windowFactory(kind)));
        connect(button, &QPushButton::clicked, this, [this, kind] {
            // The factory is looked up again at each click rather than kept from construction.
            openFromMenu(this, windowFactory(kind), folder_, QStringLiteral("OPERATIUNE ESUATA"),
                         platform::kAttentionTitle);
        });
    }

    auto* closeButton = menuButton(this, "Command4", QStringLiteral("CLOSE"), kLightYellow,
                                   balanceTip);
    placeTwips(closeButton, 2280, 1560, 2055, 495);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    platform::applyAccessibility(this);
}

}  // namespace talmer
