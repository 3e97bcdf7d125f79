#pragma once

#include <QMargins>
#include <QRect>

class QWidget;
class TRichEdit;
class TWkPageSetupDialog;

// The board's printing as the main window's commands run it: the page setup
// ("Mise en page") and the page it gives the printing, the printer's setup,
// and printing after the print dialog.
class PrintCommands
{
public:
    // The page setup is the window's, made now with the program's margins.
    explicit PrintCommands(QWidget *window);

    TWkPageSetupDialog *pageSetupDialog() const { return PageSetupDialog1; }
    // The board's page rectangle in printer pixels; empty until a page setup
    // is confirmed (the printer's whole printable area).
    QRect pageRect() const { return PageRect; }
    // The margins the preview lays the text out in: those the page rectangle
    // was made from, once a page setup gave one, so that the preview and the
    // printing agree.
    QMargins previewMargins() const;

    void pageSetup();
    void printerSetup();
    void print(TRichEdit *board);

private:
    QWidget *m_window;
    TWkPageSetupDialog *PageSetupDialog1;
    QRect PageRect;
    // What PageRect was made from: a page setup refused by the printer leaves
    // both, while the dialog keeps what was asked for.
    QMargins m_pageMargins;
};
