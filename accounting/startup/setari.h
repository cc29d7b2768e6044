// The settings menu (window SETARI): company identity, chart of accounts, closing
// schemes, totalling accounts and the maintenance windows of the database.
#pragma once

#include <QString>
#include <QWidget>

namespace talmer {

class SETARI : public QWidget {
    Q_OBJECT
public:
    explicit SETARI(const QString& workingFolder, QWidget* parent = nullptr);

private:
    QString folder_;
};

}  // namespace talmer
