/*
 * Builds the four balance report layouts and handles the footer offset file. MakeLayout accepts
 * only the four layout name constants. It stacks five sections (report header, page header,
 * detail, page footer, report footer), picking the with-names or without-names variant of each,
 * and attaches FormatReportNumber and ReportColumnTotal as the layout's formatter and column
 * totaller. The section helpers give every control a fixed place, font and design caption.
 * BuildBalanceLayout then changes them through SetLabelCaption and the Adjust*Font calls, which
 * throw ReportError on a control of the wrong kind or a font size that cannot be used. The footer
 * offset is read from the first field of the first line of kFooterFile and written back as one
 * number and CRLF.
 */
#include "kestra/monthly/layouts.h"

#include "common/money.h"
#include "platform/atomic_file.h"
#include "platform/text_decoding.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kestra {

using platform::report::Align;
using platform::report::Control;
using platform::report::ControlKind;
using platform::report::Font;
using platform::report::Layout;
using platform::report::ReportError;
using platform::report::Section;

namespace {

// Red marks the footer totals and two header labels; grey fills every head cell, both its box and
// its label.
const QColor kRed(255, 0, 0);
const QColor kGrey(224, 224, 224);
// Given to amount text boxes and footer functions, but FormatReportNumber, the layout's formatter,
// ignores the pattern it is passed.
const char* const kAmountPattern = "#,##0.00";

// Italic and underline keep their defaults; only the report title sets them afterwards.
Font font(const char* family, double size, bool bold = false)
{
    Font f;
    f.family = QString::fromLatin1(family);
    f.size = size;
    f.bold = bold;
    return f;
}
const Font kLayoutFont = font("Arial", 8.25);
const Font kNarrow = font("Arial Narrow", 8.25);
const Font kBold975 = font("Arial", 9.75, true);
const Font kBold12 = font("Arial", 12, true);

// Fields not given here, such as background and shrinkToFit, keep their Control defaults; callers
// set them on the copy returned.
Control label(const char* name, int l, int t, int w, int h, const char* text,
              const Font& f = kLayoutFont, Align align = Align::Left, QColor color = Qt::black)
{
    Control c;
    c.name = QString::fromLatin1(name);
    c.kind = ControlKind::Label;
    c.left = l, c.top = t, c.width = w, c.height = h;
    c.text = QString::fromLatin1(text);
    c.font = f;
    c.align = align;
    c.color = color;
    return c;
}

// Amount boxes use the narrow font, right alignment and the amount pattern; every other box uses
// the layout font with default alignment.
Control textBox(const char* name, int l, int t, int w, int h, bool amount)
{
    Control c;
    c.name = QString::fromLatin1(name);
    c.kind = ControlKind::TextBox;
    c.left = l, c.top = t, c.width = w, c.height = h;
    // Account codes and amounts print whole, smaller when they are wider than their box.
    c.shrinkToFit = amount || c.name == QLatin1String("Text1");
    if (amount) {
        c.font = kNarrow;
        c.align = Align::Right;
        c.pattern = QString::fromLatin1(kAmountPattern);
    } else {
        c.font = kLayoutFont;
    }
    return c;
}

// A footer total of fixed height 240. Its dataField stays empty here; BuildBalanceLayout binds it
// to an account sum column only when the row set has that column.
Control function(int k, int l, int t, int w)
{
    Control c;
    c.name = QStringLiteral("Function%1").arg(k);
    c.kind = ControlKind::Function;
    c.left = l, c.top = t, c.width = w, c.height = 240;
    c.font = kNarrow;
    c.align = Align::Right;
    c.color = kRed;
    c.pattern = QString::fromLatin1(kAmountPattern);
    c.shrinkToFit = true;
    return c;
}

// Stored as a start point and extents, so a vertical line has width 0 and a horizontal one height
// 0.
Control line(const QString& name, int x1, int y1, int x2, int y2)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Line;
    c.left = x1, c.top = y1, c.width = x2 - x1, c.height = y2 - y1;
    return c;
}

// A head cell: its grey box followed by its centred label.
void headCell(Section& s, const char* box, int bl, int bt, int bw, int bh, const char* name, int l,
              int t, int w, int h, const char* text)
{
    Control b;
    b.name = QString::fromLatin1(box);
    b.kind = ControlKind::Box;
    b.left = bl, b.top = bt, b.width = bw, b.height = bh;
    b.background = kGrey;
    s.controls.append(b);
    Control lab = label(name, l, t, w, h, text, kLayoutFont, Align::Center);
    lab.background = kGrey;
    s.controls.append(lab);
}

// The title text depends only on whether the layout name starts with "sin". Its box defaults to
// left 5616, width 6345, height 285, and only the two synthetic names move and enlarge it.
Section reportHeader(const QString& name, bool withNames)
{
    const bool synthetic = name.startsWith(QLatin1String("sin"));
    const char* title = synthetic ? "B A L A N T A   de   V E R I F I C A R E (sintetic)"
                                  : "B A L A N T A   de   V E R I F I C A R E";
    int left = 5616, width = 6345, height = 285;
    if (name == QLatin1String(kLayoutSyntheticNames))
        left = 4224, width = 7725, height = 384;
    else if (name == QLatin1String(kLayoutSynthetic))
        left = 4416, width = 7980, height = 480;
    Font titleFont = font("Tahoma", 14.25, true);
    titleFont.italic = true;
    titleFont.underline = true;
    Section s{QStringLiteral("ReportHeader"), 1905, {}};
    s.controls.append(label("Label10", left, 960, width, height, title, titleFont, Align::Center));
    s.controls.append(label("Label1", 816, 432, 3600, 240, "Label1"));
    s.controls.append(label("Label4", 816, 672, 3555, 240, "Label4"));
    // The red head line sits at 720 only for the analytic layout with names, and lower (1584
    // rather than 1440) in both layouts with names.
    s.controls.append(label("Label11", name == QLatin1String(kLayoutAnalyticNames) ? 720 : 768,
                            withNames ? 1584 : 1440, 4710, 240, "Labe5", kBold975, Align::Left,
                            kRed));
    s.controls.append(label("Label22", 5616, 1584, 4695, 240, "Labe5", kBold975, Align::Left, kRed));
    return s;
}

// Two rows of grey cells. CONTUL and DENUMIREA span both rows (height 576); each top-row group
// caption covers a DEBITOR/CREDITOR pair below it. BuildBalanceLayout finds Label30 and Label31 by
// name to recaption them for period reports.
Section pageHeaderWithNames()
{
    Section s{QStringLiteral("PageHeader"), 960, {}};
    headCell(s, "Shape1", 720, 384, 960, 576, "Label2", 816, 432, 816, 483, "CONTUL    ");
    headCell(s, "Shape11", 1680, 384, 2934, 576, "Label5", 1776, 432, 2784, 486,
             "DENUMIREA CONTULUI  ");
    headCell(s, "Shape12", 4608, 672, 1494, 288, "Label21", 4704, 720, 1344, 198, "DEBITOR");
    headCell(s, "Shape13", 6096, 672, 1494, 288, "Label23", 6192, 720, 1344, 198, "CREDITOR");
    headCell(s, "Shape14", 7584, 672, 1302, 288, "Label24", 7680, 720, 1152, 198, "DEBITOR");
    headCell(s, "Shape15", 8880, 672, 1302, 288, "Label25", 8976, 720, 1152, 198, "CREDITOR");
    headCell(s, "Shape16", 10176, 672, 1494, 288, "Label26", 10272, 720, 1344, 198, "DEBITOR");
    headCell(s, "Shape17", 11664, 672, 1494, 288, "Label27", 11760, 720, 1344, 198, "CREDITOR");
    headCell(s, "Shape18", 13152, 672, 1302, 288, "Label28", 13248, 720, 1152, 198, "DEBITOR");
    headCell(s, "Shape19", 14448, 672, 1302, 288, "Label29", 14544, 720, 1152, 198, "CREDITOR");
    headCell(s, "Shape20", 4608, 384, 2982, 288, "Label30", 4704, 432, 2826, 195, "SUME PRECEDENTE");
    headCell(s, "Shape21", 7584, 384, 2598, 288, "Label31", 7680, 432, 2442, 195, "RULAJE IN LUNA");
    headCell(s, "Shape22", 10176, 384, 2982, 288, "Label32", 10272, 432, 2826, 195, "TOTAL SUME");
    headCell(s, "Shape23", 13152, 384, 2598, 288, "Label33", 13248, 432, 2442, 195, "SOLD");
    return s;
}

// Without the name column the amount cells start at 2304, not 4608, and each is wider, so the
// table still ends at 15750.
Section pageHeaderWithoutNames()
{
    Section s{QStringLiteral("PageHeader"), 960, {}};
    headCell(s, "Shape1", 720, 384, 1584, 576, "Label2", 816, 432, 1440, 483, "CONTUL    ");
    headCell(s, "Shape12", 2304, 672, 1782, 288, "Label21", 2400, 720, 1632, 198, "DEBITOR");
    headCell(s, "Shape13", 4080, 672, 1782, 288, "Label23", 4176, 720, 1632, 198, "CREDITOR");
    headCell(s, "Shape14", 5856, 672, 1590, 285, "Label24", 5952, 720, 1440, 195, "DEBITOR");
    headCell(s, "Shape15", 7440, 672, 1590, 288, "Label25", 7536, 720, 1440, 198, "CREDITOR");
    headCell(s, "Shape16", 9024, 672, 1782, 288, "Label26", 9120, 720, 1632, 198, "DEBITOR");
    headCell(s, "Shape17", 10800, 672, 1782, 288, "Label27", 10896, 720, 1632, 198, "CREDITOR");
    headCell(s, "Shape18", 12576, 672, 1590, 288, "Label28", 12672, 720, 1440, 198, "DEBITOR");
    headCell(s, "Shape19", 14160, 672, 1590, 288, "Label29", 14256, 720, 1440, 198, "CREDITOR");
    headCell(s, "Shape20", 2304, 384, 3558, 288, "Label30", 2400, 432, 3402, 195, "SUME PRECEDENTE");
    headCell(s, "Shape21", 5856, 384, 3174, 288, "Label31", 5952, 432, 3018, 195, "RULAJE IN LUNA");
    headCell(s, "Shape22", 9024, 384, 3558, 288, "Label32", 9120, 432, 3402, 195, "TOTAL SUME");
    headCell(s, "Shape23", 12576, 384, 3174, 288, "Label33", 12672, 432, 3018, 195, "SOLD");
    return s;
}

// Line8 is the bottom rule, which is why the vertical lines skip number 8. Text1 and Text2 take
// account and name, Text3 to Text10 the eight amounts, matching the order in which
// BuildBalanceLayout binds and enlarges them.
Section detailWithNames()
{
    Section s{QStringLiteral("TEMP_Detail"), 480, {}};
    s.controls.append(line(QStringLiteral("Line8"), 720, 480, 15744, 480));
    const int xs[] = {720, 1680, 15744, 4608, 6096, 7584, 8880, 10176, 11664, 13152, 14448};
    const int numbers[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12};
    for (int i = 0; i < 11; ++i)
        s.controls.append(line(QStringLiteral("Line%1").arg(numbers[i]), xs[i], 0, xs[i], 480));
    s.controls.append(textBox("Text1", 768, 48, 849, 387, false));
    s.controls.append(textBox("Text2", 1728, 48, 2865, 384, false));
    s.controls.append(textBox("Text3", 4656, 96, 1425, 288, true));
    s.controls.append(textBox("Text4", 6144, 96, 1416, 291, true));
    s.controls.append(textBox("Text5", 7632, 96, 1239, 291, true));
    s.controls.append(textBox("Text6", 8928, 96, 1224, 291, true));
    s.controls.append(textBox("Text7", 10224, 96, 1416, 291, true));
    s.controls.append(textBox("Text8", 11712, 96, 1416, 291, true));
    s.controls.append(textBox("Text9", 13200, 96, 1224, 291, true));
    s.controls.append(textBox("Text10", 14496, 96, 1224, 291, true));
    return s;
}

// Here Text2 is already an amount box: the binding gives it NUMARD1, since there is no TEXT2 field
// without names. The section is 390 high while its lines end at 384.
Section detailWithoutNames()
{
    Section s{QStringLiteral("TEMP_Detail"), 390, {}};
    const int xs[] = {15744, 2304, 4080, 5856, 7440, 9024, 10800, 12576, 14160};
    const int numbers[] = {3, 4, 5, 6, 7, 9, 10, 11, 12};
    for (int i = 0; i < 9; ++i)
        s.controls.append(line(QStringLiteral("Line%1").arg(numbers[i]), xs[i], 0, xs[i], 384));
    s.controls.append(textBox("Text1", 768, 48, 1488, 288, false));
    s.controls.append(textBox("Text2", 2352, 48, 1713, 288, true));
    s.controls.append(textBox("Text3", 4128, 48, 1704, 291, true));
    s.controls.append(textBox("Text4", 5904, 48, 1527, 291, true));
    s.controls.append(textBox("Text5", 7488, 48, 1512, 291, true));
    s.controls.append(textBox("Text6", 9072, 48, 1704, 291, true));
    s.controls.append(textBox("Text7", 10848, 48, 1704, 291, true));
    s.controls.append(textBox("Text8", 12624, 48, 1512, 291, true));
    s.controls.append(textBox("Text9", 14208, 48, 1512, 291, true));
    s.controls.append(line(QStringLiteral("Line1"), 720, 0, 720, 384));
    s.controls.append(line(QStringLiteral("Line2"), 720, 384, 15744, 384));
    return s;
}

// An offset of 3 adds 90 to the design height and -4 takes 120 off. std::max keeps a large
// negative offset from giving a negative section height.
Section pageFooter(int footerOffset)
{
    // The design height lengthened by 30 twips per step of the offset.
    const int height = std::max(0, kDesignPageFooterHeight + footerOffset * 30);
    Section s{QStringLiteral("PageFooter"), height, {}};
    s.controls.append(label("Label14", 1440, 96, 1395, 240, "%p", kLayoutFont, Align::Right));
    s.controls.append(label("Label18", 3648, 96, 1380, 240, "%P", kLayoutFont, Align::Left));
    s.controls.append(label("Label19", 2928, 96, 660, 240, "din", kLayoutFont, Align::Center));
    s.controls.append(label("Label20", 768, 96, 675, 240, "pagini:", font("Arial", 8.25, true)));
    return s;
}

// Three footers. The analytic layout with names gets eight plain red labels, whose captions
// BuildBalanceLayout overwrites with computed totals. The other two get eight Function controls
// over the same eight column positions.
Section reportFooter(const QString& name)
{
    if (name == QLatin1String(kLayoutAnalyticNames)) {
        Section s{QStringLiteral("ReportFooter"), 1056, {}};
        s.controls.append(label("Label9", 768, 0, 2640, 240, " TOTAL DE CONTROL", kBold975));
        s.controls.append(label("Label3", 864, 384, 1440, 285, "INTOCMIT", kBold12));
        s.controls.append(label("Label6", 12768, 384, 1440, 285, "VERIFICAT", kBold12));
        const int lefts[] = {4656, 6096, 7584, 8880, 10176, 11664, 13152, 14448};
        const int widths[] = {1440, 1488, 1248, 1296, 1488, 1488, 1296, 1296};
        const char* texts[] = {"Label101", "Labe102",  "Label103", "Label104",
                               "Label105", "Label106", "Label107", "Label108"};
        for (int k = 0; k < 8; ++k) {
            Control c = label("", lefts[k], 0, widths[k], 240, texts[k], kLayoutFont, Align::Right,
                              kRed);
            // The name is rebuilt from the index, so the control is Label102 even though its
            // design caption reads "Labe102".
            c.name = QStringLiteral("Label%1").arg(101 + k);
            c.shrinkToFit = true;
            s.controls.append(c);
        }
        return s;
    }
    // Both function footers are 954 high. Their totals sit at top 48 in the synthetic layout with
    // names and at 0 in the layouts without names.
    Section s{QStringLiteral("ReportFooter"), 954, {}};
    if (name == QLatin1String(kLayoutSyntheticNames)) {
        s.controls.append(label("Label9", 768, 0, 2640, 240, " TOTAL DE CONTROL", kBold975));
        const int lefts[] = {4656, 6144, 7632, 8880, 10176, 11664, 13152, 14496};
        const int widths[] = {1437, 1437, 1245, 1293, 1485, 1485, 1293, 1293};
        for (int k = 0; k < 8; ++k)
            s.controls.append(function(k + 1, lefts[k], 48, widths[k]));
        s.controls.append(label("Label3", 864, 384, 1440, 288, "INTOCMIT", kBold12));
    } else {
        s.controls.append(label("Label9", 768, 0, 1536, 240, " TOTAL", kBold975));
        const int lefts[] = {2352, 4128, 5904, 7488, 9072, 10848, 12624, 14208};
        const int widths[] = {1677, 1725, 1533, 1533, 1725, 1725, 1533, 1581};
        for (int k = 0; k < 8; ++k)
            s.controls.append(function(k + 1, lefts[k], 0, widths[k]));
        s.controls.append(label("Label3", name == QLatin1String(kLayoutAnalytic) ? 864 : 816, 384,
                                1440, 288, "INTOCMIT", kBold12));
    }
    // Appended last for both function footers, at 12816, which is 48 right of its place in the
    // analytic footer with names.
    s.controls.append(label("Label6", 12816, 384, 1440, 285, "VERIFICAT", kBold12));
    return s;
}

// Blank or all-space text counts as no offset. Otherwise the typed-number reading is tried first
// and the "C" locale second; text that neither reads, such as "abc", throws ReportError and fails
// the font step.
double offsetNumber(const QString& printerFontOffset)
{
    const QString text = printerFontOffset.trimmed();
    if (text.isEmpty())
        return 0;
    double v = 0;
    // Read as the accounting program reads a typed amount: "0,5" written on a Romanian
    // desktop is half a point, "1.500" one and a half.
    if (common::ParseTypedNumber(text, v))
        return v;
    bool ok = false;
    v = text.toDouble(&ok);  // "C" locale: "." is the decimal point
    if (!ok)
        throw ReportError(QStringLiteral("printer font offset is no number: ") + printerFontOffset);
    return v;
}

void adjustFont(Control& c, ControlKind kind, int n, const QString& printerFontOffset)
{
    if (c.kind != kind)
        throw ReportError(QStringLiteral("control %1 has no such font").arg(c.name));
    // An amount box of 8.25 in a layout without names (n 2) with offset "1" becomes 11.25. The
    // same box in a layout with names (n 0) becomes 9.25.
    const double size = c.font.size + n + offsetNumber(printerFontOffset);
    // Rounding drops binary noise such as 10.350000000000001 from 8.25 + 2 + 0.1, giving 10.35.
    const double kept = std::round(size * 10000) / 10000;  // kept with four decimals
    // "inf", "nan" or "1e308" read as numbers but give no size a font can take, nor does
    // an offset that leaves no size above zero ("-20").
    if (!std::isfinite(kept) || kept <= 0)
        throw ReportError(QStringLiteral("printer font offset gives no font size: ") + printerFontOffset);
    c.font.size = kept;
}

}  // namespace

// An unknown name throws before anything is built. withNames comes only from the two names-layout
// constants.
Layout MakeLayout(const QString& name, int footerOffset)
{
    const bool withNames =
        name == QLatin1String(kLayoutAnalyticNames) || name == QLatin1String(kLayoutSyntheticNames);
    if (!withNames && name != QLatin1String(kLayoutAnalytic) &&
        name != QLatin1String(kLayoutSynthetic))
        throw ReportError(QStringLiteral("no layout ") + name);
    Layout layout;
    layout.name = name;
    layout.caption = QStringLiteral("RAPORT CONTABILITATE");
    layout.width = 16086;
    // The formatter and totaller go with the layout, so its footer functions and
    // BuildBalanceLayout's label totals use the same two functions.
    layout.formatNumber = FormatReportNumber;
    layout.total = ReportColumnTotal;
    layout.sections.append(reportHeader(name, withNames));
    layout.sections.append(withNames ? pageHeaderWithNames() : pageHeaderWithoutNames());
    layout.sections.append(withNames ? detailWithNames() : detailWithoutNames());
    layout.sections.append(pageFooter(footerOffset));
    layout.sections.append(reportFooter(name));
    return layout;
}

// Every number is formatted by common::FormatMoneyGrouped, whatever pattern the control carries.
QString FormatReportNumber(double value, const QString& pattern)
{
    Q_UNUSED(pattern);
    return common::FormatMoneyGrouped(value);
}

// The column's numbers are added through common::CentsSum, the same sum used for the label totals
// and the footer functions.
QVariant ReportColumnTotal(const platform::report::DataSource& data, int column)
{
    common::CentsSum sum;
    data.forEachNumber(column, [&sum](double amount) { sum.add(amount); });
    return sum.amount();
}

// A label with any other kind throws. canGrow is set on each caption change, so a long company
// name or head line is not held to its design box.
void SetLabelCaption(Control& label, const QString& text)
{
    if (label.kind != ControlKind::Label)
        throw ReportError(QStringLiteral("control %1 is no label").arg(label.name));
    label.canGrow = true;
    label.text = text;
}

void AdjustTextBoxFont(Control& textBox, int n, const QString& printerFontOffset)
{
    adjustFont(textBox, ControlKind::TextBox, n, printerFontOffset);
}

void AdjustFunctionFont(Control& function, int n, const QString& printerFontOffset)
{
    adjustFont(function, ControlKind::Function, n, printerFontOffset);
}

// No value comes back when the file cannot be read, has no lines, or its first field is not a
// 16-bit integer. For example, "3,x" gives 3, " -5 " gives -5, and "40000" gives nothing. The
// value is not range-checked here; Form1 clamps it to its scroll bar.
std::optional<int> ReadFooterOffset(const QString& workingFolder)
{
    bool ok = false;
    const QString text =
        platform::readTextFile(workingFolder + QLatin1Char('/') + QLatin1String(kFooterFile), &ok);
    if (!ok)
        return std::nullopt;
    const QStringList lines = platform::splitLines(text);
    if (lines.isEmpty())
        return std::nullopt;
    const QString first = lines.first().section(QLatin1Char(','), 0, 0).trimmed();
    bool number = false;
    const int value = first.toShort(&number);  // a 16-bit value
    if (!number)
        return std::nullopt;
    return value;
}

// Writes only the decimal offset and CRLF through platform::writeFileAtomic and returns that
// call's result. ReadFooterOffset reads this first line back.
bool WriteFooterOffset(const QString& workingFolder, int offset)
{
    return platform::writeFileAtomic(workingFolder + QLatin1Char('/') + QLatin1String(kFooterFile),
                                     QByteArray::number(offset) + "\r\n");
}

}  // namespace kestra
