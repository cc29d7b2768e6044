/*
 * Builds the controls of the archive and transfer windows at twip positions converted by px, each
 * parented to the given widget and named by `name`, and holds the month check, the message boxes
 * and the database wrapper those windows share. withBook opens the database file of the working
 * folder, runs the caller's work on it and turns any failure into a message and a false result, so
 * a window handles only its own missing-data cases.
 */
#include "accounting/archive/window_parts.h"

#include "accounting/archive/transfers.h"
#include "common/database_failure.h"
#include "common/months.h"
#include "platform/access.h"
#include "platform/combo.h"
#include "platform/db.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <exception>
#include <memory>

namespace talmer::archiveui {

QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    auto* l = new QLabel(text, parent);
    // The object name comes from the Latin-1 `name`, so windows and tests can find a control by
    // it.
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(px(x), px(y), px(w), px(h));
    l->setWordWrap(true);
    return l;
}

QComboBox* monthBox(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Month names compare exactly as typed: the box completes nothing, so neither
    // "martie" nor "MARTI" turns into "MARTIE" when the editing ends.
    platform::takeTextAsTyped(box);
    box->addItems(common::monthNames());
    // The edit text shows NONE without selecting any of the month items added above.
    box->setEditText(QStringLiteral("NONE"));
    // Month boxes, text boxes and check boxes share a height of 315 twips; buttons are 495 and
    // binding bars 285.
    box->setGeometry(px(x), px(y), px(w), px(315));
    return box;
}

QLineEdit* textBox(QWidget* parent, const char* name, const QString& text, int x, int y, int w)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignCenter);
    box->setGeometry(px(x), px(y), px(w), px(315));
    return box;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, int x, int y, int w)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(px(x), px(y), px(w), px(315));
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y, int w)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(px(x), px(y), px(w), px(495));
    return b;
}

QLabel* banner(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h)
{
    QLabel* l = label(parent, name, text, x, y, w, h);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("QLabel { background: #c00000; color: white; font-weight: bold; }"));
    return l;
}

QLabel* bindingBar(QWidget* parent, const char* name, int x, int y, int w)
{
    // The bar's caption is its own object name.
    QLabel* bar = label(parent, name, QString::fromLatin1(name), x, y, w, 285);
    // Undoes the wrapping that label() turns on, so the name stays on one line.
    bar->setWordWrap(false);
    bar->setFrameShape(QFrame::Panel);
    bar->setAlignment(Qt::AlignCenter);
    return bar;
}

QString currentYear()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy"));
}

void showAmbiguousMonth()
{
    platform::showMessage(QString::fromLatin1(common::kAmbiguousMonthText),
                          QString::fromLatin1(common::kAmbiguousMonthTitle));
}

bool acceptMonth(const QComboBox* box, const common::Month*& choice)
{
    // On a refused text `choice` is not written, so the caller keeps its earlier month.
    if (const common::Month* month = common::findMonth(box->currentText())) {
        choice = month;
        return true;
    }
    showAmbiguousMonth();
    return false;
}

void showAttention(const QString& text)
{
    platform::showMessage(text, platform::kAttentionTitle, platform::MessageIcon::Information);
}

bool withBook(const QString& workingFolder, const std::function<void(platform::Database&)>& work)
{
    try {
        std::unique_ptr<platform::Database> db =
            platform::Database::open(workingFolder + QStringLiteral("/TALMER.MDB"));
        work(*db);
    } catch (const RowAmountRefused& refused) {
        showAttention(refused.message());
        return false;
    } catch (const std::exception& e) {
        // The connection is closed by now, before the message waits for the user. Held by
        // another program past the busy timeout (the work stopped at its first wait): the
        // database is in use, not broken.
        showAttention(common::DatabaseFailureText(e, kFailed));
        return false;
    }
    // Reached only when `work` returned normally.
    return true;
}

}  // namespace talmer::archiveui
