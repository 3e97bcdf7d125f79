#pragma once

#include <QByteArray>

// Documents the benchmarks open: forum text as users write it, and RTF with
// the formatting the board keeps.

// Lines of forum text with accents and markup, Windows line breaks, cut at size bytes.
inline QByteArray forumText(qsizetype size)
{
    const QByteArray line =
        QByteArrayLiteral("[b]Bonjour[/b] \xc3\xa0 tous, voici la suite de l'\xc3\xa9pisode "
                          "avec [url=http://exemple.test/]un lien[/url] et \xe2\x82\xac 12,50.\r\n");
    QByteArray out;
    out.reserve(size + line.size());
    while (out.size() < size)
        out += line;
    out.truncate(size);
    return out;
}

// Paragraphs of RTF with fonts, colours, bold, italic, underline, strike and centring, about size bytes.
inline QByteArray formattedRtf(qsizetype size)
{
    QByteArray out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\froman Times New Roman;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red164\\green11\\blue181;}\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    const QByteArray paragraph = "Un paragraphe {\\b en gras}, {\\i en italique}, {\\cf1 en rouge} et "
                                 "{\\f1\\fs28\\ul soulign\\'e9 en Times} avec \\u8364? et \\'e9t\\'e9.\\par\r\n"
                                 "\\qc Centr\\'e9 {\\strike barr\\'e9}\\par\\pard\r\n";
    while (out.size() < size)
        out += paragraph;
    out += '}';
    return out;
}
