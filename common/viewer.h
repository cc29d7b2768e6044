// The text viewer (window Form500) that pages a large print file through VIEWs/n.mco,
// and the report steps ShowTextReport and PrintTextReport.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/printer.h"

class QPlainTextEdit;
class QScrollBar;
class QLineEdit;

namespace common {

// Paging of a print file: W from the first 100 lines (at least 1), P = 30000 / W.
struct ViewerPaging {
    int width = 1;     // W
    int partSize = 0;  // P
    QStringList parts; // part texts, lines with CR LF
};
ViewerPaging pagePrintFile(const QStringList& lines);
// Writes parts 1..N into workingFolder/VIEWs; returns N (0 on failure).
int writeViewerParts(const QString& workingFolder, const ViewerPaging& paging);

class Form500 : public QWidget {
    Q_OBJECT
public:
    explicit Form500(const QString& workingFolder, QWidget* parent = nullptr);
    int partCount() const;
    int currentPart() const;
    void showPart(int n);

private:
    QString folder_;
    QPlainTextEdit* text1_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QLineEdit* text2_ = nullptr;
};

// Loads TIPAR.TXT into `box`; above 30000 bytes or when it fails to load, shows the
// message "Fisierul este mare. Pentru vizualizare se segmenteaza." and the viewer too.
void ShowTextReport(const QString& workingFolder, QPlainTextEdit* box);
// Prints TIPAR.TXT: font = leading number of PrinterFontOffset + fontBase, A4,
// "Courier New", bold, each line from `tabColumn`. A failure aborts the job.
// Returns false when nothing was printed (no printer: the message is shown).
bool PrintTextReport(const QString& workingFolder, double fontBase, int tabColumn,
                     platform::Orientation orientation);

}  // namespace common
