#pragma once

#include "markup/dialects.h"

#include <QString>

#include <functional>

class QWidget;
class TRichEdit;
enum class TagSlot;

// What the markup tool windows see of the window that holds the board. The
// main window fills it in and registers it for as long as it lives; a tool
// window asks for it each time, since it may outlive the main window by a
// few events while both close.
class ToolHost
{
public:
    // The tool windows whose opening commands are greyed while they are open.
    enum class Tool { MarkupToolbar, HyperlinkBuilder, ImageChest };

    virtual ~ToolHost();

    virtual TRichEdit *board() const = 0;
    // The dialect whose spellings the markup follows.
    virtual Dialect dialect() const = 0;
    // The dialect a preview converts in: VRNews counts as soon as its item is
    // checked, as only it changes the conversion.
    virtual Dialect previewDialect() const = 0;
    // Enables or greys the menu item and the button that open the tool.
    virtual void setToolCommandsEnabled(Tool tool, bool enabled) = 0;
    // Puts BBCodeOpenTag/BBCodeCloseTag around the board's selection, or one
    // of them at the caret in turn, for the toggle slot.
    virtual void insertTag(TagSlot slot) = 0;
    virtual void openHyperlinkBuilder() = 0;
    // Keeps the board as it stands in the undo ring, before a tool changes it.
    virtual void keepUndoSnapshot() = 0;
    // What a tool window keeps of its place in the settings file, under its
    // object name: Left and Top, or also Height and Width.
    enum class Keep { Place, Bounds };
    virtual void restoreWindowPlace(QWidget *window, Keep keep) = 0;
    virtual void saveWindowPlace(QWidget *window, Keep keep) = 0;
    // The settings file, for the tools' own keys.
    virtual QString settingsFile() const = 0;

    // The registered host, or null outside the main window's life.
    static ToolHost *current();
    static void setCurrent(ToolHost *host);

    // A tool window's setVisible around its base one. Shown, the window takes
    // its place first, so that it is created where it belongs: moved from
    // showEvent, it would exist first at the screen's corner and the window
    // manager could report that place last. It is kept there once framed.
    static void setToolVisible(QWidget *window, bool visible, const std::function<void(bool)> &baseSetVisible,
                               Keep keep = Keep::Place);
};
