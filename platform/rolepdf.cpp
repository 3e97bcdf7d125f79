/*
 * Writes one PDF document at a time through global functions that share g_document.
 * RolePDFBeginDoc opens the target file and starts a QPdfWriter that draws into an in-memory
 * buffer. RolePDFGetDC hands out the painter, RolePDFNewPage adds pages and RolePDFAddOutline
 * records bookmarks. RolePDFEndDoc ends the painter and, only when there is an outline, author,
 * subject or keywords, reworks the bytes with qpdf to add them. It then writes the result to the
 * target and commits it. A failing step stores its message in g_lastError and returns 0;
 * RolePDFAbortDoc drops the document uncommitted.
 */
#include "platform/rolepdf.h"

#include "platform/wholefile.h"

#include <QBuffer>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>
#include <memory>
#include <vector>

namespace {

// Messages are French; %1 is the path with native separators, %2 the reason the file layer gives.
const QString CannotWrite = QStringLiteral("Impossible d'écrire le fichier PDF « %1 » : %2");
const QString CannotDraw = QStringLiteral("Impossible de préparer les pages du fichier PDF « %1 ».");
const QString CannotComplete = QStringLiteral("Impossible de terminer le fichier PDF « %1 » : %2");
const QString NoDocument = QStringLiteral("Aucun document PDF n'est ouvert.");

// parent is the index of an earlier entry, or -1 for the top level; page is 1-based and is clamped
// to the existing pages only when the outline is built.
struct OutlineEntry
{
    QString title;
    int parent = -1;
    int page = 1;
};

// width and height are in points. pages starts at 1 because the writer opens its first page by
// itself.
struct Document
{
    QString fileName;
    QString author;
    QString subject;
    QString keywords;
    int width = 0;
    int height = 0;
    int pages = 1;
    QBuffer bytes;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    // Opened at the start so that a folder where nothing can be written is
    // known at once; nothing replaces the old file before the commit.
    std::unique_ptr<WholeFile> target;
    std::vector<OutlineEntry> outline;
};

// Null between jobs; each of BeginDoc, EndDoc and AbortDoc leaves it null or holding the new job.
std::unique_ptr<Document> g_document;
QString g_lastError;

// Returns 0 so that callers can return its result as their failure value.
int failed(const QString &message)
{
    g_lastError = message;
    return 0;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

std::string utf8(const QString &s)
{
    return s.toUtf8().toStdString();
}

// Every entry open: a parent counts all of its descendants.
int countDescendants(int index, const std::map<int, std::vector<int>> &children)
{
    const auto it = children.find(index);
    if (it == children.end())
        return 0;
    int n = 0;
    // Example: children {-1:[0], 0:[1], 1:[2]} gives 1 for entry 1, 1+1=2 for entry 0 and 1+2=3
    // for the root.
    for (int child : it->second)
        n += 1 + countDescendants(child, children);
    return n;
}

void addOutline(QPDF &pdf, const std::vector<OutlineEntry> &entries)
{
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (entries.empty() || pages.empty())
        return;
    std::vector<QPDFObjectHandle> items;
    std::map<int, std::vector<int>> children; // -1: the outline's root
    for (size_t i = 0; i < entries.size(); ++i) {
        const OutlineEntry &e = entries[i];
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(utf8(e.title)));
        // With 3 pages, page 0 becomes index 0 and page 99 index 2.
        const size_t page = size_t(std::clamp(e.page, 1, int(pages.size()))) - 1;
        QPDFObjectHandle dest = QPDFObjectHandle::newArray();
        dest.appendItem(pages[page].getObjectHandle());
        dest.appendItem(QPDFObjectHandle::newName("/Fit"));
        item.replaceKey("/Dest", dest);
        items.push_back(item);
        // A parent always has a lower index than its children, so items[parent] exists when the
        // links are made.
        children[e.parent].push_back(int(i));
    }
    QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    root.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    for (const auto &[parent, kids] : children) {
        QPDFObjectHandle owner = parent < 0 ? root : items[size_t(parent)];
        owner.replaceKey("/First", items[size_t(kids.front())]);
        owner.replaceKey("/Last", items[size_t(kids.back())]);
        // A positive /Count marks the owner as open, showing all of its descendants.
        owner.replaceKey("/Count", QPDFObjectHandle::newInteger(countDescendants(parent, children)));
        for (size_t k = 0; k < kids.size(); ++k) {
            QPDFObjectHandle item = items[size_t(kids[k])];
            item.replaceKey("/Parent", owner);
            if (k > 0)
                item.replaceKey("/Prev", items[size_t(kids[k - 1])]);
            if (k + 1 < kids.size())
                item.replaceKey("/Next", items[size_t(kids[k + 1])]);
        }
    }
    pdf.getRoot().replaceKey("/Outlines", root);
    // Asks the viewer to show the outline panel when the file opens.
    pdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

void addInfo(QPDF &pdf, const Document &doc)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    // The writer's own Info dictionary keeps the title and creator; only the non-empty fields
    // below are added or replaced.
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    const std::pair<const char *, QString> fields[] = {
        {"/Author", doc.author}, {"/Subject", doc.subject}, {"/Keywords", doc.keywords}};
    for (const auto &[key, value] : fields) {
        if (!value.isEmpty())
            info.replaceKey(key, QPDFObjectHandle::newUnicodeString(utf8(value)));
    }
}

// The document as the file receives it: the writer's pages with the outline and information added.
QByteArray completed(const Document &doc, const QByteArray &pages)
{
    // With nothing to add, the writer's bytes go out as they are and qpdf is not involved.
    if (doc.outline.empty() && doc.author.isEmpty() && doc.subject.isEmpty() && doc.keywords.isEmpty())
        return pages;
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // A damaged buffer makes qpdf throw; RolePDFEndDoc reports it as CannotComplete.
    pdf.processMemoryFile("pages", pages.constData(), size_t(pages.size()));
    addOutline(pdf, doc.outline);
    addInfo(pdf, doc);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    // The bytes are copied out of qpdf's buffer into a QByteArray.
    return QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
}

} // namespace

int RolePDFBeginDoc(const QString &fileName, const QString &title, const QString &author, const QString &subject,
                    const QString &keywords, const QString &creator, int pageWidth, int pageHeight)
{
    g_lastError.clear();
    // An open document is dropped uncommitted, so its file keeps its old content.
    g_document.reset();
    auto doc = std::make_unique<Document>();
    doc->fileName = fileName;
    doc->author = author;
    doc->subject = subject;
    doc->keywords = keywords;
    // Sizes below 1 become 1 point.
    doc->width = std::max(1, pageWidth);
    doc->height = std::max(1, pageHeight);
    doc->target = std::make_unique<WholeFile>(fileName);
    if (!doc->target->open())
        return failed(CannotWrite.arg(shown(fileName), doc->target->errorString()));
    doc->bytes.open(QIODevice::WriteOnly);
    doc->writer = std::make_unique<QPdfWriter>(&doc->bytes);
    doc->writer->setTitle(title);
    doc->writer->setCreator(creator);
    // ExactMatch keeps the given size instead of snapping it to a standard paper; with zero
    // margins the painter's origin is the sheet's corner.
    doc->writer->setPageSize(
        QPageSize(QSizeF(doc->width, doc->height), QPageSize::Point, QString(), QPageSize::ExactMatch));
    doc->writer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    // On failure doc is destroyed here with its target uncommitted, and g_document stays null.
    if (!doc->painter.begin(doc->writer.get()))
        return failed(CannotDraw.arg(shown(fileName)));
    g_document = std::move(doc);
    return 1;
}

QPainter *RolePDFGetDC()
{
    if (!g_document)
        return nullptr;
    // Whatever the previous band left, the page is handed out as the device has it.
    g_document->painter.resetTransform();
    g_document->painter.setClipping(false);
    return &g_document->painter;
}

int RolePDFNewPage()
{
    if (!g_document)
        return failed(NoDocument);
    if (!g_document->writer->newPage())
        return failed(CannotDraw.arg(shown(g_document->fileName)));
    ++g_document->pages;
    return 1;
}

int RolePDFAddOutline(const QString &title, int parent, int page, int flags)
{
    // The returned index is what later calls pass as parent; an out-of-range parent files the
    // entry at the top level.
    Q_UNUSED(flags);
    if (!g_document)
        return -1;
    std::vector<OutlineEntry> &outline = g_document->outline;
    if (parent < -1 || parent >= int(outline.size()))
        parent = -1;
    outline.push_back(OutlineEntry{title, parent, page});
    return int(outline.size()) - 1;
}

int RolePDFEndDoc()
{
    if (!g_document)
        return failed(NoDocument);
    // Moving the document out closes the job whatever follows: every failure below destroys it
    // with the target uncommitted.
    const std::unique_ptr<Document> doc = std::move(g_document);
    g_lastError.clear();
    if (!doc->painter.end())
        return failed(CannotDraw.arg(shown(doc->fileName)));
    QByteArray out;
    try {
        out = completed(*doc, doc->bytes.data());
    } catch (const std::exception &e) {
        return failed(CannotComplete.arg(shown(doc->fileName), QString::fromLocal8Bit(e.what())));
    }
    // A short write cancels the target, so the old file is left as it was.
    if (doc->target->device().write(out) != out.size()) {
        const QString reason = doc->target->device().errorString();
        doc->target->cancel();
        return failed(CannotWrite.arg(shown(doc->fileName), reason));
    }
    if (!doc->target->commit())
        return failed(CannotWrite.arg(shown(doc->fileName), doc->target->errorString()));
    return 1;
}

void RolePDFAbortDoc()
{
    if (g_document)
        g_document->painter.end();
    // The save file is dropped uncommitted: the old file stays as it was.
    g_document.reset();
}

// 0 when no document is open, as for the width and height below.
int RolePDFPageCount()
{
    return g_document ? g_document->pages : 0;
}

int RolePDFPageWidth()
{
    return g_document ? g_document->width : 0;
}

int RolePDFPageHeight()
{
    return g_document ? g_document->height : 0;
}

QString RolePDFLastError()
{
    return g_lastError;
}
