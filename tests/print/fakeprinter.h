#pragma once

#include "checks.h"

#include "platform/printer.h"

#include <QFile>
#include <QPrinter>

namespace FakePrinter {

// Makes the fake printer the only one, writing each job to output, and puts
// it back to its own A4 portrait paper and a single copy.
[[nodiscard]] inline bool use(const QString &output)
{
    qputenv(Printers::FakePrinterVariable, QFile::encodeName(output));
    PrinterDevice *printer = Printers::current();
    PM_VERIFY(printer);
    PrinterDeviceMode mode;
    mode.Fields = PrinterDeviceMode::dmPaperSize | PrinterDeviceMode::dmOrientation | PrinterDeviceMode::dmFormName;
    mode.PaperSize = 9;
    mode.FormName = QStringLiteral("A4");
    printer->setDeviceMode(mode);
    printer->applyJobSettings(QPrinter());
    return true;
}

} // namespace FakePrinter
