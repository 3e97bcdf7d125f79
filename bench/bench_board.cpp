// The main window's board beside bare Qt text views, in one run: the same
// files and keys given to the board and to a bare QPlainTextEdit (and to a
// bare QTextEdit for RTF). Prints medians in milliseconds.
//
//   start            a fresh process shows its window, with no document, a
//                    1 MB text or a 10 MB text named at start; then a key
//                    typed at the end has landed (painted), and the resident
//                    memory at that point; a bare QTextEdit's figure beside.
//                    Then the same with a 1 MB RTF document, beside a bare
//                    QTextEdit.
//                    The board's window is the main window alone; a row
//                    beside starts all the program's windows as main() does,
//                    the skin engine watching them
//   keys             one key press until it is painted, caret at the start or
//                    at the end of an opened 1 MB text and a 10 MB one, both
//                    assistants on; a letter, and a space (an undo
//                    snapshot); a bare QTextEdit's figure beside
//   rtf              the same on a 1 MB RTF document beside a bare QTextEdit,
//                    opened into the board holding the large text
//   save, quit       Ctrl+S on a modified 10 MB board, and closing it with
//                    "Non", beside writing the file alone
//   close            closing a window: with a modified 10 MB text until the
//                    question is shown (the program's own box), and with no
//                    document until the window is off the screen (hidden,
//                    the request sent) and until it is gone (destroyed too);
//                    a bare QPlainTextEdit asking the same question beside,
//                    and for no document the main window's form alone (its
//                    widgets built from the .ui, none of the program's work):
//                    what Qt itself does for the board's widgets. With no
//                    document, the tip of the day shown at start is still
//                    on the screen, then (a row apart) closed by its button first.
//                    Last, a fresh process of the whole program closed with no
//                    document until it has ended, beside a bare
//                    QPlainTextEdit's process
//   rtf, first key   also the first key typed a tenth of a second after
//                    opening the RTF document, each view opening it anew
#include "benchdesktop.h"
#include "benchmeasures.h"
#include "benchtexts.h"

#include "controls/richedit.h"
#include "forms/formresources.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/documentfile.h"
#include "shell/startup.h"
#include "shell/tform1.h"
#include "shell/tlignjaune.h"
#include "shell/tvisulj.h"
#include "shell/updatecheck.h"
#include "shellkit/tortho.h"
#include "shellkit/ttipofday.h"
#include "skin/skinmanager.h"
#include "ui_tform1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int StartRuns = 7;
// The large document users compare the board on, or the largest it opens.
constexpr qint64 LargeSize = std::min<qint64>(qint64(10) * 1024 * 1024, DocumentFile::MaxFileSize);
constexpr int Keys = 15;
const QSize WindowSize(1000, 700);

using BenchMeasures::median;
using BenchMeasures::writeFile;

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void setAssistants(bool on)
{
    Ortho->cbOrtho->setChecked(on);
    Ortho->cbGuillemets->setChecked(on);
    Ortho->cbPonctu->setChecked(on);
    Ortho->cbBeep->setChecked(on);
}

// The text edit a bare window shows: the file read and decoded as the board does.
template <class Edit> std::unique_ptr<Edit> bareEdit(const QString &path)
{
    auto edit = std::make_unique<Edit>();
    edit->resize(WindowSize);
    if (!path.isEmpty()) {
        QByteArray bytes;
        DocumentFile::readBytes(path, &bytes);
        if (DocumentFile::kindOf(path) == DocumentFile::Kind::Rtf)
            DocumentFile::load(path, DocumentFile::Kind::Rtf, edit->document());
        else
            edit->setPlainText(TextCodec::decode(bytes).text);
    }
    return edit;
}

// The child process: shows a window, types a key at the end, prints
// "<shown ms> <key landed ms> <resident KiB>" and leaves at once.
int startChild(const QString &kind, const QString &path, const QElapsedTimer &sinceMain)
{
    QWidget *window = nullptr;
    QWidget *keys = nullptr;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TOrtho> ortho;
    ProgramWindows program;
    std::unique_ptr<QPlainTextEdit> plain;
    std::unique_ptr<QTextEdit> rich;
    if (kind == QLatin1String("board")) {
        initFormResources();
        form = std::make_unique<TForm1>(nullptr, path);
        ortho = std::make_unique<TOrtho>(form.get());
        form->resize(WindowSize);
        window = form.get();
        keys = form->board();
    } else if (kind == QLatin1String("program")) {
        TSkinManage::InstallHook();
        program = makeProgramWindows(path);
        program.form->resize(WindowSize);
        window = program.form.get();
        keys = program.form->board();
    } else if (kind == QLatin1String("plain")) {
        plain = bareEdit<QPlainTextEdit>(path);
        window = keys = plain.get();
    } else {
        rich = bareEdit<QTextEdit>(path);
        window = keys = rich.get();
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    QCoreApplication::processEvents();
    const double shown = ms(sinceMain);
    keys->setFocus();
    QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_A);
    QCoreApplication::processEvents();
    const double landed = ms(sinceMain);
    std::printf("%.1f %.1f %ld\n", shown, landed, residentKiB());
    std::fflush(stdout);
    std::_Exit(0);
}

// A run of the program, or of a bare window, that the parent closes: it says
// "ready" once the window has been on the screen a second (the program's tip
// of the day with it), and closes its window at the line the parent writes,
// as a window manager's close would. It then ends as its kind ends, every
// window destroyed and main returned from.
int quitChild(Application &app, const QString &kind)
{
    QSocketNotifier closeAsked(0, QSocketNotifier::Read);
    QObject::connect(&closeAsked, &QSocketNotifier::activated, [&closeAsked] {
        closeAsked.setEnabled(false);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && (qobject_cast<TForm1 *>(w) || qobject_cast<QPlainTextEdit *>(w)))
                w->close();
    });
    QTimer::singleShot(1000, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    if (kind == QLatin1String("program")) {
        TSkinManage::InstallHook();
        return runPastelmoirine(app, QString());
    }
    QPlainTextEdit bare;
    bare.resize(WindowSize);
    bare.show();
    return app.exec();
}

// The milliseconds from the close asked until the process is gone. The runs
// share one home, as a user's runs do: the first, a first start, is not
// counted.
double quitMedian(const QString &kind)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(BenchHome::KeepVariable), QStringLiteral("1"));
    QList<double> gone;
    for (int i = -1; i < StartRuns; ++i) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--quit"), kind});
        if (!p.waitForStarted() || !p.waitForReadyRead(60000) || !p.readLine().startsWith("ready"))
            return -1;
        QElapsedTimer t;
        t.start();
        p.write("\n");
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return -1;
        if (i >= 0)
            gone << ms(t);
    }
    return median(gone);
}

struct StartFigures
{
    double shown = 0;
    double landed = 0;
    double mib = 0;
};

StartFigures startMedian(const QString &kind, const QString &path)
{
    QList<double> shown, landed, mib;
    for (int i = 0; i < StartRuns; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start"), kind, path});
        if (!p.waitForFinished(120000))
            return {};
        const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
        if (f.size() != 3)
            return {};
        shown << f[0].toDouble();
        landed << f[1].toDouble();
        mib << f[2].toDouble() / 1024;
    }
    return {median(shown), median(landed), median(mib)};
}

// One key press until painted: the median over a few keys at the start or the end.
double keyMedian(QWidget *target, bool atEnd, Qt::Key key)
{
    // The windows overlap: the one measured comes on top, as a window a user
    // types in is. A window covered whole is not painted at all.
    QWidget *window = target->window();
    window->raise();
    window->activateWindow();
    QTest::qWait(100);
    target->setFocus();
    QTest::keyClick(target, atEnd ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QList<double> times;
    for (int i = 0; i < Keys; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(target, key);
        QCoreApplication::processEvents();
        times << ms(t);
    }
    return median(times);
}

// Closing a window with no document: until it is off the screen (hidden,
// the request sent), then until it is gone (destroyed too).
bool timeClose(std::unique_ptr<QWidget> window, QList<double> &hidden, QList<double> &gone,
               const std::function<void(QWidget *)> &before = {})
{
    window->resize(WindowSize);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    QTest::qWait(200);
    if (before)
        before(window.get());
    QElapsedTimer t;
    t.start();
    window->close();
    QCoreApplication::processEvents();
    hidden << ms(t);
    window.reset();
    QCoreApplication::processEvents();
    gone << ms(t);
    return true;
}

// The board's figure, a bare edit's, their ratio and, when given, a second bare edit's.
void row(const char *what, double board, double bare, const char *unit = "ms", double other = -1)
{
    std::printf("%-52s %10.2f %10.2f %6.2fx", what, board, bare, bare > 0 ? board / bare : 0.0);
    if (other >= 0)
        std::printf(" %10.2f", other);
    std::printf("  %s\n", unit);
    std::fflush(stdout);
}

// A bare window that asks before losing its text, as the board does.
class BareEditor : public QPlainTextEdit
{
protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (document()->isModified() &&
            Desktop::messageBox(this, QStringLiteral("Le texte a été modifié. Voulez-vous l'enregistrer ?"),
                                QStringLiteral("Pastelmoirine"), Desktop::Buttons::YesNoCancel, Desktop::Icon::Warning,
                                Desktop::IdYes) == Desktop::IdCancel)
            e->ignore();
    }
};

// Closes window and returns the milliseconds until the question box is
// exposed; the box is then answered "Non". The program's own boxes are used.
double untilQuestionShown(QWidget *window)
{
    Desktop::setHandler(nullptr);
    QElapsedTimer t;
    double shown = -1;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        shown = ms(t);
        poll.stop();
        for (QAbstractButton *b : box->buttons())
            if (b->text() == QLatin1String("&Non"))
                b->click();
    });
    poll.start();
    t.start();
    window->close();
    poll.stop();
    return shown;
}

void header(const char *bare, const char *other = "")
{
    std::printf("\n%-52s %10s %10s %7s %10s\n", "", "board", bare, "ratio", other);
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    BenchHome home;
    Application app(argc, argv);
    // The quit question is answered "Non".
    SilentDesktop no(Desktop::IdNo);
    if (argc == 4 && QByteArray(argv[1]) == "--start")
        return startChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), sinceMain);
    if (argc == 3 && QByteArray(argv[1]) == "--quit")
        return quitChild(app, QString::fromLocal8Bit(argv[2]));

    // "bench_board keys save" runs those parts only (start, keys, rtf, save, close).
    QStringList parts = app.arguments().mid(1);
    if (parts.isEmpty())
        parts = {QStringLiteral("start"), QStringLiteral("keys"), QStringLiteral("rtf"), QStringLiteral("save"),
                 QStringLiteral("close")};
    QTemporaryDir dir;
    const QString oneMb = dir.filePath(QStringLiteral("un.txt"));
    const QString large = dir.filePath(QStringLiteral("grand.txt"));
    const QString rtf = dir.filePath(QStringLiteral("un.rtf"));
    if (!writeFile(oneMb, forumText(1024 * 1024)) || !writeFile(large, forumText(LargeSize)) ||
        !writeFile(rtf, formattedRtf(1024 * 1024)))
        return 1;
    const QString largeName = DocumentFile::sizeText(LargeSize);
    std::printf("bench_board: the board beside a bare QPlainTextEdit (QTextEdit for RTF); open limit %s\n",
                qPrintable(DocumentFile::sizeText(DocumentFile::MaxFileSize)));

    // --- Start-up in fresh processes.
    if (parts.contains(QStringLiteral("start"))) {
        header("plain edit", "rich edit");
        const StartFigures noDocBoard = startMedian(QStringLiteral("board"), QString());
        const StartFigures noDocPlain = startMedian(QStringLiteral("plain"), QString());
        const StartFigures noDocRich = startMedian(QStringLiteral("rich"), QString());
        row("start, no document: window shown", noDocBoard.shown, noDocPlain.shown, "ms", noDocRich.shown);
        const StartFigures noDocProgram = startMedian(QStringLiteral("program"), QString());
        row("start, no document, all the program's windows: shown", noDocProgram.shown, noDocPlain.shown, "ms",
            noDocRich.shown);
        row("start, no document: resident memory", noDocBoard.mib, noDocPlain.mib, "MiB", noDocRich.mib);
        for (const auto &[name, path] :
             {std::pair{DocumentFile::sizeText(1024 * 1024), oneMb}, std::pair{largeName, large}}) {
            const StartFigures b = startMedian(QStringLiteral("board"), path);
            const StartFigures p = startMedian(QStringLiteral("plain"), path);
            const StartFigures r = startMedian(QStringLiteral("rich"), path);
            row(qPrintable(QStringLiteral("start with a %1 text: window shown").arg(name)), b.shown, p.shown, "ms",
                r.shown);
            row(qPrintable(QStringLiteral("start with a %1 text: a key at the end landed").arg(name)), b.landed,
                p.landed, "ms", r.landed);
            row(qPrintable(QStringLiteral("start with a %1 text: resident memory").arg(name)), b.mib, p.mib, "MiB",
                r.mib);
        }
        // A formatted document named on the command line: its first key is
        // the board's first undo snapshot of it.
        header("rich edit");
        const StartFigures rtfBoard = startMedian(QStringLiteral("board"), rtf);
        const StartFigures rtfRich = startMedian(QStringLiteral("rich"), rtf);
        row("start with a 1 MB RTF: window shown", rtfBoard.shown, rtfRich.shown);
        row("start with a 1 MB RTF: a key at the end landed", rtfBoard.landed, rtfRich.landed);
    }

    // --- Keys in one window of each kind.
    TForm1 form;
    TOrtho ortho(&form);
    form.resize(WindowSize);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    ortho.FormCreate();
    setAssistants(true);
    auto *board = form.findChild<TRichXP *>(QStringLiteral("SuperTableau"));
    QPlainTextEdit plain;
    QTextEdit rich;
    // The bare views show the text as the board does: its font, its width,
    // and so the same lines wrapped the same way.
    for (QAbstractScrollArea *bare :
         {static_cast<QAbstractScrollArea *>(&plain), static_cast<QAbstractScrollArea *>(&rich)}) {
        bare->setFont(board->font());
        bare->resize(board->size());
        bare->show();
        if (!QTest::qWaitForWindowExposed(bare))
            return 1;
    }
    if (parts.contains(QStringLiteral("keys"))) {
        header("plain edit", "rich edit");
        // The board opens the file as the program does; the bare edits take its decoded text.
        for (const auto &[name, path] :
             {std::pair{DocumentFile::sizeText(1024 * 1024), oneMb}, std::pair{largeName, large}}) {
            QByteArray bytes;
            DocumentFile::readBytes(path, &bytes);
            const QString text = TextCodec::decode(bytes).text;
            if (!form.OuvrirFichier(path))
                return 1;
            plain.setPlainText(text);
            rich.setPlainText(text);
            // Each view finishes laying out a large text in the background
            // first: its keys are not what is measured.
            QTest::qWait(3000);
            for (const bool atEnd : {true, false}) {
                for (const Qt::Key key : {Qt::Key_A, Qt::Key_Space}) {
                    const double b = keyMedian(board, atEnd, key);
                    const double p = keyMedian(&plain, atEnd, key);
                    const double r = keyMedian(&rich, atEnd, key);
                    row(qPrintable(QStringLiteral("%1, caret at the %2: %3")
                                       .arg(name, atEnd ? QStringLiteral("end") : QStringLiteral("start"),
                                            key == Qt::Key_A ? QStringLiteral("letter") : QStringLiteral("space"))),
                        b, p, "ms", r);
                }
            }
        }
    }
    plain.hide();
    rich.hide();

    if (parts.contains(QStringLiteral("rtf"))) {
        header("rich edit");
        QTextEdit rtfEdit;
        rtfEdit.setFont(board->font());
        rtfEdit.resize(board->size());
        rtfEdit.show();
        if (!QTest::qWaitForWindowExposed(&rtfEdit))
            return 1;
        // Each view gets the same steps: the document opened, a tenth of a
        // second, the caret moved to the end or the start, then the first
        // space typed: a user who starts typing at once meets what the view
        // still lays out meanwhile.
        const auto firstKey = [](QWidget *target, bool atEnd) {
            target->window()->raise();
            target->window()->activateWindow();
            QTest::qWait(100);
            target->setFocus();
            QTest::keyClick(target, atEnd ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            QTest::keyClick(target, Qt::Key_Space);
            QCoreApplication::processEvents();
            return ms(t);
        };
        QList<double> boardOpen, bareOpen, boardKey[2], bareKey[2];
        for (int i = 0; i < StartRuns; ++i) {
            for (const bool atEnd : {true, false}) {
                QElapsedTimer t;
                rtfEdit.clear();
                QCoreApplication::processEvents();
                t.start();
                DocumentFile::load(rtf, DocumentFile::Kind::Rtf, rtfEdit.document());
                QCoreApplication::processEvents();
                bareOpen << ms(t);
                bareKey[atEnd] << firstKey(&rtfEdit, atEnd);
                // The bare view's layout, still going on, must not run into the board's figures.
                QTest::qWait(1000);
                // The board holds a text before: it changes its layout for the RTF document.
                if (!form.OuvrirFichier(large))
                    return 1;
                QTest::qWait(1000);
                t.restart();
                form.OuvrirFichier(rtf);
                QCoreApplication::processEvents();
                boardOpen << ms(t);
                boardKey[atEnd] << firstKey(board, atEnd);
            }
        }
        row("open a 1 MB RTF in a board holding a text", median(boardOpen), median(bareOpen));
        row("1 MB RTF, first key 0.1 s after opening, at the end", median(boardKey[1]), median(bareKey[1]));
        row("1 MB RTF, first key 0.1 s after opening, at the start", median(boardKey[0]), median(bareKey[0]));
        for (const bool atEnd : {true, false}) {
            const double b = keyMedian(board, atEnd, Qt::Key_A);
            const double r = keyMedian(&rtfEdit, atEnd, Qt::Key_A);
            row(atEnd ? "1 MB RTF, caret at the end: letter" : "1 MB RTF, caret at the start: letter", b, r);
        }
    }

    // --- Saving and quitting a modified board, beside writing the file alone.
    if (parts.contains(QStringLiteral("save"))) {
        header("file write");
        const QString saved = dir.filePath(QStringLiteral("enregistre.txt"));
        QList<double> save, quit, write;
        for (int i = 0; i < StartRuns; ++i) {
            QFile::remove(saved);
            QFile::copy(large, saved);
            auto window = std::make_unique<TForm1>(nullptr, saved);
            window->show();
            // Ctrl+S is a shortcut: it reaches only the active window.
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window.get()))
                return 1;
            QTest::keyClick(window->board(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(window->board(), Qt::Key_A);
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            QTest::keyClick(window->board(), Qt::Key_S, Qt::ControlModifier);
            QCoreApplication::processEvents();
            save << ms(t);
            if (window->board()->isModified())
                std::printf("Ctrl+S did not save\n");
            QTest::keyClick(window->board(), Qt::Key_A);
            QCoreApplication::processEvents();
            t.restart();
            window->close();
            window.reset();
            QCoreApplication::processEvents();
            quit << ms(t);
            QByteArray bytes;
            DocumentFile::readBytes(saved, &bytes);
            t.restart();
            DocumentFile::writeBytes(saved, bytes);
            write << ms(t);
        }
        row(qPrintable(QStringLiteral("Ctrl+S on a modified %1 board").arg(largeName)), median(save), median(write));
        row(qPrintable(QStringLiteral("quit a modified %1 board with \"Non\"").arg(largeName)), median(quit),
            median(write));
    }

    // --- Closing: the question over a modified large text, and no document at all.
    // A main window closing closes the program's other windows, this one
    // too: it must not ask about the text the parts above typed into it.
    const auto leaveUnmodified = [&] {
        board->setModified(false);
        form.findChild<QPushButton *>(QStringLiteral("MagicBouton"))->hide();
    };
    if (parts.contains(QStringLiteral("close"))) {
        header("plain edit", "form alone");
        leaveUnmodified();
        QByteArray bytes;
        DocumentFile::readBytes(large, &bytes);
        const QString text = TextCodec::decode(bytes).text;
        QList<double> boardAsk, bareAsk, boardHidden, bareHidden, boardGone, bareGone, formHidden, formGone;
        QList<double> untippedHidden, untippedGone;
        for (int i = 0; i < StartRuns; ++i) {
            {
                auto window = std::make_unique<TForm1>(nullptr, large);
                window->resize(WindowSize);
                window->show();
                if (!QTest::qWaitForWindowExposed(window.get()))
                    return 1;
                QTest::keyClick(window->board(), Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(window->board(), Qt::Key_A);
                QCoreApplication::processEvents();
                boardAsk << untilQuestionShown(window.get());
            }
            {
                BareEditor bare;
                bare.resize(WindowSize);
                bare.setPlainText(text);
                bare.show();
                if (!QTest::qWaitForWindowExposed(&bare))
                    return 1;
                QTest::keyClick(&bare, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(&bare, Qt::Key_A);
                QCoreApplication::processEvents();
                bareAsk << untilQuestionShown(&bare);
            }
            Desktop::setHandler(&no);
            if (!timeClose(std::make_unique<TForm1>(nullptr, QString()), boardHidden, boardGone))
                return 1;
            // A user who closes the tip of the day at start, as most do.
            const auto closeTip = [](QWidget *window) {
                if (TTipOfDay *tip = static_cast<TForm1 *>(window)->updateCheck().tipOfDay()) {
                    QTest::mouseClick(tip->findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
                    QTest::qWait(100);
                }
            };
            if (!timeClose(std::make_unique<TForm1>(nullptr, QString()), untippedHidden, untippedGone, closeTip))
                return 1;
            if (!timeClose(std::make_unique<QPlainTextEdit>(), bareHidden, bareGone))
                return 1;
            auto form = std::make_unique<QMainWindow>();
            Ui::TForm1 ui;
            ui.setupUi(form.get());
            if (!timeClose(std::move(form), formHidden, formGone))
                return 1;
        }
        row(qPrintable(QStringLiteral("close a modified %1 text: question shown").arg(largeName)), median(boardAsk),
            median(bareAsk));
        row("close with no document: window off the screen", median(boardHidden), median(bareHidden), "ms",
            median(formHidden));
        row("close with no document: window gone", median(boardGone), median(bareGone), "ms", median(formGone));
        row("the same, tip closed first: off the screen", median(untippedHidden), median(bareHidden), "ms",
            median(formHidden));
        row("the same, tip closed first: window gone", median(untippedGone), median(bareGone), "ms", median(formGone));
        row("close with no document: the whole program ended", quitMedian(QStringLiteral("program")),
            quitMedian(QStringLiteral("plain")));
    }

    leaveUnmodified();
    return 0;
}
