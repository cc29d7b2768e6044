// Line printer: lines of text at a column on A4 in a fixed font, as the reports print.
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace platform {

enum class Orientation { Portrait = 1, Landscape = 2 };

struct PrintSetup {
    double fontSize = 10;  // points
    QString fontFamily = QStringLiteral("Courier New");
    Orientation orientation = Orientation::Portrait;
    bool bold = false;
};

class LinePrinter {
public:
    virtual ~LinePrinter() = default;
    virtual bool begin(const PrintSetup& setup) = 0;
    // Prints `text` starting at `column` (1-based, in character widths), then ends the line.
    // A full page starts a new one by itself.
    virtual bool printLine(int column, const QString& text) = 0;
    virtual bool end() = 0;    // ends the document, sending it to the printer
    virtual void abort() = 0;  // drops the document
};

// The default printer (QPrinter); null when the machine has no printer.
// Tests replace the factory, e.g. with a PDF printer.
using PrinterFactory = std::function<std::unique_ptr<LinePrinter>()>;
std::unique_ptr<LinePrinter> makePrinter();
PrinterFactory setPrinterFactory(PrinterFactory factory);  // returns the previous one
std::unique_ptr<LinePrinter> makePdfPrinter(const QString& pdfPath);

// Message shown when the machine has no printer.
QString noPrinterMessage();

}  // namespace platform
