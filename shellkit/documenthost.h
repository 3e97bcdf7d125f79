#pragma once

#include <QString>

class QMenu;
class QWidget;
class TRichXP;

// What the document flow (open, save, revert, the recent files and the note
// strip) sees of the window that holds the board: the board, what shows the
// document under it, the commands whose state follows the document, the note
// strip's commands and indicators, and the window's own work after the board
// changed. The main window fills it in; a test can fill it with a few widgets.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    // The window the questions and the file dialogs belong to; the note
    // strip's command hides it, leaving the strip on screen.
    virtual QWidget *window() const = 0;
    // The board that holds the document.
    virtual TRichXP *board() const = 0;

    // The document's path under the board, or the no-file marker.
    virtual QString shownPath() const = 0;
    virtual void showPath(const QString &path) = 0;
    // The document's size and line count under the board; empty: none.
    virtual void showSize(const QString &text) = 0;
    virtual void setStatusText(int panel, const QString &text) = 0;

    // The "Clic Magique" bar, shown while the document is unsaved.
    virtual bool unsavedShown() const = 0;
    virtual void showUnsaved(bool shown) = 0;

    // The commands whose state follows the document: the save button and
    // menu item, "Rétablir" (its menu and board items together), undo, redo,
    // "Fichiers récents" and "Ouvrir avec".
    enum class Command { SaveButton, SaveItem, Revert, Undo, Redo, RecentFiles, OpenWith };
    virtual void enableCommand(Command command, bool enabled) = 0;

    // The note strip's commands: while it shows, those that hide it, else
    // those that open it.
    virtual void showStripCommands(bool stripShown) = 0;
    // The commands that hide the window, leaving the strip on screen.
    virtual void showHideWindowCommands(bool shown) = 0;
    // How many lines the strip holds: while it holds some, its LED blinks
    // and their count shows beside it; with none, both go.
    virtual void showStripLines(int lines) = 0;
    // The strip was emptied elsewhere: its LED stops and its count goes.
    virtual void stopStripLed() = 0;
    virtual void clearStripLineCount() = 0;
    // The "Fichiers récents" submenu, rebuilt from the list.
    virtual QMenu *recentMenu() const = 0;

    // The board changed with its signals blocked (a load, a revert): the
    // window does what follows any change of it.
    virtual void boardChanged() = 0;
    // The caret moved: its place in the status bar, the cut and copy commands.
    virtual void caretMoved() = 0;
    // Word wrap on, as a revert leaves the board.
    virtual void wrapWords() = 0;
    // Empties the undo ring and greys the undo and redo buttons: the history
    // never crosses a document load or save.
    virtual void resetUndo() = 0;
    // The mascot's greeting ends, as at the user's first move in the board.
    virtual void dismissMascot() = 0;
};
