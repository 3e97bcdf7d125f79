#include "print/printdialog.h"

#include "platform/printer.h"

#include <QChildEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace PrintDialog {

namespace {

// Qt's print dialog makes its paper page (under "Propriétés") only when the
// user first opens it or when the dialog is confirmed, and that page starts on
// the queue's default paper and orientation whatever the dialog's printer was
// given. This keeper shows the printer's own paper and orientation on that
// page when it opens, and tells whether the user saw it at all: if not, the
// paper that the dialog hands back is the queue's default, not a choice.
class PaperKeeper : public QObject
{
public:
    PaperKeeper(QPrintDialog *dialog, const QPageSize &paper, QPageLayout::Orientation orientation)
        : m_dialog(dialog), m_paper(paper), m_orientation(orientation)
    {
        dialog->installEventFilter(this);
    }

    bool paperPageSeen() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_dialog && event->type() == QEvent::ChildAdded) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
        } else if (watched != m_dialog && event->type() == QEvent::Show) {
            if (auto *combo = watched->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))) {
                if (!m_seen)
                    showPaper(static_cast<QWidget *>(watched), combo);
                m_seen = true;
            }
        }
        return false;
    }

private:
    void showPaper(QWidget *page, QComboBox *combo)
    {
        for (int i = 0; i < combo->count(); ++i) {
            const QPageSize size = combo->itemData(i).value<QPageSize>();
            if (size.isValid() && (size == m_paper || size.isEquivalentTo(m_paper))) {
                combo->setCurrentIndex(i);
                break;
            }
        }
        const QString name =
            m_orientation == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
        if (auto *button = page->findChild<QRadioButton *>(name); button && !button->isChecked())
            button->click();
    }

    QPrintDialog *m_dialog;
    QPageSize m_paper;
    QPageLayout::Orientation m_orientation;
    bool m_seen = false;
};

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
    const PaperKeeper keeper(&dialog, printer.pageLayout().pageSize(), printer.pageLayout().orientation());
    const QPageLayout given = printer.pageLayout();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!keeper.paperPageSeen() && given.pageSize().isValid()) {
        printer.setPageSize(given.pageSize());
        printer.setPageOrientation(given.orientation());
    }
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
