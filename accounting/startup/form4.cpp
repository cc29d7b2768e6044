/*
 * Builds the company identity window: four captioned edit boxes laid out from two twip tables, an
 * OK button and a CLOSE button. At construction the company settings are read from the working
 * folder and each box is wrapped in a StoredBox filled with its value as read. save() reads the
 * four values back through those wrappers and refuses the whole save if any holds a quote or a
 * line break. Otherwise it writes them and then closes the window, even if the write failed. Focus
 * goes to OK only on the first showing.
 */
#include "accounting/startup/form4.h"

#include "accounting/startup/menu_look.h"
#include "common/company.h"
#include "common/fields.h"
#include "common/stored_cell.h"
#include "platform/access.h"
#include "platform/messages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <exception>

namespace talmer {

Form4::Form4(const QString& workingFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(workingFolder)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("IDENTITATE FIRMA"));
    // At 15 twips to a pixel, 4680 × 3195 twips give a window of 312 × 213 pixels.
    resize(px(4680), px(3195));
    setBackground(this, kLightYellow);

    const QString tip = QStringLiteral(
        "Daca sunt probleme cu imprimarea modificati aici (+-0.5) adica-1,-0.5,0,+0.5,+1,s.a.m.d");
    const QFont big = windowFont(QStringLiteral("MS Sans Serif"), 13.5, true);

    struct LabelSpec {
        const char* name;
        const char* caption;
        int left, top, width, height;
        QColor colour;
        bool bigCentred;
        bool tooltip;
    };
    // labels[i] and boxes[i] describe the caption and box of the same value, paired by index; the
    // loop below takes exactly four of each, matching text_ and values_.
    const LabelSpec labels[] = {
        {"Label1", "NUME FIRMA", 360, 0, 4095, 375, kLightYellow, true, false},
        {"Label2", "ADRESA", 480, 1200, 4095, 375, kLightYellow, true, false},
        {"Label3", "PRINTER", 120, 2280, 855, 375, kSalmon, false, true},
        {"Label4", "ANUL FISCAL", 960, 2280, 1215, 375, kYellow, false, true},
    };
    struct BoxSpec {
        const char* name;
        int left, top, width, height;
    };
    const BoxSpec boxes[] = {
        // The name and address boxes end at the window's right edge.
        {"Text1", 240, 480, 4440, 285},
        {"Text2", 360, 1560, 4320, 285},
        {"Text3", 120, 2640, 855, 285},
        {"Text4", 960, 2640, 1215, 285},
    };
    for (int i = 0; i < 4; ++i) {
        const LabelSpec& l = labels[i];
        auto* label = new QLabel(QLatin1String(l.caption), this);
        label->setObjectName(QLatin1String(l.name));
        placeTwips(label, l.left, l.top, l.width, l.height);
        setBackground(label, l.colour);
        // Name and address captions are large and centred, ANUL FISCAL (index 3) is centred in the
        // normal font, and PRINTER keeps the default alignment.
        if (l.bigCentred) {
            label->setFont(big);
            label->setAlignment(Qt::AlignCenter);
        } else if (i == 3) {
            label->setAlignment(Qt::AlignCenter);
        }
        const BoxSpec& b = boxes[i];
        text_[i] = new QLineEdit(this);
        text_[i]->setObjectName(QLatin1String(b.name));
        placeTwips(text_[i], b.left, b.top, b.width, b.height);
        // Only the printer and fiscal year captions and boxes carry the printing tip.
        if (l.tooltip) {
            label->setToolTip(tip);
            text_[i]->setToolTip(tip);
        }
        platform::setLabelFor(label, text_[i]);
    }
    // Set after the loop because these two boxes differ from each other in font and colour: the
    // printer offset is dark green, the fiscal year red.
    text_[2]->setAlignment(Qt::AlignCenter);
    text_[2]->setFont(windowFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    text_[2]->setStyleSheet(QStringLiteral("color: #006400;"));
    text_[3]->setAlignment(Qt::AlignCenter);
    text_[3]->setFont(windowFont(QStringLiteral("Tahoma"), 9.75, true));
    text_[3]->setStyleSheet(QStringLiteral("color: red;"));

    auto* ok = menuButton(this, "Command1", QStringLiteral("OK"), kLightGreen);
    placeTwips(ok, 3720, 2400, 855, 735);
    ok->setFont(big);
    // save() closes the window itself, except when it refuses a value.
    connect(ok, &QPushButton::clicked, this, &Form4::save);
    auto* closeButton = menuButton(this, "Command2", QStringLiteral("CLOSE"), kRed);
    placeTwips(closeButton, 2640, 2880, 975, 255);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // Every opening reads DOS.MCO again; a missing file leaves the boxes empty.
    const common::CompanySettings settings = common::readCompanySettings(folder_);
    // This order, name, address, printer offset, fiscal year, must stay in step with the label and
    // box tables, since values[i] fills text_[i].
    const QString* values[] = {&settings.name, &settings.address, &settings.printerFontOffset,
                               &settings.fiscalYear};
    for (int i = 0; i < 4; ++i) {
        // A value of the file is its text, as read.
        values_[i] = std::make_unique<common::StoredBox>(text_[i]);
        values_[i]->fill(common::StoredCell::typed(*values[i]));
    }

    platform::applyAccessibility(this);
}

Form4::~Form4() = default;

void Form4::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The flag makes OK take the focus only the first time the window is shown; later showings
    // keep whatever focus the person left.
    if (!focused_) {
        focused_ = true;
        if (auto* ok = findChild<QPushButton*>(QStringLiteral("Command1")))
            ok->setFocus();
    }
}

void Form4::save()
{
    try {
        // A value the person did not change is written as it was read.
        auto kept = [this](int i) { return values_[i]->cell().text(); };
        // Built in the same order as the values filled in the constructor.
        const common::CompanySettings settings{kept(0), kept(1), kept(2), kept(3)};
        for (const QString* value : {&settings.name, &settings.address,
                                     &settings.printerFontOffset, &settings.fiscalYear}) {
            if (common::hasQuoteOrBreak(*value)) {
                // A quote or a line break would break the quoted fields of DOS.MCO.
                platform::showMessage(QStringLiteral("Textul nu poate contine ghilimele sau rand nou."),
                                      platform::kAttentionTitle, platform::MessageIcon::Exclamation,
                                      platform::MessageButtons::Ok);
                // Returning before close() keeps the window open, so the person can correct the
                // text; nothing has been written at this point.
                return;
            }
        }
        // The running program keeps the values it read at its start.
        if (!common::writeCompanySettings(folder_, settings))
            platform::showMessage(QStringLiteral("OPERATIUNE ESUATA"), platform::kAttentionTitle,
                                  platform::MessageIcon::Critical, platform::MessageButtons::Ok);
    } catch (const std::exception&) {
        // Any std::exception while reading back or writing gives the same message as a refused
        // write.
        platform::showMessage(QStringLiteral("OPERATIUNE ESUATA"), platform::kAttentionTitle,
                              platform::MessageIcon::Critical, platform::MessageButtons::Ok);
    }
    // Reached after a write, successful or not, so the window closes in both cases.
    close();
}

}  // namespace talmer
