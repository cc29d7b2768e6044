// The reports menu (window RAPOARTE): analytic balance, synthetic balance, account sheet.
#pragma once

#include <QString>
#include <QWidget>

namespace talmer {

class RAPOARTE : public QWidget {
    Q_OBJECT
public:
    explicit RAPOARTE(const QString& workingFolder, QWidget* parent = nullptr);

private:
    QString folder_;
};

}  // namespace talmer
