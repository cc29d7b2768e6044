// The starts of TALMER, KESTRA and update on a folder as their mains make them, each
// window closed again at once (TALMER's instance mark freed for the next start): true
// when the program came up. Header-only, so each test program links only what it starts.
#pragma once

#include "accounting/startup/form1.h"
#include "accounting/startup/instance.h"
#include "accounting/startup/startup.h"
#include "kestra/monthly/form1.h"
#include "updater/accounting/update_state.h"
#include "updater/start/product_start.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace testsupport {

inline bool startTalmer(const QString& folder)
{
    std::unique_ptr<talmer::Form1> menu(talmer::startAccountingProgram(folder, QDate(2024, 1, 31)));
    const bool started = menu != nullptr;
    menu.reset();
    talmer::releaseInstanceLock(folder);
    return started;
}

inline bool startKestra(const QString& folder)
{
    QPointer<QWidget> window = kestra::StartReportProgram(folder);
    const bool started = window != nullptr;
    delete window;
    return started;
}

inline bool startUpdate(const QString& folder)
{
    updater::UpdaterState state;
    state.endProgram = [] {};
    QPointer<QWidget> window = updater::StartUpdaterFor(folder, state, {});
    const bool started = window != nullptr;
    delete window;
    return started;
}

}  // namespace testsupport
