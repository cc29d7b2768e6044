// The busy notice window shown while the program folder search walks: a picture that
// asks the user not to disturb the program. It has no steps of its own.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace installer {

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(const QString& workingFolder = QString(), QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

}  // namespace installer
