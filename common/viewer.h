// The text viewer (window Form500) that pages a large print file through VIEWs/n.mco,
// and the report steps ShowTextReport and PrintTextReport.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/printer.h"

class QPlainTextEdit;
class QScrollBar;
class QLabel;
class QLineEdit;
class QWindow;

namespace common {

// Paging of a print file: W from the first 100 lines (at least 1), P = 30000 / W, and
// at least one line a part.
struct ViewerPaging {
    int width = 1;     // W
    int partSize = 0;  // P
    int parts = 0;     // N, 0 when a part could not be written
};
// Pages the print file of `workingFolder` into VIEWs/1.mco ... N.mco as it reads it,
// never holding more than the first 100 lines and one part: each part holds P lines of
// the page, each with CR LF, in UTF-8 (the page decoded as platform::readTextFile
// decodes it). A page that cannot be read gives one empty part. The parts are scratch
// files, rebuilt at every opening: written without a sync. `readChunk` is the size of a
// read (bytes).
ViewerPaging writeViewerParts(const QString& workingFolder, qint64 readChunk = 1 << 20);

// The most characters a text box of a report window or of the viewer takes; a longer
// text does not load.
inline constexpr int kTextBoxCapacity = 65535;
// A print file longer than this (in bytes) is shown by the viewer as well.
inline constexpr qint64 kTextReportLimit = 30000;
// Said before a print file is shown in the viewer's parts.
inline constexpr const char* kLargeFileText = "Fisierul este mare. Pentru vizualizare se segmenteaza.";

// The viewer. Create it with new: it deletes itself when it closes, and it closes when
// another window of the program becomes active (message boxes do not count).
class Form500 : public QWidget {
    Q_OBJECT
public:
    explicit Form500(const QString& workingFolder, QWidget* parent = nullptr);
    int partCount() const;
    int currentPart() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeControls();
    void changePage(int n, bool reportFailure);
    bool loadPart(int n);
    void onFocusWindowChanged(QWindow* window);

    QString folder_;
    QPlainTextEdit* text1_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLabel* label1_ = nullptr;
    int failedPart_ = 0;  // part that could not be loaded during a thumb drag
    bool wasActive_ = false;  // closes on deactivation only after being active itself
};

// Creates and shows the viewer on the print file of `workingFolder`.
Form500* ShowViewer(const QString& workingFolder);

// Loads TIPAR.TXT into `box`; above 30000 bytes or when it fails to load, shows the
// message "Fisierul este mare. Pentru vizualizare se segmenteaza." and the viewer too.
void ShowTextReport(const QString& workingFolder, QPlainTextEdit* box);
// Prints TIPAR.TXT: font = leading number of PrinterFontOffset + fontBase, A4,
// "Courier New", bold, each line from `tabColumn`. A failure aborts the job.
// Returns false when nothing was printed (no printer: the message is shown).
bool PrintTextReport(const QString& workingFolder, double fontBase, int tabColumn,
                     platform::Orientation orientation);

}  // namespace common
