// The company identity window (Form4): edits the four values of DOS.MCO.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QLineEdit;

namespace common {
class StoredBox;
}

namespace talmer {

class Form4 : public QWidget {
    Q_OBJECT
public:
    explicit Form4(const QString& workingFolder, QWidget* parent = nullptr);
    ~Form4() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();

    QString folder_;
    QLineEdit* text_[4] = {};
    // The boxes filled with the values read from DOS.MCO: a box the person did not change
    // gives its value back whole (a box shows 32767 characters at most).
    std::unique_ptr<common::StoredBox> values_[4];
    bool focused_ = false;
};

}  // namespace talmer
