// Banded reports: a layout held as data (sections of controls placed in twips), laid out
// over the rows of a data source into pages of placed texts and shapes, painted with
// QPainter on a preview window or a printer. Tests read the laid-out pages.
#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class QPainter;

namespace platform::report {

// A lookup of a section or control that the layout lacks, or a property it refuses.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message);
};

enum class ControlKind { Label, TextBox, Function, Line, Box };

// Twips kept clear at the left and the right of a shrink-to-fit text inside its box.
inline constexpr int kTextPadding = 30;
// The smallest size in points a shrink-to-fit text is drawn at (a smaller code or amount no
// longer reads on the preview), whether made so to fit or given so.
inline constexpr double kSmallestFittedSize = 6;
enum class Align { Left, Center, Right };

struct Font {
    QString family = QStringLiteral("Arial");
    double size = 8.25;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct Control {
    QString name;
    ControlKind kind = ControlKind::Label;
    int left = 0, top = 0, width = 0, height = 0;  // twips, relative to the section
    QString text;       // label text ("%p" page number, "%P" page count)
    QString dataField;  // text box: the column shown; function: the column summed
    QString pattern;    // number pattern of a text box or function ("#,##0.00"), or empty
    Font font;
    Align align = Align::Left;
    QColor color = Qt::black;
    QColor background;  // invalid: transparent
    // A label that shows its whole text: a text wider than the box is broken into lines at
    // its blanks, the box grows in height to hold them, and the controls below it in its
    // section and the sections after it move down by as much. A shrink-to-fit label keeps
    // one line.
    bool canGrow = false;
    // The text is never cut: when it is wider than its box, its font is made smaller until
    // the whole text fits the box's width ("shrink to fit"). Such a text keeps
    // kTextPadding clear at each side of its box, so that texts in neighbouring boxes
    // (amounts in adjacent columns) never touch. It is never drawn smaller than
    // kSmallestFittedSize, whatever its font says (a font made smaller by a printer
    // offset included): a text too wide at that size gives up its padding first, then
    // reaches into its cell, the room between the column rules (vertical lines of its
    // section) or the neighbouring boxes on either side, keeping kTextPadding clear of
    // them; a text too wide for its cell is broken into lines inside it. It never crosses
    // a column rule or reaches into a neighbour's box.
    bool shrinkToFit = false;
};

struct Section {
    QString name;
    int height = 0;  // twips
    QVector<Control> controls;

    // Position from 1, or name without regard to case; throws ReportError when absent.
    Control& control(int position);
    Control& control(const QString& name);
    const Control& control(const QString& name) const;
};

// The rows a layout shows: column names and values, held by the layout (a snapshot).
// Values are held by column, compactly: a number as a double (an integer as itself), a
// text as its UTF-8 bytes, made a QString only when a page shows it; a value of any other
// kind (bytes) as it came. A value never set is null. Copies share the values.
class DataSource {
public:
    DataSource() = default;
    // `rows` rows of `columns`, every value null.
    explicit DataSource(QStringList columns, qsizetype rows = 0);
    // The rows given value by value (tests, small reports).
    DataSource(QStringList columns, const QVector<QVector<QVariant>>& rows);

    const QStringList& columns() const { return columns_; }
    int column(const QString& name) const;  // index without regard to case; -1 when absent
    qsizetype rowCount() const { return rows_; }

    // Setting a value of row `row` (from 0) and column `col` (from 0) outside the source
    // throws ReportError.
    void setNumber(qsizetype row, int col, double value);
    void setInteger(qsizetype row, int col, qint64 value);
    void setText(qsizetype row, int col, QByteArrayView utf8);
    // A value of any kind: an invalid or null one makes the value null.
    void setValue(qsizetype row, int col, const QVariant& value);

    // The value as a QVariant: a double, a qint64, a QString, or as set; an invalid
    // QVariant when null or outside the source.
    QVariant value(qsizetype row, int col) const;
    // Hands each value of a column to `number` in row order, as QVariant::toDouble takes it
    // (a null or a text that reads as no number as 0); nothing for a column outside the
    // source.
    void forEachNumber(int col, const std::function<void(double)>& number) const;

private:
    enum Kind : quint8 { Null, Number, Integer, Text, Other };
    struct TextRef {
        quint32 start = 0;
        quint32 size = 0;
    };
    struct Column {
        std::vector<Kind> kinds;      // per row
        std::vector<qint64> numbers;  // per row, once a number is set: an integer, a double's bits
        std::vector<TextRef> texts;   // per row, once a text is set: its bytes in `utf8`
        std::string utf8;
        QHash<qsizetype, QVariant> others;
    };
    Column& cell(qsizetype row, int col, Kind kind);

    QStringList columns_;
    qsizetype rows_ = 0;
    // The values by column, shared by copies until one of them sets a value.
    std::shared_ptr<std::vector<Column>> values_;
};

// Formats a number for a control's pattern; the owner of the layout supplies it.
using NumberFormatter = std::function<QString(double value, const QString& pattern)>;
// The total a summary function shows of a column of the data source; the owner of the
// layout supplies it (how amounts add up is its business). Without one a function shows
// nothing.
using ColumnTotal = std::function<QVariant(const DataSource& data, int column)>;

// Sections in printing order: report header, page header, detail, page footer, report
// footer (positions 1 to 5).
struct Layout {
    QString name;
    QString caption;  // caption of the preview window
    int width = 0;    // twips
    QVector<Section> sections;
    DataSource data;
    NumberFormatter formatNumber;
    ColumnTotal total;

    Section& section(int position);
    Section& section(const QString& name);
    const Section& section(int position) const;
};

// The page the layout is laid out on: A4 landscape, in twips.
struct PageGeometry {
    int width = 16838;
    int height = 11906;
    int marginLeft = 376;
    int marginTop = 360;
    int marginBottom = 360;
    int contentHeight() const { return height - marginTop - marginBottom; }
};

struct PlacedText {
    QString section;
    QString control;
    QRect rect;  // twips on the page: the box the text is drawn in (inside its padding; wider
                 // than the control's box, inside its cell, for a text too wide at the
                 // smallest fitted size)
    QString text;
    Font font;  // as placed: a shrink-to-fit control's font already made small enough
    Align align = Align::Left;
    QColor color;
    QColor background;
    QStringList lines;  // a text that grew or was broken inside its cell: its lines from the
                        // top; empty: the text on one line
};

struct PlacedShape {
    ControlKind kind = ControlKind::Line;  // Line or Box
    QRect rect;                            // a line from topLeft to bottomRight
    QColor fill;                           // boxes; invalid: none
};

struct Page {
    QVector<PlacedText> texts;
    QVector<PlacedShape> shapes;
    // Texts of one control on this page, in order of placing.
    QStringList textsOf(const QString& control) const;
    const PlacedText* find(const QString& control) const;  // first, or nullptr
};

// The width in twips of `text` drawn in `font` on one line (a point is 20 twips).
double textWidth(const Font& font, const QString& text);

// The height in twips of one line of text in `font`.
double lineHeight(const Font& font);

// `text` broken into lines no wider than `width` twips: at blanks, and inside a word only
// when the word alone is wider: after its last "." that fits (an account code between its
// parts: "5328.999999." over "999"), else at a character.
QStringList wrapText(const Font& font, const QString& text, int width);

// The left and right edges in twips of what a placed text covers on the page, from its
// box, its alignment and the width of its text (of its widest line, when on lines).
std::pair<double, double> textSpan(const PlacedText& text);

// A layout laid out over its data source: report header on the first page, page header
// and page footer on every page (the footer at the bottom), one detail band per row, the
// report footer after the last row. A band taller than an empty page still takes one page.
// Which rows a page holds follows from the heights of the bands alone, so the pages are
// counted at once; the texts of a page are placed when that page is asked for, so a report
// of thousands of pages holds only the pages in use.
class PagedReport {
public:
    // The first and the last page are laid out at once: a layout that cannot be laid out
    // (a pattern its number formatter refuses) throws here, not when a page is shown.
    explicit PagedReport(Layout layout, const PageGeometry& geometry = {});
    ~PagedReport();
    PagedReport(const PagedReport&) = delete;
    PagedReport& operator=(const PagedReport&) = delete;

    int pageCount() const;
    // Page `index` from 0, laid out anew on each call; throws ReportError out of range.
    Page page(int index) const;

private:
    class Composer;
    std::unique_ptr<Composer> composer_;
};

// Every page of the layout at once (tests, small reports).
QVector<Page> layOut(const Layout& layout, const PageGeometry& geometry = {});

// Paints one laid-out page; `scale` device pixels per twip, for the texts as for the
// shapes, whatever resolution the device reports.
void paintPage(QPainter& painter, const Page& page, double scale);

}  // namespace platform::report

// Reports of many rows lay out many texts on many pages: they move as plain memory.
Q_DECLARE_TYPEINFO(platform::report::Font, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(platform::report::PlacedText, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(platform::report::PlacedShape, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(platform::report::Page, Q_RELOCATABLE_TYPE);

