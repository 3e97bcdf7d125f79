#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

namespace Ui {
class PreviewProgress;
}

// The topmost window that echoes the converted lines while the HTML preview
// is built, without caption buttons: a memo of the page lines and a progress bar, on dark blue.
class PreviewProgress : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewProgress(QWidget *parent = nullptr);
    ~PreviewProgress() override;

    void addLine(const QString &line);
    // The bar follows the last line added, and is drawn with it.
    void setProgress(int position, int maximum);
    // The run is over: the last lines are drawn, under the caption.
    void finish(const QString &caption);

protected:
    // The window lasts as long as its run: the user cannot close it.
    void closeEvent(QCloseEvent *e) override;

private:
    // Lets the window draw its new lines and position no more often than the
    // eye follows: the waits between lines would draw it at every line.
    void pace();
    void setDrawing(bool on);
    // Once the memo is full, the lines added between two drawings wait here
    // and reach it together, in the drawing's turn: the memo lays out a line
    // and the one before it at every addition.
    void showLines();

    Ui::PreviewProgress *m_ui;
    QElapsedTimer m_drawn;
    QStringList m_lines;
};
