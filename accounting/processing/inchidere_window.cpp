#include "accounting/processing/inchidere_window.h"

#include "accounting/processing/scheme_store.h"
#include "accounting/processing/window_parts.h"
#include "common/fields.h"
#include "common/stored_cell.h"
#include "platform/access.h"
#include "platform/combo.h"
#include "platform/db.h"
#include "platform/keys.h"
#include "platform/messages.h"
#include "platform/triggers.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <exception>

namespace talmer {

namespace {
using ui::makeButton;
using ui::makeLabel;
using ui::named;
using ui::placed;
using ui::px;
}  // namespace

INCHIDERE::INCHIDERE(const QString& workingFolder, QWidget* parent)
    : QWidget(parent), folder_(workingFolder), db_(workingFolder + QStringLiteral("/TALMER.MDB"))
{
    setWindowTitle(QStringLiteral("SCHEME  DE INCHIDERE"));
    setFixedSize(px(7800), px(7200));

    combo1_ = placed(named(new QComboBox(this), "Combo1"), 240, 400, 7300, 330);
    // A scheme is brought into the scheme box only when the person asks for it: a name
    // chosen from the list, or Enter on a name typed. Leaving the box keeps the name typed as
    // the name to save under.
    platform::takeTextAsTyped(combo1_, platform::TypedNameChosen::AtEnterOnly);
    placed(makeLabel(this, "Label1", QStringLiteral("TIPUL DE SCHEMA"), combo1_), 240, 120, 3600,
           260);

    text1_ = placed(named(new QPlainTextEdit(this), "Text1"), 240, 900, 7300, 4800);
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    platform::tabMovesFocus(text1_);
    scheme_ = std::make_unique<common::StoredBox>(text1_);

    QPushButton* save = placed(
        makeButton(this, "Command2", QStringLiteral("INREGISTREAZA MODIFICARILE")), 240, 5900, 4000, 450);
    QPushButton* close =
        placed(makeButton(this, "Command3", QStringLiteral("Close")), 5540, 5900, 2000, 450);
    QPushButton* erase =
        placed(makeButton(this, "Command1", QStringLiteral("STERGE SCHIEMA")), 240, 6500, 4000, 450);
    erase->setToolTip(QStringLiteral("Sterge schema selectata"));  // offers no action

    // A failed save says so and keeps the window open, so that nothing typed is lost.
    connect(save, &QPushButton::clicked, this,
            [this] { ui::guarded(platform::kAttentionTitle, [this] { saveAndClose(); }); });
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    connect(combo1_, &QComboBox::activated, this,
            [this](int index) { chooseName(combo1_->itemText(index)); });

    // The database is opened by the listing once the window is on the screen, the window
    // painting and answering while another program holds it. Listing, choosing and saving
    // each open it again when it could not be opened before (a database another program
    // held is in use once, not for the window's life). The list is read again whenever the
    // window is activated after that first read.
    platform::readOnceOnScreen(this, combo1_, [this] { fillNames(); },
                               [this] { firstReadDone_ = true; });
    platform::onActivated(this, [this] {
        if (firstReadDone_)
            fillNames();
    });
    // A list that could not be read is read again when the person enters the box or drops
    // it down, so that a scheme saved meanwhile can be chosen, and at Enter on a name typed,
    // so that the name typed chooses its scheme.
    platform::readAgainWhileUnread(
        combo1_, [this] { return !namesRead_; }, [this] { fillNames(); },
        platform::UnreadChoice::ReadFirst);
    platform::applyAccessibility(this);
}

INCHIDERE::~INCHIDERE() = default;

void INCHIDERE::fillNames()
{
    namesRead_ = false;
    QStringList names;
    try {
        names = SchemeNames(db_.reopened());
        // The list shows the names in alphabetical order.
        std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        namesRead_ = true;
    } catch (const std::exception& e) {
        // An empty list would say that no scheme is saved.
        ui::showFailure(platform::kAttentionTitle, e);
    }
    // The scheme chosen stays the current item, so that leaving the box does not read it
    // again over the one being edited.
    platform::fillListKeepingChoice(combo1_, names);
}

void INCHIDERE::chooseName(const QString& name)
{
    scheme_->clear();
    unreadName_.reset();
    try {
        const std::optional<SavedScheme> scheme = FindScheme(db_.reopened(), name);
        if (scheme) {
            QString shown = scheme->text;
            shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            scheme_->fill(common::StoredCell::loaded(shown, scheme->stored));
        } else {
            platform::showMessage(QStringLiteral("Nu exista acest tip de inchidere"),
                                  platform::kAttentionTitle, platform::MessageIcon::Critical);
        }
    } catch (const std::exception& e) {
        // The schemes could not be read: the empty text box is no empty scheme, and is
        // never saved over a saved one (SaveScheme). Enter on the name reads it again.
        unreadName_ = name;
        platform::chooseAgainAtEnter(combo1_);
        ui::showFailure(platform::kAttentionTitle, e);
    }
}

void INCHIDERE::saveAndClose()
{
    // A scheme text brought into the box and left as it showed goes back as it is stored;
    // only a text the accountant changed is stored as typed.
    const platform::StoredValue text = scheme_->cell().valueToStore(
        [](const QString& typed) { return platform::storedText(NormalizeSchemeText(typed)); });
    const QString name = common::trimBlanks(combo1_->currentText());
    if (name.isEmpty()) {
        close();
        return;
    }
    // Found by the name as the box shows it: of two schemes whose names differ only by
    // their blanks or letters, the one the list shows so.
    const SchemeSave saved = SaveScheme(db_.reopened(), combo1_->currentText(), text, [] {
        return platform::showMessage(
                   QStringLiteral("Exista o inchidere salvata sub acest nume. SUPRASCRIU ??"),
                   platform::kAttentionTitle, platform::MessageIcon::None,
                   platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes;
    });
    if (saved == SchemeSave::EmptyText) {
        // Nothing to store over the saved scheme. The window stays open with what it shows;
        // a scheme read again, or a text typed, can be saved then. Saved under the name whose
        // read failed, the text is empty for that reason.
        const bool notRead = unreadName_ && *unreadName_ == combo1_->currentText();
        platform::showMessage(QString::fromLatin1(notRead ? kSchemeNotReadText : kSchemeTextEmptyText),
                              platform::kAttentionTitle, platform::MessageIcon::Critical);
        return;
    }
    if (saved == SchemeSave::Added || saved == SchemeSave::Replaced)
        platform::showMessage(QStringLiteral("OPERATIUNE EXECUTATA "), QStringLiteral("VERIFICARE"),
                              platform::MessageIcon::Information);
    close();
}

}  // namespace talmer
