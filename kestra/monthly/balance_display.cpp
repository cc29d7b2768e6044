#include "kestra/monthly/balance_display.h"

#include "kestra/monthly/layouts.h"
#include "kestra/monthly/scratch.h"

#include <functional>

namespace kestra {

using platform::report::Layout;

namespace {

// Runs one step of the display; a failing step is passed over.
void step(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace

QString LayoutName(BalanceKind kind, bool withNames)
{
    if (kind == BalanceKind::Analytic)
        return QLatin1String(withNames ? kLayoutAnalyticNames : kLayoutAnalytic);
    return QLatin1String(withNames ? kLayoutSyntheticNames : kLayoutSynthetic);
}

QString MonthHeadLine(const QString& month)
{
    return QStringLiteral("LUNA: ") + month;
}

QString PeriodHeadLine(const QString& firstDate, const QString& secondDate)
{
    return QStringLiteral("PERIOADA: ") + firstDate.right(7) + QStringLiteral(" la ") +
           secondDate.right(7);
}

Layout BuildBalanceLayout(const DisplayRequest& request, platform::Database& scratch,
                          const common::CompanySettings& company, int footerOffset)
{
    Layout layout = MakeLayout(LayoutName(request.kind, request.withNames), footerOffset);
    const bool totalsByLabels = request.kind == BalanceKind::Analytic && request.withNames;

    // Head: the company lines and the month or period line, controls 2 to 5 of the header.
    step([&] {
        auto& header = layout.section(1);
        SetLabelCaption(header.control(2), QStringLiteral("SOCIETATEA COMERCIALA:") + company.name);
        SetLabelCaption(header.control(3), QStringLiteral("ADRESA:") + company.address);
        SetLabelCaption(header.control(4), QStringLiteral("ANUL: ") + company.fiscalYear);
        SetLabelCaption(header.control(5), request.headLine);
    });
    if (request.period)
        step([&] {
            auto& pageHeader = layout.section(QStringLiteral("PageHeader"));
            SetLabelCaption(pageHeader.control(QStringLiteral("Label30")),
                            QStringLiteral("SUME INITIALE"));
            SetLabelCaption(pageHeader.control(QStringLiteral("Label31")),
                            QStringLiteral("RULAJE IN PERIOADA"));
        });

    // Amount fonts: the layouts without names get two points more.
    const int n = request.withNames ? 0 : 2;
    const int firstAmount = request.withNames ? 3 : 2;
    step([&] {
        auto& detail = layout.section(QStringLiteral("TEMP_Detail"));
        for (int k = 0; k < 8; ++k)
            AdjustTextBoxFont(detail.control(QStringLiteral("Text%1").arg(firstAmount + k)), n,
                              company.printerFontOffset);
        if (!totalsByLabels) {
            auto& footer = layout.section(QStringLiteral("ReportFooter"));
            for (int k = 1; k <= 8; ++k)
                AdjustFunctionFont(footer.control(QStringLiteral("Function%1").arg(k)), n,
                                   company.printerFontOffset);
        }
    });

    // Rows in the layout's order.
    RowOrder order = RowOrder::Number;
    if (request.kind == BalanceKind::Analytic)
        order = request.withNames ? RowOrder::AccountThenNumber
                : request.period  ? RowOrder::Account
                                  : RowOrder::Number;
    // The rows are the report: a failed read fails the layout, never shows it empty.
    layout.data = ReadReportRows(scratch, order);

    // Field binding, by the column names the row set has.
    step([&] {
        auto& detail = layout.section(QStringLiteral("TEMP_Detail"));
        QStringList fields{QStringLiteral("TEXT1")};
        if (request.withNames)
            fields << QStringLiteral("TEXT2");
        for (int k = 1; k <= 8; ++k)
            fields << QStringLiteral("NUMARD%1").arg(k);
        for (int i = 0; i < fields.size(); ++i)
            if (layout.data.column(fields[i]) >= 0)
                detail.control(QStringLiteral("Text%1").arg(i + 1)).dataField = fields[i];
    });

    // The footer adds up the account sums of the rows shown (their amounts, 0 on a
    // totalling row): the named analytic layout in labels, the others in functions over the
    // same columns, one sum for both. No row to add up sums to 0.00 in every column: the
    // labels never keep their design captions.
    if (totalsByLabels) {
        step([&] {
            auto& footer = layout.section(5);
            for (int k = 0; k < 8; ++k) {
                const QString field = QLatin1String(kAccountSumPrefix) + QString::number(k + 1);
                SetLabelCaption(footer.control(4 + k),
                                FormatReportNumber(ReportColumnTotal(layout.data, layout.data.column(field)).toDouble(), {}));
            }
        });
    } else {
        step([&] {
            auto& footer = layout.section(QStringLiteral("ReportFooter"));
            for (int k = 1; k <= 8; ++k) {
                const QString field = QLatin1String(kAccountSumPrefix) + QString::number(k);
                if (layout.data.column(field) >= 0)
                    footer.control(QStringLiteral("Function%1").arg(k)).dataField = field;
            }
        });
    }
    return layout;
}

}  // namespace kestra
