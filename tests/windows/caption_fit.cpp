/*
 * Checks that every caption of a shown window fits and can be seen. captionFaults walks all child
 * widgets the window made and can show. For each it checks that the widget lies inside its holder,
 * that its font resolves to a Liberation face, and that no sibling stacked above covers its
 * caption, then runs one fit check for its type. The room for each text is asked of the widget's
 * style, through the same option structures the widget paints with, and compared with font metrics
 * of the shown text. Every problem becomes one line, "<name>: ...", in a single list.
 */
#include "caption_fit.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractTextDocumentLayout>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <cmath>

namespace windowwalk {

namespace {

// Strips mnemonic markers as the widget would show them: a doubled "&&" stays as one "&" and a
// single "&" vanishes, so "Save && &Quit" becomes "Save & Quit". The 0x1 placeholder keeps the
// doubled ones from being removed with the single ones.
QString shown(const QString& caption)
{
    QString text = caption;
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

// Unnamed widgets are reported by their class name, so each fault line still says what kind of
// control it is.
QString name(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Each line of a multi-line text is measured apart; the widest one decides, and an empty text
// needs 0 px.
int widestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// Shared wording for every "too wide" fault, e.g. "\"OK\" needs 30 px, has 24".
QString tooWide(const QString& text, int need, int room)
{
    return QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(need).arg(room);
}

// Is the widget one of the controls the window itself made (not a part of a Qt widget)?
bool ownControl(const QWidget* w)
{
    const QString n = w->objectName();
    // Unnamed widgets count as not the window's own, so every check below skips them.
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
}

QString labelText(const QLabel* label)
{
    // A label shows "&" as a mnemonic only when it has a buddy; without one the ampersands are
    // drawn and must be measured.
    return label->buddy() ? shown(label->text()) : label->text();
}

QRect labelRoom(const QLabel* label)
{
    // The margin is taken off all four sides of the contents rect: 100x20 with margin 2 leaves
    // 96x16.
    const int m = label->margin();
    return label->contentsRect().adjusted(m, m, -m, -m);
}

void checkLabel(QLabel* label, QStringList& faults)
{
    const QString text = labelText(label);
    // Rich text is laid out by a document, not by these plain font metrics, so it is not measured
    // here.
    if (text.trimmed().isEmpty() || label->textFormat() == Qt::RichText)
        return;
    const QFontMetrics fm(label->font());
    const QRect room = labelRoom(label);
    if (label->wordWrap()) {
        // The 100000 px tall box lets the text wrap at the label's width without being cut off in
        // height; a single word wider than the room shows up as a width above it.
        const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                           int(label->alignment()) | Qt::TextWordWrap, text);
        // 2 px of height are allowed over the room, the descent of the last line that the cover
        // check also allows to be clipped.
        if (need.width() > room.width() || need.height() > room.height() + 2)
            faults << QStringLiteral("%1: \"%2\" needs %3x%4 px, has %5x%6")
                          .arg(name(label), text)
                          .arg(need.width())
                          .arg(need.height())
                          .arg(room.width())
                          .arg(room.height());
        return;
    }
    // Without wrapping every line must fit the width as written.
    const int need = widestLine(fm, text);
    if (need > room.width())
        faults << name(label) + QStringLiteral(": ") + tooWide(text, need, room.width());
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    // Lines after the first add a full line spacing, the last only ascent plus descent: 3 lines at
    // spacing 15, ascent 11 and descent 3 need 2*15+14 = 44 px.
    const int height = (lines - 1) * fm.lineSpacing() + fm.ascent() + fm.descent();
    if (height > room.height() + 2)
        faults << QStringLiteral("%1: \"%2\" needs %3 px of height, has %4")
                      .arg(name(label), text)
                      .arg(height)
                      .arg(room.height());
}

bool isCheck(const QAbstractButton* button)
{
    // Check and radio boxes place their text beside an indicator, so their room is found
    // differently from push buttons.
    return qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button);
}

// The part of a button the style draws its caption in.
QRect buttonTextRoom(QAbstractButton* button)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    if (isCheck(button)) {
        // The contents rect of a check or radio box leaves out its indicator; it is clipped to the
        // button since the style may reach past the widget.
        const QRect room = button->style()->subElementRect(
            qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents
                                             : QStyle::SE_RadioButtonContents,
            &opt, button);
        return room.intersected(button->rect());
    }
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        // The default and auto-default features change the frame the style reserves, so they are
        // set to match how the button is painted.
        if (push->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
    }
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
}

void checkButton(QAbstractButton* button, QStringList& faults)
{
    const QString text = shown(button->text());
    if (text.trimmed().isEmpty())
        return;
    const QFontMetrics fm(button->font());
    const QRect room = buttonTextRoom(button);
    const int need = widestLine(fm, text);
    if (need > room.width())
        faults << name(button) + QStringLiteral(": ") + tooWide(text, need, room.width());
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    const int height = (lines - 1) * fm.lineSpacing() + fm.ascent() + fm.descent();
    // Height is compared with the whole button, not with the text room, and without the 2 px
    // allowance labels get.
    if (height > button->height())
        faults << QStringLiteral("%1: \"%2\" needs %3 px of height, has %4")
                      .arg(name(button), text)
                      .arg(height)
                      .arg(button->height());
}

QRect groupTitle(QGroupBox* box)
{
    // The option is filled as the group box fills it to paint, so the label rect is where the
    // title really appears.
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // A checkable box draws its check indicator before the title, which moves the title's rect.
    if (box->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
}

void checkGroupBox(QGroupBox* box, QStringList& faults)
{
    const QString text = shown(box->title());
    if (text.trimmed().isEmpty())
        return;
    const QRect label = groupTitle(box);
    // The title rect must lie wholly within the box; the message gives its span against the
    // frame's.
    if (!box->rect().contains(label))
        faults << QStringLiteral("%1: title \"%2\" spans %3..%4 px, the frame 0..%5")
                      .arg(name(box), text)
                      .arg(label.left())
                      .arg(label.right())
                      .arg(box->rect().right());
}

// Where the widget draws its caption, in its own coordinates; empty when it draws none.
QRect captionRect(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString text = labelText(label);
        if (text.trimmed().isEmpty() || label->textFormat() == Qt::RichText)
            return {};
        const QRect room = labelRoom(label);
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // The text's bounding rect is placed by the label's alignment inside its room and clipped
        // to it, so it is never larger than the room.
        return QFontMetrics(label->font()).boundingRect(room, flags, text).intersected(room);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (shown(button->text()).trimmed().isEmpty())
            return {};
        // TextShowMnemonic keeps "&" markers out of the measured size.
        const QSize size = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
        // Check and radio captions sit at the left of their room, vertically centred; push button
        // captions are centred.
        const Qt::Alignment align = isCheck(button) ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
        return QStyle::alignedRect(button->layoutDirection(), align, size, buttonTextRoom(button));
    }
    if (auto* box = qobject_cast<QGroupBox*>(w))
        return shown(box->title()).trimmed().isEmpty() ? QRect() : groupTitle(box);
    return {};
}

// The part of its parent that `over` paints on: all of it, or only its own caption where
// it is a label or a frame without a background.
QRect paintedArea(QWidget* over)
{
    // A label without frame, a group box or a plain QWidget container with no filled background
    // leaves its parent showing through, so only its caption paints over anything below.
    const bool seeThrough = !over->autoFillBackground() &&
                            ((qobject_cast<QLabel*>(over) &&
                              qobject_cast<QLabel*>(over)->frameShape() == QFrame::NoFrame) ||
                             qobject_cast<QGroupBox*>(over) ||
                             QString::fromLatin1(over->metaObject()->className()) ==
                                 QLatin1String("QWidget"));
    // Any other widget paints its whole geometry, in parent coordinates.
    if (!seeThrough)
        return over->geometry();
    const QRect caption = captionRect(over);
    // A see-through widget without a caption gives an empty rect, which intersects nothing.
    return caption.isEmpty() ? QRect() : caption.translated(over->pos());
}

// A caption is not hidden or overdrawn by a control stacked above it.
void checkCovered(QWidget* window, QWidget* w, const QSet<QWidget*>& shownLater, QStringList& faults)
{
    QWidget* parent = w->parentWidget();
    const QRect caption = captionRect(w);
    if (!parent || caption.isEmpty())
        return;
    // The lowest 2 px of a caption hold only the descent of its last line, which a box
    // below may clip (as the height checks allow).
    const QRect area = caption.translated(w->pos()).adjusted(0, 0, 0, -2);
    const QObjectList& siblings = parent->children();
    // A parent's children are painted in list order, so the ones after `w` are stacked above it.
    const qsizetype own = siblings.indexOf(w);
    // A frame without a background of its own draws its title over the controls stacked
    // below it as well: the title lies clear of every control beside the frame.
    const bool frame = qobject_cast<QGroupBox*>(w) && !w->autoFillBackground();
    // A frame is compared with every sibling, before and after it; any other control only with
    // those stacked above.
    for (qsizetype i = frame ? 0 : own + 1; i < siblings.size(); ++i) {
        auto* over = qobject_cast<QWidget*>(siblings.at(i));
        // Itself, windows, hidden siblings and those the window shows only later are left out,
        // since none of them is on screen with the caption.
        if (i == own || !over || over->isWindow() || !over->isVisibleTo(window) ||
            shownLater.contains(over))
            continue;
        if (paintedArea(over).intersects(area))
            faults << (i > own ? QStringLiteral("%1: its caption is covered by %2")
                               : QStringLiteral("%1: its title is drawn over %2"))
                          .arg(name(w), name(over));
    }
}

void checkHeader(const QString& grid, QHeaderView* header, QStringList& faults)
{
    QAbstractItemModel* model = header->model();
    // A grid without a model or with a hidden header shows no header text to measure.
    if (!model || header->isHidden())
        return;
    // The header margin is kept on both sides of a section's text.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        // Hidden and zero-width sections show nothing, so they cannot be too narrow.
        if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
            continue;
        const QString text = model->headerData(i, header->orientation(), Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty())
            continue;
        QFont font = header->font();
        // A font given by the model for a section replaces the header's own font.
        const QVariant own = model->headerData(i, header->orientation(), Qt::FontRole);
        if (own.canConvert<QFont>())
            font = qvariant_cast<QFont>(own);
        const QFontMetrics fm(font);
        const int need = widestLine(fm, text) + 2 * margin;
        if (need > header->sectionSize(i))
            faults << QStringLiteral("%1 header %2: ").arg(grid).arg(i) +
                          tooWide(text, need, header->sectionSize(i));
        // Only a horizontal header's height is fixed for all sections, so only there is the text
        // height compared.
        if (header->orientation() == Qt::Horizontal && fm.height() > header->height())
            faults << QStringLiteral("%1 header %2: \"%3\" needs %4 px of height, has %5")
                          .arg(grid)
                          .arg(i)
                          .arg(text)
                          .arg(fm.height())
                          .arg(header->height());
    }
}

void checkLineEdit(QLineEdit* edit, QStringList& faults)
{
    // displayText is what is drawn, so a password field is measured by its echo characters; an
    // empty field is skipped.
    const QString text = edit->displayText();
    if (text.isEmpty())
        return;
    const QFontMetrics fm(edit->font());
    const int frame =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const QMargins margins = edit->textMargins();
    // The line edit keeps 2 px of its own on each side of the text.
    const int room = edit->contentsRect().width() - 2 * frame - margins.left() - margins.right() - 4;
    const int need = fm.horizontalAdvance(text);
    if (need > room)
        faults << name(edit) + QStringLiteral(": ") + tooWide(text, need, room);
}

void checkCombo(QComboBox* combo, QStringList& faults)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.subControls = QStyle::SC_All;
    // The edit field rect is the part of the closed combo box that shows the current item.
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    const QFontMetrics fm(combo->font());
    // Every item is measured, not only the current one, because any may be chosen and shown in the
    // field.
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        const int need = fm.horizontalAdvance(text);
        if (need > field.width())
            faults << name(combo) + QStringLiteral(": item ") + tooWide(text, need, field.width());
    }
}

// A read-only box holding a fixed text the window wrote (a description) shows every line
// that holds text without scrolling; with `wholeLines`, each of its lines on one line.
void checkDescription(QTextEdit* box, bool wholeLines, QStringList& faults)
{
    // A box with an always-shown scroll bar is meant to scroll, so its length is not checked.
    if (box->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        return;
    QTextDocument* doc = box->document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    layout->documentSize();  // lays the text out at the box's width
    int bottom = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // Blank blocks are skipped, so trailing empty paragraphs add no height.
        if (block.text().trimmed().isEmpty())
            continue;
        // Block rects are fractional; rounding up keeps a part-pixel of text from passing as
        // fitting.
        bottom = std::max(bottom, int(std::ceil(layout->blockBoundingRect(block).bottom())));
        // A line count above 1 means the block was wrapped at the box's width.
        if (wholeLines && block.layout() && block.layout()->lineCount() > 1)
            faults << QStringLiteral("%1: the line \"%2\" wraps").arg(name(box), block.text());
    }
    // The viewport height is what the box shows, without its frame.
    const int room = box->viewport()->height();
    if (bottom > room)
        faults << QStringLiteral("%1: the text needs %2 px of height, the box shows %3")
                      .arg(name(box))
                      .arg(bottom)
                      .arg(room);
}

void checkFixedText(QAbstractScrollArea* box, QStringList& faults)
{
    if (box->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        return;
    QScrollBar* bar = box->verticalScrollBar();
    // A scroll range above zero means the box can scroll, so part of its text is out of view.
    if (bar->maximum() > bar->minimum())
        faults << QStringLiteral("%1: the text is %2 px longer than its box")
                      .arg(name(box))
                      .arg(bar->maximum() - bar->minimum());
}

}  // namespace

QStringList captionFaults(QWidget* window, const WalkOptions& options)
{
    QStringList faults;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!ownControl(w) || w->isWindow() || !w->isVisibleTo(window))
            continue;
        // Every control the window made lies inside the control that holds it.
        QWidget* holder = w->parentWidget();
        // Controls in a scroll area's viewport may lie past its edge, since scrolling brings them
        // into view.
        const bool inScrollArea = holder && qobject_cast<QAbstractScrollArea*>(holder->parentWidget()) &&
                                  holder->objectName() == QLatin1String("qt_scrollarea_viewport");
        // The control's geometry, in its holder's coordinates, must lie inside the holder's rect.
        if (holder && !inScrollArea && !holder->rect().contains(w->geometry()))
            faults << QStringLiteral("%1: lies at %2,%3 %4x%5 px, outside %6 (%7x%8)")
                          .arg(name(w))
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(name(holder))
                          .arg(holder->width())
                          .arg(holder->height());
        // Its text is drawn in the fonts the suite maps the named faces onto.
        const QFontInfo info(w->font());
        // QFontInfo gives the face actually matched, so a requested face that is missing and falls
        // back to another is reported.
        if (!info.family().startsWith(QLatin1String("Liberation")))
            faults << QStringLiteral("%1: font \"%2\" resolves to \"%3\"")
                          .arg(name(w), w->font().family(), info.family());

        // Covering is checked for every visible own control, whatever its type, before the one fit
        // check for its type.
        checkCovered(window, w, options.shownLater, faults);
        // Only the first matching type is checked; text boxes are checked only when read-only, as
        // their text is fixed by the window.
        if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label, faults);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            checkButton(button, faults);
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            checkGroupBox(box, faults);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            checkLineEdit(edit, faults);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            checkCombo(combo, faults);
        else if (auto* table = qobject_cast<QTableView*>(w))
            checkHeader(name(table), table->horizontalHeader(), faults);
        else if (auto* text = qobject_cast<QTextEdit*>(w); text && text->isReadOnly())
            checkDescription(text, options.wholeLines.contains(w->objectName()), faults);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w); plain && plain->isReadOnly())
            checkFixedText(plain, faults);
    }
    // Faults come in the order findChildren returned the widgets.
    return faults;
}

}  // namespace windowwalk
