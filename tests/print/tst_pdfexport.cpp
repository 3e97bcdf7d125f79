/*
 * Checks PDF export end to end. TRichEditPDF turns editor text into a PDF file, and TRolePDF and
 * the RolePDF* functions build documents page by page. PdfTools reads each result back for page
 * size, page count, outline, words, word boxes, fonts and rendered pixels. Every output lands in a
 * pdf folder under the test root, created on demand by dir(), and filler text comes from
 * numberedLines so that lost or repeated lines show in word comparisons. Several tests cover
 * failure (missing or read-only folders, a file size limit, a document dropped before its end),
 * each checked to leave no new or damaged file behind.
 */
#include "pdftools.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "platform/rolepdf.h"
#include "print/pdfexport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTextCursor>

#include <csignal>
#include <sys/resource.h>

namespace {

QString dir()
{
    // mkpath also succeeds when the folder already exists, so every call can rebuild the path
    // without checking first.
    const QString d = TestEnv::root() + QStringLiteral("/pdf");
    QDir().mkpath(d);
    return d;
}

QString numberedLines(int count, const QString &tail = QString())
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("ligne%1 du tableau%2").arg(i, 4, 10, QLatin1Char('0')).arg(tail);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// PDF export through our PDF library: pages, outline, text and geometry read
// back with poppler's and qpdf's tools.
class TestPdfExport : public QObject
{
    Q_OBJECT

private slots:
    void pdfNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // Only the last suffix of the file name becomes a lowercase .pdf. A name without a suffix
        // gets .pdf added, and dots in folder names are left alone.
        QTest::newRow("text") << "/d/lettre.txt"
                              << "/d/lettre.pdf";
        QTest::newRow("none") << "/d/lettre"
                              << "/d/lettre.pdf";
        QTest::newRow("pdf") << "/d/lettre.PDF"
                             << "/d/lettre.pdf";
        QTest::newRow("dotted folder") << "/d.e/lettre"
                                       << "/d.e/lettre.pdf";
        QTest::newRow("two dots") << "/d/a.b.txt"
                                  << "/d/a.b.pdf";
    }

    void pdfNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(TRichEditPDF::pdfName(chosen), written);
    }

    void a4Geometry()
    {
        TRichEditPDF pdf;
        // Page and layout rectangles are in twips, 1440 to the inch. The layout is inset 576 (0.4
        // inch) left and right and 288 (0.2 inch) top and bottom.
        QCOMPARE(pdf.pageRectTwips(), QRect(0, 0, 11894, 16834));
        // A QRect built from two points includes both corners, so the -1 makes the width exactly
        // 11894 - 2 × 576 = 10742.
        QCOMPARE(pdf.layoutRectTwips(), QRect(QPoint(576, 288), QPoint(11894 - 576 - 1, 16834 - 288 - 1)));
        pdf.RichEdit()->setPlainText(QStringLiteral("Bonjour"));
        const QString file = dir() + QStringLiteral("/a4.txt");
        // Asked for a .txt name, the export writes the .pdf sibling and never creates the .txt.
        QVERIFY2(pdf.SaveToPDF(file), qPrintable(pdf.errorString()));
        const QString written = dir() + QStringLiteral("/a4.pdf");
        QCOMPARE(pdf.pdfFileName(), written);
        QVERIFY(!QFile::exists(file));
        QVERIFY(PdfTools::info(written, QStringLiteral("Page size")).startsWith(QLatin1String("595 x 842 pts")));
        QCOMPARE(PdfTools::pages(written), 1);
        // No outline unless asked.
        QCOMPARE(PdfTools::outlines(written).size(), 0);
    }

    void pageSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("points");
        QTest::newRow("letter") << int(psLetter) << "612 x 792 pts";
        QTest::newRow("legal") << int(psLegal) << "612 x 1008 pts";
        // A custom page takes PageWidth and PageHeight in inches: 5 × 72 = 360 and 7 × 72 = 504
        // points.
        QTest::newRow("custom 5 x 7 inches") << int(psCustom) << "360 x 504 pts";
    }

    void pageSizes()
    {
        QFETCH(int, size);
        QFETCH(QString, points);
        TRichEditPDF pdf;
        pdf.setPageSize(TPageSize(size));
        if (size == psCustom) {
            pdf.PageWidth = 5;
            pdf.PageHeight = 7;
        }
        pdf.RichEdit()->setPlainText(QStringLiteral("Bonjour"));
        // No extension is given, so the file checked is the same name with .pdf added.
        const QString file = dir() + QStringLiteral("/size") + QString::number(size);
        QVERIFY2(pdf.SaveToPDF(file), qPrintable(pdf.errorString()));
        QVERIFY(PdfTools::info(file + QStringLiteral(".pdf"), QStringLiteral("Page size")).startsWith(points));
    }

    void rolePdfOrientation()
    {
        TRolePDF role;
        QCOMPARE(role.pageSizePoints(), QSize(595, 842));
        // Landscape swaps the point size, and portrait swaps it back.
        role.setOrientation(poLandscape);
        QCOMPARE(role.pageSizePoints(), QSize(842, 595));
        role.setOrientation(poPortrait);
        QCOMPARE(role.pageSizePoints(), QSize(595, 842));
        role.setOrientation(poLandscape);
        // After setPageSize the size comes out portrait-shaped, 612 by 792, even though landscape
        // was the last orientation set.
        role.setPageSize(psLetter);
        QCOMPARE(role.pageSizePoints(), QSize(612, 792));
        // Without an open document the stored size is read in screen pixels.
        QCOMPARE(role.PageWidth(), 816);
        role.setPageSize(psCustom);
        // psCustom without custom dimensions leaves the Letter size in place.
        QCOMPARE(role.pageSizePoints(), QSize(612, 792));
    }

    void emptyTextWritesNothing()
    {
        TRichEditPDF pdf;
        const QString file = dir() + QStringLiteral("/vide.pdf");
        // Empty text counts as success but produces no file.
        QVERIFY(pdf.SaveToPDF(file));
        QVERIFY(!QFile::exists(file));
    }

    void onePageWithOutline()
    {
        TRichEditPDF pdf;
        pdf.CreateOutlines = true;
        pdf.RichEdit()->setPlainText(numberedLines(5));
        const QString file = dir() + QStringLiteral("/court.txt");
        QVERIFY2(pdf.SaveToPDF(file), qPrintable(pdf.errorString()));
        const QString written = dir() + QStringLiteral("/court.pdf");
        QCOMPARE(PdfTools::pages(written), 1);
        const QJsonArray outline = PdfTools::outlines(written);
        QCOMPARE(outline.size(), 1);
        const QJsonObject root = outline.first().toObject();
        // The root entry is named after the written file and points at page 1, and it holds one
        // child per page.
        QCOMPARE(root.value("title").toString(), QStringLiteral("Pages of court.pdf"));
        QCOMPARE(root.value("destpageposfrom1").toInt(), 1);
        const QJsonArray kids = root.value("kids").toArray();
        QCOMPARE(kids.size(), 1);
        QCOMPARE(kids.first().toObject().value("title").toString(), QStringLiteral("Page 1"));
        QCOMPARE(kids.first().toObject().value("destpageposfrom1").toInt(), 1);
    }

    void everyLineOnceAndInOrder()
    {
        TRichEditPDF pdf;
        pdf.CreateOutlines = true;
        // Long lines wrap: each holds its number and a tail of words.
        const QString text = numberedLines(400, QStringLiteral(" avec une suite de mots pour remplir la ligne et "
                                                               "passer à la suivante sur la page"));
        pdf.RichEdit()->setPlainText(text);
        const QString file = dir() + QStringLiteral("/long.pdf");
        QVERIFY2(pdf.SaveToPDF(file), qPrintable(pdf.errorString()));
        const int pages = PdfTools::pages(file);
        QVERIFY(pages > 5);
        // Comparing every word in order shows that no line is dropped or repeated where one page
        // ends and the next begins.
        QCOMPARE(PdfTools::words(file), text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts));
        const QJsonArray kids = PdfTools::outlines(file).first().toObject().value("kids").toArray();
        // The outline holds exactly one entry per page, titled and targeted 1, 2, 3 and so on in
        // order.
        QCOMPARE(kids.size(), pages);
        for (int i = 0; i < pages; ++i) {
            QCOMPARE(kids.at(i).toObject().value("title").toString(), QStringLiteral("Page %1").arg(i + 1));
            QCOMPARE(kids.at(i).toObject().value("destpageposfrom1").toInt(), i + 1);
        }
        // Text is text, its fonts embedded.
        const QStringList fontLines = PdfTools::fonts(file).split(QLatin1Char('\n')).mid(2);
        QVERIFY(!fontLines.filter(QRegularExpression(QStringLiteral("\\S"))).isEmpty());
        for (const QString &line : fontLines.filter(QRegularExpression(QStringLiteral("\\S"))))
            QVERIFY2(line.contains(QLatin1String(" yes ")), qPrintable(line));
    }

    void marginsFromWordBoxes()
    {
        TRichEditPDF pdf;
        pdf.RichEdit()->setPlainText(numberedLines(200));
        const QString file = dir() + QStringLiteral("/marges.pdf");
        QVERIFY2(pdf.SaveToPDF(file), qPrintable(pdf.errorString()));
        const QList<PdfTools::Word> words = PdfTools::wordBoxes(file);
        QVERIFY(!words.isEmpty());
        qreal left = 1e9, top = 1e9, bottom = 0;
        for (const PdfTools::Word &w : words) {
            // Only words on the first page are measured.
            if (w.page != 1)
                continue;
            left = std::min(left, w.box.left());
            top = std::min(top, w.box.top());
            bottom = std::max(bottom, w.box.bottom());
        }
        // 0.4 inch on the left (28.8 pt), 0.2 inch at the top and bottom (14.4 pt) of 842 pt.
        QVERIFY2(left >= 28.8 && left < 31, qPrintable(QString::number(left)));
        // The checks use ranges rather than exact margins. The top accepts values down to 14.0 pt,
        // just above the 14.4 pt margin.
        QVERIFY2(top >= 14.0 && top < 20, qPrintable(QString::number(top)));
        QVERIFY2(bottom <= 842 - 14.4 && bottom > 842 - 40, qPrintable(QString::number(bottom)));
    }

    void charactersSurvive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8") << QByteArray("Été à l'œuvre — 12 € « cité » Ωμέγα Привет ĳ\n");
        // Both rows must load to text starting with the same phrase, so the loader has to accept
        // UTF-8 and single-byte input alike.
        QTest::newRow("windows-1252") << QByteArray("\xc9t\xe9 \xe0 l'\x9cuvre \x97 12 \x80 \xab cit\xe9 \xbb\n");
    }

    void charactersSurvive()
    {
        QFETCH(QByteArray, bytes);
        // The temporary name is shared with the RTF test, which overwrites it.
        const QString tmp = dir() + QStringLiteral("/Pastelmoirine.tmp");
        QVERIFY(TestEnv::writeFile(tmp, bytes));
        TRichEditPDF pdf;
        QVERIFY(pdf.LoadFromFile(tmp));
        const QString file = dir() + QStringLiteral("/accents.pdf");
        QVERIFY2(pdf.SaveToPDF(file), qPrintable(pdf.errorString()));
        // The expected text is whatever the editor holds after loading, with whitespace collapsed,
        // so the PDF is compared with the loaded text and not with the raw bytes.
        const QString expected = pdf.RichEdit()->toPlainText().simplified();
        QVERIFY(expected.startsWith(QStringLiteral("Été à l'œuvre — 12 € « cité »")));
        QCOMPARE(PdfTools::text(file).simplified(), expected);
    }

    void rtfFormattingReachesThePage()
    {
        const QString tmp = dir() + QStringLiteral("/Pastelmoirine.tmp");
        // In RTF, \fs counts half points: the body is 12 pt, and ROUGE is 48 pt in colour table
        // entry 1, pure red.
        QVERIFY(TestEnv::writeFile(tmp, "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil DejaVu Sans;}}"
                                        "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs24 Texte {\\b gras} et "
                                        "{\\cf1\\fs96 ROUGE}\\par}"));
        TRichEditPDF pdf;
        QVERIFY(pdf.LoadFromFile(tmp));
        // The RTF must load as rich text, not as its source shown literally.
        QVERIFY(!pdf.RichEdit()->plainTextMode());
        const QString file = dir() + QStringLiteral("/rtf.pdf");
        QVERIFY2(pdf.SaveToPDF(file), qPrintable(pdf.errorString()));
        QCOMPARE(PdfTools::text(file).simplified(), QStringLiteral("Texte gras et ROUGE"));
        QVERIFY(PdfTools::fonts(file).contains(QLatin1String("Bold")));
        const QImage page = PdfTools::render(file, 1);
        QVERIFY(!page.isNull());
        int red = 0;
        // Only the top quarter of page 1 is scanned, and more than 20 of its pixels must be
        // red-dominant.
        for (int y = 0; y < page.height() / 4; ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        QVERIFY(red > 20);
    }

    void boardFontAndColour()
    {
        TRichEditPDF pdf;
        QFont font = pdf.RichEdit()->font();
        font.setFamily(QStringLiteral("DejaVu Serif"));
        font.setPointSize(20);
        pdf.RichEdit()->setFont(font);
        pdf.RichEdit()->setFontColor(QColor(0, 0, 255));
        pdf.RichEdit()->setPlainText(QStringLiteral("Bleu et grand"));
        const QString file = dir() + QStringLiteral("/police.pdf");
        QVERIFY2(pdf.SaveToPDF(file), qPrintable(pdf.errorString()));
        // The font list shows the family without its space, as "DejaVuSerif".
        QVERIFY(PdfTools::fonts(file).contains(QLatin1String("DejaVuSerif")));
        const QList<PdfTools::Word> words = PdfTools::wordBoxes(file);
        QVERIFY(!words.isEmpty());
        // 20 points high letters, give or take the face's own ascent and descent.
        QVERIFY2(words.first().box.height() > 17 && words.first().box.height() < 28,
                 qPrintable(QString::number(words.first().box.height())));
        const QImage page = PdfTools::render(file, 1, 72);
        int blue = 0;
        // Only the top 60 rows of the rendering are scanned, and more than 20 pixels there must be
        // blue-dominant.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                blue += c.blue() > 200 && c.red() < 80 && c.green() < 80;
            }
        QVERIFY(blue > 20);
    }

    void unwritableFolder()
    {
        TRichEditPDF pdf;
        pdf.RichEdit()->setPlainText(QStringLiteral("Bonjour"));
        const QString file = dir() + QStringLiteral("/absent/dossier/x.pdf");
        // The nested folders are not created, so the save fails with a French message and leaves
        // no file.
        QVERIFY(!pdf.SaveToPDF(file));
        QVERIFY2(pdf.errorString().startsWith(QStringLiteral("Impossible d'écrire le fichier PDF")),
                 qPrintable(pdf.errorString()));
        QVERIFY(!QFile::exists(file));
    }

    void readOnlyFolder()
    {
        TestEnv::OrdinaryUser user;
        // When switching users fails, the test is skipped with the reason reported.
        if (!user.failure().isEmpty())
            QSKIP(qPrintable(user.failure()));
        const QString folder = dir() + QStringLiteral("/lecture");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        TRichEditPDF pdf;
        pdf.RichEdit()->setPlainText(QStringLiteral("Bonjour"));
        const bool ok = pdf.SaveToPDF(folder + QStringLiteral("/x.pdf"));
        // Write permission is restored before any check, because a failing QVERIFY returns at once
        // and would otherwise leave the folder read-only.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!ok);
        QVERIFY2(pdf.errorString().startsWith(QStringLiteral("Impossible d'écrire le fichier PDF")),
                 qPrintable(pdf.errorString()));
        // The folder must stay empty: no partial or temporary file survives the failure.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }

    void aFailedWriteKeepsTheOldFile()
    {
        const QString folder = dir() + QStringLiteral("/ancien");
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/rapport.pdf");
        QVERIFY(TestEnv::writeFile(file, "%PDF-1.4 ancien fichier"));
        TRichEditPDF pdf;
        pdf.RichEdit()->setPlainText(numberedLines(3000));
        // The file system refuses files above 20 kB from now on.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered, so restoring the old value needs no privilege.
        small.rlim_cur = 20000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool ok = pdf.SaveToPDF(file);
        // The limit is restored before any check, so a failing assertion cannot leave later tests
        // under it.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!ok);
        QVERIFY2(pdf.errorString().startsWith(QStringLiteral("Impossible d'écrire le fichier PDF")),
                 qPrintable(pdf.errorString()));
        // The old content is untouched and the folder holds no other file, so the failed export
        // neither truncated the target nor left anything next to it.
        QCOMPARE(TestEnv::readFile(file), QByteArray("%PDF-1.4 ancien fichier"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("rapport.pdf")});
    }

    void anInterruptedDocumentWritesNothing()
    {
        const QString file = dir() + QStringLiteral("/coupe.pdf");
        QVERIFY(TestEnv::writeFile(file, "ancien"));
        {
            TRolePDF role;
            role.FileName = file;
            QVERIFY(role.BeginDoc());
            QVERIFY(role.Canvas());
            role.Canvas()->drawText(100, 100, QStringLiteral("perdu"));
            QVERIFY(role.NewPage());
            QCOMPARE(role.PageCount(), 2);
        }
        // Dropping an unfinished document leaves the earlier file as it was, and the library-level
        // calls then report no page and no painter.
        QCOMPARE(TestEnv::readFile(file), QByteArray("ancien"));
        QCOMPARE(RolePDFPageCount(), 0);
        QVERIFY(!RolePDFGetDC());
    }

    void libraryOutlineTree()
    {
        const QString file = dir() + QStringLiteral("/arbre.pdf");
        // RolePDFBeginDoc returns 1 on success, and the page size passed, 300 by 400, is read back
        // unchanged.
        QCOMPARE(RolePDFBeginDoc(file, QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("Sujet"),
                                 QStringLiteral("mots"), QStringLiteral("Créateur"), 300, 400),
                 1);
        QCOMPARE(RolePDFPageWidth(), 300);
        QCOMPARE(RolePDFPageHeight(), 400);
        QPainter *dc = RolePDFGetDC();
        QVERIFY(dc);
        // Each call hands back the same painter for the current page.
        QCOMPARE(RolePDFGetDC(), dc);
        dc->drawText(50, 50, QStringLiteral("un"));
        QCOMPARE(RolePDFNewPage(), 1);
        RolePDFGetDC()->drawText(50, 50, QStringLiteral("deux"));
        // A parent of -1 makes a top-level entry, and the third argument is the target page.
        // Entries are numbered in the order added, so B gets 1 and A1, the third, gets 2.
        const int a = RolePDFAddOutline(QStringLiteral("A"), -1, 1, 0);
        const int b = RolePDFAddOutline(QStringLiteral("B"), -1, 2, 0);
        QCOMPARE(RolePDFAddOutline(QStringLiteral("A1"), a, 2, 0), 2);
        QCOMPARE(b, 1);
        QCOMPARE(RolePDFPageCount(), 2);
        // Ending returns 1 and leaves no error, and the metadata given at the start then appears
        // in the file's info.
        QCOMPARE(RolePDFEndDoc(), 1);
        QCOMPARE(RolePDFLastError(), QString());
        QCOMPARE(PdfTools::info(file, QStringLiteral("Title")), QStringLiteral("Titre"));
        QCOMPARE(PdfTools::info(file, QStringLiteral("Author")), QStringLiteral("Auteur"));
        QCOMPARE(PdfTools::info(file, QStringLiteral("Subject")), QStringLiteral("Sujet"));
        QCOMPARE(PdfTools::info(file, QStringLiteral("Keywords")), QStringLiteral("mots"));
        QCOMPARE(PdfTools::info(file, QStringLiteral("Creator")), QStringLiteral("Créateur"));
        const QJsonArray outline = PdfTools::outlines(file);
        QCOMPARE(outline.size(), 2);
        QCOMPARE(outline.at(0).toObject().value("title").toString(), QStringLiteral("A"));
        QCOMPARE(outline.at(1).toObject().value("title").toString(), QStringLiteral("B"));
        QCOMPARE(outline.at(1).toObject().value("destpageposfrom1").toInt(), 2);
        const QJsonArray kids = outline.at(0).toObject().value("kids").toArray();
        QCOMPARE(kids.size(), 1);
        QCOMPARE(kids.first().toObject().value("title").toString(), QStringLiteral("A1"));
        QCOMPARE(kids.first().toObject().value("destpageposfrom1").toInt(), 2);
        // Words come back in page order, one word per page.
        QCOMPARE(PdfTools::words(file), (QStringList{"un", "deux"}));
        // Nothing open any more.
        QCOMPARE(RolePDFEndDoc(), 0);
        QVERIFY(!RolePDFLastError().isEmpty());
    }
};

PM_TEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
