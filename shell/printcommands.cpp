/*
 * Runs the main window's page setup, printer setup and printing through a PrintCommands that
 * TForm1 keeps in m_print; the TForm1 handlers here only forward to it. pageSetup is the one place
 * that sets PageRect and m_pageMargins. print and previewMargins only read them, so until a
 * confirmed page setup passes the printer check, printing gets an empty rectangle and the preview
 * gets TPreView's default margins. setUpPrinting must run before any of these handlers, since each
 * one dereferences m_print.
 */
#include "shell/printcommands.h"

#include "shell/tform1.h"

#include "controls/richedit.h"
#include "platform/desktop.h"
#include "platform/printer.h"
#include "print/boardprinting.h"
#include "print/printdialog.h"
#include "print/tpreview.h"
#include "print/wkpagesetup.h"

#include <QFileInfo>

namespace {

const QString PrintTitle = QStringLiteral("Pastelmoirine et l'impression...");
const QString NoPrinter = QStringLiteral("Aucune imprimante n'est installée.");
const QString PrintFailed = QStringLiteral("L'impression n'a pas pu se faire.");
const QString NoSuchPages = QStringLiteral("Aucune des pages demandées n'existe : rien n'a été imprimé.");
const QString MarginsOutsidePrinter = QStringLiteral("Ces marges sortent de ce que l'imprimante « %1 » peut imprimer : "
                                                     "les marges de l'impression restent celles d'avant.");

} // namespace

// The dialog is parented to the window, which deletes it; PrintCommands never does. The starting
// margins are only the dialog's values, and PageRect stays empty until a page setup is confirmed.
PrintCommands::PrintCommands(QWidget *window) : m_window(window), PageSetupDialog1(new TWkPageSetupDialog(window))
{
    PageSetupDialog1->setObjectName(QStringLiteral("PageSetupDialog1"));
    PageSetupDialog1->Margin().setValues(QMargins(1200, 2500, 1500, 2500));
}

QMargins PrintCommands::previewMargins() const
{
    // A default-constructed QRect is invalid, so this holds until pageSetup assigns one.
    if (!PageRect.isValid())
        return TPreView::DefaultMargins;
    // Whole millimetres, as the board's printing takes them.
    const QMargins m = m_pageMargins;
    // Integer division drops the remainder: a left margin of 1250 becomes 1200, and a top of 2599
    // becomes 2500.
    return QMargins(m.left() / 100 * 100, m.top() / 100 * 100, m.right() / 100 * 100, m.bottom() / 100 * 100);
}

void TForm1::setUpPrinting()
{
    // Must come before any handler below, since they all go through m_print.
    m_print = std::make_unique<PrintCommands>(this);
}

TWkPageSetupDialog *TForm1::pageSetupDialog() const
{
    return m_print->pageSetupDialog();
}

QRect TForm1::pageRect() const
{
    return m_print->pageRect();
}

void TForm1::PreviewClick()
{
    const QString temporary = m_documents->writeTemporaryFile();
    // With no temporary file, no preview opens.
    if (temporary.isEmpty())
        return;
    // Once the page setup gave the board's printing its page, the preview
    // lays the text out on the same page: the same pages as Ctrl+P prints.
    TPreView PreView(SuperTableau, temporary, PngImageList1, this, m_print->previewMargins());
    PreView.PdfFolder = m_documents->document().folder();
    PreView.exec();
}

void TForm1::mmMisePageClick()
{
    m_print->pageSetup();
}

void TForm1::mmConfigPageClick()
{
    m_print->printerSetup();
}

void TForm1::Printage()
{
    m_print->print(SuperTableau);
}

void PrintCommands::pageSetup()
{
    // A cancelled dialog leaves the page rectangle and its margins as they were.
    if (!PageSetupDialog1->Execute(m_window))
        return;
    const PrinterDevice *printer = Printers::current();
    // Without a printer there is nothing to print inside the margins yet.
    if (!printer)
        return;
    const QMargins margins = PageSetupDialog1->Margin().margins();
    // Turns the margins into printer pixels using the printer's physical offset, resolution and
    // printable size. It gives no value when they do not fit, and the old page is kept.
    const std::optional<QRect> rect = BoardPrinting::pageRectFromMargins(
        margins, printer->physicalOffset(), printer->logPixelsX(), printer->logPixelsY(), printer->printableSize());
    if (!rect) {
        Desktop::messageBox(m_window, MarginsOutsidePrinter.arg(printer->name()), PrintTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Warning);
        return;
    }
    // Both are assigned together, so previewMargins always describes the rectangle the printing
    // uses.
    PageRect = *rect;
    m_pageMargins = margins;
}

// The printer and its paper chosen ahead of printing or laying out pages.
void PrintCommands::printerSetup()
{
    if (!Printers::installed()) {
        Desktop::messageBox(m_window, NoPrinter, PrintTitle, Desktop::Buttons::Ok, Desktop::Icon::Warning);
        return;
    }
    PrintDialog::setUp(m_window, QStringLiteral("PrinterSetupDialog1"));
}

void PrintCommands::print(TRichEdit *board)
{
    // An empty board prints nothing, without a message.
    if (board->document()->isEmpty())
        return;
    if (!Printers::installed()) {
        Desktop::messageBox(m_window, NoPrinter, PrintTitle, Desktop::Buttons::Ok, Desktop::Icon::Warning);
        return;
    }
    QPageRanges pages;
    // A cancelled print dialog prints nothing; otherwise pages holds the range chosen there.
    if (!PrintDialog::run(m_window, QStringLiteral("PrintDialog1"), &pages))
        return;
    PrinterDevice *printer = Printers::current();
    if (!BoardPrinting::print(printer, board->document(), board->fontColor(), PageRect, QString(), pages)) {
        // The printer's own error comes first. Without one, an empty range means the printing
        // failed, and a range means none of its pages existed: asking for pages 5 to 6 of a
        // three-page board gives NoSuchPages.
        QString why = printer ? printer->errorString() : QString();
        if (why.isEmpty())
            why = pages.isEmpty() ? PrintFailed : NoSuchPages;
        Desktop::messageBox(m_window, why, PrintTitle, Desktop::Buttons::Ok, Desktop::Icon::Error);
    }
}
