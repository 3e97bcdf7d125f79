#include "print/tpreview.h"

#include "controls/pngimagelist.h"
#include "controls/richedit.h"
#include "platform/desktop.h"
#include "platform/documentfile.h"
#include "platform/printer.h"
#include "print/boardprinting.h"
#include "print/paperpreview.h"
#include "print/pdfsave.h"
#include "print/printdialog.h"
#include "print/printpreview.h"
#include "print/thumbnailpreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>

#include <utility>

namespace {

const QString PreviewCaption = QStringLiteral(" - Aperçu avant impression ");
const QString CreatingPages = QStringLiteral(" - Création pages...");
const QString PreparingPrint = QStringLiteral(" - Préparation de l'impression...");
const QString PrintProgressFormat = QStringLiteral("%1 - Impression page %2 sur %3 (%%4 effectué)...");
const QString HelpTitle = QStringLiteral("Pastelmoirine et son aperçu avant impression...");
const QString HelpText = QStringLiteral("  RACCOURCIS\r\n\r\n"
                                        "- Flèche pointant vers la droite  = augmentation zoom.\r\n"
                                        "- Flèche pointant vers la gauche = diminution zoom.\r\n\r\n"
                                        "Après avoir cliqué sur une vignette à gauche :\r\n"
                                        "- Flèche pointant vers le bas  = page suivante.\r\n"
                                        "- Flèche pointant vers le haut = page précédente.");
const QString NoPrinter = QStringLiteral("Aucune imprimante n'est installée.");
const QString NoSuchPages = QStringLiteral("Aucune des pages demandées n'existe : rien n'a été imprimé.");

// How long pages are made between two turns of the events: the window
// shows the pages made and answers keys and clicks that often, and the
// making is not slowed by a repaint at every page.
constexpr int PumpInterval = 50;

// Keys and clicks reach the window while its pages are made: it is modal,
// and the board is read-only until they are done.
void pumpMessages()
{
    QCoreApplication::processEvents();
}

// The board is read-only and white while its pages are drawn, and gets its
// colour and editing back however the drawing ends.
class BoardDuringLayout
{
public:
    BoardDuringLayout(TRichEdit *board, QLabel *memory) : m_board(board), m_memory(memory)
    {
        if (!m_board)
            return;
        QPalette palette = m_memory->palette();
        palette.setColor(QPalette::Window, m_board->color());
        m_memory->setPalette(palette);
        m_readOnly = m_board->isReadOnly();
        m_board->setReadOnly(true);
        m_board->setColor(Qt::white);
    }
    ~BoardDuringLayout()
    {
        if (!m_board)
            return;
        m_board->setColor(m_memory->palette().color(QPalette::Window));
        m_board->setReadOnly(m_readOnly);
    }
    BoardDuringLayout(const BoardDuringLayout &) = delete;
    BoardDuringLayout &operator=(const BoardDuringLayout &) = delete;

private:
    QPointer<TRichEdit> m_board;
    QLabel *m_memory;
    bool m_readOnly = false;
};

// The board as saved, never shown: a plain text in it is laid out by lines,
// that is only where drawn, never. The rich-text layout would lay the whole
// copy out from a timer while the pages are made, answering no key meanwhile.
class HiddenCopy : public TRichEdit
{
public:
    explicit HiddenCopy(QWidget *parent) : TRichEdit(parent) { setLineLayoutForPlainText(true); }
};

} // namespace

TPreView::TPreView(TRichEdit *board, const QString &temporaryFile, const TPngImageList *images, QWidget *parent,
                   const QMargins &margins)
    : QDialog(parent), m_board(board), m_temporaryFile(temporaryFile), m_margins(margins)
{
    setupUi(this);
    bindHandlers();
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    RichEdit = new HiddenCopy(this);
    RichEdit->setObjectName(QStringLiteral("RichEdit"));
    RichEdit->hide();
    lblMemColor = new QLabel(this);
    lblMemColor->setObjectName(QStringLiteral("lblMemColor"));
    lblMemColor->hide();

    QFont tabs(QStringLiteral("Arial"));
    tabs.setPixelSize(19);
    tabs.setBold(true);
    PageNavigator->setFont(tabs);
    PageNavigator->setExpanding(false);
    PageNavigator->setUsesScrollButtons(true);
    ThumbnailPreview->setPrintPreview(PrintPreview);
    TPaperPreviewOptions thumbnailPaper;
    thumbnailPaper.Assign(*ThumbnailPreview->PaperView());
    thumbnailPaper.setShadowWidth(1);
    ThumbnailPreview->setPaperView(thumbnailPaper);
    PrintPreview->setScrollMargins(10, 10);
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(11);
    PrintPreview->setFont(small);
    TPaperPreviewOptions paper;
    paper.Assign(*PrintPreview->PaperView());
    paper.setBorderColor(QColor(0, 0, 128));
    paper.setShadowWidth(4);
    PrintPreview->setPaperView(paper);
    PrintPreview->setPrintableAreaColor(Qt::black);
    PrintPreview->PrintJobTitle = QStringLiteral("TPrintPreview Sample Print");
    PrintPreview->UsePrinterOptions = true;
    if (images)
        images->applyTo(this);

    connect(PageNavigator, &QTabBar::currentChanged, this, &TPreView::PageNavigatorChange);
    connect(PrintPreview, &TPrintPreview::OnChange, this, &TPreView::PrintPreviewChange);
    connect(PrintPreview, &TPrintPreview::OnBeginDoc, this, &TPreView::PrintPreviewBeginDoc);
    connect(PrintPreview, &TPrintPreview::OnEndDoc, this, &TPreView::PrintPreviewEndDoc);
    // Pages that could not all be made end as made pages do.
    connect(PrintPreview, &TPrintPreview::OnAbort, this, [this] {
        if (PrintPreview->State() == psCreating)
            PrintPreviewEndDoc();
    });
    connect(PrintPreview, &TPrintPreview::OnBeforePrint, this, &TPreView::PrintPreviewBeforePrint);
    connect(PrintPreview, &TPrintPreview::OnAfterPrint, this, &TPreView::PrintPreviewAfterPrint);
    connect(PrintPreview, &TPrintPreview::OnPrintProgress, this, &TPreView::PrintPreviewPrintProgress);
    connect(PrintPreview, &TPrintPreview::OnError, this, &TPreView::printError);

    // Left and Right zoom, whichever part of the window has the keyboard.
    for (const auto &[key, name] : {std::pair{Qt::Key_Left, "zoomOutKey"}, std::pair{Qt::Key_Right, "zoomInKey"}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setObjectName(QLatin1String(name));
        connect(shortcut, &QShortcut::activated, this, [this, key] { FormKeyDown(key); });
    }

    // Centred on the screen, whatever window opened it.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    FormCreate();
}

void TPreView::bindHandlers()
{
    m_bindings << connect(btnZoomNot, &QToolButton::clicked, this, &TPreView::btnZoomNotClick);
    m_bindings << connect(btnZoomPlus, &QToolButton::clicked, this, &TPreView::btnZoomPlusClick);
    m_bindings << connect(btnZoomOut, &QToolButton::clicked, this, &TPreView::btnZoomOutClick);
    m_bindings << connect(btnPDF, &QToolButton::clicked, this, &TPreView::btnPDFClick);
    m_bindings << connect(btnPrintConfig, &QToolButton::clicked, this, &TPreView::btnPrintConfigClick);
    m_bindings << connect(btnPrintDirect, &QToolButton::clicked, this, &TPreView::btnPrintDirectClick);
    m_bindings << connect(btnAidePreview, &QToolButton::clicked, this, &TPreView::btnAidePreviewClick);
}

TPreView::~TPreView()
{
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

QString TPreView::baseCaption() const
{
    return QCoreApplication::applicationName() + PreviewCaption;
}

void TPreView::FormCreate()
{
    PrintPreview->setZoomState(zsZoomToFit);
    // The pages come from the board itself, made once the window shows
    // (RenderRichEdit); this copy is the board as saved.
    if (!m_temporaryFile.isEmpty()) {
        QFile file(m_temporaryFile);
        const bool rtf = file.open(QIODevice::ReadOnly) && file.read(5) == "{\\rtf";
        file.close();
        RichEdit->setPlainTextMode(!rtf);
        DocumentFile::load(m_temporaryFile, rtf ? DocumentFile::Kind::Rtf : DocumentFile::Kind::PlainText,
                           RichEdit->document());
    }
}

void TPreView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is up before its pages are made: it shows them as they
    // come, and Escape or its close button stop the making.
    if (!std::exchange(m_renderQueued, true))
        QMetaObject::invokeMethod(this, &TPreView::RenderRichEdit, Qt::QueuedConnection);
}

void TPreView::done(int result)
{
    if (m_creating)
        m_stopCreating = true;
    QDialog::done(result);
}

void TPreView::RenderRichEdit()
{
    if (m_creating)
        return;
    if (!m_board) {
        m_pagesMade = true;
        return;
    }
    struct Making
    {
        TPreView *window;
        explicit Making(TPreView *w) : window(w) { window->m_creating = true; }
        ~Making()
        {
            window->m_creating = false;
            window->m_stopCreating = false;
            window->m_pagesMade = true;
        }
    } making(this);
    BoardDuringLayout guard(m_board, lblMemColor);
    PrintPreview->setUnits(mmHiMetric);
    if (!PrintPreview->BeginDoc())
        return;
    struct EndDocument
    {
        TPrintPreview *preview;
        ~EndDocument() { preview->EndDoc(); }
    } end{PrintPreview};
    QRect rect(QPoint(m_margins.left(), m_margins.top()),
               QSize(PrintPreview->PaperWidth() - m_margins.left() - m_margins.right(),
                     PrintPreview->PaperHeight() - m_margins.top() - m_margins.bottom()));
    TUnits rectUnits = mmHiMetric;
    // On the paper of a printer, the text takes the page rectangle that the
    // board's printing takes there inside the same margins, to the printer's
    // pixel: the pages are those Ctrl+P prints, also where a line ends a few
    // twips above a page's foot or a word a few twips before a line's end.
    const PrinterDevice *printer = PrintPreview->UsePrinterOptions ? Printers::current() : nullptr;
    if (printer) {
        const int dpiX = printer->logPixelsX();
        const int dpiY = printer->logPixelsY();
        if (const std::optional<QRect> pixels = BoardPrinting::pageRectFromMargins(
                m_margins, printer->physicalOffset(), dpiX, dpiY, printer->printableSize())) {
            // From the sheet's corner, where the preview's pages begin.
            rect = BoardPrinting::twipsOf(pixels->translated(printer->physicalOffset()), dpiX, dpiY);
            rectUnits = mmTWIPS;
        }
    }
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    int offset = 0;
    QElapsedTimer sincePump;
    sincePump.start();
    bool firstShown = false;
    while (offset >= 0 && m_board) {
        if (PrintPreview->PaintRichText(rect, rectUnits, m_board->document(), m_board->fontColor(), 1, &offset) == 0)
            break;
        // A page goes to the others when the next one begins.
        if (offset >= 0 && !PrintPreview->NewPage())
            break;
        // The first page is shown as soon as it is made, the others as they come.
        if ((!firstShown && PrintPreview->TotalPages() > 0) || sincePump.hasExpired(PumpInterval)) {
            firstShown = true;
            syncTabs();
            pumpMessages();
            sincePump.restart();
        }
        // Closed meanwhile: the pages made so far go with the window.
        if (m_stopCreating || !m_board) {
            PrintPreview->Abort();
            return;
        }
    }
}

void TPreView::PageNavigatorChange(int NewTab)
{
    if (NewTab >= 0)
        PrintPreview->setCurrentPage(NewTab + 1);
}

void TPreView::PrintPreviewChange()
{
    // While pages are made, the tabs follow them at each turn of the events
    // and at the end, not at each page.
    if (!m_creating)
        syncTabs();
    if (PrintPreview->State() == psReady)
        enablePrintConfig();
}

void TPreView::syncTabs()
{
    const QSignalBlocker block(PageNavigator);
    const int total = PrintPreview->TotalPages();
    // The tab bar lays its tabs out again at each tab added, shown or not:
    // it measures each tab once (PageTabBar), so that a layout costs little
    // beside the page the tab stands for.
    while (PageNavigator->count() < total)
        PageNavigator->addTab(QString::number(PageNavigator->count() + 1));
    while (PageNavigator->count() > total)
        PageNavigator->removeTab(PageNavigator->count() - 1);
    PageNavigator->setCurrentIndex(PrintPreview->CurrentPage() - 1);
}

void TPreView::enablePrintConfig()
{
    btnPrintConfig->setEnabled(PrintPreview->PrinterInstalled() && PrintPreview->TotalPages() > 0);
}

void TPreView::PrintPreviewBeginDoc()
{
    setWindowTitle(baseCaption() + CreatingPages);
    btnPrintConfig->setEnabled(false);
    // Keys and clicks reach the window while the pages are made: nothing is
    // printed or exported from half a document.
    btnPrintDirect->setEnabled(false);
    btnPDF->setEnabled(false);
}

void TPreView::PrintPreviewEndDoc()
{
    syncTabs();
    setWindowTitle(baseCaption());
    enablePrintConfig();
    btnPrintDirect->setEnabled(true);
    btnPDF->setEnabled(true);
}

void TPreView::PrintPreviewBeforePrint()
{
    if (!m_waitCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_waitCursor = true;
    setWindowTitle(baseCaption() + PreparingPrint);
    btnPrintConfig->setEnabled(false);
}

void TPreView::PrintPreviewAfterPrint()
{
    setWindowTitle(baseCaption());
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
    m_waitCursor = false;
    enablePrintConfig();
}

void TPreView::PrintPreviewPrintProgress(int PageNo, int Progress, bool &AbortIt)
{
    Q_UNUSED(AbortIt)
    setWindowTitle(PrintProgressFormat.arg(QCoreApplication::applicationName())
                       .arg(PageNo)
                       .arg(PrintPreview->TotalPages())
                       .arg(Progress));
    repaint();
}

void TPreView::btnZoomNotClick()
{
    PrintPreview->setZoomState(zsZoomToHeight);
}

void TPreView::btnZoomPlusClick()
{
    PrintPreview->setZoom(PrintPreview->Zoom() + PrintPreview->ZoomStep());
}

void TPreView::btnZoomOutClick()
{
    PrintPreview->setZoom(PrintPreview->Zoom() - PrintPreview->ZoomStep());
}

void TPreView::btnPDFClick()
{
    if (m_board)
        PdfSave::exportBoard(this, m_board, m_temporaryFile, PdfFolder);
}

void TPreView::btnPrintConfigClick()
{
    QPageRanges ranges;
    if (PrintPreview->State() != psReady || !PrintDialog::run(this, QStringLiteral("PrinterSetupDialog"), &ranges))
        return;
    if (ranges.isEmpty()) {
        PrintPreview->Print();
        return;
    }
    TIntegerList pages;
    for (int page = 1; page <= PrintPreview->TotalPages(); ++page)
        if (ranges.contains(page))
            pages.Add(page);
    if (pages.isEmpty())
        printError(NoSuchPages);
    else
        PrintPreview->PrintPagesEx(pages);
}

void TPreView::btnPrintDirectClick()
{
    if (!PrintPreview->PrinterInstalled()) {
        printError(NoPrinter);
        return;
    }
    PrintPreview->Print();
}

void TPreView::btnAidePreviewClick()
{
    Desktop::messageBox(this, HelpText, HelpTitle, Desktop::Buttons::Ok, Desktop::Icon::Information);
}

void TPreView::printError(const QString &message)
{
    Desktop::messageBox(this, message, HelpTitle, Desktop::Buttons::Ok, Desktop::Icon::Error);
}

void TPreView::FormKeyDown(int key)
{
    if (key == Qt::Key_Left)
        btnZoomOutClick();
    else if (key == Qt::Key_Right)
        btnZoomPlusClick();
}
