#include "platform/report.h"

#include "platform/fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <limits>

namespace platform::report {

ReportError::ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

template <typename T>
T* findByName(QVector<T>& items, const QString& name)
{
    for (T& item : items)
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

}  // namespace

Control& Section::control(int position)
{
    if (position < 1 || position > controls.size())
        throw ReportError(QStringLiteral("no control %1 in section %2").arg(position).arg(name));
    return controls[position - 1];
}

Control& Section::control(const QString& controlName)
{
    if (Control* c = findByName(controls, controlName))
        return *c;
    throw ReportError(QStringLiteral("no control %1 in section %2").arg(controlName, name));
}

const Control& Section::control(const QString& controlName) const
{
    return const_cast<Section*>(this)->control(controlName);
}

DataSource::DataSource(QStringList columns, qsizetype rows)
    : columns_(std::move(columns)),
      rows_(std::max<qsizetype>(0, rows)),
      values_(std::make_shared<std::vector<Column>>(columns_.size()))
{
    for (Column& c : *values_)
        c.kinds.resize(std::size_t(rows_), Null);
}

DataSource::DataSource(QStringList columns, const QVector<QVector<QVariant>>& rows)
    : DataSource(std::move(columns), rows.size())
{
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (int c = 0; c < std::min<qsizetype>(rows[r].size(), columns_.size()); ++c)
            setValue(r, c, rows[r][c]);
}

int DataSource::column(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

DataSource::Column& DataSource::cell(qsizetype row, int col, Kind kind)
{
    if (row < 0 || row >= rows_ || col < 0 || col >= columns_.size())
        throw ReportError(QStringLiteral("no value %1, %2 in a source of %3 rows and %4 columns")
                              .arg(row).arg(col).arg(rows_).arg(columns_.size()));
    if (values_.use_count() > 1)
        values_ = std::make_shared<std::vector<Column>>(*values_);
    Column& c = (*values_)[std::size_t(col)];
    const auto r = std::size_t(row);
    if (c.kinds[r] == Other)
        c.others.remove(row);
    c.kinds[r] = kind;
    if ((kind == Number || kind == Integer) && c.numbers.empty())
        c.numbers.resize(std::size_t(rows_));
    if (kind == Text && c.texts.empty())
        c.texts.resize(std::size_t(rows_));
    return c;
}

void DataSource::setNumber(qsizetype row, int col, double value)
{
    cell(row, col, Number).numbers[std::size_t(row)] = std::bit_cast<qint64>(value);
}

void DataSource::setInteger(qsizetype row, int col, qint64 value)
{
    cell(row, col, Integer).numbers[std::size_t(row)] = value;
}

void DataSource::setText(qsizetype row, int col, QByteArrayView utf8)
{
    Column& c = cell(row, col, Text);
    // The texts of a column are held in one string, placed by 32-bit offsets.
    if (c.utf8.size() + std::size_t(utf8.size()) > std::numeric_limits<quint32>::max())
        throw ReportError(QStringLiteral("the texts of column %1 exceed 4 GB").arg(columns_.value(col)));
    c.texts[std::size_t(row)] = {quint32(c.utf8.size()), quint32(utf8.size())};
    c.utf8.append(utf8.data(), std::size_t(utf8.size()));
}

void DataSource::setValue(qsizetype row, int col, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        cell(row, col, Null);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
        setNumber(row, col, value.toDouble());
        return;
    case QMetaType::LongLong:
        setInteger(row, col, value.toLongLong());
        return;
    case QMetaType::QString: {
        // A text is held as UTF-8 when it comes back the same (a lone surrogate does not).
        const QString text = value.toString();
        const QByteArray utf8 = text.toUtf8();
        if (QString::fromUtf8(utf8) == text) {
            setText(row, col, utf8);
            return;
        }
        break;
    }
    default:
        break;
    }
    cell(row, col, Other).others.insert(row, value);
}

QVariant DataSource::value(qsizetype row, int col) const
{
    if (row < 0 || row >= rows_ || col < 0 || col >= columns_.size())
        return {};
    const Column& c = (*values_)[std::size_t(col)];
    const auto r = std::size_t(row);
    switch (c.kinds[r]) {
    case Null:
        return {};
    case Number:
        return std::bit_cast<double>(c.numbers[r]);
    case Integer:
        return c.numbers[r];
    case Text:
        return QString::fromUtf8(c.utf8.data() + c.texts[r].start, c.texts[r].size);
    case Other:
        return c.others.value(row);
    }
    return {};
}

void DataSource::forEachNumber(int col, const std::function<void(double)>& number) const
{
    if (col < 0 || col >= columns_.size())
        return;
    const Column& c = (*values_)[std::size_t(col)];
    for (std::size_t r = 0; r < std::size_t(rows_); ++r) {
        switch (c.kinds[r]) {
        case Null:
            number(0.0);
            break;
        case Number:
            number(std::bit_cast<double>(c.numbers[r]));
            break;
        case Integer:
            number(double(c.numbers[r]));
            break;
        default:
            number(value(qsizetype(r), col).toDouble());
            break;
        }
    }
}

Section& Layout::section(int position)
{
    if (position < 1 || position > sections.size())
        throw ReportError(QStringLiteral("no section %1 in %2").arg(position).arg(name));
    return sections[position - 1];
}

const Section& Layout::section(int position) const
{
    return const_cast<Layout*>(this)->section(position);
}

Section& Layout::section(const QString& sectionName)
{
    if (Section* s = findByName(sections, sectionName))
        return *s;
    throw ReportError(QStringLiteral("no section %1 in %2").arg(sectionName, name));
}

QStringList Page::textsOf(const QString& control) const
{
    QStringList out;
    for (const PlacedText& t : texts)
        if (t.control.compare(control, Qt::CaseInsensitive) == 0)
            out << t.text;
    return out;
}

const PlacedText* Page::find(const QString& control) const
{
    for (const PlacedText& t : texts)
        if (t.control.compare(control, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

namespace {

// The font a report text is drawn with, at `pointSize`.
QFont drawingFont(const Font& f, double pointSize)
{
    QFont font = mappedFont(f.family);
    font.setPointSizeF(std::max(0.1, pointSize));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

double measureShared(const Font& font, QString& text);

// The font of a shrink-to-fit text: as designed when the text fits its width, else made
// smaller in proportion, with a little room for the rounding of the glyphs at print size.
// `text` comes back sharing the kept copy of an equal text measured before.
Font fittedFont(const Font& designed, QString& text, int width)
{
    const double needed = measureShared(designed, text);
    if (text.isEmpty() || needed <= width || width <= 0)
        return designed;
    Font fitted = designed;
    fitted.size = std::floor(designed.size * width / needed * 0.97 * 100) / 100;
    return fitted;
}

}  // namespace

namespace {
// Texts are measured at 1440 dots per inch, where a dot is a twip. A report uses a few
// fonts over many texts: each font's metrics are made once, and the width of each text
// in it measured once (the widths kept are let go when they grow many).
struct FontMeasure {
    Font font;
    QFontMetricsF metrics;
    QHash<QString, double> widths;
};

bool sameFont(const Font& a, const Font& b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.family == b.family;
}

FontMeasure& measureOf(const Font& font)
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(1440 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    static std::deque<FontMeasure> fonts;
    // Texts come in runs of one font (a column of amounts): the font of the last text
    // is looked at first.
    static FontMeasure* last = nullptr;
    if (last && sameFont(last->font, font))
        return *last;
    for (FontMeasure& m : fonts)
        if (sameFont(m.font, font))
            return *(last = &m);
    if (fonts.size() >= 64)
        fonts.pop_front();
    fonts.push_back({font, QFontMetricsF(drawingFont(font, font.size), &device), {}});
    return *(last = &fonts.back());
}

QFontMetricsF twipMetrics(const Font& font) { return measureOf(font).metrics; }

// The width of `text` in `font`, measured once per font and text. A text equal to one
// measured before is made to share the kept copy: the many equal texts of a report (sums
// of zero, the same sum in neighbouring columns) then hold one string between them.
double measureShared(const Font& font, QString& text)
{
    FontMeasure& m = measureOf(font);
    if (const auto known = m.widths.constFind(text); known != m.widths.cend()) {
        text = known.key();
        return *known;
    }
    if (m.widths.size() >= 8192)
        m.widths.clear();
    const double width = m.metrics.horizontalAdvance(text);
    m.widths.insert(text, width);
    return width;
}
}  // namespace

double textWidth(const Font& font, const QString& text)
{
    QString measured = text;
    return measureShared(font, measured);
}

double lineHeight(const Font& font)
{
    return twipMetrics(font).lineSpacing();
}

QStringList wrapText(const Font& font, const QString& text, int width)
{
    const QFontMetricsF metrics = twipMetrics(font);
    auto fits = [&](const QString& t) { return metrics.horizontalAdvance(t) <= width; };
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined) || (line.isEmpty() && word.isEmpty())) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        // A word wider than the whole line is broken where it must be: after the last "."
        // that fits, so that an account code breaks between its parts and its first line
        // never reads as another code; inside a part only where no "." fits.
        while (!fits(line) && line.size() > 1) {
            int n = 1;
            while (n < line.size() && fits(line.left(n + 1)))
                ++n;
            const int dot = int(line.lastIndexOf(QLatin1Char('.'), n - 1));
            if (dot > 0)
                n = dot + 1;
            lines << line.left(n);
            line = line.mid(n);
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

std::pair<double, double> textSpan(const PlacedText& text)
{
    double width = 0;
    if (text.lines.isEmpty())
        width = textWidth(text.font, text.text);
    for (const QString& line : text.lines)
        width = std::max(width, textWidth(text.font, line));
    const double left = text.rect.left();
    const double right = text.rect.left() + text.rect.width();
    switch (text.align) {
    case Align::Right:
        return {right - width, right};
    case Align::Center:
        return {(left + right - width) / 2, (left + right + width) / 2};
    case Align::Left:
        break;
    }
    return {left, left + width};
}

// Lays pages out. The constructor grows the labels, finds the data columns, sums the
// functions and works out, from the band heights alone, which rows each page holds; page()
// then places the texts and shapes of one page.
class PagedReport::Composer {
public:
    Composer(Layout layout, const PageGeometry& geometry)
        : layout_(std::move(layout)), geo_(geometry), sections_(layout_.sections)
    {
        lines_.resize(sections_.size());
        columns_.resize(sections_.size());
        for (int i = 0; i < sections_.size(); ++i) {
            grow(sections_[i], lines_[i]);
            // The data column of each text box, found once rather than on every row.
            for (const Control& c : sections_[i].controls)
                columns_[i].append(c.kind == ControlKind::TextBox && !c.dataField.isEmpty()
                                       ? layout_.data.column(c.dataField)
                                       : -1);
        }
        // The cell of each shrink-to-fit control.
        rooms_.resize(sections_.size());
        for (int i = 0; i < sections_.size(); ++i)
            for (int k = 0; k < sections_[i].controls.size(); ++k)
                rooms_[i].append(cellOf(sections_[i], k));
        // Totals of the summary functions over every row, made once.
        for (const Section& s : layout_.sections)
            for (const Control& c : s.controls)
                if (c.kind == ControlKind::Function && !c.dataField.isEmpty() &&
                    !sums_.contains(c.dataField.toUpper())) {
                    const int col = layout_.data.column(c.dataField);
                    sums_.insert(c.dataField.toUpper(), col >= 0 && layout_.total
                                                            ? layout_.total(layout_.data, col)
                                                            : QVariant());
                }
        paginate();
    }

    int pageCount() const { return int(spans_.size()); }

    Page page(int index) const
    {
        if (index < 0 || index >= spans_.size())
            throw ReportError(QStringLiteral("no page %1 in %2").arg(index + 1).arg(layout_.name));
        const Span& span = spans_[index];
        Page page;
        page.texts.reserve(texts_);
        page.shapes.reserve(shapes_);
        QVector<qsizetype> labels;
        int y = 0;
        if (index == 0 && sectionAt(1))
            place(page, labels, y, *sectionAt(1), -1);
        if (sectionAt(2))
            place(page, labels, y, *sectionAt(2), -1);
        if (const Section* detail = sectionAt(3))
            for (int r = span.firstRow; r < span.firstRow + span.rows; ++r)
                place(page, labels, y, *detail, r);
        if (span.reportFooter)
            place(page, labels, y, *sectionAt(5), -1);
        if (const Section* pageFooter = sectionAt(4)) {
            y = std::max(0, geo_.contentHeight() - std::max(0, pageFooter->height));
            place(page, labels, y, *pageFooter, -1);
        }
        // Page placeholders in label texts.
        const QString count = QString::number(spans_.size());
        const QString number = QString::number(index + 1);
        for (const qsizetype label : labels) {
            QString& text = page.texts[label].text;
            text.replace(QLatin1String("%P"), count);
            text.replace(QLatin1String("%p"), number);
        }
        return page;
    }

private:
    // The rows of one page, from the detail band's rows, and whether the report footer
    // closes it.
    struct Span {
        int firstRow = 0;
        int rows = 0;
        bool reportFooter = false;
    };

    const Section* sectionAt(int position) const
    {
        return position <= sections_.size() ? &sections_[position - 1] : nullptr;
    }

    // Where each page begins: a band goes to a new page when it would reach into the page
    // footer, unless the page holds nothing yet but its headers.
    void paginate()
    {
        const Section* reportHeader = sectionAt(1);
        const Section* pageHeader = sectionAt(2);
        const Section* detail = sectionAt(3);
        const Section* pageFooter = sectionAt(4);
        const Section* reportFooter = sectionAt(5);
        const int footerHeight = pageFooter ? std::max(0, pageFooter->height) : 0;
        const int limit = std::max(0, geo_.contentHeight() - footerHeight);
        const auto height = [](const Section* s) { return s ? std::max(0, s->height) : 0; };
        int y = 0;
        bool fresh = true;
        const auto newPage = [&](int firstRow) {
            y = (spans_.isEmpty() ? height(reportHeader) : 0) + height(pageHeader);
            spans_.append(Span{firstRow, 0, false});
            fresh = true;
        };
        newPage(0);
        if (detail) {
            for (int r = 0; r < layout_.data.rowCount(); ++r) {
                if (y + detail->height > limit && !fresh)
                    newPage(r);
                ++spans_.last().rows;
                y += height(detail);
                fresh = false;
            }
        }
        if (reportFooter) {
            if (y + reportFooter->height > limit && !fresh)
                newPage(int(layout_.data.rowCount()));
            spans_.last().reportFooter = true;
        }
        // Room for the texts and shapes of the fullest page, so that a page grows once.
        const auto count = [](const Section* s, bool shapes) {
            qsizetype n = 0;
            if (s)
                for (const Control& c : s->controls)
                    n += (c.kind == ControlKind::Line || c.kind == ControlKind::Box) == shapes;
            return n;
        };
        int mostRows = 0;
        for (const Span& span : spans_)
            mostRows = std::max(mostRows, span.rows);
        for (const bool shapes : {false, true}) {
            const qsizetype n = count(reportHeader, shapes) + count(pageHeader, shapes) +
                                mostRows * count(detail, shapes) + count(reportFooter, shapes) +
                                count(pageFooter, shapes);
            (shapes ? shapes_ : texts_) = n;
        }
    }

    // The labels of a section that may grow and whose text is wider than their box: their
    // lines, their boxes made tall enough for them; every control whose top lies at or
    // below the bottom of a grown label moves down by what that label (and the labels
    // above it) grew, and the section by the most that any label pushed.
    static void grow(Section& section, QHash<int, QStringList>& lines)
    {
        QVector<int> order(section.controls.size());
        for (int i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return section.controls[a].top < section.controls[b].top;
        });
        struct Grown {
            int bottom;  // as designed
            int push;    // how far the controls below it move
        };
        QVector<Grown> grown;
        int sectionPush = 0;
        for (const int i : order) {
            Control& c = section.controls[i];
            int shift = 0;
            for (const Grown& g : grown)
                if (g.bottom <= c.top)
                    shift = std::max(shift, g.push);
            const int designedBottom = c.top + c.height;
            c.top += shift;
            if (c.kind != ControlKind::Label || !c.canGrow || c.shrinkToFit || c.width <= 0 ||
                textWidth(c.font, c.text) <= c.width)
                continue;
            const QStringList wrapped = wrapText(c.font, c.text, c.width);
            const int needed = int(std::ceil(wrapped.size() * lineHeight(c.font)));
            if (wrapped.size() < 2)
                continue;
            lines.insert(i, wrapped);
            const int growth = std::max(0, needed - c.height);
            c.height += growth;
            grown.append({designedBottom, shift + growth});
            sectionPush = std::max(sectionPush, shift + growth);
        }
        section.height += sectionPush;
    }

    QString valueText(const QVariant& value, const QString& pattern) const
    {
        if (!value.isValid() || value.isNull())
            return QString();
        if (!pattern.isEmpty()) {
            bool ok = false;
            const double v = value.toDouble(&ok);
            if (ok)
                return layout_.formatNumber ? layout_.formatNumber(v, pattern)
                                            : QString::number(v, 'f', 2);
        }
        return value.toString();
    }

    // A shrink-to-fit text keeps its padding clear at each side of its box.
    static int padding(const Control& c)
    {
        return c.shrinkToFit && c.width > 2 * kTextPadding ? kTextPadding : 0;
    }

    // The room of a shrink-to-fit control, left and right in twips from the section's
    // left: from the nearest column rule (a vertical line of its section beside it) or
    // neighbouring box on each side, kTextPadding clear of it, or from the edge of the
    // layout; never less than the control's own box.
    std::pair<int, int> cellOf(const Section& section, int index) const
    {
        const Control& c = section.controls[index];
        if (!c.shrinkToFit)
            return {c.left, c.left + c.width};
        int leftBound = 0;
        int rightBound = std::max(layout_.width, c.left + c.width);
        const int top = c.top;
        const int bottom = c.top + std::max(1, c.height);
        for (int i = 0; i < section.controls.size(); ++i) {
            const Control& o = section.controls[i];
            if (i == index || o.kind == ControlKind::Box)
                continue;
            // A rule: a vertical line; a neighbour: a box of its own (a text).
            const bool rule = o.kind == ControlKind::Line && o.width == 0;
            if (o.kind == ControlKind::Line && !rule)
                continue;
            const int oTop = std::min(o.top, o.top + o.height);
            const int oBottom = std::max(o.top, o.top + o.height);
            if (oBottom <= top || oTop >= bottom)
                continue;  // not beside it
            const int oLeft = o.left;
            const int oRight = rule ? o.left : o.left + o.width;
            if (oRight <= c.left)
                leftBound = std::max(leftBound, oRight);
            else if (oLeft >= c.left + c.width)
                rightBound = std::min(rightBound, oLeft);
        }
        return {std::min(c.left, leftBound + kTextPadding),
                std::max(c.left + c.width, rightBound - kTextPadding)};
    }

    // The box a control's text is drawn in, its font, and its lines when it is broken. A
    // shrink-to-fit text is made smaller to fit inside its padding, but is never drawn below
    // kSmallestFittedSize, whatever its font says: a text that cannot fit so takes its
    // padding back first, then reaches into its cell (`room`, in twips on the page) away
    // from its alignment, at that size, and one too wide for its cell is broken into lines
    // inside it.
    struct Fitted {
        QRect box;
        Font font;
        QStringList lines;
    };
    static Fitted fitted(const Control& c, const QRect& box, std::pair<int, int> room, QString& text)
    {
        if (!c.shrinkToFit)
            return {box, c.font, {}};
        Font designed = c.font;
        designed.size = std::max(designed.size, kSmallestFittedSize);
        const int pad = padding(c);
        Font font = fittedFont(designed, text, c.width - 2 * pad);
        if (font.size >= kSmallestFittedSize)
            return {box.adjusted(pad, 0, -pad, 0), font, {}};
        font = fittedFont(designed, text, c.width);
        if (font.size >= kSmallestFittedSize)
            return {box, font, {}};
        font.size = kSmallestFittedSize;
        // As much room again as the shrinking keeps for the rounding of the glyphs.
        const int needed = int(std::ceil(textWidth(font, text) / 0.97));
        const int roomWidth = room.second - room.first;
        if (needed > roomWidth) {
            // Too wide for its cell: on lines inside it, as many as it takes.
            const QStringList lines = wrapText(font, text, int(roomWidth * 0.97));
            const int height = std::max(box.height(), int(std::ceil(lines.size() * lineHeight(font))));
            return {QRect(room.first, box.top(), roomWidth, height), font, lines};
        }
        const int extra = std::max(0, needed - box.width());
        QRect r = box;
        if (c.align == Align::Right)
            r.setLeft(r.left() - extra);
        else if (c.align == Align::Center)
            r.adjust(-extra / 2, 0, extra - extra / 2, 0);
        else
            r.setWidth(r.width() + extra);
        // Kept inside the cell: moved back from the side it would cross.
        if (r.left() < room.first)
            r.moveLeft(room.first);
        if (r.left() + r.width() > room.second)
            r.moveLeft(room.second - r.width());
        return {r, font, {}};
    }

    // Places a section's controls on `page` at height `y`, which moves down by the section,
    // its text boxes showing row `row` of the data source (none when -1); the labels
    // placed go to `labels` (their page placeholders are filled in at the end).
    void place(Page& page, QVector<qsizetype>& labels, int& y, const Section& section,
               qsizetype row) const
    {
        const int top = geo_.marginTop + y;
        const int left = geo_.marginLeft;
        const qsizetype sectionIndex = &section - sections_.constData();
        const QHash<int, QStringList>& grownLines = lines_[sectionIndex];
        const QVector<int>& columns = columns_[sectionIndex];
        const QVector<std::pair<int, int>>& rooms = rooms_[sectionIndex];
        for (int i = 0; i < section.controls.size(); ++i) {
            const Control& c = section.controls[i];
            const QRect rect(left + c.left, top + c.top, c.width, c.height);
            const std::pair<int, int> room{left + rooms[i].first, left + rooms[i].second};
            switch (c.kind) {
            case ControlKind::Line:
                page.shapes.append({ControlKind::Line,
                                    QRect(QPoint(rect.left(), rect.top()),
                                          QPoint(rect.left() + c.width, rect.top() + c.height)),
                                    QColor()});
                continue;
            case ControlKind::Box:
                page.shapes.append({ControlKind::Box, rect, c.background});
                continue;
            case ControlKind::Label: {
                labels.append(page.texts.size());
                QString text = c.text;
                Fitted f = fitted(c, rect, room, text);
                page.texts.append({section.name, c.name, f.box, std::move(text), f.font, c.align,
                                   c.color, c.background,
                                   f.lines.isEmpty() ? grownLines.value(i) : std::move(f.lines)});
                continue;
            }
            case ControlKind::TextBox: {
                const int col = row >= 0 ? columns[i] : -1;
                QString text = valueText(col >= 0 ? layout_.data.value(row, col) : QVariant(), c.pattern);
                Fitted f = fitted(c, rect, room, text);
                page.texts.append({section.name, c.name, f.box, std::move(text), f.font, c.align,
                                   c.color, c.background, std::move(f.lines)});
                continue;
            }
            case ControlKind::Function: {
                const QVariant value =
                    c.dataField.isEmpty() ? QVariant() : sums_.value(c.dataField.toUpper());
                QString text = valueText(value, c.pattern);
                Fitted f = fitted(c, rect, room, text);
                page.texts.append({section.name, c.name, f.box, std::move(text), f.font, c.align,
                                   c.color, c.background, std::move(f.lines)});
                continue;
            }
            }
        }
        y += std::max(0, section.height);
    }

    const Layout layout_;
    PageGeometry geo_;
    QVector<Section> sections_;               // the layout's, grown labels and all
    QVector<QHash<int, QStringList>> lines_;  // per section: the lines of each grown label
    QVector<QVector<int>> columns_;           // per section: each control's data column, or -1
    QVector<QVector<std::pair<int, int>>> rooms_;  // per section: each control's cell, left and right
    QVector<Span> spans_;                     // per page: its rows
    QHash<QString, QVariant> sums_;
    qsizetype texts_ = 0;   // texts and shapes of the fullest page
    qsizetype shapes_ = 0;
};

PagedReport::PagedReport(Layout layout, const PageGeometry& geometry)
    : composer_(std::make_unique<Composer>(std::move(layout), geometry))
{
    composer_->page(0);
    if (composer_->pageCount() > 1)
        composer_->page(composer_->pageCount() - 1);
}

PagedReport::~PagedReport() = default;

int PagedReport::pageCount() const { return composer_->pageCount(); }

Page PagedReport::page(int index) const { return composer_->page(index); }

QVector<Page> layOut(const Layout& layout, const PageGeometry& geometry)
{
    const PagedReport report(layout, geometry);
    QVector<Page> pages;
    pages.reserve(report.pageCount());
    for (int i = 0; i < report.pageCount(); ++i)
        pages.append(report.page(i));
    return pages;
}

void paintPage(QPainter& painter, const Page& page, double scale)
{
    painter.save();
    const QPaintDevice* device = painter.device();
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72.0;
    auto px = [scale](const QRect& r) {
        return QRectF(r.left() * scale, r.top() * scale, r.width() * scale, r.height() * scale);
    };
    for (const PlacedShape& s : page.shapes) {
        painter.setPen(QPen(Qt::black, 0));
        if (s.kind == ControlKind::Box) {
            painter.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(px(s.rect));
        } else {
            painter.drawLine(QPointF(s.rect.left() * scale, s.rect.top() * scale),
                             QPointF(s.rect.right() * scale, s.rect.bottom() * scale));
        }
    }
    for (const PlacedText& t : page.texts) {
        const QRectF r = px(t.rect);
        if (t.background.isValid())
            painter.fillRect(r, t.background);
        // A point is 20 twips: the text takes the same share of the page as the boxes and
        // lines around it, whatever resolution the device reports.
        painter.setFont(drawingFont(t.font, t.font.size * 20.0 * scale * 72.0 / dpi));
        painter.setPen(t.color.isValid() ? t.color : QColor(Qt::black));
        Qt::Alignment align = Qt::AlignTop;
        align |= t.align == Align::Right    ? Qt::AlignRight
                 : t.align == Align::Center ? Qt::AlignHCenter
                                            : Qt::AlignLeft;
        if (t.lines.isEmpty()) {
            painter.drawText(r, align | Qt::TextSingleLine, t.text);
            continue;
        }
        // A grown text: each line at its own height, none cut.
        const double step = lineHeight(t.font) * scale;
        for (int i = 0; i < t.lines.size(); ++i)
            painter.drawText(QRectF(r.left(), r.top() + i * step, r.width(), step),
                             align | Qt::TextSingleLine | Qt::TextDontClip, t.lines[i]);
    }
    painter.restore();
}

}  // namespace platform::report
