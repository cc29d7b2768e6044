// The processing window "PRELUCRARE": the trial balance of a month, manual notes, closing
// schemes, and the month balance stored when the window closes.
#pragma once

#include "accounting/processing/processing_session.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;
class QTableView;

namespace talmer {

class PRE : public QWidget {
    Q_OBJECT
public:
    explicit PRE(const QString& workingFolder, QWidget* parent = nullptr);
    ~PRE() override;

    ProcessingSession& session() { return session_; }

    // Handlers of the window's triggers (the month box and the account boxes losing the
    // focus, the window's activation); public so that a walk-through can run them.
    void processMonth();
    void checkAccountBox(QComboBox* box);
    void refreshSchemes();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Fills the scheme list with the names of the saved schemes.
    void listSchemes();
    void build();
    void showAccountName(const QString& account);
    void bookNote();
    void runScheme(const QString& name);
    void gridClicked();
    void gridDoubleClicked();
    void guarded(const std::function<void()>& handler);

    ProcessingSession session_;
    bool runStarted_ = false;
    bool firstReadDone_ = false;  // the scheme list's read after the first show has ended
    bool closing_ = false;

    // The controls, in the order they are made, which is the order Tab follows.
    QComboBox* combo2_ = nullptr;
    QLineEdit* text5_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label5_ = nullptr;
    QTableView* grid_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo3_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QLineEdit* text4_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    QPushButton* command3_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QComboBox* combo4_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QStringListModel* accounts_ = nullptr;
};

}  // namespace talmer
