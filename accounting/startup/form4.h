// The company identity window (Form4): edits the four values of DOS.MCO.
#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace talmer {

class Form4 : public QWidget {
    Q_OBJECT
public:
    explicit Form4(const QString& workingFolder, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();

    QString folder_;
    QLineEdit* text_[4] = {};
    // Each value as read from DOS.MCO, and the text its box showed then: a box that still
    // shows it gives the value back whole (a box holds 32767 characters at most).
    QString read_[4];
    QString shown_[4];
    bool focused_ = false;
};

}  // namespace talmer
