#include "skinmanager.h"

#include "skindata.h"

#include <QCoreApplication>

namespace {
TSkinManage *theManager = nullptr;
}

TSkinManage::TSkinManage(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TSkinManage::runAction);
}

TSkinManage *TSkinManage::instance()
{
    if (!theManager) {
        theManager = new TSkinManage(QCoreApplication::instance());
        QObject::connect(theManager, &QObject::destroyed, [] { theManager = nullptr; });
    }
    return theManager;
}

bool TSkinManage::exists()
{
    return theManager != nullptr;
}

void TSkinManage::add(TSkinData *data)
{
    if (data && !m_datas.contains(data))
        m_datas << data;
}

void TSkinManage::remove(TSkinData *data)
{
    m_datas.removeAll(data);
    if (m_current == data)
        m_current = nullptr;
}

QList<TSkinData *> TSkinManage::skinDatas() const
{
    QList<TSkinData *> out;
    for (const auto &d : m_datas) {
        if (d)
            out << d.data();
    }
    return out;
}

void TSkinManage::SetAction(int action, int interval)
{
    m_action = action;
    m_actionData = m_current;
    m_timer.setInterval(interval);
    if (m_active) {
        m_timer.start();
    } else if (action == 1) {
        m_enabled = true;
    } else if (action == 2) {
        m_enabled = false;
    }
}

void TSkinManage::runAction()
{
    TSkinData *data = m_actionData;
    const int action = m_action;
    m_action = 0;
    if (!data)
        return;
    if (action == 1)
        m_enabled = true;
    else if (action == 2)
        m_enabled = false;
    if (m_runner)
        m_runner(this, action, data);
    m_actionData = nullptr;
    emit data->OnSkinChanged();
}
