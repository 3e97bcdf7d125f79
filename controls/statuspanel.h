#pragma once

#include <QLabel>

// A status bar panel for a text that changes often, such as the caret's line
// and column. A label that changes its text has its bar laid out again, and
// the bar then has the whole window laid out again and repainted: on a large
// document that costs more than the key that moved the caret. Once the bar
// has laid the panel out, the panel keeps that size while a new text needs
// the same width, and a new text only repaints it. A text that needs another
// width, or a new font or style, has the bar size the panel again: at least
// its minimum width, the width of its text beyond that, the bar's height.
class StatusPanel : public QLabel
{
    Q_OBJECT

public:
    explicit StatusPanel(int minimumWidth, QWidget *parent = nullptr);

    void showText(const QString &text);
    // Whether the panel holds the size the bar gave it.
    bool holdsSize() const { return m_held; }

protected:
    void changeEvent(QEvent *e) override;

private:
    int neededWidth() const;
    void release();

    int m_minimumWidth;
    bool m_held = false;
};
