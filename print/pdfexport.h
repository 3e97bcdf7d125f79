#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

class QPainter;
class QWidget;
class TRichEdit;

enum TPageSize { psCustom, psA4, psLetter, psLegal };
enum TPageOrientation { poPortrait, poLandscape };

// The PDF library's document as a component: file name, information and page
// size (points), and the library's calls in order.
class TRolePDF : public QObject
{
    Q_OBJECT
public:
    explicit TRolePDF(QObject *parent = nullptr);
    ~TRolePDF() override;

    QString FileName;
    QString Author;
    QString Title;
    QString Subject;
    QString Keywords;
    QString Creator;
    bool AutoLaunch = false;

    TPageSize PageSize() const { return m_pageSize; }
    void setPageSize(TPageSize size);
    // The library's page size while a document is open, else the stored size
    // in screen pixels.
    int PageWidth() const;
    int PageHeight() const;
    void setPageWidth(int points) { m_width = points; }
    void setPageHeight(int points) { m_height = points; }
    // The stored size, in points.
    QSize pageSizePoints() const { return QSize(m_width, m_height); }
    TPageOrientation Orientation() const { return m_orientation; }
    void setOrientation(TPageOrientation orientation);
    int PageCount() const;

    // Each returns false when the library failed; errorString() says why.
    bool BeginDoc();
    bool NewPage();
    bool EndDoc();
    // The current page's painter (device pixels from the page's corner), or null.
    QPainter *Canvas() const;
    int AddOutline(const QString &title, int parent, int page, int flags);
    QString errorString() const { return m_error; }

private:
    TPageSize m_pageSize = psA4;
    TPageOrientation m_orientation = poPortrait;
    int m_width = 595;
    int m_height = 842;
    bool m_open = false;
    QString m_error;
};

// Writes a rich text to PDF pages through the library, laid out by the
// program's paginator: page size and margins in inches, an outline with one
// entry per page when asked. It holds its own hidden rich edit.
class TRichEditPDF : public QObject
{
    Q_OBJECT
public:
    explicit TRichEditPDF(QObject *parent = nullptr);
    ~TRichEditPDF() override;

    TPageSize PageSize() const { return m_pageSize; }
    void setPageSize(TPageSize size);
    float PageWidth = 8.26f;
    float PageHeight = 11.69f;
    float LeftMargin = 0.4f;
    float TopMargin = 0.2f;
    float RightMargin = 0.4f;
    float BottomMargin = 0.2f;
    bool AutoLaunch = false;
    bool CreateOutlines = false;

    TRichEdit *RichEdit() const { return m_richEdit; }
    // Loads a text file or an RTF file (told apart by their content) into the rich edit.
    bool LoadFromFile(const QString &path);

    // Writes the rich edit's text to FileName with its extension made ".pdf".
    // An empty rich edit writes nothing. False on failure, with errorString().
    bool SaveToPDF(const QString &FileName);
    QString errorString() const { return m_error; }
    // The file the last SaveToPDF wrote (or meant to write).
    QString pdfFileName() const { return m_pdfFileName; }

    // Where the text is laid out on a page, and the page, in twips.
    QRect layoutRectTwips() const;
    QRect pageRectTwips() const;

    // FileName with the text after its last "." (in its last path element) made "pdf".
    static QString pdfName(const QString &FileName);

private:
    TPageSize m_pageSize = psA4;
    std::unique_ptr<QWidget> m_host;
    TRichEdit *m_richEdit = nullptr;
    QString m_error;
    QString m_pdfFileName;
};
