/*
 * Drives the PDF library through TRolePDF and feeds it a paginated rich text through TRichEditPDF.
 * TRolePDF keeps a page size in points and hands it to the library when BeginDoc opens a document.
 * Canvas, NewPage and AddOutline then act on that open document until EndDoc, and a failed call
 * leaves the library's last error in errorString(). TRichEditPDF loads RTF or plain text into a
 * rich edit that lives under a hidden host widget. It turns its inch margins into a twips layout
 * rectangle and has the program's paginator draw one band per PDF page.
 */
#include "print/pdfexport.h"

#include "controls/richedit.h"
#include "platform/desktop.h"
#include "platform/documentfile.h"
#include "platform/rolepdf.h"
#include "platform/rtf.h"
#include "platform/textcodec.h"
#include "print/richtextpaginator.h"
#include "print/units.h"

#include <QFileInfo>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include <cmath>

namespace {

// Round to nearest, halves to even, as the twips of the page rectangle are.
int roundEven(double v)
{
    // std::nearbyint follows the current floating-point rounding mode, which is to-nearest-even
    // unless changed: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

} // namespace

// --- TRolePDF ----------------------------------------------------------------

TRolePDF::TRolePDF(QObject *parent) : QObject(parent)
{
    setPageSize(psA4);
}

TRolePDF::~TRolePDF()
{
    // A document left open by an interrupted export is dropped, its file untouched.
    if (m_open)
        RolePDFAbortDoc();
}

void TRolePDF::setPageSize(TPageSize size)
{
    m_pageSize = size;
    // Sizes are in points and portrait: A4 is 595 x 842, Letter 8.5 x 11 in is 612 x 792, and
    // Legal is 612 x 1008. psCustom keeps whatever setPageWidth or setPageHeight stored. No
    // orientation is applied here, so setOrientation belongs after setPageSize.
    switch (size) {
    case psA4:
        m_width = 595;
        m_height = 842;
        break;
    case psLetter:
        m_width = 612;
        m_height = 792;
        break;
    case psLegal:
        m_width = 612;
        m_height = 1008;
        break;
    case psCustom:
        break;
    }
}

int TRolePDF::PageWidth() const
{
    const int w = RolePDFPageWidth();
    // A zero from the library, as with no document open, falls back to the stored points in screen
    // pixels: 595 at 96 dpi is 595 * 96 / 72, about 793.
    return w != 0 ? w : MulDiv(m_width, screenPixelsPerInchX(), 72);
}

int TRolePDF::PageHeight() const
{
    const int h = RolePDFPageHeight();
    return h != 0 ? h : MulDiv(m_height, screenPixelsPerInchY(), 72);
}

void TRolePDF::setOrientation(TPageOrientation orientation)
{
    m_orientation = orientation;
    // Swaps only when the stored sides disagree with the orientation: A4 at 595 x 842 becomes 842
    // x 595 for landscape, and a square page never swaps.
    if ((orientation == poPortrait && m_width > m_height) || (orientation == poLandscape && m_width < m_height))
        std::swap(m_width, m_height);
}

int TRolePDF::PageCount() const
{
    return RolePDFPageCount();
}

bool TRolePDF::BeginDoc()
{
    m_error.clear();
    // The size is taken here, so page-size changes made after BeginDoc do not reach the open
    // document.
    m_open = RolePDFBeginDoc(FileName, Title, Author, Subject, Keywords, Creator, m_width, m_height) != 0;
    if (!m_open)
        m_error = RolePDFLastError();
    return m_open;
}

bool TRolePDF::NewPage()
{
    if (RolePDFNewPage() != 0)
        return true;
    m_error = RolePDFLastError();
    return false;
}

bool TRolePDF::EndDoc()
{
    // Cleared first, so the destructor does not abort the document after an end that failed.
    m_open = false;
    if (RolePDFEndDoc() == 0) {
        m_error = RolePDFLastError();
        return false;
    }
    if (AutoLaunch)
        Desktop::openFile(FileName);
    return true;
}

QPainter *TRolePDF::Canvas() const
{
    return RolePDFGetDC();
}

int TRolePDF::AddOutline(const QString &title, int parent, int page, int flags)
{
    return RolePDFAddOutline(title, parent, page, flags);
}

// --- TRichEditPDF ------------------------------------------------------------

TRichEditPDF::TRichEditPDF(QObject *parent) : QObject(parent), m_host(std::make_unique<QWidget>())
{
    // The rich edit is a child of the unparented host, so deleting m_host also deletes it.
    m_richEdit = new TRichEdit(m_host.get());
    m_richEdit->setObjectName(QStringLiteral("RichEdit"));
    setPageSize(psA4);
}

TRichEditPDF::~TRichEditPDF() = default;

void TRichEditPDF::setPageSize(TPageSize size)
{
    m_pageSize = size;
    switch (size) {
    case psA4:
        PageWidth = 8.26f;
        PageHeight = 11.69f;
        break;
    case psLetter:
        PageWidth = 8.5f;
        PageHeight = 11.0f;
        break;
    case psLegal:
        PageWidth = 8.5f;
        PageHeight = 14.0f;
        break;
    case psCustom:
        break;
    }
}

bool TRichEditPDF::LoadFromFile(const QString &path)
{
    QByteArray bytes;
    const DocumentFile::Result read = DocumentFile::readBytes(path, &bytes);
    if (!read.ok) {
        m_error = read.message;
        return false;
    }
    if (Rtf::isRtf(bytes)) {
        m_richEdit->setPlainTextMode(false);
        Rtf::read(bytes, m_richEdit->document());
    } else {
        m_richEdit->setPlainTextMode(true);
        m_richEdit->setPlainText(TextCodec::decode(bytes).text);
    }
    return true;
}

QRect TRichEditPDF::layoutRectTwips() const
{
    // Inches times 1440 are twips, and the -1 makes the right and bottom edges inclusive. The
    // default A4 margins give left 576, top 288, right 11318 - 1 = 11317 and bottom 16546 - 1 =
    // 16545.
    return QRect(
        QPoint(roundEven(LeftMargin * 1440.0), roundEven(TopMargin * 1440.0)),
        QPoint(roundEven((PageWidth - RightMargin) * 1440.0) - 1, roundEven((PageHeight - BottomMargin) * 1440.0) - 1));
}

QRect TRichEditPDF::pageRectTwips() const
{
    return QRect(0, 0, roundEven(PageWidth * 1440.0), roundEven(PageHeight * 1440.0));
}

QString TRichEditPDF::pdfName(const QString &FileName)
{
    // The dot counts only after the last '/': "a.b/c" becomes "a.b/c.pdf" and "a/c.txt" becomes
    // "a/c.pdf". With neither a dot nor a slash, both are -1 and ".pdf" is appended.
    const qsizetype slash = FileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return FileName.left(dot) + QStringLiteral(".pdf");
    return FileName + QStringLiteral(".pdf");
}

bool TRichEditPDF::SaveToPDF(const QString &FileName)
{
    m_error.clear();
    if (m_richEdit->lineCount() == 0)
        return true;
    const QString name = pdfName(FileName);
    m_pdfFileName = name;
    const QRect layout = layoutRectTwips();
    RichTextPaginator paginator(m_richEdit->document());
    paginator.setDefaultTextColor(m_richEdit->palette().color(QPalette::Text));
    const int length = paginator.textLength();

    TRolePDF pdf;
    pdf.FileName = name;
    pdf.AutoLaunch = AutoLaunch;
    pdf.setPageSize(m_pageSize);
    if (m_pageSize == psCustom) {
        pdf.setPageWidth(roundEven(PageWidth * 72.0));
        pdf.setPageHeight(roundEven(PageHeight * 72.0));
    }
    if (!pdf.BeginDoc()) {
        m_error = pdf.errorString();
        return false;
    }
    int root = -1;
    if (CreateOutlines)
        root = pdf.AddOutline(QStringLiteral("Pages of ") + QFileInfo(name).fileName(), -1, 1, 0);
    int page = 0;
    int start = 0;
    // Each pass draws one page starting at character start and then takes the position that
    // formatRange returns. NewPage is called only while text remains, so no blank page trails.
    while (start < length) {
        QPainter *canvas = pdf.Canvas();
        if (CreateOutlines) {
            ++page;
            pdf.AddOutline(QStringLiteral("Page ") + QString::number(page), root, page, 0);
        }
        const int next = paginator.formatRange(canvas, layout, start);
        if (next <= start)
            break; // cannot happen: a band always advances
        start = next;
        // On a failure the local pdf still has its document open, and its destructor aborts it.
        if (start < length && !pdf.NewPage()) {
            m_error = pdf.errorString();
            return false;
        }
    }
    if (!pdf.EndDoc()) {
        m_error = pdf.errorString();
        return false;
    }
    return true;
}
