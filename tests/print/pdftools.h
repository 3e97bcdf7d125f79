/*
 * Reads a printed PDF back through the poppler and qpdf command-line tools: its page count and
 * other pdfinfo fields, its text as a whole or per page, its words with their boxes, its fonts,
 * its outline as JSON and a page rendered as an image. Every helper goes through run and parses
 * only the program's standard output. A missing file or a tool that cannot start gives empty
 * output, so the helpers then return empty strings, 0, empty lists or a null image rather than
 * failing.
 */
#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

// Reading a PDF back with the command-line tools of poppler and qpdf.
namespace PdfTools {

inline QByteArray run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    // Waits at most a minute; on a timeout, or when the program cannot start, the result is empty
    // and exitCode is left as the caller set it.
    if (!p.waitForFinished(60000))
        return QByteArray();
    if (exitCode)
        *exitCode = p.exitCode();
    // Only standard output is kept; the tools' error messages on standard error are dropped.
    return p.readAllStandardOutput();
}

// A field of pdfinfo's report ("Pages", "Page size", "Title"...).
inline QString info(const QString &pdf, const QString &field)
{
    const QString out = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
    // The field is escaped and anchored at a line start, so "Page size" matches literally; "Pages:
    // 3" captures "3".
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(field) +
                                    QStringLiteral(":[ \\t]*(.*)$"),
                                QRegularExpression::MultilineOption);
    return re.match(out).captured(1).trimmed();
}

inline int pages(const QString &pdf)
{
    // An absent file or field gives an empty string and so 0 pages, which lets callers poll until
    // a job's file appears.
    return info(pdf, QStringLiteral("Pages")).toInt();
}

inline QString text(const QString &pdf, int page = 0)
{
    QStringList args;
    // Page 0 means the whole document; otherwise -f and -l name the same page, so only that page
    // is extracted.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The output file "-" sends the text to standard output, where run reads it.
    args << pdf << QStringLiteral("-");
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), args));
}

inline QStringList words(const QString &pdf, int page = 0)
{
    return text(pdf, page).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

struct Word
{
    QString text;
    QRectF box; // points from the page's top left corner
    int page = 0;
};

inline QList<Word> wordBoxes(const QString &pdf)
{
    QList<Word> out;
    const QByteArray html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QXmlStreamReader xml(html);
    // Counted at each page element, so words carry 1-based page numbers.
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const QRectF box(QPointF(a.value("xMin").toDouble(), a.value("yMin").toDouble()),
                             QPointF(a.value("xMax").toDouble(), a.value("yMax").toDouble()));
            // readElementText moves the reader past the word's end element before the next
            // readNext.
            out << Word{xml.readElementText(), box, page};
        }
    }
    return out;
}

inline QString fonts(const QString &pdf)
{
    return QString::fromUtf8(run(QStringLiteral("pdffonts"), {pdf}));
}

// The outline as qpdf reports it.
inline QJsonArray outlines(const QString &pdf)
{
    const QByteArray json =
        run(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), pdf});
    return QJsonDocument::fromJson(json).object().value(QStringLiteral("outlines")).toArray();
}

// One page as an image.
inline QImage render(const QString &pdf, int page, int dpi = 50)
{
    // The temporary folder is deleted on return, but the PNG is loaded into the image first.
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
         QString::number(page), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    // With -singlefile, pdftoppm names the file prefix.png with no page-number suffix; a failed
    // render gives a null image.
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace PdfTools
