#pragma once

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
    void setProgress(int position, int maximum);

protected:
    // The window lasts as long as its run: the user cannot close it.
    void closeEvent(QCloseEvent *e) override;

private:
    Ui::PreviewProgress *m_ui;
};
