/*
 * Shows a laid-out paged report one page at a time in a top-level window, and prints it. The
 * window holds the report and an optional keep-alive object. showPage clamps the requested index,
 * fetches that page from the report and gives it to the Canvas, which paints it at screen scale on
 * each repaint. The navigation buttons all go through showPage using current_, and the print
 * button goes through print to printPages, which paints every page again at the printer's
 * resolution. Until setReport is called, the canvas stays white and the page label is empty.
 */
#include "platform/report_preview.h"

#include "platform/access.h"
#include "platform/messages.h"
#include "platform/printer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <optional>

namespace platform::report {

namespace {
// A twip is 1/1440 inch, so 1/15 gives 96 pixels per inch; a 15-twip distance becomes one pixel.
constexpr double kScreenScale = 1.0 / 15.0;  // pixels per twip
const PageGeometry kPage;
}  // namespace

class PreviewWindow::Canvas : public QWidget {
public:
    explicit Canvas(QWidget* parent) : QWidget(parent)
    {
        // Fixed to the whole page at screen scale, so the scroll area scrolls whenever the window
        // is smaller than the page.
        setFixedSize(int(kPage.width * kScreenScale), int(kPage.height * kScreenScale));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }
    // Empty while there is no report or it has no pages; paintEvent then leaves just the white
    // background.
    std::optional<Page> page;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!page)
            return;
        QPainter painter(this);
        paintPage(painter, *page, kScreenScale);
    }
};

PreviewWindow::PreviewWindow(const QString& caption, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(caption);
    // Twip sizes scaled as kScreenScale does, with integer division: 11835 / 15 gives 789 and 8040
    // / 15 gives 536 pixels.
    resize(11835 / 15, 8040 / 15);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* first = new QPushButton(QStringLiteral("|<"), this);
    auto* previous = new QPushButton(QStringLiteral("<"), this);
    auto* next = new QPushButton(QStringLiteral(">"), this);
    auto* last = new QPushButton(QStringLiteral(">|"), this);
    auto* printButton = new QPushButton(QStringLiteral("TIPARIRE"), this);
    first->setObjectName(QStringLiteral("FirstPage"));
    previous->setObjectName(QStringLiteral("PreviousPage"));
    next->setObjectName(QStringLiteral("NextPage"));
    last->setObjectName(QStringLiteral("LastPage"));
    printButton->setObjectName(QStringLiteral("PrintReport"));
    // The signs on the page buttons read out as what they do.
    first->setToolTip(QStringLiteral("Prima pagina"));
    previous->setToolTip(QStringLiteral("Pagina anterioara"));
    next->setToolTip(QStringLiteral("Pagina urmatoare"));
    last->setToolTip(QStringLiteral("Ultima pagina"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("PageNumber"));
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(previous),
                       static_cast<QWidget*>(pageLabel_), static_cast<QWidget*>(next),
                       static_cast<QWidget*>(last), static_cast<QWidget*>(printButton)})
        bar->addWidget(w);
    bar->addStretch();
    layout->addLayout(bar);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Page"));  // in the Tab order: the keys scroll the page
    canvas_ = new Canvas(scroll);
    scroll->setWidget(canvas_);
    layout->addWidget(scroll);
    connect(first, &QPushButton::clicked, this, [this] { showPage(0); });
    // Neither this nor the next button checks bounds: showPage clamps an index before the first or
    // past the last page.
    connect(previous, &QPushButton::clicked, this, [this] { showPage(current_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(current_ + 1); });
    connect(last, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(printButton, &QPushButton::clicked, this, [this] {
        // print fails only when printPages does, for example with no default printer.
        if (!print())
            showMessage(noPrinterMessage(), windowTitle(), MessageIcon::Exclamation);
    });
    applyAccessibility(this);
}

void PreviewWindow::setReport(std::shared_ptr<const PagedReport> report, std::shared_ptr<void> keepAlive)
{
    // Cleared before the old report is released; showPage then refills it from the new report or
    // leaves it empty.
    canvas_->page.reset();
    report_ = std::move(report);
    // Assigned after report_, so an old report is released before the object that kept its data
    // alive.
    keepAlive_ = std::move(keepAlive);
    showPage(0);
}

int PreviewWindow::pageCount() const
{
    return report_ ? report_->pageCount() : 0;
}

Page PreviewWindow::page(int index) const
{
    // Unlike pageCount, which gives 0, asking for a page without a report throws.
    if (!report_)
        throw ReportError(QStringLiteral("no report in %1").arg(windowTitle()));
    return report_->page(index);
}

void PreviewWindow::showPage(int index)
{
    if (pageCount() == 0) {
        current_ = 0;
        canvas_->page.reset();
        pageLabel_->setText(QString());
    } else {
        // With 5 pages, an index of 7 becomes 4 (label "5 / 5") and -1 becomes 0 (label "1 / 5").
        current_ = std::clamp(index, 0, pageCount() - 1);
        canvas_->page = report_->page(current_);
        pageLabel_->setText(QStringLiteral("%1 / %2").arg(current_ + 1).arg(pageCount()));
    }
    canvas_->update();
}

// With no report this returns true without printing; otherwise it returns printPages's result for
// the default printer.
bool PreviewWindow::print()
{
    // A preview that shows nothing has nothing to print.
    return !report_ || printPages(*report_);
}

bool printPages(const PagedReport& report, const QString& pdfPath)
{
    std::unique_ptr<QPrinter> printer;
    if (pdfPath.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return false;
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath);
    }
    // Full page with zero margins puts the painter's origin at the paper's corner, where page
    // coordinates start.
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                       QMarginsF(0, 0, 0, 0)));
    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer.get()))
        return false;
    // Device dots per twip: at 1200 dpi the scale is 1200 / 1440, so a 1440-twip inch spans 1200
    // dots.
    const double scale = printer->resolution() / 1440.0;
    for (int i = 0; i < report.pageCount(); ++i) {
        // The first page uses the sheet that begin opened; each later page asks for a new sheet,
        // and a refused sheet stops printing with false.
        if (i > 0 && !printer->newPage())
            return false;
        paintPage(painter, report.page(i), scale);
    }
    // Ending the painter finishes the job, and its success is the result.
    return painter.end();
}

}  // namespace platform::report
