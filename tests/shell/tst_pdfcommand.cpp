/*
 * Tests the main window's PDF button from the board to the file on disk. Each test builds TForm1,
 * optionally with a file to open, queues the file-dialog answer with answerFileDialog, clicks
 * btnPDF, then reads the result with PdfTools: page count, text, outline, fonts, word boxes and a
 * rendered page. watchDialog polls for the modal QFileDialog so its settings can be read while it
 * is up. Questions and errors are recorded and answered through TestEnv::desktop(), and cleanup
 * closes the form with closeWithoutQuestions.
 */
#include "../print/pdftools.h"
#include "filedialogs.h"
#include "named.h"
#include "testenv.h"
#include "unsavedform.h"

#include "controls/richedit.h"
#include "platform/documentfile.h"
#include "shell/tform1.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Title the error box must carry when the PDF cannot be written.
const QString ErrorTitle = QStringLiteral("Pastelmoirine et l'enregistrement en PDF...");

// Settings copied from the first file dialog seen, read after the export returns.
struct DialogSeen
{
    QString objectName;
    QString title;
    QStringList filters;
    QString suffix;
    bool confirmsOverwrite = false;
};

// What the next file dialog looks like, read as soon as it shows.
void watchDialog(DialogSeen *seen)
{
    // The timer is parented to qApp and polls every 5 ms while the modal dialog runs its own event
    // loop. It deletes itself once a QFileDialog is the active modal widget, so only the first
    // dialog is recorded. It keeps a raw pointer, so the DialogSeen must outlive the dialog.
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, seen] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            seen->objectName = dialog->objectName();
            seen->title = dialog->windowTitle();
            seen->filters = dialog->nameFilters();
            seen->suffix = dialog->defaultSuffix();
            // The dialog confirms overwrites unless DontConfirmOverwrite is set, hence the
            // negation.
            seen->confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            poll->deleteLater();
        }
    });
    poll->start(5);
}

} // namespace

// The main window's PDF button, from the board to the file on disk.
class TestPdfCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    void start(const QString &commandLine = QString())
    {
        m_form = std::make_unique<TForm1>(nullptr, commandLine);
        m_form->show();
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
    }

    void typeText(const QString &text)
    {
        m_form->board()->setFocus();
        QTest::keyClicks(m_form->board(), text);
    }

    // The answer is queued before the click because the dialog is modal and the click does not
    // return until it closes.
    void exportTo(const QString &path)
    {
        answerFileDialog(path);
        QVERIFY(named<QToolButton>(m_form, "btnPDF")->isEnabled());
        QTest::mouseClick(named<QToolButton>(m_form, "btnPDF"), Qt::LeftButton);
    }

private slots:
    void initTestCase() { QVERIFY(TestEnv::startDocumentTests()); }

    void init() { TestEnv::freshDocuments(); }

    void cleanup() { closeWithoutQuestions(m_form); }

    void exportsTheBoard()
    {
        start();
        // With no document and nothing typed, the button is disabled; the form is then closed and
        // started again on a file.
        QVERIFY(!named<QToolButton>(m_form, "btnPDF")->isEnabled());
        m_form->close();
        const QString text = TestEnv::document(QStringLiteral("message.txt"));
        QVERIFY(TestEnv::writeFile(text, "Bonjour \xc3\xa0 tous\nDeuxi\xc3\xa8me ligne, 12 \xe2\x82\xac"));
        start(text);
        // The board's font as the font dialog leaves it.
        m_form->board()->setFont(QFont(QStringLiteral("DejaVu Serif"), 16));
        DialogSeen seen;
        watchDialog(&seen);
        // The path has no extension; the dialog's default suffix "pdf" yields message.pdf.
        exportTo(TestEnv::document(QStringLiteral("message")));
        QCOMPARE(seen.objectName, QStringLiteral("SavePDFDialog"));
        QCOMPARE(seen.title, QStringLiteral("Enregistrer vers fichier PDF"));
        QCOMPARE(seen.filters, QStringList{QStringLiteral("Fichier portable P.D.F. (*.PDF *.pdf)")});
        QCOMPARE(seen.suffix, QStringLiteral("pdf"));
        QVERIFY(seen.confirmsOverwrite);
        const QString pdf = TestEnv::document(QStringLiteral("message.pdf"));
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(TestEnv::desktop().boxes.size(), 0);
        QCOMPARE(PdfTools::pages(pdf), 1);
        QCOMPARE(PdfTools::text(pdf).simplified(), QStringLiteral("Bonjour à tous Deuxième ligne, 12 €"));
        // The board went through Pastelmoirine.tmp, as the preview's does.
        QVERIFY(QFile::exists(TestEnv::userFolder() + QStringLiteral("/Pastelmoirine.tmp")));
        const QJsonArray outline = PdfTools::outlines(pdf);
        QCOMPARE(outline.size(), 1);
        QCOMPARE(outline.first().toObject().value("title").toString(), QStringLiteral("Pages of message.pdf"));
        QCOMPARE(outline.first().toObject().value("kids").toArray().first().toObject().value("title").toString(),
                 QStringLiteral("Page 1"));
        // In the board's font and size.
        QVERIFY2(PdfTools::fonts(pdf).contains(QLatin1String("DejaVuSerif")), qPrintable(PdfTools::fonts(pdf)));
        const QList<PdfTools::Word> words = PdfTools::wordBoxes(pdf);
        QVERIFY(!words.isEmpty());
        // A 16-point font should give word boxes between 14 and 24 units high.
        QVERIFY2(words.first().box.height() > 14 && words.first().box.height() < 24,
                 qPrintable(QString::number(words.first().box.height())));
        // The board is left as it was, and has the keyboard.
        QCOMPARE(DocumentFile::plainText(m_form->board()->document()),
                 QStringLiteral("Bonjour à tous\nDeuxième ligne, 12 €"));
    }

    void cancelWritesNothing()
    {
        start();
        typeText(QStringLiteral("Bonjour"));
        exportTo(QString());
        // Cancelling the dialog leaves the document folder without any file.
        QCOMPARE(QDir(TestEnv::document(QString())).entryList(QDir::Files), QStringList());
        QVERIFY(named<QToolButton>(m_form, "btnPDF")->isEnabled());
        QCOMPARE(TestEnv::desktop().boxes.size(), 0);
    }

    void rtfDocument()
    {
        const QString rtf = TestEnv::document(QStringLiteral("lettre.rtf"));
        QVERIFY(TestEnv::writeFile(rtf, "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil DejaVu Sans;}}"
                                        "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\f0\\fs24 Cher {\\b ami}, "
                                        "{\\cf1\\fs72 rouge}\\par}"));
        start(rtf);
        QVERIFY(!m_form->board()->plainTextMode());
        exportTo(TestEnv::document(QStringLiteral("lettre.pdf")));
        const QString pdf = TestEnv::document(QStringLiteral("lettre.pdf"));
        QCOMPARE(PdfTools::text(pdf).simplified(), QStringLiteral("Cher ami, rouge"));
        QVERIFY(PdfTools::fonts(pdf).contains(QLatin1String("Bold")));
        const QImage page = PdfTools::render(pdf, 1);
        // Counts strongly red pixels in the top quarter of page 1, where "rouge" is set in colour
        // 1 (255, 0, 0) at \fs72, 36 points; more than 10 shows the colour survived.
        int red = 0;
        for (int y = 0; y < page.height() / 4; ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        QVERIFY(red > 10);
    }

    void anotherExtensionAsksBeforeReplacing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no keeps the old file") << int(Desktop::IdNo);
        QTest::newRow("yes replaces it") << int(Desktop::IdYes);
    }

    void anotherExtensionAsksBeforeReplacing()
    {
        QFETCH(int, answer);
        const QString old = TestEnv::document(QStringLiteral("rapport.pdf"));
        QVERIFY(TestEnv::writeFile(old, "ancien"));
        start();
        typeText(QStringLiteral("Nouveau rapport"));
        TestEnv::desktop().answer(answer);
        // Choosing rapport.txt still targets rapport.pdf, which exists, so one question naming
        // rapport.pdf comes up and no .txt file is made.
        exportTo(TestEnv::document(QStringLiteral("rapport.txt")));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QVERIFY(TestEnv::desktop().boxes.first().text.contains(QLatin1String("rapport.pdf")));
        QVERIFY(!QFile::exists(TestEnv::document(QStringLiteral("rapport.txt"))));
        if (answer == Desktop::IdNo)
            QCOMPARE(TestEnv::readFile(old), QByteArray("ancien"));
        else
            QCOMPARE(PdfTools::text(old).simplified(), QStringLiteral("Nouveau rapport"));
    }

    void aFailureSaysSoInFrench()
    {
        // The name the PDF would take is a folder: nothing can be written there.
        QVERIFY(QDir().mkpath(TestEnv::document(QStringLiteral("dossier.pdf"))));
        start();
        typeText(QStringLiteral("Bonjour"));
        // Yes answers the replace question, since a folder already holds the name dossier.pdf.
        TestEnv::desktop().answer(Desktop::IdYes);
        exportTo(TestEnv::document(QStringLiteral("dossier.txt")));
        // Two boxes: the replace question, then the error, whose text must start with the French
        // message.
        QCOMPARE(TestEnv::desktop().boxes.size(), 2);
        const DesktopRecorder::Box error = TestEnv::desktop().boxes.at(1);
        QCOMPARE(error.title, ErrorTitle);
        QCOMPARE(error.icon, Desktop::Icon::Error);
        QVERIFY2(error.text.startsWith(QStringLiteral("Impossible d'écrire le fichier PDF")), qPrintable(error.text));
        QVERIFY(QFileInfo(TestEnv::document(QStringLiteral("dossier.pdf"))).isDir());
    }
};

PM_TEST_MAIN(TestPdfCommand)
#include "tst_pdfcommand.moc"
