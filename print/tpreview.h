#pragma once

#include "platform/handlerbindings.h"
#include "ui_tpreview.h"

#include <QDialog>
#include <QMargins>
#include <QPointer>

class QLabel;
class TPngImageList;
class TRichEdit;

// The print preview of the board, modal: on creation it lays the board's own
// text out in pages (7 mm margins, in hundredths of a millimetre) and shows
// them with their thumbnails and one tab per page; it zooms, prints, and
// writes the board to a PDF file.
class TPreView : public QDialog, public Ui::TPreView
{
    Q_OBJECT
public:
    // board: the main window's board, laid out and given back as it was;
    // temporaryFile: the board as just saved, for the PDF; images: the
    // toolbar's pictures (the buttons keep short captions without them).
    // margins: where the text stands on each page, from the sheet's edges,
    // in hundredths of a millimetre (the page setup's, so that the pages are
    // the ones the board's printing makes).
    TPreView(TRichEdit *board, const QString &temporaryFile, const TPngImageList *images, QWidget *parent = nullptr,
             const QMargins &margins = DefaultMargins);
    ~TPreView() override;

    // Hidden: the board as saved in the temporary file, and the board's
    // colour kept while its pages are drawn on white.
    TRichEdit *RichEdit = nullptr;
    QLabel *lblMemColor = nullptr;
    // The folder the PDF dialog opens in.
    QString PdfFolder;

    // The margin of every page side, in hundredths of a millimetre.
    static constexpr int PageMargin = 700;
    static constexpr QMargins DefaultMargins{PageMargin, PageMargin, PageMargin, PageMargin};
    QMargins PageMargins() const { return m_margins; }

    // True once the pages were made (or their making ended), which starts
    // when the window first shows.
    bool PagesMade() const { return m_pagesMade; }

public slots:
    void FormCreate();
    void RenderRichEdit();
    void PageNavigatorChange(int NewTab);
    void PrintPreviewChange();
    void PrintPreviewBeginDoc();
    void PrintPreviewEndDoc();
    void PrintPreviewBeforePrint();
    void PrintPreviewAfterPrint();
    void PrintPreviewPrintProgress(int PageNo, int Progress, bool &AbortIt);
    void btnZoomNotClick();
    void btnZoomPlusClick();
    void btnZoomOutClick();
    void btnPDFClick();
    void btnPrintConfigClick();
    void btnPrintDirectClick();
    void btnAidePreviewClick();

protected:
    // Left and Right zoom, whichever part of the window has the keyboard.
    void FormKeyDown(int key);
    void showEvent(QShowEvent *event) override;
    // Closing the window while its pages are made stops the making.
    void done(int result) override;

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    void enablePrintConfig();
    // One tab a page, the current page's selected.
    void syncTabs();
    void printError(const QString &message);
    QString baseCaption() const;

    QPointer<TRichEdit> m_board;
    QString m_temporaryFile;
    QMargins m_margins;
    bool m_waitCursor = false;
    bool m_renderQueued = false;
    bool m_creating = false;
    bool m_stopCreating = false;
    bool m_pagesMade = false;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};
