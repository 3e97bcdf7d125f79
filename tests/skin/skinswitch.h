#pragma once

#include "await.h"
#include "checks.h"

#include "skin/skindata.h"
#include "skin/skinmanager.h"

#include <QSignalSpy>
#include <QWidget>

// Switches the skin of `data` on or off through the manager, as the program
// does, and waits until it has been applied.
[[nodiscard]] inline bool switchSkin(TSkinData *data, bool on)
{
    QSignalSpy changed(data, &TSkinData::OnSkinChanged);
    TSkinManage::instance()->setCurrentSkinData(data);
    TSkinManage::instance()->SetAction(on ? 1 : 2, 0);
    PM_VERIFY(changed.wait(Await::bound));
    return true;
}

[[nodiscard]] inline bool showActive(QWidget &w)
{
    w.show();
    PM_VERIFY(Await::exposed(&w));
    w.activateWindow();
    PM_VERIFY(Await::active(&w));
    return true;
}
