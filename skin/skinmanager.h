#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;
#include "skindata.h"
class TSkinForm;

// The one skin manager of the process: it keeps the skin components and runs
// their deferred actions (activate, deactivate, skin changed) from a
// single-shot timer. A new action replaces one still pending.
//
// Once `InstallHook` ran, it watches every top-level window of the
// application as it is shown and activated, and gives the windows it may
// skin a form skin object (`TSkinForm`); the actions then skin, unskin and
// re-skin the windows on screen.
class TSkinManage : public QObject
{
    Q_OBJECT

public:
    // The manager, made on first use; never null afterwards.
    static TSkinManage *instance();
    static bool exists();
    // The application-wide window filter; the program installs it at start.
    static void InstallHook();
    bool hookInstalled() const { return m_hooked; }

    // Registers `data` and listens to it from then on: its skin changes,
    // switches and going away reach the manager only as its signals.
    void add(TSkinData *data);
    void remove(TSkinData *data);
    QList<TSkinData *> skinDatas() const;

    TSkinData *currentSkinData() const { return m_current; }
    // The window of the first main-window skin component registered.
    QWidget *mainForm() const;
    void setCurrentSkinData(TSkinData *data) { m_current = data; }
    // Activated: actions run from the timer; before that, 1 and 2 only switch `enabled`.
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // The deferred actions; any other value only fires `OnSkinChanged`. A
    // skin change (3) re-attaches the controls and announces the new skin,
    // whose windows took it when it was applied.
    enum Action { Activate = 1, Deactivate = 2, SkinChanged = 3 };
    void SetAction(int action, int interval);
    int pendingAction() const { return m_timer.isActive() ? m_action : 0; }

    // True when `window` got a form skin object.
    bool AddForm(QWidget *window);
    void AddFormByControl(QWidget *form);
    TSkinForm *FindForm(const QWidget *window) const;
    void RemoveForm(TSkinForm *form);
    QList<TSkinForm *> forms() const;
    // Drops what is gone and frees what is finished with.
    void Purge();
    // Every window skinned with `data` takes its skin again.
    void ReloadForms(TSkinData *data);
    // The windows and the controls skinned with `data` take its skin again.
    void Reskin(TSkinData *data);
    TSkinData *FindSkinData(const QWidget *window) const;
    bool ShouldSkin(const QWidget *window, const QString &className) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TSkinManage(QObject *parent = nullptr);
    ~TSkinManage() override;
    void skinApplied(TSkinData *data);
    void activeSwitched(TSkinData *data, bool on);
    // The controls skinned with `data` take its skin again.
    void reskinControls(TSkinData *data);
    void runAction();
    void unskinAll(TSkinData *data);

    QList<QPointer<TSkinData>> m_datas;
    QList<QPointer<TSkinForm>> m_forms;
    QPointer<TSkinData> m_current;
    QPointer<TSkinData> m_actionData;
    QTimer m_timer;
    int m_action = 0;
    bool m_active = false;
    bool m_enabled = false;
    bool m_hooked = false;
};
