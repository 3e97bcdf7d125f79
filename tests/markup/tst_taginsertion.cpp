/*
 * Tests how toolbar and note-viewer tags get into the board. tagSpelling turns a feature, a
 * dialect and an optional argument into a TagSpelling that holds an open/close pair or says
 * Nothing or Refused. setTagStrings copies only a pair into the shared BBCodeOpenTag and
 * BBCodeCloseTag and reports whether it did. TagInsertion::toggle takes those strings and either
 * wraps the board's selection or, without one, inserts the next tag of that slot's open/close
 * cycle, telling a MarkupIndicators object whether the slot is lit.
 * TagInsertion::insertWrappedText puts text between two tags in place of the selection, in a given
 * colour, and adds empty lines; init resets the board, the focus, the shared strings and the
 * clipboard before every test.
 */
#include "testenv.h"

#include "markup/markupindicators.h"
#include "markup/taginsertion.h"
#include "markup/tagspellings.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

using F = MarkupFeature;

// What each feature must produce in each dialect, written out cell by cell in
// index order: phpBB, DVP, IPB, AB, VB, PHP_N, X, MD_N, MyBBG, SM, VRN.
// "open|close"; "-" produces nothing; "!" is refused with a message.
struct ExpectedRow
{
    // The feature passed to tagSpelling and slotOf.
    MarkupFeature feature;
    // Row label used in test names, with the dialect name after it.
    const char *name;
    // One cell per dialect, at dialectIndex(d) - 1. A pair is split at its single '|', which marks
    // where the wrapped text or the caret goes between the tags.
    const char16_t *cells[DialectCount];
};

// A "-" cell, such as Code in the third dialect or every size in the fourth, makes tagSpelling
// return Nothing. The "!" cells, the two indents in the ninth dialect, make it return Refused. The
// Color and Font cells hold the argument from argumentOf, with or without quotes as each dialect
// spells it.
const ExpectedRow Expected[] = {
    {F::Gras,
     "Gras",
     {u"[b]|[/b]", u"[b]|[/b]", u"[b]|[/b]", u"[b]|[/b]", u"[b]|[/b]", u"[b]|[/b]", u"[b]|[/b]", u"[g]|[/g]",
      u"[b]|[/b]", u"[b]|[/b]", u"[b]|[/b]"}},
    {F::Italique,
     "Italique",
     {u"[i]|[/i]", u"[i]|[/i]", u"[i]|[/i]", u"[i]|[/i]", u"[i]|[/i]", u"[i]|[/i]", u"[i]|[/i]", u"[i]|[/i]",
      u"[i]|[/i]", u"[i]|[/i]", u"[i]|[/i]"}},
    {F::Souligne,
     "Souligne",
     {u"[u]|[/u]", u"[u]|[/u]", u"[u]|[/u]", u"[u]|[/u]", u"[u]|[/u]", u"[u]|[/u]", u"[u]|[/u]", u"[s]|[/s]",
      u"[u]|[/u]", u"[u]|[/u]", u"[u]|[/u]"}},
    {F::Barre,
     "Barre",
     {u"[strike]|[/strike]", u"[strike]|[/strike]", u"[s]|[/s]", u"[strike]|[/strike]", u"[strike]|[/strike]",
      u"[strike]|[/strike]", u"[strike]|[/strike]", u"[s]|[/s]", u"[strike]|[/strike]", u"[strike]|[/strike]",
      u"[strike]|[/strike]"}},
    {F::Image,
     "Image",
     {u"[img]|[/img]", u"[img]|[/img]", u"[img]|[/img]", u"[img]|[/img]", u"[img]|[/img]", u"[img]|[/img]",
      u"[img]|[/img]", u"[img]|[/img]", u"[img]|[/img]", u"[img]|[/img]", u"[img]|[/img]"}},
    {F::Page,
     "Page",
     {u"[url]|[/url]", u"[url]|[/url]", u"[url]|[/url]", u"[url]|[/url]", u"[url]|[/url]", u"[url]|[/url]",
      u"[url]|[/url]", u"[url]|[/url]", u"[url]|[/url]", u"[url]|[/url]", u"[url]|[/url]"}},
    {F::Quote,
     "Quote",
     {u"[quote]|[/quote]", u"[quote]|[/quote]", u"[quote]|[/quote]", u"[quote]|[/quote]", u"[quote]|[/quote]",
      u"[quote]|[/quote]", u"[quote]|[/quote]", u"[quote]|[/quote]", u"[quote]|[/quote]", u"[quote]|[/quote]",
      u"[quote]|[/quote]"}},
    {F::Code,
     "Code",
     {u"[code]|[/code]", u"[code]|[/code]", u"-", u"[code]|[/code]", u"[code]|[/code]", u"[code]|[/code]",
      u"[code]|[/code]", u"[cpp]|[/cpp]", u"[code]|[/code]", u"[code]|[/code]", u"[code]|[/code]"}},
    {F::Center,
     "Center",
     {u"[center]|[/center]", u"[center]|[/center]", u"[center]|[/center]", u"[center]|[/center]", u"[center]|[/center]",
      u"[center]|[/center]", u"[center]|[/center]", u"[center]|[/center]", u"[align=center]|[/align]",
      u"[center]|[/center]", u"[center]|[/center]"}},
    {F::Align_Droite,
     "Align_Droite",
     {u"[right]|[/right]", u"[right]|[/right]", u"[right]|[/right]", u"[right]|[/right]", u"[right]|[/right]",
      u"[right]|[/right]", u"[right]|[/right]", u"[right]|[/right]", u"[align=right]|[/align]", u"[right]|[/right]",
      u"[right]|[/right]"}},
    {F::Indent_Droite,
     "Indent_Droite",
     {u"[indent]|[/indent]", u"[indent]|[/indent]", u"[indent]|[/indent]", u"[indent]|[/indent]", u"[indent]|[/indent]",
      u"[indent]|[/indent]", u"[indent]|[/indent]", u"[indent]|[/indent]", u"!", u"[indent]|[/indent]",
      u"[indent]|[/indent]"}},
    {F::Indent_Gauche,
     "Indent_Gauche",
     {u"[indent]|[/indent]", u"[indent]|[/indent]", u"[indent]|[/indent]", u"[indent]|[/indent]", u"[indent]|[/indent]",
      u"[indent]|[/indent]", u"[indent]|[/indent]", u"[indent]|[/indent]", u"!", u"[indent]|[/indent]",
      u"[indent]|[/indent]"}},
    {F::Color,
     "Color",
     {u"[color=#FF8000]|[/color]", u"[color='#FF8000']|[/color]", u"[color=#FF8000]|[/color]",
      u"[color=#FF8000]|[/color]", u"[color=#FF8000]|[/color]", u"[color=#FF8000]|[/color]",
      u"[color=#FF8000]|[/color]", u"[color=#FF8000]|[/color]", u"[color=#FF8000]|[/color]",
      u"[color=#FF8000]|[/color]", u"[color='#FF8000']|[/color]"}},
    {F::Font,
     "Font",
     {u"[font=Comic Sans MS]|[/font]", u"[font=Comic Sans MS]|[/font]", u"[font=Comic Sans MS]|[/font]",
      u"[font=Comic Sans MS]|[/font]", u"[font=Comic Sans MS]|[/font]", u"[font=Comic Sans MS]|[/font]",
      u"[font=Comic Sans MS]|[/font]", u"[font=Comic Sans MS]|[/font]", u"[font=Comic Sans MS]|[/font]",
      u"[font=Comic Sans MS]|[/font]", u"[font='Comic Sans MS']|[/font]"}},
    {F::SizeMinuscule,
     "Size Minuscule",
     {u"[size=8]|[/size]", u"[size=\"1\"]|[/size]", u"[size=8]|[/size]", u"-", u"[size=8]|[/size]", u"[size=8]|[/size]",
      u"[size=8]|[/size]", u"[size=8]|[/size]", u"[size=xx-small]|[/size]", u"[size=7pt]|[/size]",
      u"[size='10']|[/size]"}},
    {F::SizeAssezPetite,
     "Size Assez petite",
     {u"[size=9]|[/size]", u"[size=\"2\"]|[/size]", u"[size=9]|[/size]", u"-", u"[size=9]|[/size]", u"[size=9]|[/size]",
      u"[size=9]|[/size]", u"[size=9]|[/size]", u"[size=x-small]|[/size]", u"[size=8pt]|[/size]",
      u"[size='11']|[/size]"}},
    {F::SizePetite,
     "Size Petite",
     {u"[size=11]|[/size]", u"[size=\"3\"]|[/size]", u"[size=11]|[/size]", u"-", u"[size=11]|[/size]",
      u"[size=11]|[/size]", u"[size=11]|[/size]", u"[size=11]|[/size]", u"[size=small]|[/size]", u"[size=9pt]|[/size]",
      u"[size='12']|[/size]"}},
    {F::SizeNormale,
     "Size Normale",
     {u"[size=12]|[/size]", u"[size=\"4\"]|[/size]", u"[size=12]|[/size]", u"-", u"[size=12]|[/size]",
      u"[size=12]|[/size]", u"[size=12]|[/size]", u"[size=12]|[/size]", u"[size=medium]|[/size]",
      u"[size=10pt]|[/size]", u"[size='14']|[/size]"}},
    {F::SizeAssezGrande,
     "Size Assez grande",
     {u"[size=14]|[/size]", u"[size=\"5\"]|[/size]", u"[size=14]|[/size]", u"-", u"[size=14]|[/size]",
      u"[size=14]|[/size]", u"[size=14]|[/size]", u"[size=14]|[/size]", u"[size=large]|[/size]", u"[size=12pt]|[/size]",
      u"[size='20']|[/size]"}},
    {F::SizeGrande,
     "Size Grande",
     {u"[size=16]|[/size]", u"[size=\"6\"]|[/size]", u"[size=16]|[/size]", u"-", u"[size=16]|[/size]",
      u"[size=16]|[/size]", u"[size=16]|[/size]", u"[size=16]|[/size]", u"[size=x-large]|[/size]",
      u"[size=16pt]|[/size]", u"[size='24']|[/size]"}},
    {F::SizeTresGrande,
     "Size Très grande",
     {u"[size=20]|[/size]", u"[size=\"7\"]|[/size]", u"[size=20]|[/size]", u"-", u"[size=20]|[/size]",
      u"[size=20]|[/size]", u"[size=20]|[/size]", u"[size=20]|[/size]", u"[size=xx-large]|[/size]",
      u"[size=20pt]|[/size]", u"[size='30']|[/size]"}},
    {F::Puces,
     "Puces",
     {u"[list]|[/list]", u"[list]|[/list]", u"[list]|[/list]", u"[list]|[/list]", u"[list]|[/list]", u"[list]|[/list]",
      u"[list]|[/list]", u"[list]|[/list]", u"[list]|[/list]", u"[list]|[/list]", u"[list]|[/list]"}},
    {F::PucesNum,
     "PucesNum",
     {u"[list=1]|[/list]", u"[list=1]|[/list]", u"[list=1]|[/list]", u"[list=1]|[/list]", u"[list=1]|[/list]",
      u"[list=1]|[/list]", u"[list=1]|[/list]", u"[list=1]|[/list]", u"[list=1]|[/list]", u"[list=1]|[/list]",
      u"[list=1]|[/list]"}},
    {F::ListItem,
     "ListItem",
     {u"[*]|", u"[*]|", u"[*]|", u"[*]|", u"[*]|", u"[*]|", u"[*]|", u"[*]|", u"[*]|", u"[li]|[/li]", u"[*]|"}},
    {F::AEcrit,
     "AEcrit",
     {u"[b]| a écrit :[/b]", u"[b]| a écrit :[/b]", u"[b]| a écrit :[/b]", u"[b]| a écrit :[/b]", u"[b]| a écrit :[/b]",
      u"[b]| a écrit :[/b]", u"[b]| a écrit :[/b]", u"[g]| a écrit :[/g]", u"-", u"-", u"-"}},
    {F::Citation,
     "Citation",
     {u"[quote]|[/quote]", u"[quote]|[/quote]", u"[quote]|[/quote]", u"[quote]|[/quote]", u"[quote]|[/quote]",
      u"[quote]|[/quote]", u"[quote]|[/quote]", u"[quote]|[/quote]", u"[quote]|[/quote]", u"[quote]|[/quote]",
      u"[quote]|[/quote]"}},
    {F::CitationItalique,
     "CitationItalique",
     {u"[quote][I]|[/I][/quote]", u"[quote][I]|[/I][/quote]", u"[quote][I]|[/I][/quote]", u"[quote][I]|[/I][/quote]",
      u"[quote][I]|[/I][/quote]", u"[quote][I]|[/I][/quote]", u"[quote][I]|[/I][/quote]", u"[quote][I]|[/I][/quote]",
      u"[quote][I]|[/I][/quote]", u"[quote][I]|[/I][/quote]", u"[quote][I]|[/I][/quote]"}},
    {F::CitationItaliquePartiel,
     "CitationItaliquePartiel",
     {u"[quote][I][...] | [...][/I][/quote]", u"[quote][I][...] | [...][/I][/quote]",
      u"[quote][I][...] | [...][/I][/quote]", u"[quote][I][...] | [...][/I][/quote]",
      u"[quote][I][...] | [...][/I][/quote]", u"[quote][I][...] | [...][/I][/quote]",
      u"[quote][I][...] | [...][/I][/quote]", u"[quote][I][...] | [...][/I][/quote]",
      u"[quote][I][...] | [...][/I][/quote]", u"[quote][I][...] | [...][/I][/quote]",
      u"[quote][I][...] | [...][/I][/quote]"}},
};

// Labels in the same order as the cells; they only name test rows.
const char *DialectNames[DialectCount] = {"phpBB", "DVP",  "IPB",   "AB", "VB", "PHP_N",
                                          "X",     "MD_N", "MyBBG", "SM", "VRN"};

// The argument that Color and Font need; these literals must match the ones written into their
// cells. Every other feature gets an empty string.
QString argumentOf(MarkupFeature f)
{
    if (f == F::Color)
        return QStringLiteral("#FF8000");
    if (f == F::Font)
        return QStringLiteral("Comic Sans MS");
    return QString();
}

// The toolbar button slot behind each feature; the features without one
// (lists, removals, note-viewer transfers) are not toggled.
std::optional<TagSlot> slotOf(MarkupFeature f)
{
    // Features that share a button map to the same slot.
    switch (f) {
    case F::Gras:
        return TagSlot::Gras;
    case F::Italique:
        return TagSlot::Italique;
    case F::Souligne:
        return TagSlot::Souligne;
    case F::Barre:
        return TagSlot::Barre;
    case F::Image:
        return TagSlot::Image;
    case F::Page:
        return TagSlot::Page;
    case F::Quote:
        return TagSlot::Quote;
    case F::Code:
        return TagSlot::Code;
    case F::Center:
        return TagSlot::Center;
    case F::Align_Droite:
        return TagSlot::Align_Droite;
    case F::Indent_Droite:
        return TagSlot::Indent_Droite;
    case F::Color:
        return TagSlot::Color;
    case F::Font:
        return TagSlot::Font;
    // All seven sizes go to the one Size slot, so each size row runs the same cycle with different
    // strings.
    case F::SizeMinuscule:
    case F::SizeAssezPetite:
    case F::SizePetite:
    case F::SizeNormale:
    case F::SizeAssezGrande:
    case F::SizeGrande:
    case F::SizeTresGrande:
        return TagSlot::Size;
    // Lists, list items and the note-viewer features have no slot, and addFeatureDialectRows(true)
    // leaves their rows out.
    default:
        return std::nullopt;
    }
}

// The four features that go through insertWrappedText instead of toggle; noteTransfers keeps only
// their rows.
bool isNoteTransfer(MarkupFeature f)
{
    return f == F::AEcrit || f == F::Citation || f == F::CitationItalique || f == F::CitationItaliquePartiel;
}

// Records what the toolbar would be told.
class IndicatorRecorder : public MarkupIndicators
{
public:
    // Every setIndicatorLit call in order, so a test can read the last state of a slot and see
    // which slots were ever touched.
    QList<QPair<TagSlot, bool>> calls;
    QStringList labels;
    // Only records the call; nothing is shown.
    void setIndicatorLit(TagSlot slot, bool lit) override { calls.append({slot, lit}); }
    void setDialectLabel(const QString &label) override { labels << label; }
    // The state shown by the last call for a slot, or "never told".
    std::optional<bool> lit(TagSlot slot) const
    {
        // Walking from the end makes the first match the latest call.
        for (auto it = calls.crbegin(); it != calls.crend(); ++it)
            if (it->first == slot)
                return it->second;
        return std::nullopt;
    }
};

// The format of the character at this position.
QTextCharFormat formatOf(QTextDocument *doc, int position)
{
    // The cursor selects exactly the one character at position, because an unselected cursor would
    // report the format of the character before it.
    QTextCursor c(doc);
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    return c.charFormat();
}

// The look a tag is given: the colour and bold, with italic, underline and strike-out all off. The
// point size is checked apart, since it follows the place.
bool isMarkFormat(const QTextCharFormat &f, const QColor &color)
{
    return f.foreground().color() == color && f.fontWeight() == QFont::Bold && !f.fontItalic() && !f.fontUnderline() &&
           !f.fontStrikeOut();
}

// The anchor goes at from and the caret at to, so a to below from makes a right-to-left selection.
void select(QTextEdit *board, int from, int to)
{
    QTextCursor c = board->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    // textCursor returns a copy, so the moved cursor takes effect only once it is set back.
    board->setTextCursor(c);
}

// Moves the caret and leaves no selection.
void caretAt(QTextEdit *board, int position)
{
    QTextCursor c = board->textCursor();
    c.setPosition(position);
    board->setTextCursor(c);
}

} // namespace

// Lets the enums be QTest column types and be read back with QFETCH.
Q_DECLARE_METATYPE(MarkupFeature)
Q_DECLARE_METATYPE(Dialect)

class TestTagInsertion : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // The board the tags go into; m_window owns it as its parent.
    QTextEdit *m_board = nullptr;
    // A second field that holds the focus before each test, so tests can tell whether an insertion
    // moved the focus to the board.
    QLineEdit *m_elsewhere = nullptr;

    // One row per feature and dialect, with the expected cell.
    static void addFeatureDialectRows(bool onlyToggles)
    {
        QTest::addColumn<MarkupFeature>("feature");
        QTest::addColumn<Dialect>("dialect");
        QTest::addColumn<QString>("cell");
        for (const ExpectedRow &row : Expected) {
            if (onlyToggles && !slotOf(row.feature))
                continue;
            for (Dialect d : AllDialects) {
                // dialectIndex counts from 1 here, while the cell and name tables count from 0.
                const int i = dialectIndex(d) - 1;
                QTest::addRow("%s / %s", row.name, DialectNames[i])
                    << row.feature << d << QString::fromUtf16(row.cells[i]);
            }
        }
    }

private slots:
    void initTestCase()
    {
        // The window is shown and must be active, so that the focus changes made by the tests and
        // by the board take effect.
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        m_board = new QTextEdit(m_window.get());
        m_elsewhere = new QLineEdit(m_window.get());
        layout->addWidget(m_board);
        layout->addWidget(m_elsewhere);
        m_window->show();
        QVERIFY(Await::active(m_window.get()));
    }
    // Destroying the window also destroys the board and the field it parents.
    void cleanupTestCase() { m_window.reset(); }
    void init()
    {
        // Before each test: an empty board, focus elsewhere, no shared tag strings, and a
        // clipboard text that tests compare at the end to show the clipboard was not used.
        m_board->clear();
        m_elsewhere->setFocus();
        QVERIFY(m_elsewhere->hasFocus());
        BBCodeOpenTag.clear();
        BBCodeCloseTag.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("sentinelle du presse-papiers"));
    }

    void spellingTable_data() { addFeatureDialectRows(false); }
    void spellingTable()
    {
        QFETCH(MarkupFeature, feature);
        QFETCH(Dialect, dialect);
        QFETCH(QString, cell);
        // argumentOf gives Color and Font their argument; every other feature gets an empty one.
        const TagSpelling s = tagSpelling(feature, dialect, argumentOf(feature));
        if (cell == QLatin1String("-")) {
            QCOMPARE(s.kind, TagSpelling::Nothing);
        } else if (cell == QLatin1String("!")) {
            QCOMPARE(s.kind, TagSpelling::Refused);
        } else {
            QCOMPARE(s.kind, TagSpelling::Tags);
            // Rebuilding "open|close" lets the cell be compared exactly as it is written.
            QCOMPARE(s.open + u'|' + s.close, cell);
        }
        // hasTags must be true exactly for the Tags kind.
        QCOMPARE(s.hasTags(), s.kind == TagSpelling::Tags);
    }

    // The strings are set only for a cell that has tags; "nothing" and
    // "refused" leave the previous pair alone and tell the caller to stop.
    void setTagStringsOnlyForTags_data() { addFeatureDialectRows(false); }
    void setTagStringsOnlyForTags()
    {
        QFETCH(MarkupFeature, feature);
        QFETCH(Dialect, dialect);
        QFETCH(QString, cell);
        // Marker values set beforehand show whether setTagStrings wrote anything: for "-" and "!"
        // they must come out unchanged as "avant|/avant".
        BBCodeOpenTag = QStringLiteral("avant");
        BBCodeCloseTag = QStringLiteral("/avant");
        const bool set = setTagStrings(tagSpelling(feature, dialect, argumentOf(feature)));
        const bool hasTags = cell != QLatin1String("-") && cell != QLatin1String("!");
        QCOMPARE(set, hasTags);
        QCOMPARE(BBCodeOpenTag + u'|' + BBCodeCloseTag, hasTags ? cell : QStringLiteral("avant|/avant"));
    }

    // As the toolbar does it: strings set from the table, then the slot's
    // insertion around the selected word.
    void wrapSelection_data() { addFeatureDialectRows(true); }
    void wrapSelection()
    {
        QFETCH(MarkupFeature, feature);
        QFETCH(Dialect, dialect);
        QFETCH(QString, cell);
        // Only rows with a slot are added for this test, so slotOf has a value.
        const TagSlot slot = *slotOf(feature);
        IndicatorRecorder indicators;
        TagInsertion insertion;
        m_board->setPlainText(QStringLiteral("Un mot choisi ici"));
        // The selection is ten characters long, which the caret check below relies on.
        select(m_board, 3, 13); // "mot choisi"

        // Without tags the toolbar stops, so the board must stay as it was.
        if (!setTagStrings(tagSpelling(feature, dialect, argumentOf(feature)))) {
            QVERIFY(cell == QLatin1String("-") || cell == QLatin1String("!"));
            QCOMPARE(m_board->toPlainText(), QStringLiteral("Un mot choisi ici"));
            return;
        }
        // With a selection, toggle wraps it in one step instead of starting a cycle.
        insertion.toggle(m_board, slot, BBCodeOpenTag, BBCodeCloseTag, &indicators);

        // Everything before the '|' is the opening tag, and everything after it the closing one.
        const QString open = cell.section(u'|', 0, 0);
        const QString close = cell.section(u'|', 1);
        QCOMPARE(m_board->toPlainText(),
                 QStringLiteral("Un ") + open + QStringLiteral("mot choisi") + close + QStringLiteral(" ici"));
        const QTextCursor caret = m_board->textCursor();
        QVERIFY(!caret.hasSelection());
        // The caret lands just after the closing tag; for "[b]|[/b]" that is 3 + 3 + 10 + 4 = 20.
        QCOMPARE(caret.position(), 3 + open.size() + 10 + close.size());
        QVERIFY(m_board->hasFocus());
        // A wrap leaves the indicator unlit and sets neither cycle flag.
        QCOMPARE(indicators.lit(slot), std::optional<bool>(false));
        QVERIFY(!insertion.flags(slot).opened);
        QVERIFY(!insertion.flags(slot).closed);
        // The sentinel set in init must still be there, which shows the insertion did not go
        // through the clipboard.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sentinelle du presse-papiers"));
    }

    // Without a selection each click puts the next tag of the cycle at the caret.
    void cycleWithoutSelection_data() { addFeatureDialectRows(true); }
    void cycleWithoutSelection()
    {
        QFETCH(MarkupFeature, feature);
        QFETCH(Dialect, dialect);
        QFETCH(QString, cell);
        const TagSlot slot = *slotOf(feature);
        IndicatorRecorder indicators;
        TagInsertion insertion;
        m_board->setPlainText(QStringLiteral("Texte "));
        // The caret sits at the end of the six characters "Texte ".
        caretAt(m_board, 6);
        if (!setTagStrings(tagSpelling(feature, dialect, argumentOf(feature)))) {
            QVERIFY(cell == QLatin1String("-") || cell == QLatin1String("!"));
            return;
        }
        const QString open = cell.section(u'|', 0, 0);
        const QString close = cell.section(u'|', 1);

        QString expected = QStringLiteral("Texte ");
        // Four clicks run the cycle twice: open, close, open, close.
        const QString tags[] = {open, close, open, close};
        for (int click = 0; click < 4; ++click) {
            // Focus moves away before every click, so each click must give it back to the board.
            m_elsewhere->setFocus();
            insertion.toggle(m_board, slot, BBCodeOpenTag, BBCodeCloseTag, &indicators);
            expected += tags[click];
            QCOMPARE(m_board->toPlainText(), expected);
            QCOMPARE(m_board->textCursor().position(), expected.size());
            // Even clicks open, lit and open; odd clicks close, unlit and not open.
            const bool opened = click % 2 == 0;
            QCOMPARE(indicators.lit(slot), std::optional<bool>(opened));
            QCOMPARE(insertion.isOpen(slot), opened);
            // opened stays set from the first click on, while closed is set only right after a
            // closing click.
            QVERIFY(insertion.flags(slot).opened);
            QCOMPARE(insertion.flags(slot).closed, !opened);
            QVERIFY(m_board->hasFocus());
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sentinelle du presse-papiers"));
    }

    // The note viewer's transfers: the text between the tags in place of the
    // board's selection, then one empty line (reply header) or two (quotations).
    void noteTransfers_data()
    {
        QTest::addColumn<MarkupFeature>("feature");
        QTest::addColumn<Dialect>("dialect");
        QTest::addColumn<QString>("cell");
        for (const ExpectedRow &row : Expected) {
            if (!isNoteTransfer(row.feature))
                continue;
            for (Dialect d : AllDialects) {
                const int i = dialectIndex(d) - 1;
                QTest::addRow("%s / %s", row.name, DialectNames[i])
                    << row.feature << d << QString::fromUtf16(row.cells[i]);
            }
        }
    }
    void noteTransfers()
    {
        QFETCH(MarkupFeature, feature);
        QFETCH(Dialect, dialect);
        QFETCH(QString, cell);
        // The selection from 6 to 8 is "XX", which the transfer replaces.
        m_board->setPlainText(QStringLiteral("Début XX fin"));
        select(m_board, 6, 8);
        // Note transfers pass no argument; a "-" cell makes setTagStrings refuse, and the board is
        // left alone.
        if (!setTagStrings(tagSpelling(feature, dialect))) {
            QCOMPARE(cell, QStringLiteral("-"));
            return;
        }
        const bool header = feature == F::AEcrit;
        // The reply header and the quotations each use their own colour from TagColors.
        const QColor color = header ? TagColors::replyHeader() : TagColors::quotation();
        // The last argument is the number of empty lines: 1 after a reply header, 2 after a
        // quotation.
        TagInsertion::insertWrappedText(m_board, QStringLiteral("Marie"), BBCodeOpenTag, BBCodeCloseTag, color,
                                        header ? 1 : 2);
        const QString open = cell.section(u'|', 0, 0);
        const QString close = cell.section(u'|', 1);
        // The empty lines are added at the end of the board, after " fin", not right after the
        // closing tag.
        const QString expected = QStringLiteral("Début ") + open + QStringLiteral("Marie") + close +
                                 QStringLiteral(" fin") + QString(header ? 1 : 2, u'\n');
        QCOMPARE(m_board->toPlainText(), expected);
        // The caret ends on the last position; characterCount includes the document's final
        // paragraph separator, hence the minus one.
        QCOMPARE(m_board->textCursor().position(), m_board->document()->characterCount() - 1);
        // Unlike toggle, a transfer leaves the focus where it was.
        QVERIFY(m_elsewhere->hasFocus());
        // The viewer's text is plain: like text pasted after the opening tag,
        // it takes the tag's colour and bold, so the whole block stands out.
        for (int pos = 6; pos < 6 + open.size() + 5 + close.size(); ++pos)
            QVERIFY2(isMarkFormat(formatOf(m_board->document(), pos), color), qPrintable(QString::number(pos)));
        // The character right after the closing tag, the space before "fin", keeps its plain
        // format.
        QVERIFY(!isMarkFormat(formatOf(m_board->document(), 6 + open.size() + 5 + close.size()), color));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sentinelle du presse-papiers"));
    }

    void transferAtCaretWithLineBreaks()
    {
        m_board->setPlainText(QStringLiteral("Réponse"));
        caretAt(m_board, 0);
        // CR LF and a lone LF in the text each become one line break.
        TagInsertion::insertWrappedText(m_board, QStringLiteral("ligne 1\r\nligne 2\nligne 3"),
                                        QStringLiteral("[quote]"), QStringLiteral("[/quote]"), TagColors::quotation(),
                                        2);
        QCOMPARE(m_board->toPlainText(), QStringLiteral("[quote]ligne 1\nligne 2\nligne 3[/quote]Réponse\n\n"));
        // The three quoted lines make three blocks, with "Réponse" joined to the last of them, and
        // the two added lines make two empty blocks.
        QCOMPARE(m_board->document()->blockCount(), 5);
    }

    // Whatever the format of the caret or of the replaced selection, the
    // transferred block is in the colour and bold alone, in the font size of
    // its place.
    void transferFormatIgnoresTheCaretStyle()
    {
        // A caret format that differs in everything the mark sets, plus a size, to see which parts
        // survive.
        QTextCharFormat fancy;
        fancy.setFontPointSize(15);
        fancy.setFontItalic(true);
        fancy.setFontUnderline(true);
        fancy.setForeground(QColor(0, 0, 200));
        for (const bool selection : {false, true}) {
            m_board->clear();
            // Inserting through a plain QTextCursor gives the text exactly this format.
            QTextCursor(m_board->document()).insertText(QStringLiteral("Avant XX"), fancy);
            if (selection)
                select(m_board, 6, 8);
            else
                caretAt(m_board, 6);
            // before is 8, the length of "Avant XX".
            const int before = m_board->toPlainText().size();
            TagInsertion::insertWrappedText(m_board, QStringLiteral("Paul"), QStringLiteral("[b]"),
                                            QStringLiteral(" a écrit :[/b]"), TagColors::replyHeader(), 0);
            // 3 for "[b]", 4 for the name and 14 for " a écrit :[/b]".
            const int length = 3 + 4 + 14;
            // With a selection the two characters "XX" are replaced; with 0 empty lines asked for,
            // nothing else is added.
            QCOMPARE(m_board->toPlainText().size(), before + length - (selection ? 2 : 0));
            for (int pos = 6; pos < 6 + length; ++pos) {
                const QTextCharFormat f = formatOf(m_board->document(), pos);
                QVERIFY2(isMarkFormat(f, TagColors::replyHeader()), qPrintable(QString::number(pos)));
                // The point size 15 is taken from the surrounding text; the rest of the fancy
                // format is not.
                QCOMPARE(f.fontPointSize(), 15.0);
            }
        }
    }

    void transferOnEmptyBoardAddsItsLines()
    {
        m_board->clear();
        // An empty board has no selection, so the transfer writes at position 0 and adds its one
        // line break at the end.
        TagInsertion::insertWrappedText(m_board, QStringLiteral("Paul"), QStringLiteral("[b]"),
                                        QStringLiteral(" a écrit :[/b]"), TagColors::replyHeader(), 1);
        // The two empty lines asked for here both end up after the quotation.
        TagInsertion::insertWrappedText(m_board, QStringLiteral("Bonjour"), QStringLiteral("[quote]"),
                                        QStringLiteral("[/quote]"), TagColors::quotation(), 2);
        // The second transfer starts on the line the first one left.
        QCOMPARE(m_board->toPlainText(), QStringLiteral("[b]Paul a écrit :[/b]\n[quote]Bonjour[/quote]\n\n"));
    }

    // The wrapped text keeps its own formatting, across paragraphs too; only
    // the tags are red and bold alone, in the font size of their place.
    void wrapKeepsFormatting()
    {
        m_board->setPlainText(QString());
        // Builds "Avant joli" and a second paragraph "texte après", with "joli" and "texte" in the
        // fancy format and the rest plain.
        QTextCursor c(m_board->document());
        QTextCharFormat plain;
        plain.setFontPointSize(11);
        QTextCharFormat fancy;
        fancy.setFontPointSize(14);
        fancy.setFontItalic(true);
        fancy.setFontUnderline(true);
        fancy.setForeground(QColor(0, 0, 200));
        c.insertText(QStringLiteral("Avant "), plain);
        c.insertText(QStringLiteral("joli"), fancy);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        // insertBlock starts a new paragraph with the given block format, so only the second
        // paragraph is centred.
        c.insertBlock(centred);
        c.insertText(QStringLiteral("texte"), fancy);
        c.insertText(QStringLiteral(" après"), plain);
        // The selection crosses the paragraph break at position 10.
        select(m_board, 6, 16); // "joli\ntexte"

        TagInsertion insertion;
        // No indicator object is passed, and the wrap still happens.
        insertion.toggle(m_board, TagSlot::Gras, QStringLiteral("[b]"), QStringLiteral("[/b]"), nullptr);

        QTextDocument *doc = m_board->document();
        QCOMPARE(m_board->toPlainText(), QStringLiteral("Avant [b]joli\ntexte[/b] après"));
        // After the wrap, "[b]" sits at 6 to 8 and "[/b]" at 19 to 22; both take the size 14 of
        // the fancy text next to them.
        for (int pos : {6, 7, 8, 19, 20, 21, 22}) {
            const QTextCharFormat f = formatOf(doc, pos);
            QVERIFY2(isMarkFormat(f, TagColors::toggle()), qPrintable(QString::number(pos)));
            QCOMPARE(f.fontPointSize(), 14.0);
        }
        // The first and last letters of "joli" (9, 12) and of "texte" (14, 18) keep italic,
        // underline and blue, and gain no bold.
        for (int pos : {9, 12, 14, 18}) {
            const QTextCharFormat f = formatOf(doc, pos);
            QVERIFY2(f.fontItalic() && f.fontUnderline(), qPrintable(QString::number(pos)));
            QCOMPARE(f.foreground().color(), QColor(0, 0, 200));
            QCOMPARE(f.fontWeight() == QFont::Bold, false);
        }
        // Position 24 is the first letter of "après", which keeps size 11 and its own colour.
        QCOMPARE(formatOf(doc, 24).fontPointSize(), 11.0);
        QCOMPARE(formatOf(doc, 24).foreground().color() == TagColors::toggle(), false);
        // The paragraph formats survive the wrap.
        QCOMPARE(doc->findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
        QCOMPARE(doc->findBlockByNumber(0).blockFormat().alignment() == Qt::AlignHCenter, false);
    }

    // A tag at the caret is red and bold alone whatever the caret's format,
    // and never joins a link it stands next to.
    void tagAtCaretFormat()
    {
        m_board->clear();
        QTextCursor c(m_board->document());
        QTextCharFormat link;
        link.setFontItalic(true);
        link.setFontStrikeOut(true);
        link.setFontPointSize(16);
        // An anchor format with an address, so that a tag inserted next to it could inherit a
        // link.
        link.setAnchor(true);
        link.setAnchorHref(QStringLiteral("http://exemple.org"));
        c.insertText(QStringLiteral("lien"), link);
        // The caret is right after "lien", where typed text would take the link's format.
        caretAt(m_board, 4);
        TagInsertion insertion;
        insertion.toggle(m_board, TagSlot::Italique, QStringLiteral("[i]"), QStringLiteral("[/i]"), nullptr);
        const QTextCharFormat f = formatOf(m_board->document(), 4);
        QVERIFY(isMarkFormat(f, TagColors::toggle()));
        // The size of the place, 16, is kept, but italic, strike-out and the anchor are not.
        QCOMPARE(f.fontPointSize(), 16.0);
        QVERIFY(!f.isAnchor());
        QVERIFY(f.anchorHref().isEmpty());
    }

    // A selection made from right to left is wrapped the same way.
    void backwardSelection()
    {
        m_board->setPlainText(QStringLiteral("abc def"));
        // Anchor at 7 and caret at 4 select "def" backward.
        select(m_board, 7, 4);
        TagInsertion insertion;
        insertion.toggle(m_board, TagSlot::Quote, QStringLiteral("[quote]"), QStringLiteral("[/quote]"), nullptr);
        QCOMPARE(m_board->toPlainText(), QStringLiteral("abc [quote]def[/quote]"));
        // The caret ends after "[/quote]", at 4 + 7 + 3 + 8 = 22, as it would for a forward
        // selection.
        QCOMPARE(m_board->textCursor().position(), 22);
    }

    // A wrap in the middle of a cycle restarts it with an opening tag, and
    // puts the indicator out.
    void wrapRestartsTheCycle()
    {
        IndicatorRecorder indicators;
        TagInsertion insertion;
        m_board->setPlainText(QStringLiteral("mot"));
        caretAt(m_board, 0);
        // With the caret at 0, the first click inserts "[g]" and opens the cycle.
        insertion.toggle(m_board, TagSlot::Gras, QStringLiteral("[g]"), QStringLiteral("[/g]"), &indicators);
        QVERIFY(insertion.isOpen(TagSlot::Gras));
        QCOMPARE(indicators.lit(TagSlot::Gras), std::optional<bool>(true));
        // The selection from 3 to 6 is "mot", which now follows the inserted tag.
        select(m_board, 3, 6);
        insertion.toggle(m_board, TagSlot::Gras, QStringLiteral("[g]"), QStringLiteral("[/g]"), &indicators);
        // The wrap does not close the open "[g]"; it adds a complete pair and resets the cycle.
        QCOMPARE(m_board->toPlainText(), QStringLiteral("[g][g]mot[/g]"));
        QCOMPARE(indicators.lit(TagSlot::Gras), std::optional<bool>(false));
        QVERIFY(!insertion.isOpen(TagSlot::Gras));
        // The caret is after the wrap with no selection, so the next click starts over with an
        // opening tag.
        insertion.toggle(m_board, TagSlot::Gras, QStringLiteral("[g]"), QStringLiteral("[/g]"), &indicators);
        QCOMPARE(m_board->toPlainText(), QStringLiteral("[g][g]mot[/g][g]"));
        QCOMPARE(indicators.lit(TagSlot::Gras), std::optional<bool>(true));
    }

    // Each slot has its own cycle and its own indicator; the other slots'
    // indicators are never touched.
    void slotsAreIndependent()
    {
        IndicatorRecorder indicators;
        TagInsertion insertion;
        m_board->clear();
        // With no selection each click adds at the caret: Gras opens, Italique opens, Gras closes,
        // Italique closes.
        insertion.toggle(m_board, TagSlot::Gras, QStringLiteral("[b]"), QStringLiteral("[/b]"), &indicators);
        insertion.toggle(m_board, TagSlot::Italique, QStringLiteral("[i]"), QStringLiteral("[/i]"), &indicators);
        insertion.toggle(m_board, TagSlot::Gras, QStringLiteral("[b]"), QStringLiteral("[/b]"), &indicators);
        insertion.toggle(m_board, TagSlot::Italique, QStringLiteral("[i]"), QStringLiteral("[/i]"), &indicators);
        QCOMPARE(m_board->toPlainText(), QStringLiteral("[b][i][/b][/i]"));
        // Only the two slots that were clicked were ever reported.
        for (const auto &call : indicators.calls)
            QVERIFY(call.first == TagSlot::Gras || call.first == TagSlot::Italique);
        QVERIFY(!insertion.isOpen(TagSlot::Gras));
        QVERIFY(!insertion.isOpen(TagSlot::Italique));
        // A slot that was never clicked has no flags set.
        QVERIFY(!insertion.flags(TagSlot::Code).opened);
    }

    // The closing tag is the one in force at the second click: a dialect
    // changed in between changes the closing spelling.
    void closingTagIsTheOneInForce()
    {
        TagInsertion insertion;
        m_board->clear();
        // The first dialect spells bold "[b]|[/b]", and Dialect::MD_N spells it "[g]|[/g]".
        QVERIFY(setTagStrings(tagSpelling(F::Gras, Dialect::phpBB)));
        insertion.toggle(m_board, TagSlot::Gras, BBCodeOpenTag, BBCodeCloseTag, nullptr);
        QVERIFY(setTagStrings(tagSpelling(F::Gras, Dialect::MD_N)));
        // The second click takes the closing string passed to it, so the result is "[b][/g]"
        // instead of a matching pair.
        insertion.toggle(m_board, TagSlot::Gras, BBCodeOpenTag, BBCodeCloseTag, nullptr);
        QCOMPARE(m_board->toPlainText(), QStringLiteral("[b][/g]"));
    }

    // The wrap is one edit: a single undo step takes both tags away.
    void wrapIsOneEdit()
    {
        m_board->setPlainText(QStringLiteral("un deux"));
        // Emptying the undo stack makes the single undo below reach only the wrap.
        m_board->document()->clearUndoRedoStacks();
        // A single contentsChanged emission shows both tags went in as one edit.
        QSignalSpy changes(m_board->document(), &QTextDocument::contentsChanged);
        select(m_board, 3, 7);
        TagInsertion insertion;
        insertion.toggle(m_board, TagSlot::Barre, QStringLiteral("[s]"), QStringLiteral("[/s]"), nullptr);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(m_board->toPlainText(), QStringLiteral("un [s]deux[/s]"));
        // One undo restores the text with both tags gone.
        m_board->document()->undo();
        QCOMPARE(m_board->toPlainText(), QStringLiteral("un deux"));
    }

    // The clipboard is never used: neither its text nor any other data it
    // holds changes, however the tags are put in.
    void clipboardUntouched()
    {
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        auto *data = new QMimeData;
        data->setText(QStringLiteral("texte gardé"));
        data->setHtml(QStringLiteral("<b>texte gardé</b>"));
        // A custom format besides text and HTML, to check that data other than text survives too.
        data->setData(QStringLiteral("application/x-pastelmoirine-test"), QByteArray("\x01\x02"));
        QGuiApplication::clipboard()->setMimeData(data);
        QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);

        // The rich text reads "du texte riche", so 3 to 8 selects "texte".
        m_board->setHtml(QStringLiteral("<p>du <i>texte</i> riche</p>"));
        TagInsertion insertion;
        select(m_board, 3, 8);
        // The wrap leaves the caret after "[/center]", where the code toggle then inserts its
        // opening tag.
        insertion.toggle(m_board, TagSlot::Center, QStringLiteral("[center]"), QStringLiteral("[/center]"), nullptr);
        insertion.toggle(m_board, TagSlot::Code, QStringLiteral("[code]"), QStringLiteral("[/code]"), nullptr);
        // "du" is replaced by the quote transfer, and its two empty lines go to the end.
        select(m_board, 0, 2);
        TagInsertion::insertWrappedText(m_board, QStringLiteral("Zoé"), QStringLiteral("[quote]"),
                                        QStringLiteral("[/quote]"), TagColors::quotation(), 2);

        QCOMPARE(m_board->toPlainText(), QStringLiteral("[quote]Zoé[/quote] [center]texte[/center][code] riche\n\n"));
        // No dataChanged at all, so nothing was even set back to the same content.
        QCOMPARE(changes.count(), 0);
        const QMimeData *now = QGuiApplication::clipboard()->mimeData();
        QVERIFY(now);
        QCOMPARE(now->text(), QStringLiteral("texte gardé"));
        QCOMPARE(now->data(QStringLiteral("application/x-pastelmoirine-test")), QByteArray("\x01\x02"));
    }

    void indicatorNames()
    {
        const QStringList names = {QStringLiteral("TemoinGras"),        QStringLiteral("TemoinItalique"),
                                   QStringLiteral("TemoinSouligne"),    QStringLiteral("TemoinBarre"),
                                   QStringLiteral("TemoinIndent_D"),    QStringLiteral("TemoinAlign_D"),
                                   QStringLiteral("TemoinCenter"),      QStringLiteral("TemoinImage"),
                                   QStringLiteral("TemoinPage"),        QStringLiteral("TemoinQuote"),
                                   QStringLiteral("TemoinCode"),        QStringLiteral("TemoinTaillePolice"),
                                   QStringLiteral("TemoinColorPolice"), QStringLiteral("TemoinCaractPolice")};
        QStringList got;
        // The order of AllTagSlots must match the panel names one for one.
        for (TagSlot s : AllTagSlots)
            got << indicatorPanelName(s);
        QCOMPARE(got, names);
    }

    // A toolbar that goes away stops being the active one.
    void indicatorsStepDownWhenDestroyed()
    {
        {
            // The recorder lives only inside this block.
            IndicatorRecorder toolbar;
            MarkupIndicators::setActive(&toolbar);
            QCOMPARE(MarkupIndicators::active(), &toolbar);
        }
        // Once the recorder is destroyed, active() is null again without any call to clear it.
        QCOMPARE(MarkupIndicators::active(), nullptr);
    }

    void alignmentRemovalTags()
    {
        // The alignment tags removed for every dialect except Dialect::MyBBG, which uses the
        // align= forms shown in its table cells.
        const QStringList common = {QStringLiteral("[indent]"), QStringLiteral("[/indent]"),
                                    QStringLiteral("[right]"),  QStringLiteral("[/right]"),
                                    QStringLiteral("[center]"), QStringLiteral("[/center]")};
        const QStringList mybb = {QStringLiteral("[align=right]"), QStringLiteral("[align=left]"),
                                  QStringLiteral("[align=center]"), QStringLiteral("[/align]")};
        for (Dialect d : AllDialects)
            QCOMPARE(alignmentTagsToRemove(d), d == Dialect::MyBBG ? mybb : common);
    }
};

PM_TEST_MAIN(TestTagInsertion)
#include "tst_taginsertion.moc"
