/*
 * Drives the print preview window end to end on a rich-text board of its own, with message boxes
 * recorded by the test desktop and printing sent to a fake printer that writes a PDF. Each test
 * fills the board with setBoard, which also writes the temporary file the window reads, then open
 * builds the window, shows it and waits until its pages exist. init rebuilds the host, the board
 * and the fake printer before every test, and cleanup drops them, so an environment variable unset
 * by one test is set again for the next. Pages are checked through the tabs, the thumbnail list,
 * ink counted on the sheet, words caught from recorded pages and words read back from the printed
 * PDF.
 */
#include "fakeprinter.h"
#include "filedialogs.h"
#include "pdftools.h"
#include "testenv.h"
#include "textcatcher.h"

#include "controls/pngimagelist.h"
#include "controls/richedit.h"
#include "platform/printer.h"
#include "print/boardprinting.h"
#include "print/paperpreview.h"
#include "print/printpreview.h"
#include "print/thumbnailpreview.h"
#include "print/tpreview.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include <unistd.h>

namespace {

// The caption of an idle window; captions during layout are this with a suffix, while printing
// captions replace it whole.
const QString Base = QStringLiteral("Pastelmoirine - Aperçu avant impression ");

// Lines enough for pages pages of the board's font on A4 with 7 mm margins.
QString linesFor(int pages)
{
    // linesFor(3) gives 150 lines, "Ligne 1 du message." to "Ligne 150 du message.", the last of
    // which printDirect looks for in its PDF.
    QStringList lines;
    for (int i = 1; i <= pages * 50; ++i)
        lines << QStringLiteral("Ligne %1 du message.").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// Lines of words of many lengths, numbered: the longer ones wrap.
QString linesOfManyLengths(int count)
{
    const QStringList words = {QStringLiteral("bonjour"), QStringLiteral("suite"),   QStringLiteral("épisode"),
                               QStringLiteral("forum"),   QStringLiteral("message"), QStringLiteral("lien"),
                               QStringLiteral("image"),   QStringLiteral("texte"),   QStringLiteral("page"),
                               QStringLiteral("à"),       QStringLiteral("tous")};
    QStringList lines;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        QString line = QStringLiteral("Ligne %1").arg(i + 1);
        while (line.size() < 20 + (i * 37) % 130)
            line += QLatin1Char(' ') + words.at(n++ % words.size());
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// Dark pixels of the page shown on the sheet: its text.
int inkOnSheet(TPrintPreview *preview)
{
    const QImage image = preview->paper()->grab().toImage();
    // PageRect is clipped to the grabbed picture, so a page larger than the widget is counted only
    // where it is drawn; an empty overlap gives zero.
    const QRect page = preview->paper()->PageRect() & image.rect();
    int ink = 0;
    for (int y = page.top(); y <= page.bottom(); ++y)
        for (int x = page.left(); x <= page.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++ink;
    return ink;
}

// A file system of 1 MB of the test's own, gone with it.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        // The tmpfs counts as mounted only when mount exits with 0, which takes root; the
        // destructor unmounts only then, taking the filler file with it.
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                       QStringLiteral("size=1m"), QStringLiteral("tmpfs"), folder}) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    bool mounted() const { return m_mounted; }

    // Takes every byte left.
    void fill()
    {
        QFile filler(m_folder + QStringLiteral("/filler"));
        // Unbuffered makes each write reach the file system at once, so the first short write is
        // the moment the disk is full.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        // Whole 4096-byte blocks first, then single bytes to take what is left once a whole block
        // no longer fits.
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

// Tab captions in order, compared with the expected page numbers.
QStringList tabTexts(const QTabBar *bar)
{
    QStringList out;
    for (int i = 0; i < bar->count(); ++i)
        out << bar->tabText(i);
    return out;
}

// The thumbnails a paint of the list shows now with text on them. The
// picture is taken before any item's place is asked for, which would lay the
// list out first.
int thumbnailsWithText(TThumbnailPreview *list)
{
    const QImage shown = list->viewport()->grab().toImage();
    int count = 0;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        // visualRect is clipped to the grab, so an item outside the viewport gives an empty
        // rectangle and counts for nothing.
        const QRect item = list->visualRect(list->model()->index(row, 0)) & shown.rect();
        int dark = 0;
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x = item.left(); x <= item.right(); ++x)
                dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
        // More than 20 dark pixels marks a thumbnail as painted with its page's text rather than
        // left blank.
        count += dark > 20 ? 1 : 0;
    }
    return count;
}

} // namespace

// The preview window on a board of its own: its pages, tabs, captions, keys,
// printing to the fake printer and its PDF.
class TestPreviewWindow : public QObject
{
    Q_OBJECT

    QString m_output;
    // The temporary file the window is given; setBoard writes the board's text here before each
    // open.
    QString m_temporary;
    // Owns the board and is the parent of each window; resetting it in cleanup deletes them.
    std::unique_ptr<QWidget> m_host;
    // Owned by m_host, so it is nulled in cleanup once the host is gone.
    TRichEdit *m_board = nullptr;

    // The board holds text, saved to the temporary file as the main window does.
    void setBoard(const QString &text)
    {
        m_board->setPlainText(text);
        // The window's hidden copy holds the board as saved, as oneCharacter checks, so the file
        // must hold the text before open.
        QVERIFY(TestEnv::writeFile(m_temporary, text.toUtf8()));
    }

    std::unique_ptr<TPreView> open(const TPngImageList *images = nullptr)
    {
        auto preview = std::make_unique<TPreView>(m_board, m_temporary, images, m_host.get());
        preview->PdfFolder = TestEnv::root();
        // The pages are made once the window shows.
        preview->show();
        // A window whose pages never come raises this warning, which init turns into a failure of
        // the test; the window is returned either way.
        if (!Await::until([&] { return preview->PagesMade(); }))
            qWarning("the preview made no pages");
        return preview;
    }

private slots:
    void initTestCase()
    {
        // CUPS_SERVER is read by the CUPS client library, so setting it before any printer or
        // dialog is used sends those lookups to this local address instead of the system's server.
        qputenv("CUPS_SERVER", "127.0.0.1:9");
        m_output = TestEnv::root() + QStringLiteral("/printed.pdf");
        m_temporary = TestEnv::userFolder() + QStringLiteral("/Pastelmoirine.tmp");
    }

    void init()
    {
        // A preview that made no pages stops the test there, not at a later check.
        QTest::failOnWarning("the preview made no pages");
        // The fake printer writes the PDF only for a completed job, so removing it first lets
        // tests tell printed from not printed by whether it exists.
        QFile::remove(m_output);
        // Also sets the printer variable that oneCharacter and printWithoutPrinter unset, so each
        // test starts with a printer installed.
        QVERIFY(FakePrinter::use(m_output));
        m_host = std::make_unique<QWidget>();
        m_board = new TRichEdit(m_host.get());
        m_board->setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        // The board's own colour: the layout tests check it turns white while pages are made and
        // comes back exactly as this.
        m_board->setColor(QColor(255, 240, 220));
        // The recorded message boxes start empty, so every count of boxes belongs to this test
        // alone.
        TestEnv::desktop().boxes.clear();
    }

    void cleanup()
    {
        // The host goes first, deleting the board, and the raw pointer is nulled after it.
        m_host.reset();
        m_board = nullptr;
    }

    void oneCharacter_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::newRow("with a printer") << true;
        QTest::newRow("without a printer") << false;
    }

    void oneCharacter()
    {
        QFETCH(bool, printer);
        // Without the variable no printer is installed, for this row only; init sets it again for
        // the next.
        if (!printer)
            qunsetenv(Printers::FakePrinterVariable);
        setBoard(QStringLiteral("x"));
        auto preview = open();
        QCOMPARE(preview->objectName(), QStringLiteral("PreView"));
        QCOMPARE(preview->PrintPreview->TotalPages(), 1);
        // Tabs are captioned by page number, "1" for tab 0.
        QCOMPARE(tabTexts(preview->PageNavigator), QStringList{QStringLiteral("1")});
        QCOMPARE(preview->PageNavigator->currentIndex(), 0);
        QCOMPARE(preview->windowTitle(), Base);
        // The print setup button is enabled only when a printer exists.
        QCOMPARE(preview->btnPrintConfig->isEnabled(), printer);
        QCOMPARE(preview->PrintPreview->ZoomState(), zsZoomToFit);
        QCOMPARE(preview->PrintPreview->Units(), mmHiMetric);
        // The hidden copy holds the board as saved.
        QCOMPARE(preview->RichEdit->toPlainText(), QStringLiteral("x"));
        QVERIFY(preview->RichEdit->isHidden());
    }

    void pagesAndTabs()
    {
        setBoard(linesFor(3));
        auto preview = open();
        const int pages = preview->PrintPreview->TotalPages();
        // linesFor(3) makes 150 lines, which lay out to exactly three pages at 12 points inside
        // the default margins.
        QCOMPARE(pages, 3);
        QCOMPARE(tabTexts(preview->PageNavigator),
                 QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(preview->ThumbnailPreview->model()->rowCount(), 3);
        preview->show();
        QVERIFY(Await::exposed(preview.get()));
        // A tab shows its page; a page shown selects its tab.
        QTest::mouseClick(preview->PageNavigator, Qt::LeftButton, {}, preview->PageNavigator->tabRect(2).center());
        // Tabs count from 0 and pages from 1: tab 2 shows page 3, and showing page 2 selects tab
        // 1.
        QCOMPARE(preview->PrintPreview->CurrentPage(), 3);
        preview->PrintPreview->setCurrentPage(2);
        QCOMPARE(preview->PageNavigator->currentIndex(), 1);
        // Down in the thumbnails goes to the next page.
        preview->ThumbnailPreview->setFocus();
        // Clicking the first thumbnail shows page 1 and gives the list a current item, from which
        // Down moves to the second.
        QTest::mouseClick(
            preview->ThumbnailPreview->viewport(), Qt::LeftButton, {},
            preview->ThumbnailPreview->visualRect(preview->ThumbnailPreview->model()->index(0, 0)).center());
        QCOMPARE(preview->PrintPreview->CurrentPage(), 1);
        QTest::keyClick(preview->ThumbnailPreview, Qt::Key_Down);
        QCOMPARE(preview->PrintPreview->CurrentPage(), 2);
        QCOMPARE(preview->PageNavigator->currentIndex(), 1);
    }

    // The list beside the sheet shows the pages made so far while the rest
    // are made, whenever it is painted.
    // The preview and the board's printing lay the same text out on the
    // same paper inside the same margins: the same pages, which start at the
    // same words, also where a line ends a few twips above a page's foot or
    // a word a few twips before a line's end.
    void previewAndPrintingAgree_data()
    {
        QTest::addColumn<qreal>("points");
        QTest::addColumn<QMargins>("margins");
        // Margins are in hundredths of a millimetre, 2000 being 20 mm; the third row, in QMargins'
        // left, top, right, bottom order, is 12 mm left, 25 mm top, 15 mm right and 25 mm bottom.
        QTest::newRow("10.75 pt inside 20 mm") << 10.75 << QMargins(2000, 2000, 2000, 2000);
        QTest::newRow("10 pt inside 7 mm") << 10.0 << TPreView::DefaultMargins;
        QTest::newRow("12 pt inside 12, 25, 15 and 25 mm") << 12.0 << QMargins(1200, 2500, 1500, 2500);
    }

    void previewAndPrintingAgree()
    {
        QFETCH(qreal, points);
        QFETCH(QMargins, margins);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(points);
        m_board->setFont(font);
        // 400 numbered lines of 20 to 149 characters, so many lines wrap and page breaks fall at
        // many different points of a line.
        setBoard(linesOfManyLengths(400));
        PrinterDevice *printer = Printers::current();
        QVERIFY(printer);
        // The printed page area comes from the same margins with the printer's offset, resolution
        // and printable size; an empty optional fails the row.
        const std::optional<QRect> page = BoardPrinting::pageRectFromMargins(
            margins, printer->physicalOffset(), printer->logPixelsX(), printer->logPixelsY(), printer->printableSize());
        QVERIFY(page);
        QVERIFY(BoardPrinting::print(printer, m_board->document(), m_board->fontColor(), *page, QString()));
        QStringList printed;
        // Each printed page is keyed by its first three words, which pins where every page break
        // fell.
        for (int i = 1; i <= PdfTools::pages(m_output); ++i)
            printed << PdfTools::words(m_output, i).mid(0, 3).join(QLatin1Char(' '));
        // More than five pages, so the comparison covers several breaks and not just one.
        QVERIFY(printed.size() > 5);

        // The same margins go to the window, which lays out the same board.
        auto preview = std::make_unique<TPreView>(m_board, m_temporary, nullptr, m_host.get(), margins);
        preview->show();
        QVERIFY(Await::until([&] { return preview->PagesMade(); }));
        QStringList previewed;
        for (int i = 0; i < preview->PrintPreview->TotalPages(); ++i) {
            TextCatcher catcher;
            QPainter painter(&catcher);
            // Each recorded page is replayed into the text catcher, whose first three words are
            // keyed as for the PDF.
            painter.drawPicture(0, 0, *preview->PrintPreview->pages()->Metafiles(i));
            painter.end();
            previewed << catcher.words().mid(0, 3).join(QLatin1Char(' '));
        }
        // Equal lists mean the same number of pages and the same first words on each.
        QCOMPARE(previewed, printed);
    }

    void thumbnailsWhileMakingPages()
    {
        setBoard(linesFor(30));
        auto preview = std::make_unique<TPreView>(m_board, m_temporary, nullptr, m_host.get());
        // Stays -1 until the picture is taken, which the guard below lets happen once, at the
        // first new page with 20 or more pages made.
        int seen = -1;
        connect(preview->PrintPreview, &TPrintPreview::OnNewPage, this, [&] {
            // OnNewPage fires while pages are still being made, so the picture shows what the list
            // paints mid-layout.
            if (seen < 0 && preview->PrintPreview->TotalPages() >= 20)
                seen = thumbnailsWithText(preview->ThumbnailPreview);
        });
        preview->show();
        QVERIFY(Await::until([&] { return preview->PagesMade(); }));
        // linesFor(30) gives 1500 lines, more than 20 pages, so the picture was taken before the
        // layout ended.
        QVERIFY(preview->PrintPreview->TotalPages() > 20);
        // At least two thumbnails must already show text; seen left at -1 also fails here.
        QVERIFY2(seen >= 2, qPrintable(QString::number(seen)));
    }

    void captionsAndBoardDuringLayout()
    {
        setBoard(linesFor(2));
        auto preview = open();
        QCOMPARE(preview->windowTitle(), Base);
        QStringList captions;
        QList<QColor> colours;
        QList<bool> readOnly;
        // Sampled at each new page, so the caption and the board are seen between pages of a
        // layout.
        connect(preview->PrintPreview, &TPrintPreview::OnNewPage, this, [&] {
            captions << preview->windowTitle();
            colours << m_board->color();
            readOnly << m_board->isReadOnly();
            // Keys that reach the board meanwhile change nothing.
            QTest::keyClicks(m_board, QStringLiteral("zz"));
        });
        // RenderRichEdit lays the two pages out again, now with the handler connected, giving two
        // samples.
        preview->RenderRichEdit();
        QCOMPARE(captions.size(), 2);
        for (const QString &caption : captions)
            QCOMPARE(caption, Base + QStringLiteral(" - Création pages..."));
        // While pages are made the board is white and read-only, and the caption carries the
        // making suffix.
        QCOMPARE(colours, QList<QColor>({Qt::white, Qt::white}));
        QCOMPARE(readOnly, QList<bool>({true, true}));
        QCOMPARE(preview->windowTitle(), Base);
        // Afterwards the board has its colour from init back, is writable again, and the "zz"
        // typed meanwhile never reached its text.
        QCOMPARE(m_board->color(), QColor(255, 240, 220));
        QVERIFY(!m_board->isReadOnly());
        QCOMPARE(m_board->toPlainText(), linesFor(2));
        QCOMPARE(preview->PrintPreview->TotalPages(), 2);
    }

    void failedLayoutGivesTheBoardBack()
    {
        // More pages than the store keeps in memory, and nowhere to put the others.
        const QByteArray tmp = qgetenv("TMPDIR");
        // TMPDIR names a folder that does not exist, so the pages beyond those kept in memory have
        // nowhere to be written.
        qputenv("TMPDIR", QFile::encodeName(TestEnv::root() + QStringLiteral("/nowhere")));
        setBoard(linesFor(14));
        // Writable to begin with, so the checks below show it is given back writable after the
        // failure.
        m_board->setReadOnly(false);
        auto preview = open();
        // open has waited for the layout to end, so TMPDIR can go back at once.
        qputenv("TMPDIR", tmp);
        QCOMPARE(m_board->color(), QColor(255, 240, 220));
        QVERIFY(!m_board->isReadOnly());
        // open's wait ends here too, or its warning would fail the test: a failed layout leaves
        // the window ready with no pages, no tabs, the idle caption and printing disabled.
        QCOMPARE(preview->PrintPreview->State(), psReady);
        QCOMPARE(preview->PrintPreview->TotalPages(), 0);
        QCOMPARE(preview->PageNavigator->count(), 0);
        QCOMPARE(preview->windowTitle(), Base);
        QVERIFY(!preview->btnPrintConfig->isEnabled());
        // The failure is told once, in one error box.
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().icon, Desktop::Icon::Error);
        QVERIFY2(TestEnv::desktop().boxes.first().text.startsWith(QStringLiteral("Impossible de créer")),
                 qPrintable(TestEnv::desktop().boxes.first().text));
    }

    void readOnlyBoardStaysReadOnly()
    {
        setBoard(QStringLiteral("lecture seule"));
        m_board->setReadOnly(true);
        auto preview = open();
        // Giving the board back after layout must not make a read-only board writable.
        QVERIFY(m_board->isReadOnly());
    }

    void keysAndZoomButtons()
    {
        setBoard(linesFor(2));
        auto preview = open();
        preview->show();
        preview->activateWindow();
        QVERIFY(Await::active(preview.get()));
        TPrintPreview *pp = preview->PrintPreview;
        // Each zoom change moves by ZoomStep: Right makes start + step, two Lefts start − step,
        // the plus button start again and the minus button start − step.
        const int step = pp->ZoomStep();
        const int start = pp->Zoom();
        // The key goes to whatever widget holds focus after activation, or to the window if none
        // does.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : preview.get(), Qt::Key_Right);
        QCOMPARE(pp->Zoom(), start + step);
        preview->ThumbnailPreview->setFocus();
        QTest::keyClick(preview->ThumbnailPreview, Qt::Key_Left);
        QTest::keyClick(preview->ThumbnailPreview, Qt::Key_Left);
        QCOMPARE(pp->Zoom(), start - step);
        QTest::mouseClick(preview->btnZoomPlus, Qt::LeftButton);
        QCOMPARE(pp->Zoom(), start);
        QTest::mouseClick(preview->btnZoomOut, Qt::LeftButton);
        QCOMPARE(pp->Zoom(), start - step);
        QTest::mouseClick(preview->btnZoomNot, Qt::LeftButton);
        // The default zoom button fits the page's height.
        QCOMPARE(pp->ZoomState(), zsZoomToHeight);
        // Esc closes the window.
        pp->setFocus();
        QTest::keyClick(pp, Qt::Key_Escape);
        QVERIFY(!preview->isVisible());
        // Esc closes the dialog as rejected.
        QCOMPARE(preview->result(), int(QDialog::Rejected));
    }

    void toolbarImagesAndHints()
    {
        TPngImageList images;
        // The manifest from the test's resources gives the buttons their icons.
        QVERIFY(images.loadManifest(QStringLiteral(":/images/pngimagelist1.txt")));
        setBoard(QStringLiteral("x"));
        auto preview = open(&images);
        const QList<std::pair<QToolButton *, QString>> buttons = {
            {preview->btnZoomNot, QStringLiteral("Zoom par défaut")},
            {preview->btnZoomPlus, QStringLiteral("Augmenter le zoom")},
            {preview->btnZoomOut, QStringLiteral("Diminuer le zoom")},
            {preview->btnPDF, QStringLiteral("Créer un fichier PDF")},
            {preview->btnPrintConfig, QStringLiteral("Configuration de l'impression")},
            {preview->btnPrintDirect, QStringLiteral("Impression directe")},
            {preview->btnAidePreview, QStringLiteral("Aide de l'aperçu avant impression")}};
        for (const auto &[button, hint] : buttons) {
            QCOMPARE(button->toolTip(), hint);
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
            // Each button is 64 pixels wide; the window's size and the thumbnail list's width are
            // checked as fixed values too.
            QCOMPARE(button->width(), 64);
        }
        QCOMPARE(preview->size(), QSize(618, 555));
        QCOMPARE(preview->ThumbnailPreview->width(), 115);
    }

    void help()
    {
        setBoard(QStringLiteral("x"));
        auto preview = open();
        QTest::mouseClick(preview->btnAidePreview, Qt::LeftButton);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        const DesktopRecorder::Box box = TestEnv::desktop().boxes.first();
        QCOMPARE(box.title, QStringLiteral("Pastelmoirine et son aperçu avant impression..."));
        QCOMPARE(box.icon, Desktop::Icon::Information);
        QVERIFY(box.text.startsWith(QStringLiteral("  RACCOURCIS\r\n\r\n- Flèche pointant vers la droite  = "
                                                   "augmentation zoom.\r\n")));
        QVERIFY(box.text.endsWith(QStringLiteral("- Flèche pointant vers le haut = page précédente.")));
    }

    void pdfFromTheWindow()
    {
        setBoard(QStringLiteral("Bonjour à tous\nDeuxième ligne"));
        auto preview = open();
        const QString pdf = TestEnv::root() + QStringLiteral("/apercu.pdf");
        // The next file dialog shown returns this path.
        answerFileDialog(pdf);
        QTest::mouseClick(preview->btnPDF, Qt::LeftButton);
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(PdfTools::pages(pdf), 1);
        QCOMPARE(PdfTools::text(pdf).simplified(), QStringLiteral("Bonjour à tous Deuxième ligne"));
        QCOMPARE(PdfTools::outlines(pdf).size(), 1);
        // A PDF written without trouble raises no box.
        QCOMPARE(TestEnv::desktop().boxes.size(), 0);

        // Cancelled: nothing written, nothing said.
        QFile::remove(pdf);
        answerFileDialog(QString());
        QTest::mouseClick(preview->btnPDF, Qt::LeftButton);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(TestEnv::desktop().boxes.size(), 0);
    }

    // Pages shown after the spill file could no longer take a page: each is
    // drawn all the same, and the user is told once.
    void fullDiskWhileShowingPages()
    {
        // Mounting needs root, so without it the test stops before anything is mounted.
        if (geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        SmallFileSystem disk(TestEnv::root() + QStringLiteral("/small"));
        QVERIFY(disk.mounted());
        const QByteArray oldTemp = qgetenv("TMPDIR");
        // The check on spillFileName below shows the window's spill file is made under TMPDIR,
        // here the 1 MB disk.
        qputenv("TMPDIR", QFile::encodeName(TestEnv::root() + QStringLiteral("/small")));
        {
            // The braces end the window, and its spill file, before TMPDIR is restored and before
            // the disk's destructor unmounts it.
            setBoard(linesFor(25));
            auto preview = open();
            const int total = preview->PrintPreview->TotalPages();
            QVERIFY(total > 20);
            QVERIFY(preview->PrintPreview->pages()->spillFileName().startsWith(TestEnv::root() + "/small/"));
            preview->show();
            QVERIFY(Await::exposed(preview.get()));
            // The disk fills only once the window is shown, so the layout's own writes had room.
            disk.fill();
            // Pages 1 to 9 and the last are in memory and were never written:
            // showing those in the file must write them first, and cannot.
            for (int page = 12; page <= 20; ++page) {
                // Tab page − 1 shows page; each must still show over 200 dark pixels although
                // writing it to the full disk failed.
                preview->PageNavigator->setCurrentIndex(page - 1);
                QCOMPARE(preview->PrintPreview->CurrentPage(), page);
                QVERIFY2(inkOnSheet(preview->PrintPreview) > 200, qPrintable(QString::number(page)));
                // A short wait between pages lets the event loop run.
                QTest::qWait(20);
            }
            // Nine pages failing to be written give one box.
            PM_TRY_COMPARE(TestEnv::desktop().boxes.size(), 1);
            const DesktopRecorder::Box box = TestEnv::desktop().boxes.first();
            QCOMPARE(box.icon, Desktop::Icon::Error);
            QVERIFY2(box.text.startsWith(QStringLiteral("Impossible d'écrire une page dans le fichier temporaire")),
                     qPrintable(box.text));
            QVERIFY2(box.text.endsWith(QStringLiteral(" : il n'y a plus de place sur le disque.\n"
                                                      "Les pages restent en mémoire : rien n'est perdu.")),
                     qPrintable(box.text));
            // Nothing lost: every page still shows its text, and nothing more is said.
            for (int page = 1; page <= total; ++page) {
                // Going over every page again must neither lose text nor raise a second box.
                preview->PageNavigator->setCurrentIndex(page - 1);
                QVERIFY2(inkOnSheet(preview->PrintPreview) > 200, qPrintable(QString::number(page)));
            }
            // The wait gives any later box time to arrive before the count.
            QTest::qWait(50);
            QCOMPARE(TestEnv::desktop().boxes.size(), 1);
            // The preview still works: it zooms.
            const int zoom = preview->PrintPreview->Zoom();
            // The window still takes keys: Right zooms in by one step.
            QTest::keyClick(preview.get(), Qt::Key_Right);
            QCOMPARE(preview->PrintPreview->Zoom(), zoom + preview->PrintPreview->ZoomStep());
        }
        qputenv("TMPDIR", oldTemp);
    }

    // The spill file damaged while the pages are shown: the pages still in
    // memory show, the others stay blank, and the user is told once.
    void damagedSpillFileWhileShowingPages()
    {
        setBoard(linesFor(25));
        auto preview = open();
        preview->show();
        QVERIFY(Await::exposed(preview.get()));
        const QString spill = preview->PrintPreview->pages()->spillFileName();
        QVERIFY(QFile::exists(spill));
        // Cutting the spill file to 100 bytes leaves the pages stored in it unreadable.
        QVERIFY(QFile::resize(spill, 100));
        // Tab 14 is page 15, the first page read from the damaged file; it and page 16 show sheets
        // with no ink.
        preview->PageNavigator->setCurrentIndex(14);
        QCOMPARE(inkOnSheet(preview->PrintPreview), 0);
        preview->PageNavigator->setCurrentIndex(15);
        QCOMPARE(inkOnSheet(preview->PrintPreview), 0);
        // Two unreadable pages, one box, naming page 15 and the file with native separators.
        PM_TRY_COMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text,
                 QStringLiteral("Impossible de relire la page 15 dans le fichier temporaire « %1 » : "
                                "il est endommagé ou tronqué.")
                     .arg(QDir::toNativeSeparators(spill)));
        // Page 1 is among the pages kept in memory and still shows its text.
        preview->PageNavigator->setCurrentIndex(0);
        QVERIFY(inkOnSheet(preview->PrintPreview) > 200);
        QTest::qWait(50);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
    }

    void printDirect()
    {
        setBoard(linesFor(3));
        auto preview = open();
        QStringList captions;
        QList<int> progress;
        // At OnBeforePrint the window is already busy: wait cursor set, print setup button
        // disabled, caption changed.
        connect(preview->PrintPreview, &TPrintPreview::OnBeforePrint, this, [&] {
            captions << preview->windowTitle();
            QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
                     Qt::WaitCursor);
            QVERIFY(!preview->btnPrintConfig->isEnabled());
        });
        // Each progress call adds the caption of that moment, after the preparation caption from
        // OnBeforePrint.
        connect(preview->PrintPreview, &TPrintPreview::OnPrintProgress, this, [&](int, int percent, bool &) {
            captions << preview->windowTitle();
            progress << percent;
        });
        QTest::mouseClick(preview->btnPrintDirect, Qt::LeftButton);
        QCOMPARE(captions.first(), Base + QStringLiteral(" - Préparation de l'impression..."));
        // Progress captions replace the whole caption with the page, the page count and the
        // percent written after a % sign.
        QCOMPARE(captions.at(1), QStringLiteral("Pastelmoirine - Impression page 1 sur 3 (%0 effectué)..."));
        QCOMPARE(captions.last(), QStringLiteral("Pastelmoirine - Impression page 3 sur 3 (%100 effectué)..."));
        QCOMPARE(progress.last(), 100);
        QCOMPARE(preview->windowTitle(), Base);
        QVERIFY(!QApplication::overrideCursor());
        // Once the job is over the caption, the cursor and the button are as before it.
        QVERIFY(preview->btnPrintConfig->isEnabled());
        QCOMPARE(PdfTools::pages(m_output), 3);
        // The PDF's title is the job title the window gives the printer.
        QCOMPARE(PdfTools::info(m_output, QStringLiteral("Title")), QStringLiteral("TPrintPreview Sample Print"));
        QVERIFY(PdfTools::text(m_output).contains(QStringLiteral("Ligne 150 du message.")));
        // The pages are laid out inside 7 mm margins of the sheet (in points here).
        const PdfTools::Word first = PdfTools::wordBoxes(m_output).first();
        QCOMPARE(first.text, QStringLiteral("Ligne"));
        // 7 mm is 7 × 72 / 25.4 ≈ 19.84 points: the first word's box must start within 1.5 points
        // of it on the left, and its top may lie from 1 point above to 6 points below it.
        QVERIFY2(qAbs(first.box.left() - 7 * 72 / 25.4) < 1.5, qPrintable(QString::number(first.box.left())));
        QVERIFY2(first.box.top() > 7 * 72 / 25.4 - 1 && first.box.top() < 7 * 72 / 25.4 + 6,
                 qPrintable(QString::number(first.box.top())));
        QCOMPARE(TestEnv::desktop().boxes.size(), 0);
    }

    void progressCaption()
    {
        setBoard(linesFor(3));
        auto preview = open();
        bool abortIt = false;
        // Called directly with page 2 at 50 %, the caption takes 3 as the total from the window's
        // own three pages, and the abort flag is left false.
        preview->PrintPreviewPrintProgress(2, 50, abortIt);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Pastelmoirine - Impression page 2 sur 3 (%50 effectué)..."));
        QVERIFY(!abortIt);
    }

    void printThroughTheDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("printed"); // the first line of each sheet
        const QString first = QStringLiteral("Ligne 1 du message.");
        // linesFor(2) prints two sheets: the first starts with the first line, the second only
        // with "Ligne", and is checked below not to start with the first line.
        QTest::newRow("printed") << true << 1 << 0 << 0 << QStringList({first, QStringLiteral("Ligne")});
        QTest::newRow("cancelled") << false << 1 << 0 << 0 << QStringList();
        QTest::newRow("two copies") << true << 2 << 0 << 0
                                    << QStringList({first, QStringLiteral("Ligne"), first, QStringLiteral("Ligne")});
        // Range rows: 2 to 2 prints the second sheet alone; 5 to 6 names no page of two and prints
        // nothing.
        QTest::newRow("page 2 only") << true << 1 << 2 << 2 << QStringList({QStringLiteral("Ligne")});
        QTest::newRow("no such page") << true << 1 << 5 << 6 << QStringList();
    }

    void printThroughTheDialog()
    {
        QFETCH(bool, accept);
        QFETCH(int, copies);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, printed);
        setBoard(linesFor(2));
        auto preview = open();
        QString name;
        QString title;
        // The dialog is modal and blocks the click below, so it is answered from a zero timer that
        // runs inside the dialog's own event loop.
        QTimer::singleShot(0, this, [&] {
            // Waits for the print dialog to be the active modal widget before reading it.
            PM_TRY_VERIFY(qobject_cast<QPrintDialog *>(QApplication::activeModalWidget()));
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            name = dialog->objectName();
            title = dialog->windowTitle();
            // The dialog's widgets are found by their object names.
            auto *copyCount = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
            QVERIFY(copyCount);
            copyCount->setValue(copies);
            if (from > 0) {
                auto *range = dialog->findChild<QRadioButton *>(QStringLiteral("printRange"));
                QVERIFY(range && range->isEnabled());
                range->setChecked(true);
                dialog->findChild<QSpinBox *>(QStringLiteral("to"))->setValue(to);
                dialog->findChild<QSpinBox *>(QStringLiteral("from"))->setValue(from);
            }
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        QTest::mouseClick(preview->btnPrintConfig, Qt::LeftButton);
        QCOMPARE(name, QStringLiteral("PrinterSetupDialog"));
        // Qt's own dialog speaks French.
        QCOMPARE(title, QStringLiteral("Imprimer"));
        // The PDF exists exactly when some sheet is expected.
        QCOMPARE(QFile::exists(m_output), !printed.isEmpty());
        if (!printed.isEmpty()) {
            QCOMPARE(PdfTools::pages(m_output), printed.size());
            for (int page = 1; page <= printed.size(); ++page) {
                const QString text = PdfTools::text(m_output, page);
                QVERIFY2(text.startsWith(printed.at(page - 1)), qPrintable(text.left(40)));
                // A sheet keyed "Ligne" is the second page, so it must not start with the first
                // line.
                if (printed.at(page - 1) == QLatin1String("Ligne"))
                    QVERIFY(!text.startsWith(QStringLiteral("Ligne 1 du message.")));
            }
        }
        // An accepted range naming no page prints nothing and says so in one box; a cancelled
        // dialog is not checked for boxes.
        if (accept && printed.isEmpty()) {
            QCOMPARE(TestEnv::desktop().boxes.size(), 1);
            QCOMPARE(TestEnv::desktop().boxes.first().text,
                     QStringLiteral("Aucune des pages demandées n'existe : rien n'a été imprimé."));
        }
    }

    void printWithoutPrinter()
    {
        // No printer for this test only; init sets it again.
        qunsetenv(Printers::FakePrinterVariable);
        setBoard(QStringLiteral("x"));
        auto preview = open();
        QTest::mouseClick(preview->btnPrintDirect, Qt::LeftButton);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        // Direct printing with no printer installed shows this box.
        QCOMPARE(TestEnv::desktop().boxes.first().text, QStringLiteral("Aucune imprimante n'est installée."));
    }
};

// The moc output included after it holds the meta-object code for the Q_OBJECT class defined in
// this .cpp file.
PM_TEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
