/*
 * Tests printing end to end against a private CUPS scheduler. PrivateScheduler writes a
 * configuration under the test's folder, starts cupsd on a free loopback port and adds queues
 * whose devices are files in its out folder. initTestCase starts it and points CUPS_SERVER at it
 * before anything asks the print service. The slots then choose queues through Printers, print
 * through TPrintPreview, TWkPageSetupDialog, PrintDialog and BoardPrinting, and check the results
 * by counting jobs with lpstat or by reading the output files. Dialogs are driven by zero-delay
 * timers queued just before each modal call, so they act once that dialog's event loop is running.
 */
#include "pdftools.h"
#include "testenv.h"

#include "platform/printer.h"
#include "print/boardprinting.h"
#include "print/printdialog.h"
#include "print/printpreview.h"
#include "print/wkpagesetup.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <QTimer>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The main queue: its generic PostScript driver writes to job.out, and it is the only queue jobs()
// counts.
const QString Queue = QStringLiteral("pmtest");
const QString OtherQueue = QStringLiteral("pmautre");
// A queue whose printer takes PDF: its file is read back with pdftotext.
const QString PdfQueue = QStringLiteral("pmpdf");

// A print scheduler of the test's own: its configuration, spool, state and
// logs in the test's folder, listening on a free loopback port, with one
// queue whose device is a file. The scheduler refuses to run its filters as
// root, so under root it runs as the "lp" user.
class PrivateScheduler
{
public:
    // stop returns at once when cupsd never started or has already stopped, so this is harmless
    // after cleanupTestCase.
    ~PrivateScheduler() { stop(); }

    // Empty when it runs; else why it could not start.
    QString start()
    {
        // A missing scheduler is returned as a reason, which initTestCase turns into a failure.
        const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
        if (!QFileInfo(cupsd).isExecutable())
            return QStringLiteral("%1 is missing (Debian package cups)").arg(cupsd);
        // By default the scheduler runs as the test's own user. Under an effective root it takes
        // lp's uid, gid and name instead, and the name being set later adds the User and Group
        // lines.
        uid_t uid = getuid();
        gid_t gid = getgid();
        QString user;
        if (geteuid() == 0) {
            const passwd *lp = getpwnam("lp");
            if (!lp)
                return QStringLiteral("there is no lp user to run the scheduler as");
            uid = lp->pw_uid;
            gid = lp->pw_gid;
            user = QStringLiteral("lp");
        }
        // Every file the scheduler touches lives under this folder; out holds what the file
        // devices write.
        m_root = TestEnv::root() + QStringLiteral("/cups");
        for (const char *sub : {"conf", "spool", "spool/tmp", "cache", "state", "log", "out"})
            QDir().mkpath(m_root + QLatin1Char('/') + QLatin1String(sub));
        // The scheduler's user walks through the test's folder to its own.
        chmod(QFile::encodeName(TestEnv::root()).constData(), 0711);
        {
            // The probe takes whatever loopback port the system hands out and releases it when
            // this block ends, so cupsd can listen on it.
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost))
                return QStringLiteral("no free loopback port");
            m_port = probe.serverPort();
        }
        // Loopback only, with no web interface, no browsing and no authentication, and every
        // operation allowed to any client, so lpadmin and lpstat need no credentials.
        const QString conf = QStringLiteral("Listen 127.0.0.1:%1\n"
                                            "LogLevel debug\n"
                                            "WebInterface No\n"
                                            "Browsing No\n"
                                            "DefaultAuthType None\n"
                                            "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                            "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n"
                                            "</Policy>\n")
                                 .arg(m_port);
        QString files = QStringLiteral("FileDevice Yes\n"
                                       "ServerRoot %1/conf\n"
                                       "RequestRoot %1/spool\n"
                                       "TempDir %1/spool/tmp\n"
                                       "CacheDir %1/cache\n"
                                       "StateDir %1/state\n"
                                       "AccessLog %1/log/access_log\n"
                                       "ErrorLog %1/log/error_log\n"
                                       "PageLog %1/log/page_log\n")
                            .arg(m_root);
        // Uses the gid's group name, or "lp" when that group cannot be looked up.
        if (!user.isEmpty()) {
            const group *g = getgrgid(gid);
            files += QStringLiteral("User %1\nGroup %2\nSystemGroup %2\n")
                         .arg(user, g ? QString::fromLocal8Bit(g->gr_name) : QStringLiteral("lp"));
        }
        // Either file failing to write stops the start with a reason.
        if (!TestEnv::writeFile(m_root + QStringLiteral("/conf/cupsd.conf"), conf.toUtf8()) ||
            !TestEnv::writeFile(m_root + QStringLiteral("/conf/cups-files.conf"), files.toUtf8()))
            return QStringLiteral("cannot write the scheduler's configuration");
        // Under root, the whole tree goes to the lp user so that cupsd, once it has dropped to
        // that user, can write its spool, state, logs and outputs.
        if (geteuid() == 0 &&
            QProcess::execute(QStringLiteral("chown"),
                              {QStringLiteral("-R"), QStringLiteral("%1:%2").arg(uid).arg(gid), m_root}) != 0)
            return QStringLiteral("cannot give the scheduler's folders to the lp user");

        m_process.setProgram(cupsd);
        // -f keeps cupsd in the foreground as this QProcess's child, so stop can end it; -c and -s
        // name the two files written above.
        m_process.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), m_root + QStringLiteral("/conf/cupsd.conf"),
                                QStringLiteral("-s"), m_root + QStringLiteral("/conf/cups-files.conf")});
        // Merged channels let log() peek at both kinds of output in one buffer.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        if (geteuid() == 0) {
            // Runs in the child before exec. Groups are dropped and the gid is set before setuid,
            // because after setuid the process could no longer change them. Any failure ends the
            // child with 126 before cupsd runs.
            m_process.setChildProcessModifier([uid, gid] {
                if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                    _exit(126);
            });
        }
        m_process.start();
        if (!m_process.waitForStarted(Await::bound))
            return QStringLiteral("cupsd did not start: %1").arg(m_process.errorString());
        QElapsedTimer clock;
        clock.start();
        // Polls until the port accepts a connection: an exited process is reported with its log,
        // and otherwise a connect attempt (200 ms) is retried every 100 ms until Await::bound.
        while (clock.elapsed() < Await::bound) {
            if (m_process.state() != QProcess::Running)
                return QStringLiteral("cupsd stopped at once:\n%1").arg(log());
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(200))
                return QString();
            QTest::qWait(100);
        }
        return QStringLiteral("cupsd does not answer on port %1:\n%2").arg(m_port).arg(log());
    }

    void stop()
    {
        // A no-op when never started or already stopped.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Asks politely first, gives ten seconds, then kills and waits up to five more.
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Host and port, as both -h and CUPS_SERVER take them.
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // The file that the main queue's device writes.
    QString output() const { return m_root + QStringLiteral("/out/job.out"); }

    // Runs one of the print service's commands against this scheduler.
    [[nodiscard]] bool run(const QString &program, QStringList args, QString *out = nullptr)
    {
        // Prepending the server before -h puts "-h host:port" first, so the command talks to this
        // scheduler and not the system's.
        args.prepend(server());
        args.prepend(QStringLiteral("-h"));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        // A timeout or a non-zero exit fails the check, naming the program and, for a failed exit,
        // its merged output.
        PM_VERIFY2(p.waitForFinished(Await::bound), qPrintable(program));
        const QString text = QString::fromLocal8Bit(p.readAll());
        // The output is handed back before the exit check, so a caller gets it even when the
        // command failed.
        if (out)
            *out = text;
        PM_VERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                   qPrintable(program + QStringLiteral(": ") + text));
        return true;
    }

    [[nodiscard]] bool addQueue(const QString &name = Queue, const QString &file = QStringLiteral("job.out"),
                                bool pdf = false)
    {
        // -E enables the queue and makes it accept jobs; its device is a file named after the
        // queue under out.
        QStringList args = {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                            QStringLiteral("file://") + m_root + QStringLiteral("/out/") + file};
        // The PDF queue uses the generic PDF printer PPD, so its output can be read back by
        // PdfTools; the other queues use the sample generic driver.
        if (pdf)
            args << QStringLiteral("-P") << QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");
        else
            args << QStringLiteral("-m") << QStringLiteral("drv:///sample.drv/generic.ppd");
        return run(QStringLiteral("lpadmin"), args);
    }
    QString outputOf(const QString &file) const { return m_root + QStringLiteral("/out/") + file; }

    // Jobs of the queue: completed ones, or every one.
    int jobs(bool completedOnly)
    {
        QString out;
        // lpstat prints one line per job of the main queue only; a failed command gives -1, which
        // callers check against.
        if (!run(QStringLiteral("lpstat"),
                 {QStringLiteral("-W"), completedOnly ? QStringLiteral("completed") : QStringLiteral("all"),
                  QStringLiteral("-o"), Queue},
                 &out))
            return -1;
        // Counts the non-empty lines: two jobs listed give 2.
        return int(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    }

    QString log() const
    {
        // The last 3000 bytes of the error log, then up to 4000 bytes of cupsd's own unread
        // output; peek leaves that output in the buffer.
        const QByteArray bytes = TestEnv::readFile(m_root + QStringLiteral("/log/error_log"));
        return QString::fromLocal8Bit(bytes.right(3000)) + QString::fromLocal8Bit(m_process.peek(4000));
    }

private:
    QString m_root;
    quint16 m_port = 0;
    // Mutable so that the const log() can peek at the process output.
    mutable QProcess m_process;
};

// Records count pages, each with its number as text and a black square. BeginDoc opens page 1 and
// NewPage comes only between pages, so exactly count pages are recorded.
[[nodiscard]] bool record(TPrintPreview &preview, int count)
{
    PM_VERIFY(preview.BeginDoc());
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            PM_VERIFY(preview.NewPage());
        preview.Canvas()->setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        preview.Canvas()->drawText(QPoint(2000, 3000), QStringLiteral("Page %1").arg(i));
        preview.Canvas()->fillRect(QRect(2000, 5000, 4000, 4000), Qt::black);
    }
    PM_VERIFY(preview.EndDoc());
    return true;
}

} // namespace

// Printing through the system's print service itself: a private scheduler
// started by the test, a queue whose device is a file, and Qt's print
// support talking to it.
class TestCupsPrint : public QObject
{
    Q_OBJECT

    PrivateScheduler m_scheduler;

private slots:
    void initTestCase()
    {
        // Unset so that Printers does not take the fake printer and reaches the scheduler's queues
        // instead.
        qunsetenv(Printers::FakePrinterVariable);
        const QString failure = m_scheduler.start();
        // A print system that cannot start is a fault of the set-up, not a reason to pass.
        if (!failure.isEmpty())
            QFAIL(qPrintable(QStringLiteral("the private print scheduler cannot start: ") + failure));
        // Three queues: the main PostScript one, a second one for switching printers, and the PDF
        // one.
        QVERIFY(m_scheduler.addQueue());
        QVERIFY(m_scheduler.addQueue(OtherQueue, QStringLiteral("other.out")));
        QVERIFY(m_scheduler.addQueue(PdfQueue, QStringLiteral("pdf.out"), true));
        // Before anything asks the print service: the library reads it once.
        qputenv("CUPS_SERVER", m_scheduler.server().toLatin1());
    }

    void cleanupTestCase() { m_scheduler.stop(); }

    // Besides finding the queue, an unknown name must fail to select and leave the current printer
    // as it was.
    void queueIsThePrinter()
    {
        QVERIFY2(Printers::names().contains(Queue), qPrintable(Printers::names().join(QLatin1Char(','))));
        QVERIFY(Printers::select(Queue));
        PrinterDevice *printer = Printers::current();
        QCOMPARE(printer->name(), Queue);
        QVERIFY(printer->logPixelsX() > 0);
        QVERIFY(!printer->forms().isEmpty());
        QVERIFY(!Printers::select(QStringLiteral("no-such-queue")));
        QCOMPARE(Printers::current()->name(), Queue);
    }

    // A printer starts with the paper its queue is set up with (Letter here),
    // not with a paper of Qt's own.
    void printerStartsWithItsQueuePaper()
    {
        // open gives a printer owned by this test, separate from the current one; PaperSize 1 is
        // the Letter its queue is set up with.
        std::unique_ptr<PrinterDevice> printer = Printers::open(PdfQueue);
        QVERIFY(printer);
        const PrinterDeviceMode mode = printer->deviceMode();
        QCOMPARE(mode.PaperSize, 1);
        QCOMPARE(mode.Orientation, int(PrinterDeviceMode::DmOrientPortrait));
        TPrintPreview preview;
        // GetPrinterOptions reads the current printer, here another queue also set up with Letter.
        QVERIFY(Printers::select(OtherQueue));
        preview.GetPrinterOptions();
        QCOMPARE(int(preview.PaperType()), int(pLetter));
    }

    void formNames()
    {
        // The A4 form is found by size (210 by 297 mm, in thousandths of a millimetre, within half
        // a millimetre), because the queue may give it a name of its own.
        QVERIFY(Printers::select(Queue));
        // The queue's own name of the A4 form.
        QString a4;
        for (const PrinterForm &form : Printers::current()->forms())
            if (qAbs(form.Size.width() - 210000) < 500 && qAbs(form.Size.height() - 297000) < 500)
                a4 = form.Name;
        QVERIFY(!a4.isEmpty());
        TPrintPreview preview;
        preview.setPaperType(pA4);
        QCOMPARE(preview.GetFormName(), a4);
        QCOMPARE(preview.FormName, a4);
        TPrintPreview custom;
        // In hundredths of a millimetre, 20000 by 30000 is 200 by 300 mm, as the name reads; a
        // size that matches no form leaves FormName empty.
        custom.SetPaperSize(20000, 30000);
        QCOMPARE(custom.GetFormName(), QStringLiteral("200mm x 300mm"));
        QVERIFY(custom.FormName.isEmpty());

        // The form goes to the queue and comes back.
        preview.setOrientation(QPageLayout::Landscape);
        // Writes A4 in landscape to the current printer; a fresh preview must read both back,
        // along with the queue's form name.
        preview.SetPrinterOptions();
        TPrintPreview back;
        back.GetPrinterOptions();
        QCOMPARE(int(back.PaperType()), int(pA4));
        QCOMPARE(back.Orientation(), QPageLayout::Landscape);
        QCOMPARE(back.FormName, a4);
    }

    void printThreePages()
    {
        QVERIFY(Printers::select(Queue));
        TPrintPreview preview;
        preview.PrintJobTitle = QStringLiteral("Essai de la file");
        QVERIFY(record(preview, 3));
        // Counting every job before printing lets the check see exactly one new submission.
        const int before = m_scheduler.jobs(false);
        QVERIFY(before >= 0);
        QVERIFY2(preview.Print(), qPrintable(preview.errorString()));
        QCOMPARE(m_scheduler.jobs(false), before + 1);
        QElapsedTimer clock;
        clock.start();
        // Polls the completed jobs for up to 90 seconds, since the filters run after submission.
        while (m_scheduler.jobs(true) < 1 && clock.elapsed() < 90000)
            QTest::qWait(250);
        QVERIFY2(m_scheduler.jobs(true) >= 1, qPrintable(m_scheduler.log()));
        // The queue's device wrote PostScript: one page mark per page.
        const QByteArray out = TestEnv::readFile(m_scheduler.output());
        QVERIFY2(!out.isEmpty(), qPrintable(m_scheduler.log()));
        QCOMPARE(out.count("\n%%Page: "), 3);
    }

    // The board's text printed straight to the queue, page by page, as the
    // preview would lay it out.
    void directPrintOfTheBoard()
    {
        // The PDF queue, so its output can be read back as text.
        QVERIFY(Printers::select(PdfQueue));
        QTextDocument board;
        board.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        QStringList lines;
        // Seventy lines at 12 points overflow one page, so the job needs exactly two.
        for (int i = 1; i <= 70; ++i)
            lines << QStringLiteral("Ligne %1 du message au forum.").arg(i);
        board.setPlainText(lines.join(QLatin1Char('\n')));
        TPrintPreview preview;
        preview.DirectPrint = true;
        preview.UsePrinterOptions = true;
        preview.PrintJobTitle = QStringLiteral("Le tableau");
        // In mmHiMetric, 2000 units are 20 mm, the margin the comment below gives.
        preview.setUnits(mmHiMetric);
        QVERIFY(preview.BeginDoc());
        // 20 mm margins: inside what the queue's printer can print on.
        const QRect rect(QPoint(2000, 2000), QSize(preview.PaperWidth() - 4000, preview.PaperHeight() - 4000));
        // PaintRichText sets offset to where the text goes on and makes it negative when all is
        // laid out. A page is added only while text remains: page 1 leaves a positive offset, so
        // NewPage runs; page 2 ends the text, giving the two pages expected.
        int offset = 0;
        while (offset >= 0) {
            QVERIFY(preview.PaintRichText(rect, &board, Qt::black, 1, &offset) == 1);
            if (offset >= 0)
                QVERIFY(preview.NewPage());
        }
        QVERIFY2(preview.EndDoc(), qPrintable(preview.errorString()));
        QCOMPARE(preview.DirectPageCount(), 2);
        const QString out = m_scheduler.outputOf(QStringLiteral("pdf.out"));
        QElapsedTimer clock;
        clock.start();
        // pdfinfo reports 0 pages until the file exists, so this waits for the filtered job.
        while (PdfTools::pages(out) < 2 && clock.elapsed() < 90000)
            QTest::qWait(250);
        QVERIFY2(PdfTools::pages(out) == 2, qPrintable(m_scheduler.log()));
        // simplified joins the lines and pages into one run of single spaces, so consecutive lines
        // can be compared as one string.
        const QString text = PdfTools::text(out).simplified();
        QVERIFY2(text.startsWith(QStringLiteral("Ligne 1 du message au forum. Ligne 2 du message au forum.")),
                 qPrintable(text.left(200)));
        QVERIFY(text.endsWith(QStringLiteral("Ligne 70 du message au forum.")));
        // Checks each line, so no line is lost where the text breaks onto the next page.
        for (int i = 1; i <= 70; ++i)
            QVERIFY2(text.contains(QStringLiteral("Ligne %1 du message au forum.").arg(i)),
                     qPrintable(QString::number(i)));
    }

    void pageSetupChoosesThePrinterOnConfirmation_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }

    // "Imprimante..." in "Mise en page" picks another queue; only the
    // window's confirmation makes it the printer, and a cancel leaves the
    // printer as it was, its paper and orientation with it.
    void pageSetupChoosesThePrinterOnConfirmation()
    {
        QFETCH(bool, confirm);
        QVERIFY(Printers::select(Queue));
        PrinterDevice *before = Printers::current();
        PrinterDeviceMode mode = before->deviceMode();
        // Landscape A5 on the main queue is a known state, differing from the other queue's,
        // against which a cancel can be checked.
        mode.Fields = PrinterDeviceMode::dmOrientation | PrinterDeviceMode::dmPaperSize;
        mode.Orientation = PrinterDeviceMode::DmOrientLandscape;
        mode.PaperSize = 11; // A5
        before->setDeviceMode(mode);
        const PrinterDeviceMode kept = before->deviceMode();
        QCOMPARE(kept.PaperSize, 11);

        TWkPageSetupDialog setup;
        QString shownForm;
        // Fires once Execute's modal loop runs. The inner timer is queued before the printer
        // button is clicked, so it runs inside the input dialog that the button opens and picks
        // the other queue there.
        QTimer::singleShot(0, &setup, [&] {
            QDialog *dialog = setup.dialog();
            QVERIFY(dialog);
            dialog->activateWindow();
            QVERIFY(Await::active(dialog));
            QTimer::singleShot(0, dialog, [] {
                auto *choice = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
                QVERIFY(choice);
                choice->setTextValue(OtherQueue);
                choice->accept();
            });
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnPrinter")), Qt::LeftButton);
            dialog->activateWindow();
            QVERIFY(Await::active(dialog));
            // After the queue change, Alt+O must leave the portrait button checked; a confirmed
            // run then expects portrait on the other queue.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
            PM_TRY_VERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("rbPortrait"))->isChecked());
            QTest::mouseClick(
                dialog->findChild<QPushButton *>(confirm ? QStringLiteral("btnOk") : QStringLiteral("btnCancel")),
                Qt::LeftButton);
        });
        // Execute reports true only for the OK button.
        QCOMPARE(setup.Execute(), confirm);
        PrinterDevice *after = Printers::current();
        QVERIFY(after);
        if (confirm) {
            QCOMPARE(after->name(), OtherQueue);
            QCOMPARE(after->deviceMode().Orientation, int(PrinterDeviceMode::DmOrientPortrait));
        } else {
            QCOMPARE(after->name(), Queue);
            // On cancel, the same printer object stays current, with the paper, orientation and
            // form set above.
            QCOMPARE(after, before);
            QCOMPARE(after->deviceMode().Orientation, int(PrinterDeviceMode::DmOrientLandscape));
            QCOMPARE(after->deviceMode().PaperSize, 11);
            QCOMPARE(after->deviceMode().FormName, kept.FormName);
        }
    }

    void pageSetupPaperGoesThroughThePrintDialog_data()
    {
        QTest::addColumn<bool>("properties");
        QTest::newRow("confirmed as it opens") << false;
        QTest::newRow("after a look at its properties") << true;
    }

    // A5 in landscape chosen in "Mise en page" goes through the print dialog
    // confirmed as it stands: the job comes out on A5 sheets turned as
    // chosen, the page setup shows A5 in landscape when it opens again, and
    // the preview lays its pages out on them, until another paper is chosen.
    void pageSetupPaperGoesThroughThePrintDialog()
    {
        QFETCH(bool, properties);
        QVERIFY(Printers::select(PdfQueue));
        TWkPageSetupDialog setup;
        QString chosen;
        QTimer::singleShot(0, &setup, [&] {
            QDialog *dialog = setup.dialog();
            QVERIFY(dialog);
            // A failed check leaves no window open behind it.
            const auto closer = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            dialog->activateWindow();
            QVERIFY(Await::active(dialog));
            auto *paper = dialog->findChild<QComboBox *>(QStringLiteral("cbPaperSize"));
            // "Taille :" gives the list the keyboard; Home goes to its first
            // form, then down to A5.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), paper);
            QTest::keyClick(paper, Qt::Key_Home);
            // Bounded by the list's length, so a list without A5 stops and the check on chosen
            // fails.
            for (int i = 0; i < paper->count() && paper->currentText() != QLatin1String("A5"); ++i)
                QTest::keyClick(paper, Qt::Key_Down);
            chosen = paper->currentText();
            QTest::keyClick(paper, Qt::Key_A, Qt::AltModifier);
            PM_TRY_VERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("rbLandscape"))->isChecked());
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
        });
        QVERIFY(setup.Execute());
        QCOMPARE(chosen, QStringLiteral("A5"));

        // Ctrl+P's dialog, confirmed with Enter; its properties, when looked
        // at, show the page setup's paper and are confirmed as they stand.
        QString shownPaper;
        bool shownLandscape = false;
        // Queued on the test object because PrintDialog::run opens a print dialog that is found as
        // the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            const auto closer = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            dialog->activateWindow();
            QVERIFY(Await::active(dialog));
            if (properties) {
                // Queued before the properties button is clicked, so it runs inside the properties
                // dialog's loop, reads its paper and orientation, and confirms with Return.
                QTimer::singleShot(0, dialog, [&] {
                    auto *page = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                    QVERIFY(page && page != dialog);
                    const auto closer = qScopeGuard([page] {
                        if (page->isVisible())
                            page->reject();
                    });
                    page->activateWindow();
                    QVERIFY(Await::active(page));
                    shownPaper = page->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"))->currentText();
                    shownLandscape = page->findChild<QRadioButton *>(QStringLiteral("landscape"))->isChecked();
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                });
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("properties")), Qt::LeftButton);
            }
            QWidget *focus = QApplication::focusWidget();
            // Focus may not be in the print dialog after the properties dialog closes, so Return
            // then goes to the dialog itself.
            QTest::keyClick(focus && focus->window() == dialog ? focus : dialog, Qt::Key_Return);
        });
        QPageRanges pages;
        // The page ranges the dialog returns are what the board's printing uses below.
        QVERIFY(PrintDialog::run(nullptr, QStringLiteral("PrintDialog1"), &pages));
        if (properties) {
            QCOMPARE(shownPaper, QStringLiteral("A5"));
            QVERIFY(shownLandscape);
        }
        QCOMPARE(Printers::current()->name(), PdfQueue);

        // The board's printing: the job comes out on A5 sheets, turned.
        QTextDocument board;
        board.setPlainText(QStringLiteral("Un message au forum, sur une feuille A5."));
        const QString out = m_scheduler.outputOf(QStringLiteral("pdf.out"));
        // Removes the earlier job's PDF so the poll waits for this job's output.
        QFile::remove(out);
        QVERIFY(BoardPrinting::print(Printers::current(), &board, Qt::black, QRect(), QString(), pages));
        QElapsedTimer clock;
        clock.start();
        while (PdfTools::pages(out) < 1 && clock.elapsed() < 90000)
            QTest::qWait(250);
        QVERIFY2(PdfTools::pages(out) == 1, qPrintable(m_scheduler.log()));
        // 148 x 210 mm in points, as pdfinfo gives them ("420 x 595 pts (A5)");
        // the print service turns the text on the sheet, not the sheet.
        const QString size = PdfTools::info(out, QStringLiteral("Page size"));
        const QRegularExpressionMatch points =
            QRegularExpression(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts")).match(size);
        QVERIFY2(points.hasMatch(), qPrintable(size));
        // Comparing the shorter and longer sides ignores how the sheet is turned. A5 is 148 by 210
        // mm: 148 / 25.4 × 72 ≈ 419.5 and 210 / 25.4 × 72 ≈ 595.3 points.
        const double shorter = std::min(points.captured(1).toDouble(), points.captured(2).toDouble());
        const double longer = std::max(points.captured(1).toDouble(), points.captured(2).toDouble());
        QVERIFY2(qAbs(shorter - 419.5) < 1.5 && qAbs(longer - 595.3) < 1.5, qPrintable(size));

        // The page setup opens on A5 in landscape again.
        QString reopened;
        bool landscape = false;
        // Only reads the reopened dialog and rejects it, so Execute returns false.
        QTimer::singleShot(0, &setup, [&] {
            QDialog *dialog = setup.dialog();
            QVERIFY(dialog);
            reopened = dialog->findChild<QComboBox *>(QStringLiteral("cbPaperSize"))->currentText();
            landscape = dialog->findChild<QRadioButton *>(QStringLiteral("rbLandscape"))->isChecked();
            dialog->reject();
        });
        QVERIFY(!setup.Execute());
        QCOMPARE(reopened, QStringLiteral("A5"));
        QVERIFY(landscape);

        // The preview takes the printer's paper.
        TPrintPreview preview;
        // UsePrinterOptions makes BeginDoc take the printer's paper and orientation.
        preview.UsePrinterOptions = true;
        QVERIFY(preview.BeginDoc());
        QVERIFY(preview.EndDoc());
        QCOMPARE(int(preview.PaperType()), int(pA5));
        QCOMPARE(preview.Orientation(), QPageLayout::Landscape);
    }

    void abortSubmitsNothing()
    {
        QVERIFY(Printers::select(Queue));
        TPrintPreview preview;
        QVERIFY(record(preview, 3));
        int calls = 0;
        // Aborts at the fourth progress call.
        connect(&preview, &TPrintPreview::OnPrintProgress, this, [&](int, int, bool &abortIt) {
            // After the second page is drawn.
            if (++calls == 4)
                abortIt = true;
        });
        const int before = m_scheduler.jobs(false);
        QVERIFY(before >= 0);
        // An aborted print returns false, is marked aborted, and leaves the queue's job count
        // unchanged.
        QVERIFY(!preview.Print());
        QVERIFY(preview.Aborted());
        QCOMPARE(m_scheduler.jobs(false), before);
    }
};

PM_TEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
