/*
 * Prints lines of text through a QPrinter and QPainter. begin() sets A4 and the orientation, opens
 * the painter and measures a fixed-pitch font on the printer's own device. printLine() then steps
 * down one line height at a time and opens a new page when a line would pass the bottom. end() or
 * abort() closes the document. makePrinter() uses the installed factory if there is one, else the
 * system printer, while makePdfPrinter() writes to a file instead.
 */
#include "platform/printer.h"

#include "platform/fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

// Lines of text on a QPrinter: one fixed-pitch font, a line at a time from a column,
// a new page when the next line would not fit.
class QtLinePrinter : public LinePrinter {
public:
    explicit QtLinePrinter(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
    ~QtLinePrinter() override
    {
        // A document that was begun but never ended is dropped rather than sent to the printer.
        if (painter_.isActive())
            abort();
    }

    bool begin(const PrintSetup& setup) override
    {
        // Refuses a second begin while a document is open. The negated comparison also rejects a
        // NaN size, not just zero or a negative one.
        if (painter_.isActive() || !(setup.fontSize > 0))
            return false;
        printer_->setPageSize(QPageSize(QPageSize::A4));
        printer_->setPageOrientation(setup.orientation == Orientation::Landscape
                                         ? QPageLayout::Landscape
                                         : QPageLayout::Portrait);
        if (!painter_.begin(printer_.get()))
            return false;
        QFont font = mappedFont(setup.fontFamily);
        // Text pages are laid out in columns: the font stays fixed-pitch whatever it names.
        font.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
        font.setFixedPitch(true);
        font.setPointSizeF(setup.fontSize);
        font.setBold(setup.bold);
        painter_.setFont(font);
        // Measured on the printer device, so widths and heights are in the same units the painter
        // draws in.
        const QFontMetricsF metrics(painter_.font(), printer_.get());
        // With a fixed pitch every character has this width, so a column number becomes an x
        // offset.
        charWidth_ = metrics.horizontalAdvance(QLatin1Char('M'));
        lineHeight_ = metrics.lineSpacing();
        ascent_ = metrics.ascent();
        pageHeight_ = printer_->height();
        y_ = 0;
        linesOnPage_ = 0;
        return true;
    }

    bool printLine(int column, const QString& text) override
    {
        if (!painter_.isActive())
            return false;
        // The linesOnPage_ check lets a line taller than the page still print on an empty page
        // instead of opening new pages forever. Example: with a page height of 100 and a line
        // height of 30, lines go at y 0, 30 and 60, and the fourth line starts a new page.
        if (linesOnPage_ > 0 && y_ + lineHeight_ > pageHeight_) {
            if (!printer_->newPage())
                return false;
            y_ = 0;
            linesOnPage_ = 0;
        }
        // Column 1 or below starts at x 0, while column 5 starts four character widths in.
        const double x = (column > 1 ? column - 1 : 0) * charWidth_;
        // An empty text draws nothing but still uses up a line.
        if (!text.isEmpty())
            painter_.drawText(QPointF(x, y_ + ascent_), text);
        y_ += lineHeight_;
        ++linesOnPage_;
        return true;
    }

    bool end() override
    {
        if (!painter_.isActive())
            return false;
        return painter_.end();
    }

    void abort() override
    {
        if (!painter_.isActive())
            return;
        printer_->abort();
        painter_.end();
    }

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    double charWidth_ = 0;
    double lineHeight_ = 0;
    double ascent_ = 0;
    double pageHeight_ = 0;
    double y_ = 0;
    int linesOnPage_ = 0;
};

PrinterFactory& factory()
{
    static PrinterFactory f;
    return f;
}

}  // namespace

std::unique_ptr<LinePrinter> makePrinter()
{
    // An installed factory always wins, even when it returns null.
    if (factory())
        return factory()();
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no default printer, the first available printer is used instead.
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (all.isEmpty())
            return nullptr;
        info = all.first();
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid())
        return nullptr;
    return std::make_unique<QtLinePrinter>(std::move(printer));
}

PrinterFactory setPrinterFactory(PrinterFactory f)
{
    PrinterFactory previous = std::move(factory());
    // Passing an empty function restores the QPrinter path.
    factory() = std::move(f);
    return previous;
}

std::unique_ptr<LinePrinter> makePdfPrinter(const QString& pdfPath)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfPath);
    return std::make_unique<QtLinePrinter>(std::move(printer));
}

QString noPrinterMessage()
{
    return QStringLiteral("Nu este instalata nici o imprimanta.");
}

}  // namespace platform
