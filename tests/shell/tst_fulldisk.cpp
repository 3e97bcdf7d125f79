/*
 * Runs each writer on a real small file system mounted over the user folder, filled to leave only
 * `spare` bytes free, then checks three things: the writer reports failure, the target file still
 * holds its old bytes, and the folder's file list is unchanged. The data function pairs each file
 * name with its old content and a Writer that goes through the program's own save path.
 * writerKeepsOldFile prepares documents and the common Ogtr.cfg, mounts and fills the disk, clears
 * the desktop recorder, and only then calls the writer. Writers that report only through message
 * boxes read that recorder, so clearing it first is what isolates each row.
 */
#include "gifbuilder.h"
#include "smallfilesystem.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "imageformats/wkgifimage.h"
#include "imageformats/wkgraphic.h"
#include "markup/bbcodepreview.h"
#include "platform/documentfile.h"
#include "platform/profile.h"
#include "print/pdfexport.h"
#include "shell/tform1.h"
#include "shellkit/recentfilelist.h"
#include "shellkit/replacementgrid.h"
#include "shellkit/texts.h"

#include <QFile>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

// Writes the file of its row through the program's own path; true when the
// failure was reported as that path reports failures.
using Writer = std::function<bool(const QString &path)>;

// True only when exactly one message box was recorded, with this exact title and a text containing
// part. Exactly one is expected because the recorder is cleared just before each writer runs.
[[nodiscard]] bool boxSays(const QString &title, const QString &part)
{
    PM_COMPARE(TestEnv::desktop().boxes.size(), 1);
    const DesktopRecorder::Box box = TestEnv::desktop().boxes.constFirst();
    PM_COMPARE(box.title, title);
    PM_VERIFY2(box.text.contains(part), qPrintable(box.text));
    return true;
}

// A two by two image with two colours. The same bytes are the old file and the source the GIF
// writer loads, so a successful save would leave identical content, and that row can pass only
// through the thrown error.
QByteArray smallGif()
{
    GifBuilder g("89a", 2, 2, {qRgb(0, 0, 0), qRgb(255, 0, 0)});
    g.image({{0, 1}, {1, 0}});
    return g.done();
}

} // namespace

// Lets QTest::addColumn and QFETCH carry the std::function type as a column value.
Q_DECLARE_METATYPE(Writer)

// Every file the program writes, on a disk that is full: the writer says it
// failed, the old file stays whole, and nothing is left beside it. The disk
// is a real small file system mounted on the user data folder.
class TestFullDisk : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

private slots:
    void initTestCase()
    {
        QVERIFY(TestEnv::startDocumentTests());
        // One window serves every row; the data file copy row calls CopyFileOgtr on it.
        m_form = std::make_unique<TForm1>(nullptr, QString());
        setPreviewWaitsEnabled(false);
    }

    void cleanupTestCase()
    {
        if (m_form)
            m_form->close();
        m_form.reset();
    }

    void writerKeepsOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<Writer>("write");
        // Free room left on the disk: the settings take one page for their lock file first.
        QTest::addColumn<int>("spare");

        // Both settings rows start from this two section file, so the second row changes one key
        // in each section within a single write.
        const QByteArray settings = "[OPTIONS]\r\nBBCode=3\r\n[Form1]\r\nLeft=40\r\n";
        QTest::newRow("settings key") << QStringLiteral("Pastelmoirine.ini") << settings
                                      << Writer([](const QString &p) {
                                             // The result is negated: a false return from
                                             // writeInteger is the reported failure.
                                             return !IniFile(p).writeInteger(QStringLiteral("OPTIONS"),
                                                                             QStringLiteral("BBCode"), 4);
                                         })
                                      << 4096;
        QTest::newRow("settings keys together")
            << QStringLiteral("Pastelmoirine.ini") << settings << Writer([](const QString &p) {
                   IniChanges c;
                   c.setInteger(QStringLiteral("OPTIONS"), QStringLiteral("BBCode"), 4);
                   c.setInteger(QStringLiteral("Form1"), QStringLiteral("Left"), 7);
                   return !IniFile(p).write(c);
               })
            << 4096;
        QTest::newRow("document") << QStringLiteral("lettre.txt") << QByteArray("ancien texte\r\n")
                                  << Writer([](const QString &p) {
                                         const auto r = DocumentFile::saveText(p, QStringLiteral("nouveau\n"));
                                         // Both the failure flag and the message naming the
                                         // unchanged file are required.
                                         return !r.ok && r.message.contains(QStringLiteral("n'a pas été modifié"));
                                     })
                                  << 0;
        // A small PDF fits in the write buffer: it reaches the disk only at the last flush.
        QTest::newRow("PDF export") << QStringLiteral("billet.pdf") << QByteArray("%PDF-1.4\n% ancien billet\n%%EOF\n")
                                    << Writer([](const QString &p) {
                                           TRichEditPDF pdf;
                                           pdf.RichEdit()->setPlainText(QStringLiteral("Bonjour"));
                                           // The error text must name the target path, not just
                                           // say the export failed.
                                           return !pdf.SaveToPDF(p) && pdf.errorString().contains(p);
                                       })
                                    << 0;
        // The empty old content is replaced in the test by the path of a.txt plus CRLF, so the
        // stored list names a.txt. Adding b.txt then makes any successful save change the file.
        QTest::newRow("recent files") << QStringLiteral("Recents.txt") << QByteArray() << Writer([](const QString &p) {
            TRecentFileList list;
            list.setListFileName(p);
            list.LoadList();
            list.AddFile(TestEnv::document(QStringLiteral("b.txt")));
            return !list.SaveList();
        }) << 0;
        QTest::newRow("replacement list")
            << QStringLiteral("Perso.cfg") << QByteArray("0#1=teh\r\n1#1=the\r\n") << Writer([](const QString &p) {
                   // Loading and writing back the same entries would give identical bytes, so only
                   // the false return from write shows the failure.
                   ReplacementGrid grid;
                   grid.load(p);
                   return !grid.write(p);
               })
            << 0;
        // The path is ignored: CopyFileOgtr copies the common folder's Ogtr.cfg over the user copy
        // and reports failure only in a box.
        QTest::newRow("data file copy") << QStringLiteral("Ogtr.cfg") << QByteArray("0#1=ancien\r\n1#1=ANCIEN\r\n")
                                        << Writer([this](const QString &) {
                                               m_form->CopyFileOgtr();
                                               return boxSays(Texts::missingDataFileTitle(QStringLiteral("Ogtr.cfg")),
                                                              QStringLiteral("n'a pas pu être copié"));
                                           })
                                        << 0;
        QTest::newRow("HTML preview") << QStringLiteral("temp.html") << QByteArray("<html>ancienne page</html>\r\n")
                                      << Writer([](const QString &) {
                                             PreviewRequest request;
                                             request.boardText = QStringLiteral("[b]Bonjour[/b]");
                                             // Besides the box, no URL may be opened, so a failed
                                             // write never leads to showing a stale page.
                                             BBCodePreview(request);
                                             return boxSays(QStringLiteral("Erreur de fichier"),
                                                            QStringLiteral("Impossible d'écrire le fichier")) &&
                                                    TestEnv::desktop().openedUrls.isEmpty();
                                         })
                                      << 0;
        QTest::newRow("GIF picture") << QStringLiteral("image.gif") << smallGif() << Writer([](const QString &p) {
            TWkGIFImage gif;
            gif.LoadFromStream(smallGif());
            try {
                // Failure is reported by throwing EWkGraphicError; returning normally counts as
                // unreported.
                gif.SaveToFile(p);
            } catch (const EWkGraphicError &) {
                return true;
            }
            return false;
        }) << 0;
    }

    void writerKeepsOldFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, old);
        QFETCH(Writer, write);
        QFETCH(int, spare);
        // a.txt and b.txt must exist for the recent files row, which lists them.
        TestEnv::freshDocuments();
        QVERIFY(TestEnv::writeFile(TestEnv::document(QStringLiteral("a.txt")), "a\n"));
        QVERIFY(TestEnv::writeFile(TestEnv::document(QStringLiteral("b.txt")), "b\n"));
        if (old.isEmpty())
            old = TestEnv::document(QStringLiteral("a.txt")).toUtf8() + "\r\n";
        // The common copy differs from the user's old Ogtr.cfg, so a copy that got through would
        // show in the comparison.
        QVERIFY(TestEnv::writeFile(TestEnv::commonFolder() + QStringLiteral("/Ogtr.cfg"), "0#1=nouveau\r\n"));

        SmallFileSystem disk(TestEnv::userFolder());
        // A failure text means the small file system could not be mounted here, and the row is
        // skipped rather than failed.
        if (!disk.failure().isEmpty())
            QSKIP(qPrintable(disk.failure()));
        const QString path = disk.folder() + QLatin1Char('/') + name;
        QVERIFY(TestEnv::writeFile(path, old));
        // Taken after the old file is written, so any temporary or partial file left beside it
        // changes this list.
        const QStringList before = disk.files();
        QVERIFY(disk.fill(spare));
        // Only boxes and URLs produced by the writer itself remain for boxSays and the preview
        // check.
        TestEnv::desktop().clear();

        QVERIFY2(write(path), "the failure was not reported");
        QCOMPARE(TestEnv::readFile(path), old);
        QCOMPARE(disk.files(), before);
    }
};

PM_TEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
