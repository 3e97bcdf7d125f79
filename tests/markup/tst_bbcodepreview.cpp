/*
 * Runs BBCodePreview end to end against a test desktop that records message boxes and opened
 * addresses: a run writes temp.txt and temp.html in the user folder, shows a progress window and
 * opens the page. init clears both files and the recorder, resets NumberedListOpen and turns the
 * waits between lines off. Slots about timing or the progress window turn the waits back on, and
 * cleanup restores them in every case. preview returns only when the run is over, so timers and
 * event filters that fire during it sample the progress window, and the slot checks what they saw
 * afterwards.
 */
#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "markup/bbcodepreview.h"
#include "markup/previewblocks.h"
#include "markup/previewprogress.h"
#include "markup/previewstrings.h"
#include "shell/tform1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>

#include <ctime>
#include <functional>
#include <memory>

namespace {

QString txtPath()
{
    return TestEnv::userFolder() + QStringLiteral("/temp.txt");
}
QString htmlPath()
{
    return TestEnv::userFolder() + QStringLiteral("/temp.html");
}

// The bytes of a whole page around these body lines.
QByteArray pageBytes(const QStringList &body)
{
    // PreviewHeader adds the header lines to the list in place and PreviewFooter gives the
    // closing; both files must hold exactly these bytes, one byte per character.
    QStringList page = body;
    PreviewHeader(page);
    page << PreviewFooter();
    return PreviewText::joinPage(page).toLatin1();
}

// Returns the shown PreviewProgress among the top-level widgets; null once it is hidden or gone,
// which tests use to check that it has closed.
PreviewProgress *progressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *p = qobject_cast<PreviewProgress *>(w); p && p->isVisible())
            return p;
    }
    return nullptr;
}

// Notes what the progress window says at the moment the page is opened.
class OpeningRecorder : public DesktopRecorder
{
public:
    // The progress window's title when openUrl is called, empty if none was visible then.
    QString captionAtOpening;
    // The window draws its last lines and its bar by then.
    bool drawsAtOpening = false;
    // What openUrl reports back; true unless a test sets it otherwise.
    bool opens = true;
    bool openUrl(const QUrl &url) override
    {
        if (PreviewProgress *p = progressWindow()) {
            captionAtOpening = p->windowTitle();
            drawsAtOpening = p->updatesEnabled() && p->findChild<QPlainTextEdit *>()->updatesEnabled() &&
                             p->findChild<QProgressBar *>()->updatesEnabled();
        }
        // Still records the address through the base, so openedUrls counts it.
        DesktopRecorder::openUrl(url);
        return opens;
    }
};

// Counts what the progress window draws: its lines, and the times it draws
// more of itself than its lines and its bar.
class PaintCounter : public QObject
{
public:
    QPointer<PreviewProgress> window;
    // Memo and bar in window coordinates; a window paint reaching outside them counts as a drawing
    // of the whole window.
    QRegion changing;
    bool seen = false;
    int wholeWindow = 0;
    int lines = 0;
    // Filters the window and the memo's viewport too, since a QPlainTextEdit paints its text on
    // its viewport.
    void watch(PreviewProgress *p)
    {
        window = p;
        seen = true;
        auto *memo = p->findChild<QPlainTextEdit *>();
        changing = QRegion(memo->geometry()) + p->findChild<QProgressBar *>()->geometry();
        p->installEventFilter(this);
        memo->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        // Anything watched other than the window is the viewport, so its paints count as line
        // drawings.
        if (watched != window)
            ++lines;
        else if (!static_cast<QPaintEvent *>(e)->region().subtracted(changing).isEmpty())
            ++wholeWindow;
        // Only counts: the event always goes on to its target.
        return false;
    }
};

// Calls back before each event of one kind reaches what it watches.
class EventWatch : public QObject
{
public:
    EventWatch(QEvent::Type type, std::function<void()> seen) : m_type(type), m_seen(std::move(seen)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == m_type)
            m_seen();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

} // namespace

class TestBBCodePreview : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    // Builds a request from the board text, dialect number and cbVGB flag, then runs the preview.
    void preview(const QString &board, int dialect = 1, bool images = false)
    {
        PreviewRequest r;
        r.boardText = board;
        r.dialect = dialect;
        r.cbVGB = images;
        BBCodePreview(r);
    }

private slots:
    void init()
    {
        QDir().mkpath(TestEnv::userFolder());
        QFile::remove(txtPath());
        QFile::remove(htmlPath());
        TestEnv::desktop().clear();
        // NumberedListOpen is global and outlives a run, so each test starts with no list open.
        NumberedListOpen = false;
        setPreviewWaitsEnabled(false);
    }
    void cleanup()
    {
        m_form.reset();
        setPreviewWaitsEnabled(true);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<bool>("removeFolder");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::newRow("empty board") << "" << false << "Aucun texte n'est présent dans\r\nle Tableau Pastelmoirine."
                                     << "Prévisualisation impossible..." << int(Desktop::Icon::Information);
        QTest::newRow("missing folder") << "x" << true << "Le dossier SpecialFolder \"Pastelmoirine\" n'est pas créé !"
                                        << "Erreur : dossier introuvable" << int(Desktop::Icon::Error);
    }
    void refusals()
    {
        QFETCH(QString, board);
        QFETCH(bool, removeFolder);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        // Without the user folder the run must refuse with the error box.
        if (removeFolder)
            QVERIFY(QDir(TestEnv::userFolder()).removeRecursively());
        preview(board);
        auto &d = TestEnv::desktop();
        QCOMPARE(d.boxes.size(), 1);
        QCOMPARE(d.boxes[0].text, text);
        QCOMPARE(d.boxes[0].title, title);
        QCOMPARE(int(d.boxes[0].icon), icon);
        // A refusal writes neither file, opens nothing, ends the run and leaves no override
        // cursor.
        QVERIFY(!QFile::exists(txtPath()));
        QVERIFY(!QFile::exists(htmlPath()));
        QVERIFY(d.openedUrls.isEmpty());
        QVERIFY(!previewRunning());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // clang-format off
    void pages_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one line") << "Bonjour" << 1 << pageBytes({"Bonjour<br>"});
        // Two newlines make three board lines, each ending in <br>.
        QTest::newRow("only line breaks") << "\n\n" << 1 << pageBytes({"<br>", "<br>", "<br>"});
        // é is written as the byte 0xE9, ő as the reference &#337;, and < > as entities.
        QTest::newRow("windows-1252 and references") << "été ő <b>" << 1
            << pageBytes({QString::fromLatin1("\xe9t\xe9 &#337; &lt;b&gt;<br>")});
        // A [code] block still open is closed after the line loop with </pre> and </ul>.
        QTest::newRow("code closed after the loop") << "[code]x[/code]" << 1
            << pageBytes(PreviewText::splitPage(CodeBlockOpen() + "x\r\n</pre>\r\n</ul>"));
        QTest::newRow("VRNews sizes") << "[size='12']a[/size]" << 11
                                      << pageBytes({"<span style=\"font-size:12px;\">a</span><br>"});
        // temp.txt is written in UTF-8; the board's own U+FEFF is a character, not a mark.
        QTest::newRow("leading U+FEFF") << QString(QChar(0xFEFF)) + "a\n\uFEFFb" << 1
                                        << pageBytes({"&#65279;a<br>", "&#65279;b<br>"});
        // Two U+FEFF give two references; the first is not dropped either.
        QTest::newRow("two leading U+FEFF") << QString(2, QChar(0xFEFF)) << 1 << pageBytes({"&#65279;&#65279;<br>"});
    }
    // clang-format on
    void pages()
    {
        QFETCH(QString, board);
        QFETCH(int, dialect);
        QFETCH(QByteArray, bytes);
        preview(board, dialect);
        QCOMPARE(TestEnv::readFile(txtPath()), bytes);
        // Both files end up with the same bytes.
        QCOMPARE(TestEnv::readFile(htmlPath()), bytes);
        // Exactly one page is opened, by its local file address.
        QCOMPARE(TestEnv::desktop().openedUrls, QList<QUrl>{QUrl::fromLocalFile(htmlPath())});
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    // A pasted paragraph of a few hundred kilobytes is one line: events are
    // handled while it converts, not only in the waits between lines.
    void longLineKeepsEventsFlowing()
    {
        QString line;
        while (line.size() < 300000)
            line +=
                QStringLiteral("Le [b]parcours[/b] http://a.fr/p [size=14]long[/size] [url=http://b.fr]club[/url] ");
        int ticks = 0;
        int linesShownAtFirstTick = -1;
        QTimer timer;
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, this, [&] {
            if (ticks++ == 0) {
                PreviewProgress *p = progressWindow();
                // -2 marks a first tick with no visible window, and -1 that no tick came at all.
                linesShownAtFirstTick = p ? int(p->findChild<QPlainTextEdit *>()->blockCount()) : -2;
            }
        });
        timer.start();
        preview(line); // the waits are off: only the line's own pauses handle events
        timer.stop();
        QVERIFY(ticks > 0);
        // The first event came while the progress window had echoed nothing yet.
        QCOMPARE(linesShownAtFirstTick, 1);
        // The long line is still converted in full.
        QVERIFY(TestEnv::readFile(htmlPath()).contains("<a href=\"http://b.fr\" target=\"_blank\">club</a>"));
    }

    void twoRunsOverwriteBothFiles()
    {
        preview(QStringLiteral("premier texte\nsur deux lignes"));
        const QByteArray first = TestEnv::readFile(htmlPath());
        preview(QStringLiteral("second"));
        QCOMPARE(TestEnv::readFile(txtPath()), pageBytes({"second<br>"}));
        QCOMPARE(TestEnv::readFile(htmlPath()), TestEnv::readFile(txtPath()));
        // The second run replaces both files rather than adding to them.
        QVERIFY(first != TestEnv::readFile(htmlPath()));
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 2);
    }

    void quotedLinkBox()
    {
        // An [url] with an ftp address inside [quote] brings up one message box and the page still
        // opens.
        preview(QStringLiteral("[quote][url=ftp://x]y[/url][/quote]"));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes[0].text, QStringLiteral("oui ça passe"));
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
    }

    void failedCopyOpensNothing()
    {
        // A folder where temp.html should be: the copy cannot be made.
        QVERIFY(QDir().mkpath(htmlPath()));
        preview(QStringLiteral("Bonjour"));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(int(TestEnv::desktop().boxes[0].icon), int(Desktop::Icon::Error));
        QVERIFY(TestEnv::desktop().boxes[0].text.contains(QStringLiteral("temp.html")));
        // The failed copy is reported and the run ends: nothing opened, the run flag down and no
        // cursor left.
        QVERIFY(TestEnv::desktop().openedUrls.isEmpty());
        QVERIFY(!previewRunning());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // Removes the folder so later tests can write temp.html again.
        QVERIFY(QDir(htmlPath()).removeRecursively());
    }

    void progressWindowWhileRunning()
    {
        // With the waits on, the run lasts past the 50 ms timer that looks for the window.
        setPreviewWaitsEnabled(true);
        OpeningRecorder recorder;
        // OpeningRecorder stands in only for this run; the test desktop is set back right after
        // preview returns.
        Desktop::setHandler(&recorder);
        struct Seen
        {
            bool found = false;
            QString title;
            QSize size;
            QPoint pos;
            Qt::WindowFlags flags;
            QColor background;
            QColor memoColour;
            QRect memo;
            QRect bar;
            QStringList memoLines;
            bool cursor = false;
            bool running = false;
        } seen;
        // Fires while the run handles events; if the window is not up yet, found stays false and
        // the test fails.
        QTimer::singleShot(50, [&seen] {
            PreviewProgress *p = progressWindow();
            if (!p)
                return;
            seen.found = true;
            seen.title = p->windowTitle();
            seen.size = p->size();
            seen.pos = p->pos();
            seen.flags = p->windowFlags();
            seen.background = p->palette().color(QPalette::Window);
            auto *memo = p->findChild<QPlainTextEdit *>(QStringLiteral("memo"));
            auto *bar = p->findChild<QProgressBar *>(QStringLiteral("progressBar"));
            seen.memoColour = memo->palette().color(QPalette::Base);
            seen.memo = memo->geometry();
            seen.bar = bar->geometry();
            seen.memoLines = memo->toPlainText().split(QLatin1Char('\n'));
            // The wait cursor must be the override cursor during the run.
            seen.cursor =
                QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            seen.running = previewRunning();
        });
        preview(QStringLiteral("[b]un[/b]\ndeux\ntrois\nquatre"));
        Desktop::setHandler(&TestEnv::desktop());

        QVERIFY(seen.found);
        QCOMPARE(seen.title, QStringLiteral("Veuillez patienter, traitement en cours..."));
        QCOMPARE(seen.size, QSize(780, 200));
        QCOMPARE(seen.pos, QPoint(17, 17));
        QVERIFY(seen.flags & Qt::WindowStaysOnTopHint);
        QVERIFY(!(seen.flags & Qt::WindowCloseButtonHint));
        QCOMPARE(seen.background, QColor(0x09, 0x2D, 0x68));
        QCOMPARE(seen.memoColour, QColor(0xDC, 0xDC, 0xED));
        QCOMPARE(seen.memo, QRect(10, 20, 760, 160));
        QCOMPARE(seen.bar.width(), 756);
        QCOMPARE(seen.bar.top(), 173);
        QCOMPARE(seen.bar.left(), 12);
        QVERIFY(!seen.memoLines.isEmpty());
        // The memo echoes the converted board lines, starting with the first one.
        QCOMPARE(seen.memoLines.first(), QStringLiteral("<b>un</b><br>"));
        QVERIFY(seen.cursor);
        QVERIFY(seen.running);
        // The last caption, just before the window goes.
        QCOMPARE(recorder.captionAtOpening, QStringLiteral("Traitement terminé"));
        QVERIFY(recorder.drawsAtOpening);
        QCOMPARE(recorder.openedUrls.size(), 1);
        // After the run the window is gone and the cursor is restored.
        QCOMPARE(progressWindow(), nullptr);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // While the lines come, only they and the bar are drawn again: the
    // window around them is drawn once, when it shows.
    void onlyTheLinesAreDrawnAgain()
    {
        setPreviewWaitsEnabled(true);
        PaintCounter counter;
        QTimer watch;
        watch.setInterval(0);
        // The zero-interval timer hooks the counter once, on the first tick that finds the window.
        connect(&watch, &QTimer::timeout, this, [&counter] {
            if (PreviewProgress *p = progressWindow(); p && !counter.seen)
                counter.watch(p);
        });
        watch.start();
        QStringList lines;
        for (int i = 1; i <= 40; ++i)
            lines << QStringLiteral("ligne %1").arg(i);
        preview(lines.join(QLatin1Char('\n')));
        watch.stop();
        QVERIFY(counter.seen);
        // At least three line drawings, and at most one whole-window drawing, the one when it
        // shows.
        QVERIFY2(counter.lines >= 3, qPrintable(QString::number(counter.lines)));
        QVERIFY2(counter.wholeWindow <= 1, qPrintable(QString::number(counter.wholeWindow)));
    }

    // Every drawing of the memo shows each line echoed so far, scrolled to
    // the last, with the bar at that line.
    void eachDrawingShowsEveryLineSoFar()
    {
        setPreviewWaitsEnabled(true);
        struct Drawing
        {
            int rows;
            int position;
            bool atBottom;
        };
        QList<Drawing> drawings;
        QPointer<PreviewProgress> watched;
        // At each memo paint, records the blocks shown, the bar's value and whether the vertical
        // bar is at its end.
        EventWatch paints(QEvent::Paint, [&watched, &drawings] {
            auto *memo = watched->findChild<QPlainTextEdit *>();
            auto *bar = watched->findChild<QProgressBar *>();
            drawings << Drawing{memo->blockCount(), bar->value(),
                                memo->verticalScrollBar()->value() == memo->verticalScrollBar()->maximum()};
        });
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, this, [&watched, &paints] {
            if (PreviewProgress *p = progressWindow(); p && !watched) {
                watched = p;
                p->findChild<QPlainTextEdit *>()->viewport()->installEventFilter(&paints);
            }
        });
        watch.start();
        QStringList lines;
        for (int i = 1; i <= 40; ++i)
            lines << QStringLiteral("ligne %1 ").arg(i).repeated(60);
        preview(lines.join(QLatin1Char('\n')));
        watch.stop();
        QVERIFY2(drawings.size() >= 3, qPrintable(QString::number(drawings.size())));
        int last = 0;
        for (const Drawing &d : std::as_const(drawings)) {
            // The page's first line after its header is line 8; the bar
            // stops at the board's line count.
            QCOMPARE(d.position, qMin(d.rows + 7, 40));
            QVERIFY(d.atBottom);
            // The block count never falls from one drawing to the next.
            QVERIFY(d.rows >= last);
            last = d.rows;
        }
    }

    // Once the memo is full, the lines added between two drawings reach it
    // together. It then holds and shows what it did when each line reached
    // it at once, only its drawing held back between turns (the rows, where
    // it stands, how far its scroll bars reach, the pixels).
    void linesAddedTogetherShowAsOneByOne_data()
    {
        QTest::addColumn<QStringList>("lines");
        // The wait after each line, in milliseconds; none after the last given.
        QTest::addColumn<QList<int>>("waits");
        const QString long1000 = QStringLiteral("<b>un</b> deux trois quatre ").repeated(35);
        QStringList filling;
        for (int i = 0; i < 8; ++i)
            filling << QStringLiteral("%1 ").arg(i) + long1000;
        // Each line drawn on its own until the memo is full.
        const QList<int> fillingDrawn(8, 110);
        QStringList widest = filling;
        for (int i = 8; i < 22; ++i)
            widest << QStringLiteral("%1 ").arg(i) + long1000;
        // It scrolls by before the next drawing.
        widest[10] += long1000;
        QTest::newRow("widest line unseen") << widest << fillingDrawn;
        QTest::newRow("widest line unseen, then two rows")
            << (widest + QStringList{QStringLiteral("un\r\ndeux"), QStringLiteral("trois")}) << fillingDrawn;
        QStringList rows = filling;
        // Lines with \r\n, a lone \r, an empty line and a trailing \n, which the memo shows as
        // several rows or an empty one.
        rows << QStringLiteral("un\r\ndeux") << QStringLiteral("trois\rquatre") << QString() << QStringLiteral("cinq\n")
             << QStringLiteral("six");
        // A line of more rows than the memo shows, its widest row on top.
        QStringList tall{long1000 + long1000};
        for (int i = 0; i < 9; ++i)
            tall << QStringLiteral("rang %1").arg(i);
        rows << tall.join(QStringLiteral("\r\n")) << QStringLiteral("sept") << QStringLiteral("huit");
        QTest::newRow("lines of several rows") << rows << fillingDrawn;
        QTest::newRow("lines of several rows, drawn") << rows << (fillingDrawn + QList<int>{0, 0, 0, 0, 110});
        // The preview's own pace: lines of every width, 20 ms after each and
        // 70 more now and then.
        QStringList run;
        QList<int> runWaits;
        for (int i = 0; i < 40; ++i) {
            run << QStringLiteral("%1 ").arg(i) + long1000.left((i * 337) % long1000.size()) +
                       (i % 13 == 2 ? long1000 : QString());
            runWaits << (i % 10 == 9 ? 90 : 20);
        }
        QTest::newRow("at the preview's pace") << run << runWaits;
    }
    void linesAddedTogetherShowAsOneByOne()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, waits);
        PreviewProgress together;
        PreviewProgress alone;
        for (PreviewProgress *p : {&together, &alone}) {
            // Shown without activation, so neither window takes the focus from the other.
            p->setAttribute(Qt::WA_ShowWithoutActivating);
            p->show();
            QVERIFY(Await::exposed(p));
        }
        auto *memo = together.findChild<QPlainTextEdit *>();
        QList<bool> drawing;
        for (int i = 0; i < lines.size(); ++i) {
            together.addLine(lines.at(i));
            together.setProgress(i + 1, int(lines.size()));
            // Notes, line by line, whether the memo was drawing right after the line went in; the
            // plain memo then replays that pattern.
            drawing << memo->updatesEnabled();
            // waits.value gives 0 past the list, so later lines follow with no wait.
            QTest::qWait(waits.value(i));
        }
        QVERIFY(memo->verticalScrollBar()->isVisible());
        together.finish(QStringLiteral("fin"));

        // Each line straight into the memo, drawn only in the same turns.
        auto *memoAlone = alone.findChild<QPlainTextEdit *>();
        auto *barAlone = alone.findChild<QProgressBar *>();
        for (int i = 0; i < lines.size(); ++i) {
            // Mirrors the other memo's drawing state at each line, on the memo and on the bar
            // alike.
            memoAlone->setUpdatesEnabled(drawing.at(i));
            barAlone->setUpdatesEnabled(drawing.at(i));
            QString shown = lines.at(i);
            // Line ends become \n as the memo shows them; \r\n is replaced first, otherwise it
            // would become two rows.
            shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            memoAlone->appendPlainText(shown);
            alone.setProgress(i + 1, int(lines.size()));
            QTest::qWait(waits.value(i));
        }
        memoAlone->setUpdatesEnabled(true);
        barAlone->setUpdatesEnabled(true);
        // Lets the drawing held back so far happen before comparing.
        QTest::qWait(20);

        QCOMPARE(memo->toPlainText(), memoAlone->toPlainText());
        QCOMPARE(memo->blockCount(), memoAlone->blockCount());
        for (auto bars : {std::pair{memo->verticalScrollBar(), memoAlone->verticalScrollBar()},
                          std::pair{memo->horizontalScrollBar(), memoAlone->horizontalScrollBar()}}) {
            QCOMPARE(bars.first->maximum(), bars.second->maximum());
            QCOMPARE(bars.first->value(), bars.second->value());
            QCOMPARE(bars.first->pageStep(), bars.second->pageStep());
        }
        // Last, the two windows must grab to identical pixels.
        QCOMPARE(together.grab().toImage(), alone.grab().toImage());
    }

    // A wait lasts at least its time and handles the events meanwhile.
    void waitLastsItsTime_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("1 ms") << 1;
        QTest::newRow("20 ms") << 20;
        QTest::newRow("70 ms") << 70;
    }
    void waitLastsItsTime()
    {
        QFETCH(int, ms);
        setPreviewWaitsEnabled(true);
        for (int turn = 0; turn < 5; ++turn) {
            bool handled = false;
            // Posted before the wait; it must have fired by the time WaitMs returns.
            QTimer::singleShot(0, this, [&handled] { handled = true; });
            QElapsedTimer wall;
            wall.start();
            WaitMs(ms);
            const qint64 ns = wall.nsecsElapsed();
            // 1 ms is 1,000,000 ns.
            QVERIFY2(ns >= qint64(ms) * 1000000, qPrintable(QString::number(ns)));
            QVERIFY(handled);
        }
    }

    void waitsSleep()
    {
        // 20 ms a line and 70 ms more for line 10: at least 8 * 20 + 70 ms, nearly all asleep.
        setPreviewWaitsEnabled(true);
        QElapsedTimer wall;
        wall.start();
        const std::clock_t cpu = std::clock();
        preview(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
        // std::clock measures the process's CPU time; under half the wall time means the waits
        // mostly sleep.
        const double cpuMs = 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC;
        const qint64 wallMs = wall.elapsed();
        QVERIFY2(wallMs >= 8 * 20 + 70, qPrintable(QString::number(wallMs)));
        QVERIFY2(cpuMs < 0.5 * double(wallMs),
                 qPrintable(QStringLiteral("%1 ms of CPU in %2 ms").arg(cpuMs).arg(wallMs)));
    }

    void hooksReachTheToolbar()
    {
        int opened = 0;
        QList<bool> closeStates;
        PreviewToolbarHooks hooks;
        hooks.openToolbar = [&opened] { ++opened; };
        hooks.imagesFromAddresses = [] { return true; };
        hooks.setCloseEnabled = [&closeStates](bool on) { closeStates << on; };
        // The main window sets the toolbar's own hooks; these stand in for them.
        m_form = std::make_unique<TForm1>();
        setPreviewToolbarHooks(hooks);
        m_form->board()->setPlainText(QStringLiteral("http://site/img.png"));
        startPreviewFromMainWindow();
        // Clears the hooks before any check, so a failed check leaves none set for later tests.
        setPreviewToolbarHooks({});
        QCOMPARE(opened, 1);
        // Close is disabled as the run starts and enabled again when it ends.
        QCOMPARE(closeStates, (QList<bool>{false, true}));
        // imagesFromAddresses returning true turns the image address into an <img>.
        QVERIFY(TestEnv::readFile(htmlPath()).contains("<img src=\"http://site/img.png\""));
    }

    void f9OnTheMainWindow()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        // ForumsVRN selects the VRNews dialect, whose sizes are written in px.
        named<QAction>(m_form, "ForumsVRN")->trigger();
        QVERIFY(named<QAction>(m_form, "ForumsVRN")->isChecked());
        m_form->board()->setPlainText(QStringLiteral("[size='12']a[/size]\n[/list]"));
        // A list left open by an earlier preview must not decide how this one closes.
        NumberedListOpen = true;
        m_form->board()->setFocus();
        QTest::keyClick(m_form->board(), Qt::Key_F9);
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
        // The [/list] line yields its own </div> and </ul>.
        QCOMPARE(TestEnv::readFile(htmlPath()),
                 pageBytes({"<span style=\"font-size:12px;\">a</span><br>", "    </div>", "</ul>"}));
    }

    void f9DuringARunDoesNothing()
    {
        setPreviewWaitsEnabled(true);
        m_form = std::make_unique<TForm1>();
        m_form->show();
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        m_form->board()->setPlainText(QStringLiteral("a\nb\nc"));
        bool pressedWhileRunning = false;
        // 30 ms into the run, notes that a run is on, changes the board and presses F9 again; that
        // press must be ignored.
        QTimer::singleShot(30, [this, &pressedWhileRunning] {
            pressedWhileRunning = previewRunning();
            m_form->board()->setPlainText(QStringLiteral("changé"));
            m_form->activateWindow();
            QTest::keyClick(m_form->board(), Qt::Key_F9);
        });
        QTest::keyClick(m_form->board(), Qt::Key_F9);
        QVERIFY(pressedWhileRunning);
        // Only the first run opened a page, built from the text as it was at the first press.
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
        QCOMPARE(TestEnv::readFile(htmlPath()), pageBytes({"a<br>", "b<br>", "c<br>"}));
        // Once it has ended, F9 runs again.
        QTest::keyClick(m_form->board(), Qt::Key_F9);
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 2);
        // é is written as the single byte 0xE9.
        QCOMPARE(TestEnv::readFile(htmlPath()), pageBytes({QString::fromLatin1("chang\xe9<br>")}));
    }
};

PM_TEST_MAIN(TestBBCodePreview)
#include "tst_bbcodepreview.moc"
