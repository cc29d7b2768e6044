// Writes the generated installation files into the folder given as argument:
// the database templates (from the schema definitions) and TASK.MCO holding the free mark.
#include "common/schema.h"
#include "common/schema_products.h"
#include "common/schema_reports.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkinstall FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        common::CreateDatabaseFile(common::AccountingSchema(), folder + "/TALMER.MCO");
        common::CreateDatabaseFile(common::ReportsSchema(), folder + "/DUNSO.MCO");
        for (const common::DatabaseDef* def : {&common::PawnShopSchema(), &common::CommercialSchema(),
                                               &common::EnterpriseSchema()})
            common::CreateDatabaseFile(*def, folder + "/" + def->templateName);
        QFile task(folder + "/TASK.MCO");
        if (!task.open(QIODevice::WriteOnly | QIODevice::Truncate) || task.write("\xC8", 1) != 1)
            throw std::runtime_error("cannot write TASK.MCO");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkinstall: %s\n", e.what());
        return 1;
    }
    return 0;
}
