// The preview window of a laid-out report (not modal) and the printing of its pages.
#pragma once

#include "platform/report.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace platform::report {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // A top-level window of `parent` (closed with it). `keepAlive` is held while the
    // preview lives (for example the database its rows came from).
    PreviewWindow(const QString& caption, QWidget* parent = nullptr);
    // Shows the first page of `report`; a page is laid out when it is shown.
    void setReport(std::shared_ptr<const PagedReport> report, std::shared_ptr<void> keepAlive = {});
    int pageCount() const;
    // Page `index` as shown and printed (laid out anew).
    Page page(int index) const;
    int currentPage() const { return current_; }
    void showPage(int index);
    // Prints every page on the default printer; false when there is none or it fails.
    bool print();

private:
    class Canvas;
    Canvas* canvas_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    std::shared_ptr<const PagedReport> report_;
    std::shared_ptr<void> keepAlive_;
    int current_ = 0;
};

// Prints the pages on A4 landscape, laid out one at a time: on the default printer when
// `pdfPath` is empty (false when the machine has none), else into that PDF file.
bool printPages(const PagedReport& report, const QString& pdfPath = QString());

}  // namespace platform::report
