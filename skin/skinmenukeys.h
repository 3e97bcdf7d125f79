#pragma once

class QKeyEvent;
class QWidget;

// Alt and an item's letter, pressed in a skinned secondary window that has no
// use for it, opens that item of the main window's skinned menu bar, as it
// would in the main window. True when the key was taken for that: the window's
// own mnemonics never get here, they were matched before the key was sent.
bool SkinForwardMenuKey(QWidget *receiver, const QKeyEvent *key);
