#include "print/printdialog.h"

#include "platform/printer.h"

#include <QDialogButtonBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace PrintDialog {

namespace {

bool runDialog(QWidget *parent, const QString &objectName, QPageRanges *pages, bool setUpOnly)
{
    PrinterDevice *current = Printers::current();
    if (!current)
        return false;
    // The fake printer of the tests is none of the print service's.
    const bool fake = !qEnvironmentVariableIsEmpty(Printers::FakePrinterVariable);
    QPrinter printer(QPrinter::HighResolution);
    if (!fake)
        printer.setPrinterName(current->name());
    const PrinterDeviceMode mode = current->deviceMode();
    if ((mode.Fields & PrinterDeviceMode::dmPaperSize) && QPageSize::id(mode.PaperSize) != QPageSize::Custom)
        printer.setPageSize(QPageSize(QPageSize::id(mode.PaperSize)));
    printer.setPageOrientation(mode.Orientation == PrinterDeviceMode::DmOrientLandscape ? QPageLayout::Landscape
                                                                                        : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(objectName);
    // The text goes to a printer; a file is the PDF command's work.
    dialog.setOptions(setUpOnly ? QAbstractPrintDialog::PrintDialogOptions() : QAbstractPrintDialog::PrintPageRange);
    if (setUpOnly) {
        dialog.setWindowTitle(QStringLiteral("Configuration de l'impression"));
        // Confirming a set-up prints nothing: its button must not say it does.
        if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
            if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!fake && !printer.printerName().isEmpty() && !Printers::select(printer.printerName()))
        return false;
    PrinterDevice *chosen = Printers::current();
    if (!chosen)
        return false;
    PrinterDeviceMode next = chosen->deviceMode();
    const QPageLayout layout = printer.pageLayout();
    next.Fields |= PrinterDeviceMode::dmOrientation;
    next.Orientation = layout.orientation() == QPageLayout::Landscape ? PrinterDeviceMode::DmOrientLandscape
                                                                      : PrinterDeviceMode::DmOrientPortrait;
    if (layout.pageSize().windowsId() > 0 && layout.pageSize().id() != QPageSize::Custom) {
        next.Fields |= PrinterDeviceMode::dmPaperSize | PrinterDeviceMode::dmFormName;
        next.PaperSize = layout.pageSize().windowsId();
        next.FormName = layout.pageSize().name();
    }
    chosen->setDeviceMode(next);
    chosen->applyJobSettings(printer);
    if (pages)
        *pages = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    return true;
}

} // namespace

bool run(QWidget *parent, const QString &objectName, QPageRanges *pages)
{
    return runDialog(parent, objectName, pages, false);
}

bool setUp(QWidget *parent, const QString &objectName)
{
    return runDialog(parent, objectName, nullptr, true);
}

} // namespace PrintDialog
