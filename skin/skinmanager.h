#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class TSkinData;

// The one skin manager of the process: it keeps the skin components and runs
// their deferred actions (1 activate, 2 deactivate, 3 skin changed) from a
// single-shot timer. A new action replaces one still pending. What the
// actions do to the windows is attached through `setActionRunner`.
class TSkinManage : public QObject
{
    Q_OBJECT

public:
    // The manager, made on first use; never null afterwards.
    static TSkinManage *instance();
    static bool exists();

    void add(TSkinData *data);
    void remove(TSkinData *data);
    QList<TSkinData *> skinDatas() const;

    TSkinData *currentSkinData() const { return m_current; }
    void setCurrentSkinData(TSkinData *data) { m_current = data; }
    // Activated: actions run from the timer; before that, 1 and 2 only switch `enabled`.
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool isEnabled() const { return m_enabled; }

    void SetAction(int action, int interval);
    int pendingAction() const { return m_timer.isActive() ? m_action : 0; }

    using ActionRunner = void (*)(TSkinManage *manager, int action, TSkinData *data);
    void setActionRunner(ActionRunner runner) { m_runner = runner; }

private:
    explicit TSkinManage(QObject *parent = nullptr);
    void runAction();

    QList<QPointer<TSkinData>> m_datas;
    QPointer<TSkinData> m_current;
    QPointer<TSkinData> m_actionData;
    QTimer m_timer;
    int m_action = 0;
    bool m_active = false;
    bool m_enabled = false;
    ActionRunner m_runner = nullptr;
};
