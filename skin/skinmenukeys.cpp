/*
 * Lets Alt plus a letter or digit, pressed in another skinned window, open the matching item of
 * the main window's skinned menu bar. SkinForwardMenuKey is called from the manager's event
 * filter. It works out the typed character, checks that both windows have form skin objects and
 * that no modal window is up, and looks the character up among the bar's mnemonics. The item found
 * is then opened from a zero-delay timer.
 */
#include "skinmenukeys.h"

#include "skinform.h"
#include "skinmanager.h"
#include "skinstyle.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace {

// The character of Alt + a key: what the key types, else the key's own letter.
QChar typedChar(const QKeyEvent *key)
{
    const QString text = key->text();
    // The typed text comes first, so the keyboard layout's own character counts. Key_A..Key_Z and
    // Key_0..Key_9 equal their ASCII codes, so the key code gives the character when the text is
    // empty or not a letter or digit.
    if (!text.isEmpty() && text.at(0).isLetterOrNumber())
        return text.at(0);
    const int k = key->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return QChar(k);
    return QChar();
}

QMenuBar *skinnedBarOf(QWidget *form)
{
    const SkinStyle *style = SkinStyle::current();
    if (!style)
        return nullptr;
    // Only direct children count, and only a visible bar that the current style paints as a menu
    // bar.
    for (QMenuBar *bar : form->findChildren<QMenuBar *>(Qt::FindDirectChildrenOnly)) {
        const SkinControlState *s = style->state(bar);
        if (bar->isVisible() && s && s->kind == SkinKind::MenuBar && s->paintOn)
            return bar;
    }
    return nullptr;
}

QAction *itemFor(const QMenuBar *bar, QChar c)
{
    // Both the character and each item's mnemonic go through QKeySequence, so they are compared as
    // Qt key codes whatever their case.
    const Qt::Key wanted = QKeySequence(QString(c.toUpper()))[0].key();
    for (QAction *a : bar->actions()) {
        if (!a->isVisible() || !a->isEnabled() || a->isSeparator())
            continue;
        const QKeySequence accel = QKeySequence::mnemonic(a->text());
        if (!accel.isEmpty() && accel[0].key() == wanted)
            return a;
    }
    return nullptr;
}

} // namespace

bool SkinForwardMenuKey(QWidget *receiver, const QKeyEvent *key)
{
    // Only Alt alone is taken, with or without the keypad flag, and only when a manager already
    // exists; none is created here.
    if (!receiver || (key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || !TSkinManage::exists())
        return false;
    const QChar c = typedChar(key);
    if (c.isNull())
        return false;
    TSkinManage *manager = TSkinManage::instance();
    QWidget *window = receiver->window();
    QWidget *main = manager->mainForm();
    // A modal window keeps its keys; the main window's own bar already has them.
    if (!main || window == main || window->isModal() || QApplication::activeModalWidget() ||
        !manager->FindForm(window) || !manager->FindForm(main))
        return false;
    QMenuBar *bar = skinnedBarOf(main);
    QAction *item = bar ? itemFor(bar, c) : nullptr;
    if (!item)
        return false;
    // Opened once the key is done with, as a click on the item would.
    QTimer::singleShot(0, bar, [bar = QPointer<QMenuBar>(bar), item = QPointer<QAction>(item)] {
        // The pointers are guarded, because the bar or the item may be gone, or the item disabled,
        // by the time the timer fires.
        if (bar && item && item->isEnabled() && item->isVisible())
            bar->setActiveAction(item);
    });
    return true;
}
