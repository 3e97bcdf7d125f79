#pragma once

#include <QColor>
#include <QString>

#include <array>

class MarkupIndicators;
class QTextEdit;

// The pending tag pair: whoever asks for an insertion (the markup toolbar,
// the note viewer) sets both right before calling the main window's
// insertion method, which only reads them.
extern QString BBCodeOpenTag;
extern QString BBCodeCloseTag;

// The toggle buttons of the markup toolbar, each with its own open/close cycle
// and its own indicator strip.
enum class TagSlot {
    Gras,
    Italique,
    Souligne,
    Barre,
    Indent_Droite,
    Align_Droite,
    Center,
    Image,
    Page,
    Quote,
    Code,
    Size,
    Color,
    Font,
};

constexpr int TagSlotCount = 14;

constexpr std::array<TagSlot, TagSlotCount> AllTagSlots = {
    TagSlot::Gras,         TagSlot::Italique, TagSlot::Souligne, TagSlot::Barre, TagSlot::Indent_Droite,
    TagSlot::Align_Droite, TagSlot::Center,   TagSlot::Image,    TagSlot::Page,  TagSlot::Quote,
    TagSlot::Code,         TagSlot::Size,     TagSlot::Color,    TagSlot::Font,
};

// The object name of the toolbar's indicator strip of a slot ("TemoinGras").
QString indicatorPanelName(TagSlot slot);

// How inserted markup stands out on the board: always bold alone, in red for
// the toolbar's tags, magenta for a reply header, green for a quotation.
namespace TagColors {
inline QColor toggle()
{
    return QColor(255, 0, 0);
}
inline QColor replyHeader()
{
    return QColor(255, 0, 255);
}
inline QColor quotation()
{
    return QColor(0, 128, 0);
}
} // namespace TagColors

// Puts tag pairs into the board. With a selection the pair goes around it in
// one edit, the selected text staying in the document with its own formatting
// (the clipboard is never used). Without one, each slot alternates: an opening
// tag at the caret, then its closing tag at the next call. The cycle of each
// slot lasts as long as this object (the main window's lifetime).
class TagInsertion
{
public:
    struct Flags
    {
        bool opened = false;
        bool closed = false;
    };

    // indicators may be null (no toolbar): the tags go in all the same.
    void toggle(QTextEdit *board, TagSlot slot, const QString &open, const QString &close,
                MarkupIndicators *indicators);

    Flags flags(TagSlot slot) const { return m_flags[static_cast<int>(slot)]; }
    // True while an opening tag of the slot waits for its closing tag.
    bool isOpen(TagSlot slot) const;

    // Puts open + text + close in place of the board's selection (or at the
    // caret), all in the given colour and bold, then appends emptyLines empty
    // lines at the end of the board, where the caret then stands. The focus
    // stays where it is.
    static void insertWrappedText(QTextEdit *board, const QString &text, const QString &open, const QString &close,
                                  const QColor &tagColor, int emptyLines);

private:
    std::array<Flags, TagSlotCount> m_flags{};
};
