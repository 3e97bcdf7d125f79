#pragma once

#include "platform/textcodec.h"
#include "shellkit/saveddocument.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <memory>

class QPlainTextEdit;
class QWidget;
class TLignJaune;
class TRecentFileList;

// The document the board holds, apart from the board itself: its path as the
// open and save dialogs keep it, its encoding, what the board could not keep
// of it, its file as this program last read or wrote it, its copy as last
// opened or saved, the note strip stored after it, and the recent documents.
class CurrentDocument
{
public:
    // What the open and save dialogs keep between two runs: FileName is the
    // current document's path, empty while no document is open.
    struct FileDialogState
    {
        QString FileName;
        QString Filter;
        QString InitialDir;
    };
    FileDialogState OpenDialog1;
    FileDialogState SaveDialog1;
    // The document named on the command line, opened as the window is made.
    QString commandLineDocument;
    // The document as last opened or saved: the source of "Rétablir", and
    // what the note strip is stored after.
    const std::unique_ptr<SavedDocument> TransitSuperTableau = std::make_unique<SavedDocument>();

    // The folder of the open document, empty while none is open.
    QString folder() const;

    // The open dialog, starting where the last one left or beside the
    // document; the chosen path, or empty when cancelled.
    QString runOpenDialog(QWidget *parent);
    // The save dialog over the document's name and its last filter; the
    // chosen path, or empty when cancelled.
    QString runSaveDialog(QWidget *parent);

    // Encoding and line breaks of the open text document, kept for its saves.
    const TextCodec::Format &textFormat() const { return m_textFormat; }
    void setTextFormat(const TextCodec::Format &format) { m_textFormat = format; }

    // Size and time of the document's file when this program last read or
    // wrote it, so that a note appended later does not silently replace what
    // another program wrote there since.
    void rememberDiskState(const QString &path);
    bool changedOnDisk(const QString &path) const;

    // What the RTF file last opened holds that the board does not keep
    // (Rtf::UnkeptElement bits): saving over that file asks first.
    void setUnkeptRtf(const QString &path, int elements);
    int unkeptRtfAt(const QString &path) const { return path == m_unkeptRtfPath ? m_unkeptRtf : 0; }
    // The file was written from the board: nothing of it is unkept any more.
    void writtenTo(const QString &path);

    // The note strip's memo, set by the strip's window while it exists (null
    // when it closes); the strip's text belongs to the open .TXT document.
    QPointer<QPlainTextEdit> EditLJ;
    QPointer<TLignJaune> stripWindow;
    // The open document's extension, upper-cased, as the strip last checked it.
    QString stripExtension;
    bool stripModified() const;

    // The recent documents, created with the window's menu.
    TRecentFileList *recentFiles = nullptr;

private:
    TextCodec::Format m_textFormat;
    struct DiskState
    {
        QString path;
        qint64 size = -1;
        QDateTime modified;
    };
    DiskState m_diskState;
    int m_unkeptRtf = 0;
    QString m_unkeptRtfPath;
};
