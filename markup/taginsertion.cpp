#include "markup/taginsertion.h"

#include "markup/markupindicators.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

QString BBCodeOpenTag;
QString BBCodeCloseTag;

namespace {

constexpr const char16_t *IndicatorNames[TagSlotCount] = {
    u"TemoinGras",    u"TemoinItalique",     u"TemoinSouligne",    u"TemoinBarre",        u"TemoinIndent_D",
    u"TemoinAlign_D", u"TemoinCenter",       u"TemoinImage",       u"TemoinPage",         u"TemoinQuote",
    u"TemoinCode",    u"TemoinTaillePolice", u"TemoinColorPolice", u"TemoinCaractPolice",
};

// Markup and inserted text never become part of a link they stand next to.
QTextCharFormat withoutLink(QTextCharFormat f)
{
    f.setAnchor(false);
    f.clearProperty(QTextFormat::AnchorHref);
    f.clearProperty(QTextFormat::AnchorName);
    return f;
}

// The format typing at this position would get.
QTextCharFormat formatBefore(QTextDocument *doc, int position)
{
    QTextCursor probe(doc);
    probe.setPosition(position);
    return withoutLink(probe.charFormat());
}

// The tag keeps the font of its place, in the colour and bold alone.
QTextCharFormat tagFormat(QTextCharFormat base, const QColor &color)
{
    base.setForeground(color);
    base.setFontWeight(QFont::Bold);
    base.setFontItalic(false);
    base.setFontUnderline(false);
    base.setFontStrikeOut(false);
    return base;
}

// The tags come from a click on the floating toolbar, which took the
// keyboard: the board takes it back, its window with it, so typing goes on.
void giveBoardTheKeyboard(QTextEdit *board)
{
    board->activateWindow();
    board->setFocus(Qt::OtherFocusReason);
}

void setIndicator(MarkupIndicators *indicators, TagSlot slot, bool lit)
{
    if (indicators)
        indicators->setIndicatorLit(slot, lit);
}

} // namespace

QString indicatorPanelName(TagSlot slot)
{
    return QString::fromUtf16(IndicatorNames[static_cast<int>(slot)]);
}

bool TagInsertion::isOpen(TagSlot slot) const
{
    const Flags f = flags(slot);
    return f.opened && !f.closed;
}

void TagInsertion::toggle(QTextEdit *board, TagSlot slot, const QString &open, const QString &close,
                          MarkupIndicators *indicators)
{
    Flags &flags = m_flags[static_cast<int>(slot)];
    QTextDocument *doc = board->document();
    QTextCursor cursor = board->textCursor();
    const QColor red = TagColors::toggle();

    if (cursor.hasSelection()) {
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        // The tags go on either side of the selection; the selected text itself
        // is never taken out, so it keeps every bit of its formatting.
        const QTextCharFormat openFormat = tagFormat(formatBefore(doc, start + 1), red);
        const QTextCharFormat closeFormat = tagFormat(formatBefore(doc, end), red);
        QTextCursor edit(doc);
        edit.beginEditBlock();
        edit.setPosition(start);
        edit.insertText(open, openFormat);
        const int shift = edit.position() - start;
        edit.setPosition(end + shift);
        edit.insertText(close, closeFormat);
        edit.endEditBlock();
        setIndicator(indicators, slot, false);
        cursor.setPosition(edit.position());
        board->setTextCursor(cursor);
        giveBoardTheKeyboard(board);
        flags = Flags{};
        return;
    }

    const bool closing = flags.opened && !flags.closed;
    const QTextCharFormat format = tagFormat(withoutLink(cursor.charFormat()), red);
    cursor.insertText(closing ? close : open, format);
    board->setTextCursor(cursor);
    setIndicator(indicators, slot, !closing);
    giveBoardTheKeyboard(board);
    flags = closing ? Flags{true, true} : Flags{true, false};
}

void TagInsertion::insertWrappedText(QTextEdit *board, const QString &text, const QString &open, const QString &close,
                                     const QColor &tagColor, int emptyLines)
{
    QTextDocument *doc = board->document();
    QTextCursor cursor = board->textCursor();
    const int start = cursor.selectionStart();
    // The block keeps the font of its place. The text comes plain, as if
    // pasted right after the opening tag, so it takes the tag's colour and
    // bold: the whole reply header or quotation stands out on the board.
    const QTextCharFormat placeFormat =
        cursor.hasSelection() ? formatBefore(doc, start + 1) : withoutLink(cursor.charFormat());
    const QTextCharFormat markFormat = tagFormat(placeFormat, tagColor);

    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(open + text + close, markFormat);
    // The empty lines go at the very end, and the caret with them, so that
    // the next transfer or the reply starts on a line of its own.
    cursor.movePosition(QTextCursor::End);
    for (int i = 0; i < emptyLines; ++i)
        cursor.insertBlock();
    cursor.endEditBlock();
    board->setTextCursor(cursor);
}
