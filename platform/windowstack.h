#pragma once

#include <QList>

class QWidget;

namespace WindowStack {

// Starts following the order in which top-level windows come to the front:
// each time one is shown or activated it goes before the others. Windows that
// keep the keyboard elsewhere (a tip, a toolbar) come forward only by being
// shown, so activation alone cannot tell. Calling it again does nothing.
void follow();

// Of the windows given, the one the user sees in front: among the visible
// ones, a window kept on top stands before the others, and within each layer
// the one that came forward last. Null when none is visible.
QWidget *frontmost(const QList<QWidget *> &windows);

} // namespace WindowStack
