#include "markup/bbcodepreview.h"

#include "controls/boardtext.h"
#include "controls/richedit.h"
#include "markup/dialects.h"
#include "markup/htmlconverter.h"
#include "markup/previewblocks.h"
#include "markup/previewprogress.h"
#include "markup/previewstrings.h"
#include "markup/toolhost.h"
#include "platform/desktop.h"
#include "platform/folders.h"
#include "platform/textcodec.h"
#include "platform/wholefile.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

#include <chrono>
#include <thread>

bool NumberedListOpen = false;

namespace {

const QString EmptyBoardText = QStringLiteral("Aucun texte n'est présent dans\r\nle Tableau Pastelmoirine.");
const QString EmptyBoardTitle = QStringLiteral("Prévisualisation impossible...");
const QString NoFolderText = QStringLiteral("Le dossier SpecialFolder \"Pastelmoirine\" n'est pas créé !");
const QString NoFolderTitle = QStringLiteral("Erreur : dossier introuvable");
const QString WriteFailedText = QStringLiteral("Impossible d'écrire le fichier :\r\n%1");
const QString ReadFailedText = QStringLiteral("Impossible de lire le fichier :\r\n%1");
const QString FileErrorTitle = QStringLiteral("Erreur de fichier");
const QString QuotedLinkText = QStringLiteral("oui ça passe");
const QString DoneCaption = QStringLiteral("Traitement terminé");

bool g_running = false;
bool g_cancelled = false;
bool g_waits = true;
// The wait in progress, woken early by a cancel.
QPointer<QEventLoop> g_wait;
PreviewToolbarHooks g_hooks;

QString previewFile(const QString &name)
{
    return Folders::userDataFolder() + QLatin1Char('/') + name;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    return WholeFiles::write(path, bytes);
}

void fileError(const QString &text, const QString &path)
{
    Desktop::messageBox(nullptr, text.arg(QDir::toNativeSeparators(path)), FileErrorTitle, Desktop::Buttons::Ok,
                        Desktop::Icon::Error);
}

// Everything the run sets up is put back however it ends.
class RunGuard
{
public:
    RunGuard()
    {
        g_running = true;
        g_cancelled = false;
    }
    ~RunGuard()
    {
        if (m_cursor)
            QGuiApplication::restoreOverrideCursor();
        if (m_toolbarLocked && g_hooks.setCloseEnabled)
            g_hooks.setCloseEnabled(true);
        g_running = false;
        g_cancelled = false;
    }
    void waitCursor()
    {
        if (!m_cursor)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursor = true;
    }
    void lockToolbar()
    {
        if (g_hooks.setCloseEnabled)
            g_hooks.setCloseEnabled(false);
        m_toolbarLocked = true;
    }

private:
    bool m_cursor = false;
    bool m_toolbarLocked = false;
};

} // namespace

bool previewRunning()
{
    return g_running;
}

void cancelPreview()
{
    if (!g_running)
        return;
    g_cancelled = true;
    if (g_wait)
        g_wait->quit();
}

void setPreviewWaitsEnabled(bool on)
{
    g_waits = on;
}

void setPreviewToolbarHooks(const PreviewToolbarHooks &hooks)
{
    g_hooks = hooks;
}

void WaitMs(int ms)
{
    if (!g_waits || ms <= 0 || g_cancelled)
        return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // A nested loop that sleeps until the timer or an event wakes it: the
    // windows stay responsive without a busy loop. The loop wakes for its
    // timer on a whole millisecond, up to one late, a delay every line of a
    // long run would add up: it runs to within a millisecond of the end, and
    // the rest is slept to the microsecond.
    {
        QEventLoop loop;
        QTimer::singleShot(ms - 1, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        const QPointer<QEventLoop> outer = g_wait;
        g_wait = &loop;
        loop.exec();
        g_wait = outer;
    }
    if (!g_cancelled)
        std::this_thread::sleep_until(end);
}

void BBCodePreview(const PreviewRequest &request)
{
    if (g_running)
        return;
    RunGuard guard;

    if (request.boardText.isEmpty()) {
        Desktop::messageBox(nullptr, EmptyBoardText, EmptyBoardTitle, Desktop::Buttons::Ok, Desktop::Icon::Information);
        return;
    }
    if (!QFileInfo(Folders::userDataFolder()).isDir()) {
        Desktop::messageBox(nullptr, NoFolderText, NoFolderTitle, Desktop::Buttons::Ok, Desktop::Icon::Error);
        return;
    }

    // The board's lines go to temp.txt first, and the page is built from that file.
    const QString txtPath = previewFile(QStringLiteral("temp.txt"));
    const QString htmlPath = previewFile(QStringLiteral("temp.html"));
    const QStringList board = PreviewText::splitPage(request.boardText + QLatin1String("\r\n"));
    {
        TextCodec::Format format;
        format.lineBreak = "\r\n";
        if (!writeFile(txtPath, TextCodec::encode(PreviewText::joinPage(board), format))) {
            fileError(WriteFailedText, txtPath);
            return;
        }
    }
    guard.waitCursor();

    PreviewProgress progress;
    progress.setAttribute(Qt::WA_ShowWithoutActivating);
    progress.show();
    guard.lockToolbar();

    // The page is built from the board's own lines: read back from temp.txt, a
    // leading U+FEFF of the board would be taken for the file's byte-order mark.
    QStringList start = board;
    const int boardLineCount = int(board.size());
    for (QString &line : start)
        line = Preview::escapeHtml(line);
    PreviewHeader(start);

    HtmlConverter::Options options;
    options.vrNews = request.dialect == dialectIndex(Dialect::VRN);
    options.imagesFromAddresses = request.cbVGB;
    IndexedPreviewPage page(start, HtmlConverter::pageFolds());
    HtmlConverter converter(page, options, NumberedListOpen);
    converter.setProgressMax(boardLineCount);
    // A long paragraph without breaks keeps the windows alive as the line waits do.
    converter.onLongLine = [] { QCoreApplication::processEvents(); };
    converter.onQuotedLink = [] { Desktop::messageBox(nullptr, QuotedLinkText, QStringLiteral("Pastelmoirine")); };

    while (!converter.atEnd()) {
        const int i = converter.line();
        if (QString::number(i).contains(QLatin1Char('0')))
            WaitMs(70);
        if (g_cancelled)
            return;
        converter.convertLine();
        progress.addLine(Preview::shownLine(page.at(i)));
        progress.setProgress(i, converter.progressMax());
        WaitMs(20);
        if (g_cancelled)
            return;
        converter.nextLine();
    }
    converter.finish();
    progress.finish(DoneCaption);

    const QByteArray bytes = Preview::encodePage(page.text());
    if (!writeFile(txtPath, bytes)) {
        fileError(WriteFailedText, txtPath);
        return;
    }
    // temp.html is a copy of what temp.txt now holds, checked before the browser sees it.
    QByteArray written;
    {
        QFile file(txtPath);
        if (!file.open(QIODevice::ReadOnly)) {
            fileError(ReadFailedText, txtPath);
            return;
        }
        written = file.readAll();
    }
    if (!writeFile(htmlPath, written)) {
        fileError(WriteFailedText, htmlPath);
        return;
    }
    {
        QFile check(htmlPath);
        if (!check.open(QIODevice::ReadOnly) || check.readAll() != written) {
            fileError(WriteFailedText, htmlPath);
            return;
        }
    }
    Desktop::openFile(htmlPath);
}

namespace {

// The board's characters as the page receives them: paragraphs and forced
// line breaks are line breaks, no-break spaces stay, embedded objects go.
QString boardPlainText(const TRichEdit *board)
{
    // Read from the board's text copy, in one pass: the board's own would
    // cost a read of every paragraph.
    const QStringView raw = BoardText::of(board->document())->view();
    QString text(raw.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const QChar c : raw) {
        if (c == QChar::ObjectReplacementCharacter || c.isNull())
            continue;
        *out++ = c == QChar::ParagraphSeparator || c == QChar::LineSeparator ? QChar(u'\n') : c;
    }
    text.truncate(out - text.constData());
    return text;
}

} // namespace

void startPreviewFromMainWindow()
{
    ToolHost *host = ToolHost::current();
    if (g_running || !host)
        return;
    NumberedListOpen = false;
    if (g_hooks.openToolbar)
        g_hooks.openToolbar();
    PreviewRequest request;
    request.boardText = boardPlainText(host->board());
    request.dialect = dialectIndex(host->previewDialect());
    request.cbVGB = g_hooks.imagesFromAddresses ? g_hooks.imagesFromAddresses() : false;
    BBCodePreview(request);
}
