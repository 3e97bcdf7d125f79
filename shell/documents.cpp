#include "shell/documentcommands.h"

#include "shell/tform1.h"

#include "controls/boardtext.h"
#include "controls/richedit.h"
#include "platform/desktop.h"
#include "platform/documentfile.h"
#include "platform/folders.h"
#include "platform/numbers.h"
#include "platform/rtf.h"
#include "platform/rtfelements.h"
#include "shell/maindocumenthost.h"
#include "shellkit/documenthost.h"
#include "shellkit/texts.h"
#include "shellkit/undoring.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace {

const QString TemporaryFileName = QStringLiteral("Pastelmoirine.tmp");
const QString UnkeptTitle = QStringLiteral("Pastelmoirine et les documents RTF...");
const QString UnkeptQuestion =
    QStringLiteral("Le document RTF suivant contient des éléments que le Tableau Pastelmoirine ne conserve pas :\r\n"
                   "\"%1\"\r\n\r\nÉléments non conservés : %2.\r\n\r\n"
                   "Désirez-vous l'enregistrer sans ces éléments ?\r\n"
                   "(Non : le fichier reste tel qu'il est, le Tableau garde vos modifications.)");

// A question before a command that could lose the board's text.
int askToSave(QWidget *parent, const QString &question)
{
    Desktop::beep(Desktop::Beep::Exclamation);
    return Desktop::messageBox(parent, question, Texts::QuestionTitle, Desktop::Buttons::YesNoCancel,
                               Desktop::Icon::Warning, Desktop::IdYes);
}

void showError(QWidget *parent, const QString &title, const QString &message)
{
    Desktop::messageBox(parent, message, title, Desktop::Buttons::Ok, Desktop::Icon::Error);
}

} // namespace

DocumentCommands::DocumentCommands(DocumentHost &host, const QString &commandLineDocument)
    : m_host(host), SuperTableau(host.board())
{
    m_document.commandLineDocument = commandLineDocument;
    setUpRecentFiles();
}

DocumentCommands::~DocumentCommands() = default;

// --- Format, undo and the hidden copy --------------------------------------

void DocumentCommands::setFormatFrom(const QString &path)
{
    const bool rtf = DocumentFile::kindOf(path) == DocumentFile::Kind::Rtf;
    SuperTableau->setPlainTextMode(!rtf);
    // The note strip is stored after a text document only.
    if (m_document.EditLJ)
        m_document.EditLJ->setReadOnly(rtf);
}

void DocumentCommands::detectRtf()
{
    setFormatFrom(m_document.OpenDialog1.FileName);
    if (!SuperTableau->plainTextMode())
        m_document.SaveDialog1.Filter = Texts::RtfFilter;
}

// The board's handlers are not told: a revert is no typing for the assistants to correct.
void DocumentCommands::restoreSavedDocument()
{
    const QSignalBlocker quiet(SuperTableau);
    m_document.TransitSuperTableau->restoreInto(SuperTableau->document());
}

void DocumentCommands::updateLblPoids()
{
    const QString path = m_document.OpenDialog1.FileName;
    if (path.isEmpty()) {
        m_host.showSize(QString());
        return;
    }
    m_host.showSize(groupDigits(QFileInfo(path).size()) + Texts::SizeOfText + groupDigits(SuperTableau->lineCount()) +
                    Texts::Lines);
}

// --- Reading and writing the board -----------------------------------------

bool DocumentCommands::refuseProtected(const QString &path, bool saving)
{
    if (!Folders::isProtectedPath(path))
        return false;
    Desktop::messageBox(m_host.window(), saving ? Texts::ProtectedSaveText : Texts::ProtectedOpenText,
                        saving ? Texts::ProtectedSaveTitle : Texts::ProtectedOpenTitle, Desktop::Buttons::Ok,
                        Desktop::Icon::Information);
    return true;
}

// The board takes the file's content and format, and the hidden copy follows
// it; a file that cannot be read leaves both as they were.
// What an open read from its file, beside what it put on the board.
struct DocumentCommands::OpenedFile
{
    DocumentFile::Kind kind = DocumentFile::Kind::PlainText;
    qreal indent = 0; // of the first paragraph of a formatted document
    TextCodec::Format format;
    int unkept = 0; // elements of an RTF file the board does not keep
    std::vector<TextCodec::LiteralBreak> literalBreaks;
    QByteArray rtf;
};

bool DocumentCommands::loadBoard(const QString &path)
{
    OpenedFile opened;
    opened.kind = DocumentFile::kindOf(path);
    opened.indent = SuperTableau->paragraphIndent();
    if (!readIntoBoard(path, opened))
        return false;
    const bool rich = opened.kind == DocumentFile::Kind::Rtf;
    // The characters of a text file that the board takes for its breaks are
    // written back as the file held them; the board cannot tell them from its own.
    BoardText::of(SuperTableau->document())->setLiteralBreaks(std::move(opened.literalBreaks));
    m_document.rememberDiskState(path);
    // The undo ring starts afresh with a formatted document (again in
    // markBoardClean, once it is in place): a snapshot taken by the change
    // handlers now would copy the whole document only to be thrown away.
    if (rich)
        undoRing().setFirstChangeKept(true);
    setFormatFrom(path);
    m_document.setTextFormat(rich ? TextCodec::Format() : opened.format);
    m_document.setUnkeptRtf(path, opened.unkept);
    m_host.boardChanged();
    m_host.caretMoved();
    keepOpened(opened);
    return true;
}

bool DocumentCommands::readIntoBoard(const QString &path, OpenedFile &opened)
{
    DocumentFile::Result result;
    {
        // A loaded text is no typing: the change handler runs once, after the load, with the caret at the start.
        const QSignalBlocker quiet(SuperTableau);
        if (opened.kind == DocumentFile::Kind::PlainText) {
            // The board's text copy is made from the decoded text, not read back from the board.
            TextCodec::Decoded decoded;
            result = DocumentFile::readText(path, &decoded);
            if (result.ok) {
                BoardText::setPlainText(SuperTableau->document(), decoded.text);
                opened.format = decoded.format;
                opened.literalBreaks = TextCodec::literalBreaks(decoded.text);
            }
        } else {
            result = DocumentFile::readRtf(path, &opened.rtf);
            if (result.ok) {
                // The document in place is left for good: what was kept of
                // it for "Rétablir" and undo goes now, rather than following
                // it out of the board a last time.
                m_document.TransitSuperTableau->clear();
                m_host.resetUndo();
                Rtf::read(opened.rtf, SuperTableau->document());
                opened.unkept = Rtf::unkeptElements(opened.rtf);
            }
        }
        if (result.ok) {
            SuperTableau->moveCursor(QTextCursor::Start);
            // Here rather than in the change handler, so that the copy kept
            // of the document can be read as the board was.
            if (opened.kind == DocumentFile::Kind::Rtf)
                TRichXP::indentParagraph(SuperTableau->textCursor(), opened.indent);
        }
    }
    if (!result.ok)
        showError(m_host.window(), Texts::OpenErrorTitle, result.message);
    return result.ok;
}

// A text is kept as the board holds it, which is what saving it would
// write. A formatted document is read again on another thread, as the
// board was, rather than copied from the board while the user waits.
void DocumentCommands::keepOpened(const OpenedFile &opened)
{
    if (opened.kind == DocumentFile::Kind::PlainText) {
        m_document.TransitSuperTableau->keepBoard(BoardText::of(SuperTableau->document()));
        return;
    }
    const QFont font = SuperTableau->document()->defaultFont();
    m_document.TransitSuperTableau->keepBuilt(SuperTableau->document(),
                                              [rtf = opened.rtf, font, indent = opened.indent](QTextDocument *copy) {
                                                  copy->setDefaultFont(font);
                                                  Rtf::read(rtf, copy);
                                                  TRichXP::indentParagraph(QTextCursor(copy), indent);
                                              });
}

bool DocumentCommands::saveBoard(const QString &path)
{
    // What the board did not keep of an RTF file is lost once the file is saved over: ask first.
    if (const int unkept = m_document.unkeptRtfAt(path)) {
        Desktop::beep(Desktop::Beep::Exclamation);
        const int answer = Desktop::messageBox(
            m_host.window(), UnkeptQuestion.arg(QDir::toNativeSeparators(path), Rtf::unkeptElementNames(unkept)),
            UnkeptTitle, Desktop::Buttons::YesNo, Desktop::Icon::Warning, Desktop::IdNo);
        if (answer != Desktop::IdYes)
            return false;
    }
    TextCodec::Format format = m_document.textFormat();
    const DocumentFile::Kind kind = DocumentFile::kindOf(path);
    const bool rich = !SuperTableau->plainTextMode();
    // A text document is written from the board's text copy, not read back from the board.
    BoardText *board = BoardText::of(SuperTableau->document());
    const DocumentFile::Result result =
        kind == DocumentFile::Kind::PlainText && !rich
            ? DocumentFile::saveText(path, board->view(), &format, TextCodec::Breaks::Raw, board->literalBreaks())
            : DocumentFile::save(path, kind, SuperTableau->document(), &format);
    if (!result.ok) {
        showError(m_host.window(), Texts::SaveErrorTitle, result.message);
        return false;
    }
    if (rich)
        m_document.TransitSuperTableau->keep(SuperTableau->document(), true);
    else
        m_document.TransitSuperTableau->keepBoard(board);
    m_document.setTextFormat(format);
    m_document.rememberDiskState(path);
    m_document.writtenTo(path);
    return true;
}

QString DocumentCommands::writeTemporaryFile()
{
    QDir().mkpath(Folders::userDataFolder());
    const QString path = Folders::userDataFolder() + QLatin1Char('/') + TemporaryFileName;
    TextCodec::Format format = m_document.textFormat();
    const DocumentFile::Result result =
        SuperTableau->plainTextMode() ? DocumentFile::saveText(path, BoardText::of(SuperTableau->document())->view(),
                                                               &format, TextCodec::Breaks::Raw)
                                      : DocumentFile::save(path, DocumentFile::Kind::Rtf, SuperTableau->document());
    if (!result.ok) {
        showError(m_host.window(), Texts::SaveErrorTitle, result.message);
        return QString();
    }
    return path;
}

// What every open does once the board holds the new document.
void DocumentCommands::documentLoaded(const QString &path)
{
    markBoardClean();
    m_host.showPath(QDir::toNativeSeparators(path));
    m_document.OpenDialog1.FileName = path;
    m_document.SaveDialog1.FileName = path;
    pathUsed(path);
    SuperTableau->setFocus(Qt::OtherFocusReason);
}

void DocumentCommands::markBoardClean()
{
    SuperTableau->setModified(false);
    m_host.showUnsaved(false);
    m_host.enableCommand(DocumentHost::Command::SaveButton, false);
    m_host.enableCommand(DocumentHost::Command::SaveItem, false);
    m_host.resetUndo();
    // A formatted board is what was just kept of it: the undo ring takes its
    // copy of the board from there, on another thread, rather than copying
    // the board at the first key.
    if (!SuperTableau->plainTextMode())
        undoRing().followCopy(SuperTableau->document(),
                              m_document.TransitSuperTableau->copyInBackground(SuperTableau->document()));
    undoRing().setFirstChangeKept(false);
}

// The board now is the document on disk.
void DocumentCommands::markBoardSaved()
{
    m_host.showPath(QDir::toNativeSeparators(m_document.OpenDialog1.FileName));
    markBoardClean();
    updateLblPoids();
    // Panel 0 keeps what it showed (the date, or the last message): a save writes nothing there.
}

// --- The note strip's question ---------------------------------------------

DocumentCommands::StripAnswer DocumentCommands::askAboutNoteStrip(StripCaller caller)
{
    // After an RTF file the note cannot be stored: an empty one has nothing to lose.
    const bool afterRtf = DocumentFile::kindOf(m_document.SaveDialog1.FileName) == DocumentFile::Kind::Rtf;
    if (!m_document.stripModified() || (afterRtf && m_document.EditLJ->document()->isEmpty()))
        return {};
    QString question;
    // clang-format off
    switch (caller) {
    case StripCaller::Save: question = Texts::StripQuestionSave; break;
    case StripCaller::SaveAs: question = Texts::StripQuestionSaveAs; break;
    case StripCaller::Open: question = Texts::StripQuestionOpen; break;
    case StripCaller::New: question = Texts::StripQuestionNew; break;
    case StripCaller::Recent: question = Texts::StripQuestionRecent; break;
    case StripCaller::Close: question = Texts::StripQuestionClose; break;
    }
    // clang-format on
    Desktop::beep(Desktop::Beep::Exclamation);
    m_lastAnswer = Desktop::messageBox(m_host.window(), question, Texts::QuestionTitle, Desktop::Buttons::YesNoCancel,
                                       Desktop::Icon::Warning, Desktop::IdYes);
    const StripAnswer stopped{m_lastAnswer, false};
    if (stopped.button != Desktop::IdYes && stopped.button != Desktop::IdNo)
        return stopped;
    if (stopped.button == Desktop::IdYes) {
        // The strip goes after the document as stored, not after unsaved edits.
        const QString path = m_document.SaveDialog1.FileName;
        // Appended to RTF, the note would damage the file: it stays in the
        // strip and the command stops, as when storing it fails.
        if (afterRtf) {
            Desktop::messageBox(m_host.window(), Texts::StripNotStoredAfterRtf, Texts::StripTitle, Desktop::Buttons::Ok,
                                Desktop::Icon::Information);
            return stopped;
        }
        if (!path.isEmpty()) {
            // The strip keeps its text and the command stops: nothing is lost.
            if (!appendStripToDocument(path))
                return stopped;
            // The board shows the document with its note, unless it holds
            // edits not saved yet: those are never replaced here.
            if (!SuperTableau->isModified() && !m_document.OpenDialog1.FileName.isEmpty() &&
                loadBoard(m_document.OpenDialog1.FileName)) {
                updateLblPoids();
                SuperTableau->setModified(false);
            }
        }
    }
    m_document.EditLJ->clear();
    m_document.EditLJ->document()->setModified(false);
    if (!SuperTableau->isModified())
        m_host.showUnsaved(false);
    m_host.enableCommand(DocumentHost::Command::SaveButton, SuperTableau->isModified());
    return {stopped.button, true};
}

bool DocumentCommands::askBeforeClosing()
{
    if (m_document.EditLJ && !SuperTableau->isModified() && !askAboutNoteStrip(StripCaller::Close))
        return false;
    if (!m_host.unsavedShown())
        return true;
    Desktop::beep(Desktop::Beep::Exclamation);
    m_lastAnswer = Desktop::messageBox(m_host.window(), Texts::QuitQuestion, Texts::QuitQuestionTitle,
                                       Desktop::Buttons::YesNoCancel, Desktop::Icon::Warning, Desktop::IdYes);
    switch (m_lastAnswer) {
    case Desktop::IdNo:
        // The board's edits are dropped: the strip is stored after the
        // document as last opened or saved, never after them. The board
        // itself is not put back, as the window is closing.
        return !m_document.EditLJ || askAboutNoteStrip(StripCaller::Close);
    case Desktop::IdYes:
        // A save that did not happen (cancelled, refused, failed) must not lose the text.
        return save(StripCaller::Close) && !SuperTableau->isModified();
    default:
        return false;
    }
}

// --- Commands ---------------------------------------------------------------

void DocumentCommands::newDocument()
{
    SuperTableau->setFocus();
    if (SuperTableau->isModified()) {
        switch (askToSave(m_host.window(), Texts::NewQuestion)) {
        case Desktop::IdYes:
            if (!save(StripCaller::New))
                return;
            break;
        case Desktop::IdNo:
            break;
        default:
            return;
        }
    }
    if (!askAboutNoteStrip(StripCaller::New))
        return;
    m_host.setStatusText(0, QString());
    SuperTableau->clear();
    SuperTableau->setPlainTextMode(true);
    if (m_document.EditLJ) {
        m_document.EditLJ->clear();
        m_document.EditLJ->setReadOnly(false);
        m_document.EditLJ->document()->setModified(false);
    }
    m_document.setTextFormat(TextCodec::Format());
    m_document.OpenDialog1.FileName.clear();
    m_document.SaveDialog1.FileName.clear();
    m_document.SaveDialog1.Filter.clear();
    m_host.showPath(Texts::NoFile);
    m_host.clearStripLineCount();
    hideNoteStrip();
    markBoardClean();
    m_host.showSize(QString());
    m_document.TransitSuperTableau->clear();
    m_host.enableCommand(DocumentHost::Command::Undo, false);
    m_host.enableCommand(DocumentHost::Command::Redo, false);
    m_host.enableCommand(DocumentHost::Command::Revert, false);
}

void DocumentCommands::open()
{
    if (!SuperTableau->isModified()) {
        openThroughDialog(OpenFlow::Plain);
        return;
    }
    // clang-format off
    switch (askToSave(m_host.window(), Texts::OpenQuestion)) {
    case Desktop::IdYes: openThroughDialog(OpenFlow::AfterSave); break;
    case Desktop::IdNo: openThroughDialog(OpenFlow::Discard); break;
    default: break;
    }
    // clang-format on
}

void DocumentCommands::openThroughDialog(OpenFlow flow)
{
    if (flow == OpenFlow::Plain && m_host.shownPath() != Texts::NoFile && !m_document.OpenDialog1.FileName.isEmpty())
        m_host.showPath(QDir::toNativeSeparators(m_document.OpenDialog1.FileName));
    // Saving first stores the board, then asks about the strip: a strip
    // stored before would reload the board from the file and lose its edits.
    // A save that did not happen (cancelled, refused, failed) keeps the board's text.
    if (flow == OpenFlow::AfterSave ? !save(StripCaller::Open) : !askAboutNoteStrip(StripCaller::Open))
        return;
    const QString path = m_document.runOpenDialog(m_host.window());
    if (path.isEmpty())
        return;
    // The document in place stays current: it is not this refusal's business.
    if (refuseProtected(path, false))
        return;
    if (!loadBoard(path))
        return;
    documentLoaded(path);
    if (m_document.EditLJ) {
        m_document.EditLJ->clear();
        m_document.EditLJ->document()->setModified(false);
    }
    m_host.clearStripLineCount();
    m_host.enableCommand(DocumentHost::Command::Revert, flow == OpenFlow::Plain);
    updateLblPoids();
    m_host.setStatusText(0, Texts::OpenStatus);
    m_host.setStatusText(1, QString());
    m_host.setStatusText(2, QString());
}

void DocumentCommands::openCommandLineDocument()
{
    if (!m_document.commandLineDocument.isEmpty())
        openFile(m_document.commandLineDocument);
}

bool DocumentCommands::openFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A document opened from the program's folder could be saved back there.
    if (refuseProtected(absolute, false))
        return false;
    if (!loadBoard(absolute))
        return false;
    documentLoaded(absolute);
    updateLblPoids();
    return true;
}

bool DocumentCommands::save(StripCaller caller)
{
    const QString path = m_document.OpenDialog1.FileName;
    if (path.isEmpty()) {
        saveAs(caller == StripCaller::Close ? caller : StripCaller::SaveAs);
        // A strip question cancelled, or a note kept in the strip, stops the
        // command that asked for the save: going on would clear the strip.
        return !SuperTableau->isModified() && !m_document.stripModified();
    }
    if (SuperTableau->isModified()) {
        if (!saveBoard(path))
            return false;
        markBoardSaved();
        pathUsed(path);
    }
    return bool(askAboutNoteStrip(caller));
}

void DocumentCommands::saveAs(StripCaller caller)
{
    detectRtf();
    m_document.OpenDialog1.FileName = m_document.SaveDialog1.FileName;
    const QString path = m_document.runSaveDialog(m_host.window());
    if (path.isEmpty())
        return;
    if (refuseProtected(path, true))
        return;
    if (QFileInfo::exists(path)) {
        Desktop::beep(Desktop::Beep::Exclamation);
        const int answer = Desktop::messageBox(m_host.window(), Texts::replaceQuestion(QDir::toNativeSeparators(path)),
                                               Texts::ReplaceTitle, Desktop::Buttons::YesNoCancel,
                                               Desktop::Icon::Warning, Desktop::IdNo);
        if (answer != Desktop::IdYes)
            return;
    }
    // A text document saved as another text keeps its encoding and line breaks;
    // one that was RTF starts afresh.
    if (!SuperTableau->plainTextMode())
        m_document.setTextFormat(TextCodec::Format());
    if (!saveBoard(path))
        return;
    m_document.OpenDialog1.FileName = path;
    m_document.SaveDialog1.FileName = path;
    pathUsed(path);
    markBoardSaved();
    const bool stripSettled = bool(askAboutNoteStrip(caller));
    // Cancelled or failed, the strip question stops the command; a note that
    // an RTF file cannot hold stays in the strip while the board still takes
    // the new file's format.
    if (!stripSettled && DocumentFile::kindOf(path) != DocumentFile::Kind::Rtf)
        return;
    // The format follows the new name, and the strip's text shows if it was appended.
    if (loadBoard(path)) {
        markBoardClean();
        if (m_document.EditLJ && stripSettled) {
            m_document.EditLJ->clear();
            m_document.EditLJ->document()->setModified(false);
        }
        updateLblPoids();
    }
}

void DocumentCommands::revert()
{
    // Ctrl+Z reverts, and users press it for undo: the edits it drops stay one
    // undo away, so nothing is lost without a question.
    SaveUndoSnapshot(SuperTableau);
    restoreSavedDocument();
    SuperTableau->moveCursor(QTextCursor::Start);
    undoRing().setFirstChangeKept(true);
    m_host.boardChanged();
    m_host.showUnsaved(false);
    SuperTableau->setModified(false);
    m_host.wrapWords();
    // The reverted board is a state of its own, which redo comes back to.
    SaveUndoSnapshot(SuperTableau);
    m_host.enableCommand(DocumentHost::Command::Undo, true);
    m_host.enableCommand(DocumentHost::Command::Redo, false);
    m_host.enableCommand(DocumentHost::Command::Revert, false);
}

void DocumentCommands::openWith()
{
    if (SuperTableau->document()->isEmpty())
        return;
    const QString path = writeTemporaryFile();
    if (!path.isEmpty())
        Desktop::openWith(path);
}

// --- The main window's handlers ---------------------------------------------

void TForm1::setUpDocuments(const QString &commandLineDocument)
{
    m_documentHost = std::make_unique<MainDocumentHost>(
        *this,
        MainDocumentHost::Controls{LabelChemin, LblPoids, MagicBouton, btnEnregistrer, mmEnregistrer, mmRetablir,
                                   ppmRetablir, btnUndo, btnRedo, miRecent, mmOuvrirAvec, btnLJ, mmLancerLigneJaune,
                                   btnNoLJ, mmMasquerLigneJaune, btnNoTG, mmMasquerTG, WkLED1, LabelCptLJ});
    m_documents = std::make_unique<DocumentCommands>(*m_documentHost, commandLineDocument);
    // The note strip's commands, greyed in the form until the flow is in place.
    for (QWidget *w : std::initializer_list<QWidget *>{btnLJ, btnNoLJ, btnNoTG})
        w->setEnabled(true);
    for (QAction *a : {mmLancerLigneJaune, mmMasquerLigneJaune, mmMasquerTG})
        a->setEnabled(true);
}

void TForm1::NewPage()
{
    m_documents->newDocument();
}

void TForm1::Ouvrir()
{
    m_documents->open();
}

void TForm1::mmOuvrirAvecClick()
{
    m_documents->openWith();
}

void TForm1::Enregistrer()
{
    m_documents->save();
}

void TForm1::EnregistrerSous()
{
    m_documents->saveAs();
}

void TForm1::Retablir()
{
    m_documents->revert();
}

bool TForm1::OuvrirFichier(const QString &path)
{
    return m_documents->openFile(path);
}

bool TForm1::CheckLigneJaune(StripCaller caller)
{
    return bool(m_documents->askAboutNoteStrip(caller));
}

QString TForm1::GetIndicLJ()
{
    return Texts::StripBanner;
}

void TForm1::DetectRTF()
{
    m_documents->detectRtf();
}

void TForm1::Plaintext_RTF_TXT(const QString &path)
{
    m_documents->setFormatFrom(path);
}
