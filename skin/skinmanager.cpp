/*
 * Keeps the process's skin components and the form skin objects of the windows they skin. Each
 * component's signals are connected in add; they set the current component and queue an action
 * with SetAction. The single-shot timer later calls runAction, which skins the visible top-level
 * windows, unskins them, or re-attaches the controls, then tells the component through
 * DoSkinChanged. Windows also join when the application-wide event filter sees them shown or
 * activated: AddForm checks the window and its component before making its TSkinForm. m_forms
 * holds guarded pointers, so Purge drops deleted forms and frees finished ones.
 */
#include "skinmanager.h"

#include "skindata.h"
#include "skinform.h"
#include "skinmenukeys.h"
#include "skinstyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
// The single instance. It is reset to null when the manager is destroyed, which is what exists()
// reports.
TSkinManage *theManager = nullptr;

bool skinnableType(const QWidget *w)
{
    // Only plain windows, dialogs and tool windows are skinned; other window types, such as popups
    // and tooltips, are not.
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}
} // namespace

TSkinManage::TSkinManage(QObject *parent) : QObject(parent)
{
    // There is only one single-shot timer, so each SetAction restarts it, and only the last action
    // queued is run.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TSkinManage::runAction);
}

TSkinManage::~TSkinManage()
{
    // The filter is removed only if InstallHook installed it.
    if (m_hooked && qApp)
        qApp->removeEventFilter(this);
    for (const auto &form : m_forms)
        delete form.data();
    m_forms.clear();
}

TSkinManage *TSkinManage::instance()
{
    if (!theManager) {
        // Parented to the application object, so it goes with it. The destroyed connection clears
        // theManager, so instance() then makes a new manager instead of returning a dead pointer.
        theManager = new TSkinManage(QCoreApplication::instance());
        QObject::connect(theManager, &QObject::destroyed, [] { theManager = nullptr; });
    }
    return theManager;
}

bool TSkinManage::exists()
{
    return theManager != nullptr;
}

void TSkinManage::InstallHook()
{
    TSkinManage *m = instance();
    // m_hooked makes repeated calls do nothing, and it tells the destructor to remove the filter.
    if (m->m_hooked)
        return;
    m->m_hooked = true;
    qApp->installEventFilter(m);
}

void TSkinManage::add(TSkinData *data)
{
    if (!data)
        return;
    // Each component is connected only once. A repeated add skips the connections but still runs
    // the activation below.
    if (!m_datas.contains(data)) {
        m_datas << data;
        connect(data, &TSkinData::skinApplied, this, [this, data] { skinApplied(data); });
        connect(data, &TSkinData::skinStreamTaken, this, [this, data] { Reskin(data); });
        connect(data, &TSkinData::activeSwitched, this, [this, data](bool on) { activeSwitched(data, on); });
        connect(data, &TSkinData::leaving, this, [this, data] { remove(data); });
    }
    if (data->SkinFormtype() == sfMainform) {
        // Switched on while its window was being made: skinned at the first activation.
        if (data->Active()) {
            setCurrentSkinData(data);
            // Before the first window activation m_active is false, so SetAction only sets
            // enabled; the event filter then skins windows as they activate.
            SetAction(Activate, TSkinData::DeferredInterval);
        }
    } else {
        // A component of one window skins it at once, without waiting for
        // the manager's first activation.
        setEnabled(true);
        // Enabled and active are set before AddForm, because AddForm refuses while the manager is
        // disabled.
        setActive(true);
        auto *owner = qobject_cast<QWidget *>(data->parent());
        if (owner && owner->isWindow() && data->Active())
            AddForm(owner);
    }
}

void TSkinManage::activeSwitched(TSkinData *data, bool on)
{
    setCurrentSkinData(data);
    // SetAction runs before setActive. So a first switch-on while inactive only sets enabled and
    // queues nothing; later actions go through the timer.
    SetAction(on ? Activate : Deactivate, TSkinData::DeferredInterval);
    if (on && data->SkinFormtype() == sfMainform)
        setActive(true);
}

void TSkinManage::skinApplied(TSkinData *data)
{
    setCurrentSkinData(data);
    // The windows show the new skin at once, and only then: the deferred
    // action re-attaches the controls and announces the change.
    ReloadForms(data);
    // No skin-change action is queued before the manager is active.
    if (m_active)
        SetAction(SkinChanged, TSkinData::DeferredInterval);
}

void TSkinManage::remove(TSkinData *data)
{
    // Disconnected first, so none of its signals reach the manager while it is being removed.
    disconnect(data, nullptr, this, nullptr);
    m_datas.removeAll(data);
    if (m_current == data)
        m_current = nullptr;
    // Windows skinned from a component that goes get their own look back.
    for (const auto &form : m_forms) {
        if (form && form->skinData() == data)
            form->Unskin();
    }
    // Purge then drops forms that are finished with or whose window is gone.
    Purge();
    // The application style goes too if it was built from this component.
    if (SkinStyle *style = SkinStyle::current(); style && style->skinData() == data)
        SkinStyle::remove();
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
    // The target is the component that is current at the time of the call, so a later
    // setCurrentSkinData does not change it. While inactive, nothing is started: 1 and 2 set
    // enabled at once, and any other action is never run.
    m_actionData = m_current;
    m_timer.setInterval(interval);
    if (m_active) {
        m_timer.start();
    } else if (action == Activate) {
        m_enabled = true;
    } else if (action == Deactivate) {
        m_enabled = false;
    }
}

void TSkinManage::unskinAll(TSkinData *data)
{
    // Loops over a copy, because removeAll changes m_forms. A null data unskins every form; a form
    // is deleted here only when Unskin returns true.
    Purge();
    const QList<QPointer<TSkinForm>> forms = m_forms;
    for (const auto &form : forms) {
        if (!form || (data && form->skinData() != data))
            continue;
        m_forms.removeAll(form);
        if (form->Unskin())
            delete form.data();
    }
}

void TSkinManage::runAction()
{
    TSkinData *data = m_actionData;
    const int action = m_action;
    m_action = 0;
    // If the component was deleted while the timer ran, its guard is null and the action is
    // dropped.
    if (!data)
        return;
    // Enabled is switched even without the hook, so AddForm follows it for windows seen later.
    if (action == Activate)
        m_enabled = true;
    else if (action == Deactivate)
        m_enabled = false;
    if (m_hooked) {
        // A component for one form skins only its owner's window and leaves the application style
        // alone. Any other component skins every visible top-level window and installs the style.
        const bool onlyThis = data->SkinFormtype() == sfOnlyThisForm;
        if (action == Activate) {
            Purge();
            if (onlyThis) {
                if (auto *owner = qobject_cast<QWidget *>(data->parent()))
                    AddFormByControl(owner->window());
            } else {
                const QWidgetList windows = QApplication::topLevelWidgets();
                for (auto it = windows.rbegin(); it != windows.rend(); ++it)
                    AddFormByControl(*it);
                SkinStyle::install(data);
            }
        } else if (action == Deactivate) {
            unskinAll(onlyThis ? data : nullptr);
            if (!onlyThis)
                SkinStyle::remove();
        } else if (action == SkinChanged) {
            // The style is rebuilt only when it belongs to another component, and every widget is
            // then repainted with it. reskinControls then re-attaches the controls if the style is
            // this component's.
            if (SkinStyle *style = SkinStyle::current(); style && style->skinData() != data) {
                SkinStyle::install(data);
                for (QWidget *w : QApplication::allWidgets())
                    w->update();
            }
            reskinControls(data);
        }
    }
    // Cleared before DoSkinChanged, so a handler that calls SetAction keeps the new target it
    // sets.
    m_actionData = nullptr;
    data->DoSkinChanged();
}

void TSkinManage::AddFormByControl(QWidget *form)
{
    if (form && form->isVisible() && form->isWindow())
        AddForm(form);
}

bool TSkinManage::AddForm(QWidget *window)
{
    // Refused while disabled; for a window that already has a live form; for a window that is not
    // a skinnable top-level type, or has no size; for one whose skinTag property is 99; for one
    // that ShouldSkin rejects; and when its component is missing or still parsing.
    if (!m_enabled || !window)
        return false;
    Purge();
    if (FindForm(window))
        return false;
    if (!window->isWindow() || !skinnableType(window))
        return false;
    if (window->width() <= 0 || window->height() <= 0)
        return false;
    if (window->property("skinTag").toInt() == 99)
        return false;
    const QString className = QString::fromLatin1(window->metaObject()->className());
    if (!ShouldSkin(window, className))
        return false;
    TSkinData *data = FindSkinData(window);
    if (!data || data->isParsing())
        return false;
    // Components for one form skin only their window, so only the others install the application
    // style.
    if (data->SkinFormtype() != sfOnlyThisForm)
        SkinStyle::install(data);
    auto *form = new TSkinForm(window, data, this);
    m_forms << form;
    form->attach();
    return true;
}

bool TSkinManage::ShouldSkin(const QWidget *window, const QString &className) const
{
    // With no current component, every window qualifies. Otherwise, a class name containing
    // "preview" in any letter case needs the xoPreview option, and the component's DoFormSkin has
    // the last word.
    Q_UNUSED(window)
    if (m_current) {
        if (className.toLower().contains(QLatin1String("preview")) && !(m_current->Options() & skinOption(xoPreview)))
            return false;
        if (!m_current->DoFormSkin(className))
            return false;
    }
    return true;
}

TSkinData *TSkinManage::FindSkinData(const QWidget *window) const
{
    // Order of preference: a one-form component owned by this window, then a dialog component for
    // a standard dialog, then a main-window component, else the first one registered. Within each
    // kind the last match wins, because every match overwrites found.
    const QList<TSkinData *> datas = skinDatas();
    TSkinData *found = nullptr;
    for (TSkinData *d : datas) {
        if (d->SkinFormtype() == sfOnlyThisForm && d->parent() == window)
            found = d;
    }
    if (!found && SkinIsStandardDialog(window)) {
        for (TSkinData *d : datas) {
            if (d->SkinFormtype() == sfDialog)
                found = d;
        }
    }
    if (!found) {
        for (TSkinData *d : datas) {
            if (d->SkinFormtype() == sfMainform)
                found = d;
        }
    }
    if (!found && !datas.isEmpty())
        found = datas.first();
    return found;
}

TSkinForm *TSkinManage::FindForm(const QWidget *window) const
{
    for (const auto &form : m_forms) {
        // Finished forms are ignored, so a window whose form is finishing can be given a new one.
        if (form && form->lifeState() != TSkinForm::FinishedWith && form->window() == window)
            return form;
    }
    return nullptr;
}

void TSkinManage::RemoveForm(TSkinForm *form)
{
    m_forms.removeAll(form);
}

QList<TSkinForm *> TSkinManage::forms() const
{
    QList<TSkinForm *> out;
    for (const auto &form : m_forms) {
        if (form && form->lifeState() != TSkinForm::FinishedWith)
            out << form.data();
    }
    return out;
}

void TSkinManage::ReloadForms(TSkinData *data)
{
    Purge();
    const QList<QPointer<TSkinForm>> forms = m_forms;
    for (const auto &form : forms) {
        if (form && form->lifeState() != TSkinForm::FinishedWith && form->skinData() == data)
            form->ReloadSkinData();
    }
}

void TSkinManage::reskinControls(TSkinData *data)
{
    if (SkinStyle *style = SkinStyle::current(); style && style->skinData() == data)
        style->reskin();
}

void TSkinManage::Reskin(TSkinData *data)
{
    reskinControls(data);
    ReloadForms(data);
}

void TSkinManage::Purge()
{
    // Walks backwards, so removeAt never shifts entries that are still to be visited. A null guard
    // is simply removed; a finished form, or one whose window is gone, is removed and deleted
    // later.
    for (qsizetype i = m_forms.size() - 1; i >= 0; --i) {
        TSkinForm *form = m_forms.at(i);
        if (!form) {
            m_forms.removeAt(i);
        } else if (form->lifeState() == TSkinForm::FinishedWith || !form->window()) {
            m_forms.removeAt(i);
            form->deleteLater();
        }
    }
}

QWidget *TSkinManage::mainForm() const
{
    // Only the first main-window component counts. The result is its owner's top-level window, or
    // null when the owner is not a widget.
    for (const auto &d : m_datas) {
        if (d && d->SkinFormtype() == sfMainform) {
            auto *owner = qobject_cast<QWidget *>(d->parent());
            return owner ? owner->window() : nullptr;
        }
    }
    return nullptr;
}

bool TSkinManage::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // An Alt key taken by the main window's skinned menu bar is consumed; every other event goes
    // on.
    if (type == QEvent::KeyPress && m_enabled && watched->isWidgetType() &&
        SkinForwardMenuKey(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event)))
        return true;
    if ((type == QEvent::Show || type == QEvent::WindowActivate) && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow()) {
            // Seen also while nothing is skinned: a skin switched on later
            // than the first activation then runs at once.
            if (type == QEvent::WindowActivate && !m_active)
                m_active = true;
            // Shown and activated windows are offered to AddForm, which ignores windows that
            // already have a form.
            if (m_enabled)
                AddForm(w);
        }
    }
    return QObject::eventFilter(watched, event);
}
