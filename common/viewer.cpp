#include "common/viewer.h"

#include "common/company.h"
#include "common/money.h"
#include "common/printfile.h"
#include "platform/access.h"
#include "platform/atomic_file.h"
#include "platform/fonts.h"
#include "platform/line_reader.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "platform/text_decoding.h"
#include "platform/twips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWindow>

namespace common {

namespace {

using platform::kTwipsPerPixel;
constexpr int kWidthLines = 100;
constexpr int kPartChars = 30000;

using platform::px;

QString viewsFolder(const QString& workingFolder) { return workingFolder + QStringLiteral("/VIEWs"); }

QString partPath(const QString& workingFolder, int n)
{
    return viewsFolder(workingFolder) + u'/' + QString::number(n) + QStringLiteral(".mco");
}

QString printFilePath(const QString& workingFolder)
{
    return workingFolder + u'/' + QLatin1String(kPrintFileName);
}

}  // namespace

ViewerPaging writeViewerParts(const QString& workingFolder, qint64 readChunk)
{
    if (!QDir().mkpath(viewsFolder(workingFolder)))
        return {};
    using Encoding = platform::TextLineReader::Encoding;
    // Read as UTF-8 first; a page that is not UTF-8 is read again, and its parts written
    // again, as Windows-1250.
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Windows1250}) {
        platform::TextLineReader reader(printFilePath(workingFolder), encoding, readChunk);
        QStringList head;  // the first lines, which set the width
        QString line;
        while (head.size() < kWidthLines && reader.next(line))
            head.append(line);
        if (reader.notUtf8())
            continue;
        ViewerPaging paging;
        for (const QString& l : head)
            paging.width = qMax(paging.width, int(l.size()));
        // At least one line a part, even when a line is longer than a whole part.
        paging.partSize = qMax(1, kPartChars / paging.width);

        QString part;
        int count = 0;
        int written = 0;
        const auto writePart = [&] {
            return platform::writeScratchFile(partPath(workingFolder, ++written), platform::encodeText(part));
        };
        const auto add = [&](const QString& l) {
            if (count == paging.partSize) {
                if (!writePart())
                    return false;
                part.clear();
                count = 0;
            }
            part += l;
            part += QStringLiteral("\r\n");
            ++count;
            return true;
        };
        bool ok = true;
        for (const QString& l : head)
            ok = ok && add(l);
        head.clear();
        while (ok && !reader.failed() && reader.next(line))
            ok = add(line);
        if (reader.notUtf8())
            continue;
        if (reader.failed()) {
            // A page that cannot be read is shown empty, as a page of no lines.
            paging.width = 1;
            paging.partSize = kPartChars;
            part.clear();
            written = 0;
            ok = true;
        }
        paging.parts = ok && writePart() ? written : 0;
        return paging;
    }
    return {};
}

Form500::Form500(const QString& workingFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      folder_(workingFolder)
{
    setObjectName(QStringLiteral("Form500"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("VIZUALIZARE"));
    resize(px(15240), px(10755));

    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setFont(platform::windowFont(QStringLiteral("Courier New"), 8.25));

    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("scroll"));
    scroll_->setCursor(Qt::SizeVerCursor);
    scroll_->setMinimum(1);
    scroll_->setMaximum(1);
    // In the Tab order, so that every part is reached from the keyboard: the arrows and
    // PgUp/PgDn move one part, Home and End to the first and the last.
    scroll_->setFocusPolicy(Qt::StrongFocus);
    scroll_->setSingleStep(1);
    scroll_->setPageStep(1);

    label1_ = new QLabel(QStringLiteral("CADRE"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setAutoFillBackground(true);
    label1_->setStyleSheet(QStringLiteral("background-color: #800000; color: white;"));

    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setAlignment(Qt::AlignCenter);
    text2_->setReadOnly(true);
    text2_->setFont(platform::windowFont(QStringLiteral("Tahoma"), 6.75));
    const QPalette pal = palette();
    text2_->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                              .arg(pal.color(QPalette::WindowText).name(),
                                   pal.color(QPalette::HighlightedText).name()));
    platform::setLabelFor(label1_, scroll_);
    platform::setLabelFor(label1_, text2_);
    text2_->setAccessibleName(QStringLiteral("CADRUL AFISAT"));  // the number of the part shown
    placeControls();

    // Opening: page the print file into VIEWs/1.mco ... N.mco and show part 1.
    const int parts = writeViewerParts(folder_).parts;
    scroll_->setMaximum(qMax(1, parts));
    scroll_->setValue(1);
    text2_->setText(QStringLiteral("1 din ") + QString::number(scroll_->maximum()));
    // When the parts could not be written, VIEWs may still hold the parts of an earlier
    // report: the text box then stays empty rather than show them.
    if (parts > 0)
        loadPart(1);

    connect(scroll_, &QScrollBar::valueChanged, this,
            [this](int value) { changePage(value, !scroll_->isSliderDown()); });
    connect(scroll_, &QScrollBar::sliderReleased, this, [this] {
        if (failedPart_ != 0 && failedPart_ == scroll_->value())
            changePage(scroll_->value(), true);
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Form500::onFocusWindowChanged);

    platform::applyAccessibility(this);
}

void Form500::placeControls()
{
    // The page fills the window; the part bar, its caption and the page box stay at the
    // right edge (the bar and the box at the bottom right) when the window is resized.
    const int dx = width() - px(15240);
    const int dy = height() - px(10755);
    text1_->setGeometry(0, 0, px(14535) + dx, px(10695) + dy);
    scroll_->setGeometry(px(14520) + dx, 0, px(255), px(10215) + dy);
    label1_->setGeometry(px(14520) + dx, px(10200) + dy, px(720), px(255));
    text2_->setGeometry(px(14520) + dx, px(10440) + dy, px(720), px(285));
}

void Form500::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

int Form500::partCount() const { return scroll_->maximum(); }

int Form500::currentPart() const { return scroll_->value(); }

bool Form500::loadPart(int n)
{
    bool ok = false;
    const QString text = platform::readTextFile(partPath(folder_, n), &ok);
    if (!ok || text.size() > kTextBoxCapacity)
        return false;
    text1_->setPlainText(text);
    return true;
}

void Form500::changePage(int n, bool reportFailure)
{
    text2_->setText(QString::number(n) + QStringLiteral(" din ") +
                    QString::number(scroll_->maximum()));
    if (loadPart(n)) {
        failedPart_ = 0;
        return;
    }
    if (!reportFailure) {
        // During a thumb drag the text keeps the last part; the release reports it.
        failedPart_ = n;
        return;
    }
    failedPart_ = 0;
    platform::showMessage(QStringLiteral("Fisierul este foarte mare .Apelez un editor"),
                          platform::kAttentionTitle, platform::MessageIcon::None,
                          platform::MessageButtons::Ok);
    // The whole print file goes to the system's program for text files.
    platform::openWithAssociatedProgram(printFilePath(folder_));
}

void Form500::onFocusWindowChanged(QWindow* window)
{
    if (!window)
        return;  // another application became active
    if (window == windowHandle()) {
        wasActive_ = true;
        return;
    }
    if (!wasActive_)
        return;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == this || top->windowHandle() != window)
            continue;
        if (qobject_cast<QMessageBox*>(top))
            return;
        const Qt::WindowType type = top->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            return;
        close();
        return;
    }
}

Form500* ShowViewer(const QString& workingFolder)
{
    auto* viewer = new Form500(workingFolder);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

void ShowTextReport(const QString& workingFolder, QPlainTextEdit* box)
{
    const QString path = printFilePath(workingFolder);
    // A byte gives at most one character and three bytes at least one: a file of more
    // than three bytes for each character the box takes cannot load, and is not read.
    const qint64 bytes = QFileInfo(path).size();
    bool shown = false;
    if (bytes <= 3 * qint64(kTextBoxCapacity)) {
        bool ok = false;
        const QString text = platform::readTextFile(path, &ok);
        if (ok && text.size() <= kTextBoxCapacity) {
            box->setPlainText(text);
            shown = bytes <= kTextReportLimit;
        }
    }
    if (shown)
        return;
    platform::showMessage(QString::fromLatin1(kLargeFileText),
                          platform::kAttentionTitle, platform::MessageIcon::None,
                          platform::MessageButtons::Ok);
    ShowViewer(workingFolder);
}

bool PrintTextReport(const QString& workingFolder, double fontBase, int tabColumn,
                     platform::Orientation orientation)
{
    bool ok = false;
    const QString text = platform::readTextFile(printFilePath(workingFolder), &ok);
    if (!ok)
        return false;
    std::unique_ptr<platform::LinePrinter> printer = platform::makePrinter();
    if (!printer) {
        platform::showMessage(platform::noPrinterMessage(), platform::kAttentionTitle,
                              platform::MessageIcon::Exclamation, platform::MessageButtons::Ok);
        return false;
    }
    platform::PrintSetup setup;
    setup.fontSize = PrintedFontSize(company().printerFontOffset, fontBase);
    setup.fontFamily = QStringLiteral("Courier New");
    setup.orientation = orientation;
    setup.bold = true;
    if (!printer->begin(setup))
        return false;
    for (const QString& line : platform::splitLines(text)) {
        if (!printer->printLine(tabColumn, line)) {
            printer->abort();
            return false;
        }
    }
    return printer->end();
}

}  // namespace common
