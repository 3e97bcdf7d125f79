/*
 * Checks TPrintPreview's paper handling and printing against a fake printer that writes each
 * finished job to a PDF, read back through PdfTools. record draws numbered pages through BeginDoc,
 * NewPage, Canvas and EndDoc, and the print tests then send those pages with Print, PrintPages or
 * PrintPagesEx. Paper goes both ways: SetPrinterOptions pushes the preview's paper into the
 * printer's device mode, and GetPrinterOptions takes the printer's mode back. init points the fake
 * printer at a fresh output file before each test, so whether the file exists tells whether a job
 * completed. Direct printing, aborts, write errors, layered drawing and grayscale are checked on
 * the same kind of pages.
 */
#include "fakeprinter.h"
#include "pdftools.h"
#include "testenv.h"

#include "platform/printer.h"
#include "print/printpreview.h"

#include <QFile>
#include <QPainter>
#include <QSignalSpy>

namespace {

// Page n carries "Page<n>" and a black square 10 mm from the sheet's corner,
// 20 mm a side.
[[nodiscard]] bool record(TPrintPreview &preview, int count)
{
    // BeginDoc opens page 1, so NewPage is called only from page 2 on.
    PM_VERIFY(preview.BeginDoc());
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            PM_VERIFY(preview.NewPage());
        QPainter *canvas = preview.Canvas();
        PM_VERIFY(canvas);
        // Coordinates are in hundredths of a millimetre: 1000 is 10 mm, 2000 is 20 mm, and the
        // text's baseline lies 50 mm down.
        canvas->fillRect(QRect(1000, 1000, 2000, 2000), Qt::black);
        canvas->setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        canvas->drawText(QPoint(1000, 5000), QStringLiteral("Page%1").arg(i));
    }
    PM_VERIFY(preview.EndDoc());
    PM_COMPARE(preview.TotalPages(), count);
    return true;
}

// The "Page<n>" markers among a PDF's words, so a printed sequence of pages compares as a list.
QStringList pageWords(const QString &pdf)
{
    QStringList out;
    for (const QString &w : PdfTools::words(pdf))
        if (w.startsWith(QLatin1String("Page")))
            out << w;
    return out;
}

} // namespace

// Paper exchange with the printer, form names and printing of recorded pages,
// on the fake printer that writes each completed job to a PDF file.
class TestPrinting : public QObject
{
    Q_OBJECT

    QString m_output;

private slots:
    void init()
    {
        // Every test writes to the same path; existence, not content, tells a completed job from
        // none.
        m_output = TestEnv::root() + QStringLiteral("/printed.pdf");
        QFile::remove(m_output);
        // Each test starts from the fake printer's own paper.
        QVERIFY(FakePrinter::use(m_output));
    }

    void fakePrinter()
    {
        QVERIFY(Printers::installed());
        QCOMPARE(Printers::names().size(), 1);
        const PrinterDevice *printer = Printers::current();
        // 600 dots per inch, the resolution the pixel sizes below rest on.
        QCOMPARE(printer->logPixelsX(), 600);
        QCOMPARE(printer->forms().size(), 2);
        QCOMPARE(printer->forms().at(0).Name, QStringLiteral("A4"));
        // Forms are kept in thousandths of a millimetre: 215900 × 279400 is 215.9 × 279.4 mm.
        QCOMPARE(printer->forms().at(1).Size, QSize(215900, 279400));
        // A4 at 600 dpi, its printable area inset on every side.
        QCOMPARE(printer->physicalSize(), QSize(4961, 7016));
        QVERIFY(printer->physicalOffset().x() > 0 && printer->physicalOffset().y() > 0);
        // The printable area is the sheet less the offset on both sides, so left and right margins
        // are equal, as are top and bottom.
        QCOMPARE(printer->printableSize(),
                 printer->physicalSize() - QSize(2 * printer->physicalOffset().x(), 2 * printer->physicalOffset().y()));
    }

    void formNames_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QSize>("size"); // for pCustom, in mmHiMetric, as it lies
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("virtualForm");
        QTest::newRow("A4") << int(pA4) << QSize() << false << int(mmHiMetric) << "A4"
                            << "";
        QTest::newRow("letter") << int(pLetter) << QSize() << false << int(mmHiMetric) << "Letter"
                                << "";
        QTest::newRow("A4 landscape is still A4") << int(pA4) << QSize() << true << int(mmHiMetric) << "A4"
                                                  << "";
        // 20000 × 30000 hundredths of a millimetre is 200 × 300 mm, which matches no form, so only
        // a virtual name is made; lying the other way in landscape adds "Rotated".
        QTest::newRow("no such form") << int(pCustom) << QSize(20000, 30000) << false << int(mmHiMetric) << ""
                                      << "200mm x 300mm";
        QTest::newRow("no such form, landscape") << int(pCustom) << QSize(30000, 20000) << true << int(mmHiMetric) << ""
                                                 << "300mm x 200mm Rotated";
        // 29700 × 21000 is A4's 297 × 210 mm turned on its side, named as A4 rotated although the
        // orientation stays portrait.
        QTest::newRow("A4 lying on its side") << int(pCustom) << QSize(29700, 21000) << false << int(mmHiMetric) << ""
                                              << "A4 Rotated";
        // Legal, 8.5 × 14 inches, is not among the fake printer's two forms: in mmHiEnglish it is
        // named in inches, in mmLoMetric in whole millimetres, 215.9 × 355.6 rounded to 216 × 356.
        QTest::newRow("legal in inches") << int(pLegal) << QSize() << false << int(mmHiEnglish) << ""
                                         << "8.5\" x 14\"";
        QTest::newRow("legal in tenths of a millimetre") << int(pLegal) << QSize() << false << int(mmLoMetric) << ""
                                                         << "216mm x 356mm";
    }

    void formNames()
    {
        QFETCH(int, paper);
        QFETCH(QSize, size);
        QFETCH(bool, landscape);
        QFETCH(int, units);
        QFETCH(QString, form);
        QFETCH(QString, virtualForm);
        TPrintPreview preview;
        if (landscape)
            preview.setOrientation(QPageLayout::Landscape);
        // A custom size sets the paper itself; the other rows pick a paper from the table.
        if (paper == pCustom)
            preview.SetPaperSize(size.width(), size.height());
        else
            preview.setPaperType(TPaperType(paper));
        preview.setUnits(TUnits(units));
        QCOMPARE(int(preview.PaperType()), paper);
        // GetFormName gives the printer's form name when there is one, else the virtual name.
        QCOMPARE(preview.GetFormName(), form.isEmpty() ? virtualForm : form);
        QCOMPARE(preview.FormName, form);
        QCOMPARE(preview.VirtualFormName, virtualForm);
        // A new paper forgets them.
        preview.setPaperType(pA5);
        QVERIFY(preview.FormName.isEmpty());
        QVERIFY(preview.VirtualFormName.isEmpty());
    }

    void pushPaper_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("paperSize");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QSize>("sheet"); // printer pixels
        // Letter is 8.5 × 11 inches, 5100 × 6600 pixels at 600 dpi; A5's 148 × 210 mm gives 3496 ×
        // 4961, and having no form on this printer, its mode carries no form name.
        QTest::newRow("letter") << int(pLetter) << false << 1 << "Letter" << QSize(5100, 6600);
        QTest::newRow("letter landscape") << int(pLetter) << true << 1 << "Letter" << QSize(6600, 5100);
        QTest::newRow("A5, no such form") << int(pA5) << false << 11 << "" << QSize(3496, 4961);
    }

    void pushPaper()
    {
        QFETCH(int, paper);
        QFETCH(bool, landscape);
        QFETCH(int, paperSize);
        QFETCH(QString, form);
        QFETCH(QSize, sheet);
        TPrintPreview preview;
        preview.setPaperType(TPaperType(paper));
        if (landscape)
            preview.setOrientation(QPageLayout::Landscape);
        // Pushes paper number, orientation and, where the printer has a form for it, the form name
        // into the device mode, which also sizes the printer's sheet.
        preview.SetPrinterOptions();
        const PrinterDeviceMode mode = Printers::current()->deviceMode();
        QCOMPARE(mode.PaperSize, paperSize);
        // Orientation 1 is portrait, 2 landscape.
        QCOMPARE(mode.Orientation, landscape ? 2 : 1);
        QCOMPARE(bool(mode.Fields & PrinterDeviceMode::dmFormName), !form.isEmpty());
        QCOMPARE(mode.FormName, form);
        QCOMPARE(Printers::current()->physicalSize(), sheet);
    }

    void pushCustomPaper()
    {
        TPrintPreview preview;
        preview.setOrientation(QPageLayout::Landscape);
        preview.SetPaperSize(30000, 20000);
        preview.SetPrinterOptions();
        const PrinterDeviceMode mode = Printers::current()->deviceMode();
        // The size goes portrait, in tenths of a millimetre, the turn in the orientation.
        QCOMPARE(mode.PaperSize, 256);
        QCOMPARE(mode.PaperWidth, 2000);
        QCOMPARE(mode.PaperLength, 3000);
        QCOMPARE(mode.Orientation, 2);
        // 300 mm × 600 / 25.4 = 7086.6 and 200 mm gives 4724.4: the landscape sheet is 7087 × 4724
        // pixels.
        QCOMPARE(Printers::current()->physicalSize(), QSize(7087, 4724));
    }

    void takePaper_data()
    {
        QTest::addColumn<int>("paperNumber");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QSize>("size");
        // Paper number 2 is letter small and 9 is A4; the landscape row reads A4 back as 297 × 210
        // mm.
        QTest::newRow("letter small stays letter small") << 2 << false << int(pLetterSmall) << QSize(21590, 27940);
        QTest::newRow("A4 landscape") << 9 << true << int(pA4) << QSize(29700, 21000);
        // 48 is no paper of the table: the sheet's size as the printer has it.
        QTest::newRow("unknown number") << 48 << false << int(pCustom) << QSize(21001, 29701);
    }

    void takePaper()
    {
        QFETCH(int, paperNumber);
        QFETCH(bool, landscape);
        QFETCH(int, paper);
        QFETCH(QSize, size);
        PrinterDeviceMode mode;
        // Only paper number and orientation are set in Fields, so no form name is offered.
        mode.Fields = PrinterDeviceMode::dmPaperSize | PrinterDeviceMode::dmOrientation;
        mode.PaperSize = paperNumber;
        mode.Orientation = landscape ? 2 : 1;
        Printers::current()->setDeviceMode(mode);
        TPrintPreview preview;
        // A3 first, so that taking the printer's paper is a change OnPaperChange must report.
        preview.setPaperType(pA3);
        QSignalSpy changes(&preview, &TPrintPreview::OnPaperChange);
        preview.GetPrinterOptions();
        QCOMPARE(int(preview.PaperType()), paper);
        // The orientation follows mode 2 or 1; the size below may be 5 hundredths of a millimetre
        // off, as one pixel at 600 dpi is 25.4 / 600 ≈ 4.2 hundredths.
        QCOMPARE(preview.Orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // Within what a printer's pixel is worth.
        QVERIFY2(qAbs(preview.PaperWidth() - size.width()) <= 5 && qAbs(preview.PaperHeight() - size.height()) <= 5,
                 qPrintable(QStringLiteral("%1 x %2").arg(preview.PaperWidth()).arg(preview.PaperHeight())));
        QVERIFY(changes.count() >= 1);
    }

    void takeFormName()
    {
        PrinterDeviceMode mode;
        // A form name alone, with no paper number, is enough to pick letter, and a named form
        // leaves the virtual name empty.
        mode.Fields = PrinterDeviceMode::dmFormName | PrinterDeviceMode::dmOrientation;
        mode.FormName = QStringLiteral("Letter");
        Printers::current()->setDeviceMode(mode);
        TPrintPreview preview;
        preview.GetPrinterOptions();
        QCOMPARE(int(preview.PaperType()), int(pLetter));
        QCOMPARE(preview.FormName, QStringLiteral("Letter"));
        QVERIFY(preview.VirtualFormName.isEmpty());
    }

    void printerPageBounds()
    {
        TPrintPreview preview;
        const PrinterDevice *printer = Printers::current();
        const QPoint offset = printer->physicalOffset();
        const QRect bounds = preview.PrinterPageBounds();
        // Printer pixels at 600 dpi are turned into hundredths of a millimetre; QRect's right() is
        // inclusive, hence the + 1 against the printable area's far edge.
        QCOMPARE(bounds.left(), ConvertUnits(offset.x(), 600, mmPixel, mmHiMetric));
        QCOMPARE(bounds.top(), ConvertUnits(offset.y(), 600, mmPixel, mmHiMetric));
        QCOMPARE(bounds.right() + 1,
                 ConvertUnits(offset.x() + printer->printableSize().width(), 600, mmPixel, mmHiMetric));
        // Inside the paper, never the whole of it.
        QVERIFY(preview.PageBounds().contains(bounds));
        // Offsets above zero make the bounds strictly smaller than the paper.
        QVERIFY(bounds != preview.PageBounds());
    }

    void printAll()
    {
        TPrintPreview preview;
        preview.PrintJobTitle = QStringLiteral("Lettre au forum");
        QVERIFY(record(preview, 3));
        // The spies start after recording, so they count only the print below.
        QSignalSpy before(&preview, &TPrintPreview::OnBeforePrint);
        QSignalSpy after(&preview, &TPrintPreview::OnAfterPrint);
        QVERIFY(preview.Print());
        QCOMPARE(before.count(), 1);
        QCOMPARE(after.count(), 1);
        QCOMPARE(preview.State(), psReady);
        QVERIFY(!preview.Aborted());
        QCOMPARE(PdfTools::pages(m_output), 3);
        QCOMPARE(PdfTools::info(m_output, QStringLiteral("Title")), QStringLiteral("Lettre au forum"));
        // The pages come out in order 1 to 3.
        QCOMPARE(pageWords(m_output), QStringList({"Page1", "Page2", "Page3"}));
        // The job's title is the printer's only while it prints.
        QVERIFY(Printers::current()->Title.isEmpty());
    }

    void pageLists_data()
    {
        QTest::addColumn<QList<int>>("list"); // empty: PrintPages(from, to)
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("printed"); // empty: nothing printed
        // A range is clipped to the pages that exist, so 0 to 99 prints all three, and a reversed
        // range prints nothing; a list prints in its own order with repeats, and one bad entry, a
        // missing page or page 0, prints nothing at all.
        QTest::newRow("range beyond both ends") << QList<int>() << 0 << 99 << QStringList({"Page1", "Page2", "Page3"});
        QTest::newRow("range") << QList<int>() << 2 << 3 << QStringList({"Page2", "Page3"});
        QTest::newRow("one page") << QList<int>() << 2 << 2 << QStringList({"Page2"});
        QTest::newRow("reversed range") << QList<int>() << 3 << 2 << QStringList();
        QTest::newRow("list in its order, with repeats")
            << QList<int>({3, 1, 3}) << 0 << 0 << QStringList({"Page3", "Page1", "Page3"});
        QTest::newRow("list naming a missing page") << QList<int>({1, 4}) << 0 << 0 << QStringList();
        QTest::newRow("list naming page 0") << QList<int>({0}) << 0 << 0 << QStringList();
    }

    void pageLists()
    {
        QFETCH(QList<int>, list);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, printed);
        TPrintPreview preview;
        QVERIFY(record(preview, 3));
        const bool ok = list.isEmpty() ? preview.PrintPages(from, to) : preview.PrintPagesEx(TIntegerList(list));
        // The print call returns true exactly when something was printed, and only then is the PDF
        // written.
        QCOMPARE(ok, !printed.isEmpty());
        QCOMPARE(QFile::exists(m_output), !printed.isEmpty());
        if (!printed.isEmpty()) {
            QCOMPARE(PdfTools::pages(m_output), int(printed.size()));
            QCOMPARE(pageWords(m_output), printed);
        }
    }

    void emptyListPrintsNothing()
    {
        TPrintPreview preview;
        QVERIFY(record(preview, 2));
        QSignalSpy before(&preview, &TPrintPreview::OnBeforePrint);
        // An empty list fails before any job starts: no OnBeforePrint and no file.
        QVERIFY(!preview.PrintPagesEx(TIntegerList()));
        QCOMPARE(before.count(), 0);
        QVERIFY(!QFile::exists(m_output));
    }

    void progress()
    {
        TPrintPreview preview;
        QVERIFY(record(preview, 3));
        QList<QPair<int, int>> seen;
        QList<TPreviewState> states;
        connect(&preview, &TPrintPreview::OnPrintProgress, this, [&](int page, int progress, bool &) {
            seen << qMakePair(page, progress);
            states << preview.State();
        });
        QVERIFY(preview.Print());
        // Progress fires before and after each page with the share of pages done, rounded: 1/3
        // gives 33 and 2/3 gives 67, so page 1 reports 0 then 33, page 2 33 then 67 and page 3 67
        // then 100.
        const QList<QPair<int, int>> expected = {{1, 0}, {1, 33}, {2, 33}, {2, 67}, {3, 67}, {3, 100}};
        QCOMPARE(seen, expected);
        // Every progress call comes in psPrinting, and the job ends in psReady.
        QVERIFY(std::all_of(states.begin(), states.end(), [](TPreviewState s) { return s == psPrinting; }));
        QCOMPARE(preview.State(), psReady);
    }

    void busyRefusesPrintingAndPaper()
    {
        TPrintPreview preview;
        QVERIFY(record(preview, 2));
        bool nestedPrinted = true;
        TPaperType paperDuring = pCustom;
        // While the first job runs, the handler tries a second Print and a paper change.
        connect(&preview, &TPrintPreview::OnPrintProgress, this, [&](int, int, bool &) {
            nestedPrinted = preview.Print();
            preview.setPaperType(pLetter);
            paperDuring = preview.PaperType();
        });
        QVERIFY(preview.Print());
        // Both are refused: the nested Print returns false and the paper stays A4, the default,
        // while the outer job still prints its two pages.
        QVERIFY(!nestedPrinted);
        QCOMPARE(int(paperDuring), int(pA4));
        QCOMPARE(PdfTools::pages(m_output), 2);
    }

    void abort_data()
    {
        QTest::addColumn<int>("abortAtCall"); // 1-based call of OnPrintProgress
        QTest::addColumn<int>("pagesDrawn");
        // Three pages give progress calls (1, 0), (1, 33), (2, 33), (2, 67), (3, 67), (3, 100):
        // call 1 comes before any page is drawn, call 4 after page 2 and call 6 after page 3,
        // hence 0, 2 and 3 pages drawn.
        QTest::newRow("before the first page") << 1 << 0;
        QTest::newRow("after the second page") << 4 << 2;
        QTest::newRow("after the last page") << 6 << 3;
    }

    void abort()
    {
        QFETCH(int, abortAtCall);
        QFETCH(int, pagesDrawn);
        // What a former job left is left alone.
        QVERIFY(TestEnv::writeFile(m_output, "earlier job"));
        TPrintPreview preview;
        QVERIFY(record(preview, 3));
        int calls = 0;
        connect(&preview, &TPrintPreview::OnPrintProgress, this, [&](int, int, bool &abortIt) {
            if (++calls == abortAtCall)
                abortIt = true;
        });
        int drawn = 0;
        // OnPrintAnnotation fires once for each page drawn, counting the pages done before the
        // abort.
        connect(&preview, &TPrintPreview::OnPrintAnnotation, this, [&](int, QPainter *) { ++drawn; });
        QSignalSpy aborts(&preview, &TPrintPreview::OnAbort);
        QSignalSpy after(&preview, &TPrintPreview::OnAfterPrint);
        // An aborted job returns false even when every page was drawn, and still sends OnAbort and
        // OnAfterPrint once each.
        QVERIFY(!preview.Print());
        QCOMPARE(calls, abortAtCall);
        QCOMPARE(drawn, pagesDrawn);
        QCOMPARE(aborts.count(), 1);
        QCOMPARE(after.count(), 1);
        QVERIFY(preview.Aborted());
        QCOMPARE(preview.State(), psReady);
        QVERIFY(!Printers::current()->Printing());
        // Nothing was written, so the earlier job's file is untouched.
        QCOMPARE(TestEnv::readFile(m_output), QByteArray("earlier job"));
        // The next job prints whole.
        preview.disconnect(this);
        // With this object's handlers gone, the same preview prints all three pages: the abort
        // does not carry over.
        QVERIFY(preview.Print());
        QCOMPARE(PdfTools::pages(m_output), 3);
    }

    void unwritableOutputIsReported()
    {
        // The output lies in a folder that does not exist, so the fake printer cannot write the
        // job.
        qputenv(Printers::FakePrinterVariable, QFile::encodeName(TestEnv::root() + QStringLiteral("/no/such/x.pdf")));
        TPrintPreview preview;
        QVERIFY(record(preview, 1));
        QSignalSpy errors(&preview, &TPrintPreview::OnError);
        QSignalSpy after(&preview, &TPrintPreview::OnAfterPrint);
        // The failure shows as a false return, one OnError with errorString set, the job counted
        // as aborted, and OnAfterPrint still sent once.
        QVERIFY(!preview.Print());
        QCOMPARE(errors.count(), 1);
        QVERIFY2(preview.errorString().startsWith(QStringLiteral("Impossible d'écrire l'impression")),
                 qPrintable(preview.errorString()));
        QCOMPARE(after.count(), 1);
        QVERIFY(preview.Aborted());
        QCOMPARE(preview.State(), psReady);
    }

    // With DirectPrint the same recording calls print page by page: nothing
    // is kept in the store, and the job reaches the printer at EndDoc.
    void directPrint()
    {
        TPrintPreview preview;
        // Set before BeginDoc, so the recording calls below go to the printer.
        preview.DirectPrint = true;
        preview.PrintJobTitle = QStringLiteral("Impression directe");
        // Spied from the start: into psPrinting at BeginDoc and back to psReady at EndDoc make the
        // two changes checked below.
        QSignalSpy states(&preview, &TPrintPreview::OnStateChange);
        QList<int> progress;
        QList<int> totals;
        // Each page reports progress once when it is done, at 100 %, with TotalPages counting the
        // pages printed so far.
        connect(&preview, &TPrintPreview::OnPrintProgress, this, [&](int pageNo, int percent, bool &) {
            progress << pageNo;
            totals << preview.TotalPages();
            QCOMPARE(percent, 100);
        });
        QVERIFY(preview.BeginDoc());
        QCOMPARE(preview.State(), psPrinting);
        QVERIFY(preview.DirectPrinting());
        QVERIFY(Printers::current()->Printing());
        // A Print call during a direct job is refused as busy.
        QVERIFY(!preview.Print()); // busy
        for (int i = 1; i <= 3; ++i) {
            if (i > 1)
                QVERIFY(preview.NewPage());
            // DirectPageCount counts finished pages: before page i it is i − 1.
            QCOMPARE(preview.DirectPageCount(), i - 1);
            preview.Canvas()->fillRect(QRect(1000, 1000, 2000, 2000), Qt::black);
            preview.Canvas()->setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
            preview.Canvas()->drawText(QPoint(1000, 5000), QStringLiteral("Page%1").arg(i));
        }
        // Nothing reaches the PDF before EndDoc ends the job.
        QVERIFY(!QFile::exists(m_output));
        QVERIFY(preview.EndDoc());
        QCOMPARE(preview.State(), psReady);
        QVERIFY(!preview.DirectPrinting());
        QCOMPARE(preview.DirectPageCount(), 3);
        QCOMPARE(progress, (QList<int>{1, 2, 3}));
        QCOMPARE(totals, (QList<int>{1, 2, 3}));
        QCOMPARE(states.count(), 2);
        // Nothing was recorded for the screen.
        QCOMPARE(preview.TotalPages(), 0);
        QCOMPARE(preview.pages()->Count(), 0);
        QVERIFY(!Printers::current()->Printing());
        QVERIFY(Printers::current()->Title.isEmpty());
        QCOMPARE(PdfTools::pages(m_output), 3);
        QCOMPARE(PdfTools::info(m_output, QStringLiteral("Title")), QStringLiteral("Impression directe"));
        QCOMPARE(pageWords(m_output), QStringList({"Page1", "Page2", "Page3"}));
        // The page lands on the sheet as a recorded page does: 10 mm from its corner.
        const QImage page = PdfTools::render(m_output, 1, 254);
        // At 254 dpi, ten pixels a millimetre, pixel 105 is 10.5 mm in, inside the square from 10
        // to 30 mm, and pixel 94 at 9.4 mm is just outside it.
        QVERIFY(qGray(page.pixel(105, 105)) < 60);
        QVERIFY(qGray(page.pixel(94, 150)) >= 60);
    }

    void directPrintAbort_data()
    {
        QTest::addColumn<bool>("fromProgress");
        QTest::newRow("asked by the progress event") << true;
        QTest::newRow("Abort called") << false;
    }

    void directPrintAbort()
    {
        QFETCH(bool, fromProgress);
        QVERIFY(TestEnv::writeFile(m_output, "earlier job"));
        TPrintPreview preview;
        preview.DirectPrint = true;
        // Progress for page 1 comes at the first NewPage and for page 2 at the second, so asking
        // to abort there makes that second NewPage fail.
        if (fromProgress)
            connect(&preview, &TPrintPreview::OnPrintProgress, this,
                    [](int pageNo, int, bool &abortIt) { abortIt = pageNo == 2; });
        QSignalSpy aborts(&preview, &TPrintPreview::OnAbort);
        QVERIFY(preview.BeginDoc());
        QVERIFY(preview.NewPage());
        if (fromProgress) {
            QVERIFY(!preview.NewPage());
        } else {
            // Abort between pages makes the next NewPage fail.
            preview.Abort();
            QVERIFY(!preview.NewPage());
        }
        // After an abort EndDoc fails too, the canvas is gone, the printer has stopped and the
        // earlier file is left as it was.
        QVERIFY(!preview.EndDoc());
        QCOMPARE(aborts.count(), 1);
        QVERIFY(preview.Aborted());
        QVERIFY(!preview.DirectPrinting());
        QVERIFY(!preview.Canvas());
        QCOMPARE(preview.State(), psReady);
        QVERIFY(!Printers::current()->Printing());
        QCOMPARE(TestEnv::readFile(m_output), QByteArray("earlier job"));
    }

    void directPrintFailureIsReported()
    {
        qputenv(Printers::FakePrinterVariable, QFile::encodeName(TestEnv::root() + QStringLiteral("/no/such/x.pdf")));
        TPrintPreview preview;
        preview.DirectPrint = true;
        QSignalSpy errors(&preview, &TPrintPreview::OnError);
        // BeginDoc succeeds with an unwritable output; the failure comes only at EndDoc, when the
        // job is written.
        QVERIFY(preview.BeginDoc());
        preview.Canvas()->drawText(QPoint(1000, 5000), QStringLiteral("perdu"));
        QVERIFY(!preview.EndDoc());
        QCOMPARE(errors.count(), 1);
        QVERIFY2(preview.errorString().startsWith(QStringLiteral("Impossible d'écrire l'impression")),
                 qPrintable(preview.errorString()));
        QVERIFY(preview.Aborted());
        QCOMPARE(preview.State(), psReady);
        QVERIFY(!Printers::current()->Printing());
    }

    void pageLandsOnTheSheet_data()
    {
        QTest::addColumn<bool>("usePrinterOptions");
        QTest::newRow("our paper") << false;
        QTest::newRow("the printer's paper") << true;
    }

    void pageLandsOnTheSheet()
    {
        QFETCH(bool, usePrinterOptions);
        // The square is 10 mm from the sheet's corner whatever the printable area.
        TPrintPreview preview;
        // With UsePrinterOptions the printer's own paper is used; the fake printer's is A4 too, so
        // both rows expect the same sheet.
        preview.UsePrinterOptions = usePrinterOptions;
        QVERIFY(record(preview, 1));
        QVERIFY(preview.Print());
        const QImage page = PdfTools::render(m_output, 1, 254); // 10 pixels a millimetre
        // 210 × 297 mm at ten pixels a millimetre is 2100 × 2970, the height allowed one pixel
        // off.
        QCOMPARE(page.width(), 2100);
        QVERIFY(qAbs(page.height() - 2970) <= 1);
        const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 60; };
        // Pixels 105 and 295 lie inside the square's 100 to 300, while 94 and 306 lie just outside
        // it on each side.
        QVERIFY(dark(105, 105));
        QVERIFY(dark(295, 295));
        QVERIFY(!dark(94, 150));
        QVERIFY(!dark(150, 94));
        QVERIFY(!dark(306, 150));
        QVERIFY(!dark(150, 306));
    }

    void landscapePaper()
    {
        TPrintPreview preview;
        preview.setPaperType(pLetter);
        preview.setOrientation(QPageLayout::Landscape);
        QVERIFY(record(preview, 1));
        QVERIFY(preview.Print());
        // Letter in landscape is 11 × 8.5 inches: 792 × 612 points at 72 an inch and 2794 × 2159
        // pixels at 254 dpi.
        QCOMPARE(PdfTools::info(m_output, QStringLiteral("Page size")).left(13), QStringLiteral("792 x 612 pts"));
        const QImage page = PdfTools::render(m_output, 1, 254);
        QCOMPARE(page.size(), QSize(2794, 2159));
        // Pixel 200 is 20 mm in, inside the square on the turned sheet as well.
        QVERIFY(qGray(page.pixel(200, 200)) < 60);
    }

    void grayPrint()
    {
        TPrintPreview preview;
        QVERIFY(preview.BeginDoc());
        // The red square runs from 10 to 60 mm.
        preview.Canvas()->fillRect(QRect(1000, 1000, 5000, 5000), Qt::red);
        QVERIFY(preview.EndDoc());
        const auto printedRed = [&](bool gray) {
            // Only the grayscale option changes between two prints of the same recording; a failed
            // print gives an invalid colour, which fails the checks.
            preview.setGrayscale(gray ? TGrayscaleOptions(gsPrint) : TGrayscaleOptions());
            if (!preview.Print())
                return QColor();
            // Pixel 350 is 35 mm in, inside the red square.
            return PdfTools::render(m_output, 1, 254).pixelColor(350, 350);
        };
        const QColor colour = printedRed(false);
        QVERIFY(colour.red() > 200 && colour.green() < 60);
        const QColor gray = printedRed(true);
        QCOMPARE(gray.red(), gray.green());
        QCOMPARE(gray.green(), gray.blue());
        // In gray the red becomes an even gray within 3 of 76.
        QVERIFY2(qAbs(gray.red() - 76) <= 3, qPrintable(gray.name()));
        // The paper stays white.
        QCOMPARE(PdfTools::render(m_output, 1, 254).pixelColor(1500, 2500), QColor(Qt::white));
    }

    void printLayers()
    {
        TPrintPreview preview;
        QVERIFY(record(preview, 2));
        QList<int> backgrounds;
        // Backgrounds come once for each page printed, in printing order, here 2 then 1.
        connect(&preview, &TPrintPreview::OnPrintBackground, this, [&](int page, QPainter *canvas) {
            backgrounds << page;
            // Under the page: covered by the page's square.
            canvas->fillRect(QRect(0, 0, 20000, 20000), QColor(0, 0, 255));
        });
        connect(&preview, &TPrintPreview::OnPrintAnnotation, this, [&](int page, QPainter *canvas) {
            canvas->setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
            canvas->drawText(QPoint(3000, 3000), QStringLiteral("Note%1").arg(page));
        });
        // Pages 2 and 1 print in that order, so sheet 1 carries page 2's note and sheet 2 page
        // 1's.
        QVERIFY(preview.PrintPagesEx(TIntegerList({2, 1})));
        QCOMPARE(backgrounds, QList<int>({2, 1}));
        QCOMPARE(PdfTools::words(m_output, 1).filter(QStringLiteral("Note")), QStringList({"Note2"}));
        QCOMPARE(PdfTools::words(m_output, 2).filter(QStringLiteral("Note")), QStringList({"Note1"}));
        // At 50 dpi a pixel is 0.508 mm: (15, 80) is about 7.6 mm across and 40.6 mm down, and (3,
        // 3) about 1.5 mm from the corner.
        const QImage page = PdfTools::render(m_output, 1, 50);
        // Inside the printable area, beside the page's square.
        QCOMPARE(page.pixelColor(15, 80), QColor(0, 0, 255));
        // Outside it nothing is printed.
        QCOMPARE(page.pixelColor(3, 3), QColor(Qt::white));
    }

    void previewLayers()
    {
        TPrintPreview preview;
        QVERIFY(record(preview, 2));
        QList<int> annotated;
        connect(&preview, &TPrintPreview::OnAnnotation, this, [&](int page, QPainter *canvas) {
            annotated << page;
            canvas->fillRect(QRect(15000, 1000, 1000, 1000), Qt::green);
        });
        connect(&preview, &TPrintPreview::OnBackground, this,
                [&](int, QPainter *canvas) { canvas->fillRect(QRect(0, 0, 21000, 29700), QColor(255, 255, 0)); });
        // Page 1 is current before the layers are switched on.
        preview.setCurrentPage(1);
        // Off until asked for.
        QVERIFY(!preview.AnnotationMetafile());
        QVERIFY(!preview.BackgroundMetafile());
        // Switching a layer on makes its metafile; the annotation is drawn for page 1 now, as it
        // is current, and for page 2 when it becomes current.
        preview.setAnnotation(true);
        preview.setBackground(true);
        QVERIFY(preview.AnnotationMetafile());
        QVERIFY(preview.BackgroundMetafile());
        preview.setCurrentPage(2);
        QCOMPARE(annotated, QList<int>({1, 2}));

        QImage shot(preview.DeviceExtent(), QImage::Format_RGB32);
        shot.fill(Qt::white);
        {
            QPainter p(&shot);
            // Draws page 2 with its layers into the image: the checks below find the annotation
            // over the page and the page over its background.
            preview.PreviewPage(2, &p, shot.rect());
        }
        const auto at = [&](int x, int y) {
            // Turns hundredths of a millimetre into the preview's pixels.
            return shot.pixelColor(preview.ConvertX(x, mmHiMetric, mmPixel), preview.ConvertY(y, mmHiMetric, mmPixel));
        };
        QCOMPARE(at(15500, 1500), QColor(Qt::green)); // annotation over the page
        QCOMPARE(at(2000, 2000), QColor(Qt::black));  // the page over its background
        // Only the background covers this point, 100 mm across and 200 mm down.
        QCOMPARE(at(10000, 20000), QColor(255, 255, 0));

        preview.setAnnotation(false);
        // Switching the annotation off drops its metafile.
        QVERIFY(!preview.AnnotationMetafile());
    }

    void grayPreview()
    {
        TPrintPreview preview;
        QVERIFY(preview.BeginDoc());
        preview.Canvas()->fillRect(QRect(1000, 1000, 5000, 5000), Qt::red);
        QVERIFY(preview.EndDoc());
        QImage shot(preview.DeviceExtent(), QImage::Format_RGB32);
        // What lies under the paper shows through where the page has only paper.
        shot.fill(Qt::blue);
        {
            QPainter p(&shot);
            // The true argument draws in gray, as the even gray checked below shows; the page's
            // own paper is not painted, so the corner stays blue.
            preview.DrawPage(1, &p, shot.rect(), true);
        }
        const QPoint inside(preview.ConvertX(3000, mmHiMetric, mmPixel), preview.ConvertY(3000, mmHiMetric, mmPixel));
        // Full red draws as gray 76 at the default brightness.
        QCOMPARE(shot.pixelColor(inside), QColor(76, 76, 76));
        QCOMPARE(shot.pixelColor(shot.width() - 5, shot.height() - 5), QColor(Qt::blue));
        // Brightness 20 raises that gray from 76 to 127, 51 higher, which is 20 % of 255.
        preview.setGrayBrightness(20);
        {
            QPainter p(&shot);
            preview.DrawPage(1, &p, shot.rect(), true);
        }
        QCOMPARE(shot.pixelColor(inside), QColor(127, 127, 127));
    }
};

// The moc output included after it holds the meta-object code for the Q_OBJECT class defined in
// this .cpp file.
PM_TEST_MAIN(TestPrinting)
#include "tst_printing.moc"
