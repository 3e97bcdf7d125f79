/*
 * Builds the fixed HTML pieces of the preview page: a header put in front of the page's line list,
 * a footer, the opening and closing strings of quote and code blocks, and the tail of an image
 * tag. Each quote opening leaves a paragraph, cell, row, table and list open, and QuoteBlockClose
 * closes them in that reverse order.
 */
#include "markup/previewblocks.h"

namespace {

// The page says it is ISO-8859-1 (the bytes are Windows-1252, which browsers read
// for that label); the policy beside it keeps the preview from running anything
// the post may smuggle in, whatever the quoting of its tags.
const QLatin1String
    ContentMeta("        <meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">"
                "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src * data: file:; "
                "style-src 'unsafe-inline'\">");

} // namespace

void PreviewHeader(QStringList &list)
{
    const QStringList header = {
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                       "\"http://www.w3.org/TR/html4/loose.dtd\">"),
        QStringLiteral("<html>"),
        QStringLiteral("    <head>"),
        QString(ContentMeta),
        QStringLiteral("            <title>Pastelmoirine prévisualisation BBCode</title>"),
        QStringLiteral("        <meta name=\"generator\" content=\"Pastelmoirine v5.4.0\">"),
        QStringLiteral("    </head>"),
        QStringLiteral("    <body bgcolor=\"#E8E8F9\" text=\"black\" link=\"black\" vlink=\"purple\" alink=\"red\">"),
    };
    // Inserting each line at its own index puts the eight lines at the front in their order, ahead
    // of whatever the list already holds.
    for (int k = 0; k < header.size(); ++k)
        list.insert(k, header.at(k));
}

QString PreviewFooter()
{
    // The CR LF inside the string keeps the closing html tag on its own line.
    return QStringLiteral("    </body>\r\n</html>");
}

QString quoteParagraphOpener()
{
    return QStringLiteral("<p style=\"margin-right:7px; margin-left:7px;\">");
}

QString QuoteBlockOpen()
{
    // The quoted text follows the open paragraph at the end of this string.
    return QStringLiteral("<ul><span style=\"font-size:10pt;\"><b>Citation :</b></span>\r\n"
                          "    <table border=\"1\" style=\"border-width:1px; border-color:silver; "
                          "border-style:groove;\" bgcolor=\"#EFEFEF\" width=\"81%\" cellspacing=\"0\">\r\n"
                          "        <tr><padding>\r\n"
                          "            <td width=\"auto\">\r\n"
                          "                ") +
           quoteParagraphOpener();
}

QString QuoteBlockClose()
{
    return QStringLiteral("\r\n                </p>\r\n            </td>\r\n        </tr>\r\n    </table>\r\n</ul>");
}

QString CodeBlockOpen()
{
    // The conditional comment caps the pre block at 170 pixels on Internet Explorer before version
    // 7, which lacks max-height.
    return QStringLiteral("<ul><span style=\"font-size:10pt;\"><b>Code :</b></span>\r\n"
                          "    <!--[if lt IE 7]>\r\n"
                          "        <style type=\"text/css\">\r\n"
                          "        pre {\r\n"
                          "                height:expression(this.offsetHeight>=170 ? \"170px\":\"auto\");\r\n"
                          "            }\r\n"
                          "        </style>\r\n"
                          "    <![endif]-->\r\n"
                          "<pre style=\"margin:0px; padding:7px; border:1px inset; width:80%; "
                          "background-color:#EFEFEF; overflow:auto; max-height:170px;\">");
}

QString ImageAltTail()
{
    // The leading quote closes the src value that the caller left open.
    return QStringLiteral("\" border=\"0\" alt=\" Image absente du serveur ou connexion Internet close \">");
}
