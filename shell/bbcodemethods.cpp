// The main window's tag-insertion methods: the markup toolbar and the note
// viewer set BBCodeOpenTag and BBCodeCloseTag, then call one of these.
#include "shell/tform1.h"

#include "controls/richedit.h"
#include "markup/markupindicators.h"

void TForm1::insertToggleTag(TagSlot slot)
{
    // Without a toolbar (no indicator strips to light) the tags go in all the same.
    m_tagInsertion.toggle(SuperTableau, slot, BBCodeOpenTag, BBCodeCloseTag, MarkupIndicators::active());
}

void TForm1::BBCodeGras()
{
    insertToggleTag(TagSlot::Gras);
}
void TForm1::BBCodeItalique()
{
    insertToggleTag(TagSlot::Italique);
}
void TForm1::BBCodeSouligne()
{
    insertToggleTag(TagSlot::Souligne);
}
void TForm1::BBCodeBarre()
{
    insertToggleTag(TagSlot::Barre);
}
void TForm1::BBCodeIndent_Droite()
{
    insertToggleTag(TagSlot::Indent_Droite);
}
void TForm1::BBCodeAlign_Droite()
{
    insertToggleTag(TagSlot::Align_Droite);
}
void TForm1::BBCodeCenter()
{
    insertToggleTag(TagSlot::Center);
}
void TForm1::BBCodeImage()
{
    insertToggleTag(TagSlot::Image);
}
void TForm1::BBCodePage()
{
    insertToggleTag(TagSlot::Page);
}
void TForm1::BBCodeQuote()
{
    insertToggleTag(TagSlot::Quote);
}
void TForm1::BBCodeSize()
{
    insertToggleTag(TagSlot::Size);
}
void TForm1::BBCodeColor()
{
    insertToggleTag(TagSlot::Color);
}
void TForm1::BBCodeFont()
{
    insertToggleTag(TagSlot::Font);
}

void TForm1::BBCodeCode()
{
    insertTag(TagSlot::Code);
}

void TForm1::insertTag(TagSlot slot)
{
    // Unlike the other slots, code tags go in only while the toolbar is open.
    if (slot == TagSlot::Code && !MarkupIndicators::active())
        return;
    insertToggleTag(slot);
}

void TForm1::BBCode_AEcrit(const QString &text)
{
    TagInsertion::insertWrappedText(SuperTableau, text, BBCodeOpenTag, BBCodeCloseTag, TagColors::replyHeader(), 1);
}

void TForm1::BBCode_Citation(const QString &text)
{
    TagInsertion::insertWrappedText(SuperTableau, text, BBCodeOpenTag, BBCodeCloseTag, TagColors::quotation(), 2);
}
