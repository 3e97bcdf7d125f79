#pragma once

#include "shellkit/currentdocument.h"

#include <QObject>

class DocumentHost;
class QPlainTextEdit;
class TLignJaune;
class TRecentFileList;
class TRichXP;

// The document flow of the main window: open, save, save as, revert, new and
// open with, the questions before the window closes, the "Fichiers récents"
// menu, and the note strip with its text stored after the document. It holds
// what the window keeps of the open document; the window's handlers hand
// their work over to it, and it works on the window through its DocumentHost.
class DocumentCommands : public QObject
{
    Q_OBJECT
public:
    // The commands that ask the note-strip question, for its wording; Close:
    // the window is closing.
    enum class StripCaller { Save, SaveAs, Open, New, Recent, Close };
    // What the note-strip question came to.
    struct StripAnswer
    {
        // The button chosen (Desktop::IdYes, IdNo, IdCancel); 0: nothing was asked.
        int button = 0;
        // The calling command goes on.
        bool goOn = true;
        explicit operator bool() const { return goOn; }
    };

    // commandLineDocument: the document named on the command line, opened
    // once the window shows. The recent-files list is read now.
    DocumentCommands(DocumentHost &host, const QString &commandLineDocument);
    ~DocumentCommands() override;

    // The document the board holds: its path, format, copy as last opened or
    // saved, the note strip stored after it and the recent documents.
    const CurrentDocument &document() const { return m_document; }
    using FileDialogState = CurrentDocument::FileDialogState;
    const FileDialogState &openDialogState() const { return m_document.OpenDialog1; }
    const FileDialogState &saveDialogState() const { return m_document.SaveDialog1; }
    TRecentFileList *recentFiles() const { return m_document.recentFiles; }

    // --- The commands (documents.cpp) ---
    void newDocument();
    void open();
    void openWith();
    // Saves the board to its document; false when the board is left unsaved
    // (cancelled, refused or failed).
    bool save(StripCaller caller = StripCaller::Save);
    void saveAs(StripCaller caller = StripCaller::SaveAs);
    void revert();
    // Opens a document without a dialog (command line, recent files); false
    // when it was refused or could not be read, the board then unchanged.
    bool openFile(const QString &path);
    // The document named on the command line, once the window shows.
    void openCommandLineDocument();
    // The note strip's question, when the strip holds text not saved yet;
    // the calling command stops when it does not go on (cancelled, or the
    // note could not be stored).
    StripAnswer askAboutNoteStrip(StripCaller caller);
    // The questions before the window closes: the strip's, and whether to
    // save the board; false keeps the window open.
    bool askBeforeClosing();
    // Answer of the last save question, of the board or of the strip (6
    // Yes, 7 No, 2 Cancel), as the window tells it.
    int lastAnswer() const { return m_lastAnswer; }
    // The document format from the current path's extension, and from a path's.
    void detectRtf();
    void setFormatFrom(const QString &path);
    // Writes the board to Pastelmoirine.tmp in its present format (plain text,
    // or RTF while an RTF document is open); the path, or empty after an error box.
    QString writeTemporaryFile();
    // Size and line count of the open document, under the board.
    void updateLblPoids();
    // The board now is its document as on disk (or a new one): not modified,
    // nothing to save, an empty undo ring that snapshots the next change.
    void markBoardClean();

signals:
    // A document was opened or saved under this path; the recent-files list
    // has taken it.
    void documentPathUsed(const QString &path);

public:
    // --- Recent files (recentfiles.cpp) ---
    // Opens a document of the recent-files list, after the questions about
    // the board and the note strip; false when it was missing, refused,
    // cancelled or unreadable, the board then unchanged.
    bool openRecentFile(const QString &path);
    // The board's save question before a recent file replaces it; false when
    // the board must stay (cancelled, or not saved).
    bool askToSaveBeforeRecent();
    // Opening the "Fichier" menu: "Fichiers récents" while the list holds a
    // path, "Ouvrir avec" while the board holds text.
    void fileMenuAboutToShow();

    // --- The note strip (notestrip.cpp) ---
    // The note strip's memo, set by the strip's window while it exists (null
    // when it closes); the strip's text belongs to the open .TXT document.
    void setNoteStrip(QPlainTextEdit *memo) { m_document.EditLJ = memo; }
    // The strip's window hands itself over at its creation; its memo becomes EditLJ.
    void attachNoteStrip(TLignJaune *strip);
    // Shows the strip, for an open .TXT document only.
    void showNoteStrip();
    // Hides the strip; its text stays.
    void hideNoteStrip();
    // Hides the main window, leaving the strip on screen.
    void hideMainWindow();
    // Opens the note viewer while the strip holds text.
    void openNoteViewer();
    // What the window shows of the strip's text: its line count beside the
    // LED, and the save commands while it holds text (lines 0: it is empty).
    void showNoteStripLines(int lines);
    // The strip's text went to the board and the strip was emptied.
    void noteStripSentAndCleared();
    // The window comes back from the strip's menu, its strip shown.
    void showBesideNoteStrip();

private:
    enum class OpenFlow { Plain, AfterSave, Discard };
    void openThroughDialog(OpenFlow flow);
    bool refuseProtected(const QString &path, bool saving);
    bool loadBoard(const QString &path);
    struct OpenedFile;
    // False, the error shown, when the file cannot be read onto the board.
    bool readIntoBoard(const QString &path, OpenedFile &opened);
    // What "Rétablir" and the undo ring go back to: the document just opened.
    void keepOpened(const OpenedFile &opened);
    bool saveBoard(const QString &path);
    void documentLoaded(const QString &path);
    void markBoardSaved();
    // The board takes the document as last opened or saved, unmodified.
    void restoreSavedDocument();
    // Writes the document as last opened or saved, the banner and the strip's
    // text to path; false, after saying why, when the file stays as it was.
    bool appendStripToDocument(const QString &path);
    void setUpRecentFiles();
    void rebuildRecentMenu();
    void recentItemClick(int index);
    // The recent-files list takes a path just opened or saved, or drops
    // what is missing when it is not a file.
    void pathUsed(const QString &path);

    DocumentHost &m_host;
    // The window's board.
    TRichXP *const SuperTableau;
    CurrentDocument m_document;
    int m_lastAnswer = 0;
};
