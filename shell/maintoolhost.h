#pragma once

#include "markup/toolhost.h"

class TForm1;

// The main window as the markup tool windows see it: its board, its dialect
// items, the commands that open them, and its settings file for their places.
class MainToolHost final : public ToolHost
{
public:
    explicit MainToolHost(TForm1 &window) : m_window(window) {}

    TRichEdit *board() const override;
    Dialect dialect() const override;
    Dialect previewDialect() const override;
    void setToolCommandsEnabled(Tool tool, bool enabled) override;
    void insertTag(TagSlot slot) override;
    void openHyperlinkBuilder() override;
    void keepUndoSnapshot() override;
    void restoreWindowPlace(QWidget *window, Keep keep) override;
    void saveWindowPlace(QWidget *window, Keep keep) override;
    QString settingsFile() const override;

private:
    TForm1 &m_window;
};
