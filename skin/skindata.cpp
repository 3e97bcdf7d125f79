#include "skindata.h"

#include "platform/boundedread.h"
#include "platform/desktop.h"
#include "quickini.h"
#include "skinassets.h"
#include "skindraw.h"
#include "skinmanager.h"
#include "skinreader.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QIcon>
#include <QMetaMethod>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <utility>

namespace {

const char *const DamagedSkin = "Le fichier de skin « %1 » est endommagé ou illisible.\nLe skin actuel reste en usage.";
// What a damaged skin stream is called in the message.
const QString BuiltInSource = QStringLiteral("(intégré)");
const char *const UnreadableSkin = "Le fichier de skin « %1 » ne peut pas être lu.\nLe skin actuel reste en usage.";

// No skin file comes near this; a bigger one is refused before it is read.
constexpr qint64 MaxSkinFileSize = 32 * 1024 * 1024;
// Skin bitmaps are small strips; anything larger is damage. All the bitmaps
// of one skin together: real skins use a few hundred thousand pixels; a skin
// asking for more is damage, refused before decoding.
constexpr qint64 MaxBitmapSide = TSkinReader::MaxBitmapSide;
constexpr qint64 MaxSkinPixels = TSkinReader::MaxSkinPixels;
// The numbers of a skin are kept within these as they are read, so that no
// sum of them overflows: codes and colours (0xFFFFFF), and measures in pixels
// (margins, shifts, places, frame counts), which no skin takes beyond its
// largest bitmap.
constexpr int MaxSkinNumber = 0xFFFFFF;
constexpr int MaxSkinMeasure = int(MaxBitmapSide);

QColor systemColour(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active)
{
    return QApplication::palette().color(group, role);
}

// The pixels a BMP member's header promises when that size is sane, else 0:
// the skin reader's own check, which bounds what a member may unpack to.
qint64 declaredPixels(const QByteArray &bytes)
{
    return TSkinReader::bitmapPixels(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
}

// Reads a BMP member whose header promises a sane size; anything else is no bitmap.
QImage decodeBmp(const QByteArray &bytes)
{
    if (declaredPixels(bytes) == 0)
        return QImage();
    QImage img = QImage::fromData(bytes, "BMP");
    if (img.isNull())
        return QImage();
    return img.convertToFormat(QImage::Format_RGB32);
}

// A bitmap key's member: only the part after the last '\\' or ':' counts, and
// only a ".bmp" name (in lower case) is looked up. Null for any other value.
QString bitmapMember(const QString &value)
{
    QString name = value;
    const qsizetype cut = qMax(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char(':')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    if (!name.endsWith(QLatin1String(".bmp"), Qt::CaseSensitive))
        return QString();
    return name;
}

// The members that the keys of an INI text may name: every value that names
// a bitmap, under whatever key. The text is read line by line as the INI
// reader reads it; a superset of what the skin asks for costs nothing, since
// only members that exist are unpacked.
QSet<QString> bitmapsNamedBy(const QByteArray &iniText)
{
    QSet<QString> names;
    qsizetype end = iniText.indexOf('\0');
    if (end < 0)
        end = iniText.size();
    const QString text = QString::fromLatin1(iniText.constData(), end);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype stop = start;
        while (stop < text.size() && text.at(stop) != QLatin1Char('\r') && text.at(stop) != QLatin1Char('\n'))
            ++stop;
        const QStringView line = QStringView(text).mid(start, stop - start);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            // Spaces and control characters at both ends go, as the INI reader trims.
            QStringView value = line.mid(equals + 1);
            while (!value.isEmpty() && value.front().unicode() <= ' ')
                value = value.mid(1);
            while (!value.isEmpty() && value.back().unicode() <= ' ')
                value.chop(1);
            const QString member = bitmapMember(value.toString());
            if (!member.isNull())
                names.insert(TSkinReader::memberKey(member));
        }
        start = stop + 1;
    }
    return names;
}

// Runs of decimal digits are the numbers; the first three are red, green, blue.
QColor parseColour(const QString &text, const QColor &defaultColour)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return defaultColour;
    int numbers[3] = {0, 0, 0};
    int found = 0;
    qsizetype i = 0;
    while (i < t.size() && found < 3) {
        if (t.at(i).isDigit() && t.at(i).unicode() < 128) {
            int v = 0;
            while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
                v = (v * 10 + (t.at(i).unicode() - '0')) % 256;
                ++i;
            }
            numbers[found++] = v;
        } else {
            ++i;
        }
    }
    return QColor(numbers[0], numbers[1], numbers[2]);
}

// Reads the INI against the open archive.
class SkinIniReader
{
public:
    SkinIniReader(const TQuickIni &ini, const TSkinReader &reader, const QColor &buttonText)
        : m_ini(ini), m_reader(reader), m_buttonText(buttonText)
    {
    }

    // A code or a colour.
    int integer(const QString &section, const QString &key, int def) const
    {
        return qBound(-MaxSkinNumber, m_ini.ReadInteger(section, key, def), MaxSkinNumber);
    }
    // A measure in pixels, or a frame count.
    int measure(const QString &section, const QString &key, int def) const
    {
        return qBound(-MaxSkinMeasure, m_ini.ReadInteger(section, key, def), MaxSkinMeasure);
    }
    // LeftWidth, TopHeight, RightWidth and BottomHeight.
    QMargins margins(const QString &section) const
    {
        return QMargins(
            measure(section, QStringLiteral("LeftWidth"), 0), measure(section, QStringLiteral("TopHeight"), 0),
            measure(section, QStringLiteral("RightWidth"), 0), measure(section, QStringLiteral("BottomHeight"), 0));
    }
    QString string(const QString &section, const QString &key) const
    {
        return m_ini.ReadString(section, key, QString());
    }
    bool has(const QString &section, const QString &key) const { return !string(section, key).isEmpty(); }

    // Only the part after the last '\' or ':' counts, and only a ".bmp" name
    // (in lower case) is looked up.
    QImage bitmap(const QString &section, const QString &key) const
    {
        const QString name = bitmapMember(string(section, key));
        if (name.isNull())
            return QImage();
        // Many keys may name one member: it is decoded once, and counts once.
        const QString member = name.toLower();
        if (const auto it = m_decoded.constFind(member); it != m_decoded.constEnd())
            return it.value();
        QImage img;
        const QByteArray bytes = m_reader.ExtractFile(name);
        const qint64 pixels = declaredPixels(bytes);
        if (pixels > 0 && m_pixels + pixels > MaxSkinPixels) {
            m_overBudget = true;
        } else if (pixels > 0) {
            img = decodeBmp(bytes);
            if (!img.isNull())
                m_pixels += qint64(img.width()) * img.height();
        }
        m_decoded.insert(member, img);
        return img;
    }
    // The skin's bitmaps asked for more pixels than a skin may have.
    bool overBudget() const { return m_overBudget; }

    QColor colour(const QString &section, const QString &key, const QColor &def) const
    {
        return parseColour(string(section, key), def);
    }

    void colours(TDataSkinObject &o, const QString &section) const
    {
        o.NormalColour = integer(section, QStringLiteral("NormalColour"), -1);
        o.MouseOverColour = integer(section, QStringLiteral("MouseOverColour"), -1);
        o.PressedColour = integer(section, QStringLiteral("PressedColour"), -1);
        o.NormalColour2 = colour(section, QStringLiteral("NormalColour2"), m_buttonText);
        o.MouseOverColour2 = colour(section, QStringLiteral("MouseOverColour2"), m_buttonText);
        o.PressedColour2 = colour(section, QStringLiteral("PressedColour2"), m_buttonText);
    }

    // The generic keys; no Image key: no element.
    template <class T = TDataSkinObject> std::unique_ptr<T> generic(const QString &section, bool withFrame = true) const
    {
        if (!has(section, QStringLiteral("Image")))
            return nullptr;
        auto o = std::make_unique<T>();
        o->Name = section;
        o->Bitmap = bitmap(section, QStringLiteral("Image"));
        o->Style = integer(section, QStringLiteral("Style"), 0);
        o->margins = margins(section);
        o->Frame = withFrame ? measure(section, QStringLiteral("Frame"), 0) : 0;
        o->Trans = integer(section, QStringLiteral("Trans"), 0);
        o->Tile = integer(section, QStringLiteral("Tile"), 0);
        if (o->Tile > 1)
            o->Tile = 0;
        colours(*o, section);
        return o;
    }

private:
    const TQuickIni &m_ini;
    const TSkinReader &m_reader;
    QColor m_buttonText;
    mutable QHash<QString, QImage> m_decoded;
    mutable qint64 m_pixels = 0;
    mutable bool m_overBudget = false;
};

// A frame count the painters can divide by.
int atLeastOne(int frames)
{
    return frames < 1 ? 1 : frames;
}

void setFrames(const std::unique_ptr<TDataSkinObject> &o, int frames)
{
    if (o)
        o->Frame = frames;
}
template <class T> void setFrames(const std::unique_ptr<T> &o, int frames)
{
    if (o)
        o->Frame = frames;
}

std::unique_ptr<TDataSkinObject> fromResource(const char *resource, const QString &name)
{
    auto o = std::make_unique<TDataSkinObject>();
    o->Name = name;
    o->Bitmap = decodeBmp(SkinAssets::resource(resource));
    o->margins = QMargins(3, 3, 3, 3);
    o->Tile = 0;
    o->Frame = 1;
    return o;
}

int scrollBarExtent()
{
    if (QApplication::instance() && qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return 16;
}

// Caption-button images wider than this ratio of their height hold six frames, others three.
constexpr double NarrowStripRatio = 3.8;
constexpr int NarrowButtonFrames = 3;
constexpr int WideButtonFrames = 6;
// The MDI child's buttons: minimise, restore and close, four frames each, cut
// from a strip of twelve images; placed by their own rule.
constexpr int MdiButtons = 3;
constexpr int MdiButtonFrames = 4;
constexpr int MdiStripImages = 12;
constexpr int MdiPlacement = 100;
// A caption holds a handful of buttons (ours has four); a skin asking for
// more than this is damaged.
constexpr int MaxCaptionButtons = 100;

// An element of the generic keys with a second bitmap.
std::unique_ptr<TDataSkinBorder> withSecond(const SkinIniReader &r, const QString &section, const QString &secondKey)
{
    auto b = r.generic<TDataSkinBorder>(section, false);
    if (b)
        b->Bitmap2 = r.bitmap(section, secondKey);
    return b;
}

// [Colours], the colour sections and the custom colours; the system's colours where a key is missing.
void readColours(const TQuickIni &ini, const QStringList &sections, TSkinContent *c)
{
    const QString cs = QStringLiteral("Colours");
    auto sys = [&](const char *key, const QColor &def) {
        return parseColour(ini.ReadString(cs, QLatin1String(key), QString()), def);
    };
    TSkinColours &k = c->Colours;
    k.WindowText = sys("WindowText", systemColour(QPalette::WindowText));
    k.ButtonFace = sys("ButtonFace", systemColour(QPalette::Button));
    k.Scrollbar = sys("Scrollbar", systemColour(QPalette::Mid));
    k.HilightText = sys("HilightText", systemColour(QPalette::HighlightedText));
    k.Hilight = sys("Hilight", systemColour(QPalette::Highlight));
    k.Menubar = sys("Menubar", k.ButtonFace);
    k.Menu = sys("Menu", systemColour(QPalette::Window));
    k.MenuText = sys("MenuText", systemColour(QPalette::WindowText));
    k.ButtonText = sys("ButtonText", systemColour(QPalette::ButtonText));
    k.ButtonHilight = sys("ButtonHilight", systemColour(QPalette::Light));
    k.Buttonlight = sys("Buttonlight", systemColour(QPalette::Light));
    k.ButtonShadow = sys("ButtonShadow", systemColour(QPalette::Mid));
    k.ButtonDkShadow = sys("ButtonDkShadow", systemColour(QPalette::Shadow));
    k.MenuBarText = sys("MenuBarText", systemColour(QPalette::WindowText));
    k.TitleTextActive = sys("TitleTextActive", systemColour(QPalette::HighlightedText));
    k.TitleTextNoActive = sys("TitleTextNoActive", systemColour(QPalette::WindowText, QPalette::Inactive));
    for (const QString &s : sections) {
        const QString up = s.toUpper();
        if (up.startsWith(QLatin1String("COLOUR")) && up != QLatin1String("COLOURS"))
            c->ColourSections << parseColour(ini.ReadString(s, QStringLiteral("color"), QString()), k.WindowText);
    }
    for (int i = 0; i < 10; ++i)
        c->CustomColors[i] = parseColour(
            ini.ReadString(QStringLiteral("Customcolors"), QStringLiteral("Color%1").arg(i), QString()), Qt::white);
}

// The four borders, from [Personality].
void readBorders(const SkinIniReader &r, TSkinContent *c)
{
    const QString P = QStringLiteral("Personality");
    auto border = [&](const QString &side, bool vertical) {
        auto b = std::make_unique<TDataSkinBorder>();
        b->Name = side;
        b->Bitmap = r.bitmap(P, side);
        const int first = r.measure(P, side + QStringLiteral("TopHeight"), 0);
        const int second = r.measure(P, side + QStringLiteral("BotHeight"), 0);
        b->margins = vertical ? QMargins(0, first, 0, second) : QMargins(first, 0, second, 0);
        b->Frame = atLeastOne(r.measure(P, side + QStringLiteral("Frame"), 1));
        b->Tile = qMin(1, r.integer(P, side + QStringLiteral("Stretch"), 1));
        b->Trans = r.integer(P, side + QStringLiteral("Trans"), 1);
        return b;
    };
    c->Left = border(QStringLiteral("Left"), true);
    c->Right = border(QStringLiteral("Right"), true);
    c->Top = border(QStringLiteral("Top"), false);
    c->Bottom = border(QStringLiteral("Bottom"), false);
}

// The caption buttons of the BUTTON sections, then the three MDI buttons.
// False when the skin asks for more caption buttons than a caption can hold.
bool readCaptionButtons(const SkinIniReader &r, const QStringList &sections, TSkinContent *c)
{
    QStringList kept;
    for (const QString &s : sections) {
        const QString up = s.toUpper();
        if (!up.startsWith(QLatin1String("BUTTON")) || up == QLatin1String("BUTTONS") ||
            up == QLatin1String("BUTTON.RADIO") || up == QLatin1String("BUTTON.CHECKBOX") ||
            up == QLatin1String("BUTTON"))
            continue;
        if (r.integer(s, QStringLiteral("Action"), 0) == SysButtonAction::None &&
            r.integer(s, QStringLiteral("Visibility"), -1) != 0)
            continue;
        if (kept.size() == MaxCaptionButtons)
            return false;
        kept << s;
    }
    for (const QString &s : kept) {
        auto b = std::make_unique<TDataSkinSysButton>();
        b->Name = s.toUpper();
        b->Action = r.integer(s, QStringLiteral("Action"), 0);
        b->Align = r.integer(s, QStringLiteral("Align"), 0);
        b->Xcoord = r.measure(s, QStringLiteral("Xcoord"), 0);
        b->Ycoord = r.measure(s, QStringLiteral("Ycoord"), 0);
        b->Visibility = r.integer(s, QStringLiteral("Visibility"), 0);
        b->Visibility1 = r.integer(s, QStringLiteral("Visibility1"), b->Action == SysButtonAction::None ? -1 : 0);
        b->CombineOp = r.integer(s, QStringLiteral("CombineOp"), -1);
        b->Frame = r.measure(s, QStringLiteral("frame"), 0);
        b->Bitmap = r.bitmap(s, QStringLiteral("ButtonImage"));
        if (b->Frame == 0) {
            if (b->Bitmap.isNull())
                b->Frame = WideButtonFrames;
            else
                b->Frame = (double(b->Bitmap.width()) / b->Bitmap.height() <= NarrowStripRatio && b->Action >= 0)
                               ? NarrowButtonFrames
                               : WideButtonFrames;
            if (SysButtonAction::showsWindowIcon(b->Action))
                b->Bitmap = QImage();
        }
        b->Frame = atLeastOne(b->Frame);
        c->SysButtons.push_back(std::move(b));
    }
    const QImage mdi = r.bitmap(QStringLiteral("MDICONTROLS"), QStringLiteral("Image"));
    for (int i = 0; i < MdiButtons; ++i) {
        auto b = std::make_unique<TDataSkinSysButton>();
        b->Name = QStringLiteral("MDICONTROLS");
        b->Action = SysButtonAction::MdiMinimize + i;
        b->Align = b->Visibility = b->Visibility1 = MdiPlacement;
        b->Frame = MdiButtonFrames;
        if (!mdi.isNull() && mdi.width() >= MdiStripImages) {
            const int w = mdi.width() / MdiStripImages;
            b->Bitmap = mdi.copy(MdiButtonFrames * i * w, 0, MdiButtonFrames * w, mdi.height());
            b->Xcoord = (MdiButtons - i) * (w + 4);
        }
        c->SysButtons.push_back(std::move(b));
    }
    return true;
}

// [Buttons]: push buttons, check boxes and radio buttons.
void readButtons(const SkinIniReader &r, TSkinContent *c)
{
    const QString s = QStringLiteral("Buttons");
    auto b = std::make_unique<TDataSkinButton>();
    b->Name = s;
    b->margins = r.margins(s);
    b->Trans = r.integer(s, QStringLiteral("Trans"), 0);
    b->Bitmap = r.bitmap(s, QStringLiteral("Bitmap"));
    b->Tile = r.integer(s, QStringLiteral("Tile"), 0);
    if (b->Tile > 1)
        b->Tile = 0;
    b->CheckButton = r.bitmap(s, QStringLiteral("CheckButton"));
    b->RadioButton = r.bitmap(s, QStringLiteral("RadioButton"));
    r.colours(*b, s);
    b->RadioButtonFrame = r.measure(s, QStringLiteral("RadioButtonFrame"), 0);
    b->CheckButtonFrame = r.measure(s, QStringLiteral("CheckButtonFrame"), 0);
    b->NormalColour2Given = r.has(s, QStringLiteral("NormalColour2"));
    b->MouseOverColour2Given = r.has(s, QStringLiteral("MouseOverColour2"));
    b->PressedColour2Given = r.has(s, QStringLiteral("PressedColour2"));
    c->Buttons = std::move(b);
}

// The caption text, from [Personality] and [Fonts].
void readTitle(const SkinIniReader &r, TSkinContent *c)
{
    const QString P = QStringLiteral("Personality");
    auto t = std::make_unique<TDataSkinTitle>();
    t->Name = QStringLiteral("Title");
    t->Bitmap = r.bitmap(P, QStringLiteral("TextBack"));
    t->margins =
        QMargins(r.measure(P, QStringLiteral("TextShift"), 0), r.measure(P, QStringLiteral("TextShiftVert"), 0),
                 r.measure(P, QStringLiteral("TextRightClip"), 0), 0);
    t->TextAlignment = r.integer(P, QStringLiteral("TextAlignment"), 0);
    t->Textbackground = r.integer(P, QStringLiteral("Textbackground"), 0);
    t->TXTBackleft = r.measure(P, QStringLiteral("TXTBackleft"), 0);
    t->TXTBackRight = r.measure(P, QStringLiteral("TXTBackRight"), 0);
    const QString F = QStringLiteral("Fonts");
    t->FontHeight = r.measure(F, QStringLiteral("FontHeight"), 14);
    auto rgb = [&](const char *prefix) {
        const int cr = r.integer(F, QLatin1String(prefix) + QLatin1Char('R'), -1);
        const int cg = r.integer(F, QLatin1String(prefix) + QLatin1Char('G'), -1);
        const int cb = r.integer(F, QLatin1String(prefix) + QLatin1Char('B'), -1);
        return cr >= 0 && cg >= 0 && cb >= 0 ? QColor(cr % 256, cg % 256, cb % 256) : QColor();
    };
    t->ActiveText = rgb("ActiveText");
    t->InActiveText = rgb("InActiveText");
    c->Title = std::move(t);
}

// [Progress] and [Progress.Chunk].
void readProgress(const SkinIniReader &r, TSkinContent *c)
{
    if (r.has(QStringLiteral("Progress"), QStringLiteral("Bitmap"))) {
        const QString s = QStringLiteral("Progress");
        auto b = std::make_unique<TDataSkinBorder>();
        b->Name = s;
        b->Bitmap = r.bitmap(s, QStringLiteral("Bitmap"));
        b->Style = r.integer(s, QStringLiteral("Style"), 0);
        b->margins = r.margins(s);
        b->Trans = r.integer(s, QStringLiteral("Trans"), 0);
        b->Tile = qMin(1, r.integer(s, QStringLiteral("Tile"), 0));
        c->Progress = std::move(b);
    }
    c->ProgressChunk = r.generic(QStringLiteral("Progress.Chunk"));
}

// The menu bar, from [Personality].
void readMenuBar(const SkinIniReader &r, TSkinContent *c)
{
    const QString P = QStringLiteral("Personality");
    if (r.has(P, QStringLiteral("menuBar"))) {
        auto m = std::make_unique<TDataSkinObject>();
        m->Name = P;
        m->Bitmap = r.bitmap(P, QStringLiteral("menuBar"));
        m->margins = QMargins(r.measure(P, QStringLiteral("TileLeftMenu"), 1), 0,
                              r.measure(P, QStringLiteral("TileRightMenu"), 1), 0);
        m->Tile = qMin(1, r.integer(P, QStringLiteral("TileMenu"), 1));
        c->MenuBar = std::move(m);
    }
}

// Group boxes, tabs, status bars, tool bars and the combo box's parts.
void readControlElements(const SkinIniReader &r, TSkinContent *c)
{
    c->GroupBoxEdge = r.generic(QStringLiteral("GroupBoxEdge"));
    c->GroupBox = r.generic<TDataSkinBoxLabel>(QStringLiteral("GroupBox"), false);
    if (c->GroupBox) {
        const QString s = QStringLiteral("GroupBox");
        c->GroupBox->BackgroundAlignment = r.integer(s, QStringLiteral("BackgroundAlignment"), 0);
        c->GroupBox->BackgroundLeftShift = r.measure(s, QStringLiteral("BackgroundLeftShift"), 0);
        c->GroupBox->BackgroundRightShift = r.measure(s, QStringLiteral("BackgroundRightShift"), 0);
    }
    c->Tabs = withSecond(r, QStringLiteral("Tabs"), QStringLiteral("Border"));
    c->StatusBarEdges = r.generic(QStringLiteral("StatusBarEdges"));
    c->TabPane = r.generic(QStringLiteral("Tab.Pane"));
    if (c->TabPane) {
        QMargins &m = c->TabPane->margins;
        m = QMargins(qMin(4, m.left()), qMin(4, m.top()), qMin(4, m.right()), qMin(4, m.bottom()));
    }
    c->ToolBars = r.generic(QStringLiteral("ToolBars"));
    c->ComboButton = withSecond(r, QStringLiteral("ComboButton"), QStringLiteral("****"));
    c->SunkEdge = r.generic(QStringLiteral("SunkEdge"));
    if (c->ComboButton && !c->ComboButton->Bitmap.isNull()) {
        QImage mirrored = c->ComboButton->Bitmap.convertToFormat(QImage::Format_RGB32);
        MirrorHorizontal(mirrored);
        c->ComboButton->Bitmap2 = mirrored;
    }
}

// Extra images, headers, menus, scroll bars, track bars and up-downs; our own track images where the skin has none.
void readScrollAndTrackElements(const SkinIniReader &r, TSkinContent *c)
{
    c->ExtraImages = r.generic(QStringLiteral("ExtraImages"));
    c->Headerbar = r.generic(QStringLiteral("Headerbar"));
    c->MenuItem = r.generic(QStringLiteral("MenuItem"));
    c->MenuBackground = r.generic(QStringLiteral("MenuBackground"));
    c->Scrollbar = r.generic(QStringLiteral("Scrollbar"));
    c->HorzScroll = r.generic(QStringLiteral("HorzScroll"));
    c->VertScroll = r.generic(QStringLiteral("VertScroll"));
    c->HorzScrollThumb = r.generic(QStringLiteral("HorzScrollThumb"));
    c->VertScrollThumb = r.generic(QStringLiteral("VertScrollThumb"));
    c->ThumbHorz = r.generic(QStringLiteral("Trackbar.ThumbHorz"));
    c->ThumbVert = r.generic(QStringLiteral("Trackbar.ThumbVert"));
    c->ThumbLeft = r.generic(QStringLiteral("Trackbar.ThumbLeft"));
    c->ThumbRight = r.generic(QStringLiteral("Trackbar.ThumbRight"));
    c->ThumbUp = r.generic(QStringLiteral("Trackbar.ThumbUp"));
    c->ThumbDown = r.generic(QStringLiteral("Trackbar.ThumbDown"));
    c->UpDownHorz = withSecond(r, QStringLiteral("UpDown.Horz"), QStringLiteral("GlyphImage"));
    c->UpDownVert = withSecond(r, QStringLiteral("UpDown.Vert"), QStringLiteral("GlyphImage"));
    c->Track = r.generic(QStringLiteral("Track"));
    if (!c->Track)
        c->Track = fromResource("TRACK", QStringLiteral("Track"));
    c->TrackVert = r.generic(QStringLiteral("TRACKVERT"));
    if (!c->TrackVert)
        c->TrackVert = fromResource("TRACKVERT", QStringLiteral("TRACKVERT"));
}

// What follows from the elements read: frame counts, the combo box's images, the frame colour and the tool bar's
// gradient.
void deriveDefaults(const SkinIniReader &r, TSkinContent *c)
{
    const TSkinColours &k = c->Colours;
    // Frame counts, whatever the INI says.
    const int headerFrames = c->Headerbar ? c->Headerbar->Frame : 0;
    c->Buttons->Frame = 5;
    c->Title->Frame = 2;
    if (c->Progress)
        c->Progress->Frame = c->Progress->Style != 0 ? 1 : 2;
    setFrames(c->MenuBar, 2);
    setFrames(c->GroupBoxEdge, 2);
    setFrames(c->ToolBars, 5);
    setFrames(c->Tabs, 5);
    setFrames(c->TabPane, 1);
    setFrames(c->StatusBarEdges, 3);
    setFrames(c->GroupBox, 1);
    setFrames(c->ComboButton, 4);
    setFrames(c->SunkEdge, 4);
    setFrames(c->ExtraImages, 5);
    if (c->Headerbar && headerFrames == 0)
        c->Headerbar->Frame = 5;
    setFrames(c->MenuItem, 5);
    setFrames(c->MenuBackground, 1);
    setFrames(c->Scrollbar, 23);
    setFrames(c->HorzScroll, 4);
    setFrames(c->VertScroll, 4);
    setFrames(c->UpDownHorz, 8);
    setFrames(c->UpDownVert, 8);
    for (auto *t : {&c->ThumbHorz, &c->ThumbVert, &c->ThumbLeft, &c->ThumbRight, &c->ThumbUp, &c->ThumbDown})
        setFrames(*t, 5);
    setFrames(c->HorzScrollThumb,
              atLeastOne(r.measure(QStringLiteral("HorzScrollThumb"), QStringLiteral("FrameCount"), 3)));
    setFrames(c->VertScrollThumb,
              atLeastOne(r.measure(QStringLiteral("VertScrollThumb"), QStringLiteral("FrameCount"), 3)));
    auto derived = [](const QImage &img) {
        if (img.isNull())
            return 4;
        return qMax(4, img.width() / (img.height() < 16 ? 13 : 16));
    };
    if (c->Buttons->RadioButtonFrame <= 0)
        c->Buttons->RadioButtonFrame = derived(c->Buttons->RadioButton);
    if (c->Buttons->CheckButtonFrame <= 0)
        c->Buttons->CheckButtonFrame = derived(c->Buttons->CheckButton);
    for (auto *o : {&c->ProgressChunk, &c->Headerbar, &c->Track, &c->TrackVert}) {
        if (*o)
            (*o)->Frame = atLeastOne((*o)->Frame);
    }

    // Combo-box images: the sunk edge and the button drawn together in cells.
    if (c->SunkEdge && c->ComboButton) {
        const int b = scrollBarExtent() + 2;
        const int frames = c->SunkEdge->Frame;
        QImage strip(50 * frames, 21, QImage::Format_RGB32);
        strip.fill(QColor(255, 0, 255));
        {
            QPainter p(&strip);
            for (int f = 1; f <= frames; ++f) {
                const QRect cell(50 * (f - 1), 0, 50, 21);
                const TDataSkinObject &se = *c->SunkEdge;
                DrawSkinFrame(p, cell, se.Bitmap, false, se.Tile, false, se.Frame, f, se.margins);
                const QRect right(cell.right() - b + 1, 0, b, 21);
                const TDataSkinBorder &cb = *c->ComboButton;
                DrawSkinFrame(p, right, cb.Bitmap, false, cb.Tile, cb.Trans, cb.Frame, f, cb.margins);
                if (c->ExtraImages) {
                    const TDataSkinObject &ex = *c->ExtraImages;
                    DrawSkinFrame(p, right, ex.Bitmap, false, ex.Tile, ex.Trans, ex.Frame, f, ex.margins);
                }
                p.fillRect(QRect(cell.left() + 2, 2, 47 - b, 16), QColor(255, 0, 255));
            }
        }
        c->ComboButton->Bitmap = strip;
        c->ComboButton->Style = 2;
        c->ComboButton->margins = QMargins(2, c->SunkEdge->margins.top(), b + 2, c->SunkEdge->margins.bottom());
        QImage mirrored = strip;
        MirrorHorizontal(mirrored);
        c->SunkEdge->Bitmap = mirrored;
        c->SunkEdge->margins = QMargins(b + 2, c->SunkEdge->margins.top(), 2, c->SunkEdge->margins.bottom());
    }

    // The combo arrow.
    if (c->ComboButton) {
        auto arrow = std::make_unique<TDataSkinObject>();
        arrow->Name = QStringLiteral("ComboxArrow");
        if (c->SunkEdge && c->ComboButton->Style == 2) {
            const int frames = c->SunkEdge->Frame;
            const QImage &strip = c->ComboButton->Bitmap;
            const int cellWidth = strip.width() / frames;
            QImage squares(17 * frames, 17, QImage::Format_RGB32);
            squares.fill(QColor(255, 0, 255));
            QPainter p(&squares);
            for (int f = 0; f < frames; ++f) {
                const int right = (f + 1) * cellWidth;
                p.drawImage(QPoint(17 * f, 0), strip, QRect(right - 19, 2, 17, 17));
            }
            p.end();
            arrow->Bitmap = squares;
            arrow->Frame = frames;
        } else if (!c->SunkEdge) {
            QImage copy = c->ComboButton->Bitmap;
            if (!copy.isNull())
                ReplaceKeyColor(copy, k.ButtonFace);
            arrow->Bitmap = copy;
            arrow->Frame = c->ComboButton->Frame;
        }
        if (!arrow->Bitmap.isNull())
            c->ComboxArrow = std::move(arrow);
    }

    // The frame colour, then the toolbar's gradient that follows it.
    const TDataSkinBorder &top = *c->Top;
    if (!top.Bitmap.isNull() && top.Bitmap.width() > 0) {
        const int y = (top.Bitmap.height() / atLeastOne(top.Frame)) / 3;
        c->FrameColour = QColor(top.Bitmap.pixel(top.Bitmap.width() / 3, qBound(0, y, top.Bitmap.height() - 1)));
    } else {
        c->FrameColour = k.ButtonFace;
    }
    if (!c->Toolbar) {
        const QColor base = c->FrameColour;
        QColor c1 = Blend(QColor(0x80, 0x80, 0x80), base, 150);
        const QColor c2 = Blend(k.ButtonFace, Qt::white, 150);
        const int s = ColorSaturation(base);
        if (s > 110)
            c1 = Blend(base, Qt::white, (225 - s) * 25 / 140 + 50);
        auto t = std::make_unique<TDataSkinObject>();
        t->Name = QStringLiteral("Toolbar");
        t->Bitmap = QImage(10, 40, QImage::Format_RGB32);
        QPainter p(&t->Bitmap);
        GradientFill(p, QRect(0, 0, 10, 40), c2, true, c1);
        p.end();
        t->Frame = 1;
        c->Toolbar = std::move(t);
    }
}

} // namespace

TSkinData::TSkinData(QObject *parent) : QObject(parent), m_content(std::make_shared<TSkinContent>())
{
    for (int t = xcMainMenu; t <= xcSystemMenu; ++t) {
        if (t != xcMenuItem)
            m_skinControls |= skinControl(TSkinControlType(t));
    }
    m_skin3rd = defaultSkin3rd();
    m_content->Left = std::make_unique<TDataSkinBorder>();
    m_content->Right = std::make_unique<TDataSkinBorder>();
    m_content->Top = std::make_unique<TDataSkinBorder>();
    m_content->Bottom = std::make_unique<TDataSkinBorder>();
    m_content->Left->Name = QStringLiteral("Left");
    m_content->Right->Name = QStringLiteral("Right");
    m_content->Top->Name = QStringLiteral("Top");
    m_content->Bottom->Name = QStringLiteral("Bottom");
    m_content->Title = std::make_unique<TDataSkinTitle>();
    m_content->Buttons = std::make_unique<TDataSkinButton>();
    makeMenuGlyphs();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_maximizedSize = screen->availableGeometry().size();
}

TSkinData::~TSkinData()
{
    emit leaving();
}

QStringList TSkinData::defaultSkin3rd()
{
    // The mapping of other libraries' controls to a painter kind; these are
    // the lines we know of, in their order.
    return {QStringLiteral("TCategoryButtons=scrollbar"), QStringLiteral("TPngSpeedbutton=pngspeedbutton"),
            QStringLiteral("TPngBitBtn=pngbitbtn"),       QStringLiteral("TComboboxex=combobox"),
            QStringLiteral("THTMLViewer=scrollbar"),      QStringLiteral("TControlBar=Panel"),
            QStringLiteral("TDBCheckboxEh=Checkbox"),     QStringLiteral("TLMDFontSizeCombobox=combobox"),
            QStringLiteral("TWWDBCombobox=Combobox"),     QStringLiteral("TOVCDBNUMERICFIELD=Edit")};
}

void TSkinData::makeMenuGlyphs()
{
    m_menuGlyphs.clear();
    const QImage strip = decodeBmp(SkinAssets::resource("MORBANEMENU"));
    for (int x = 0; x + 16 <= strip.width(); x += 16) {
        QImage glyph = strip.copy(x, 0, 16, qMin(16, strip.height())).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < glyph.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(glyph.scanLine(y));
            for (int i = 0; i < glyph.width(); ++i) {
                if ((line[i] & 0xFFFFFF) == 0xFFFFFF)
                    line[i] = 0;
            }
        }
        m_menuGlyphs << glyph;
    }
}

TSkinData::Parse TSkinData::LoadSkin(const QByteArray &skn, std::unique_ptr<TSkinContent> &out) const
{
    TSkinReader reader;
    // Only the members the INI text names are unpacked, each bounded by what
    // the skin can use of it.
    switch (reader.ReadSkin(skn, bitmapsNamedBy)) {
    case TSkinReader::Status::Ok:
        break;
    case TSkinReader::Status::OlderVersion:
        return Parse::OlderVersion;
    case TSkinReader::Status::Damaged:
        return Parse::Damaged;
    }
    QString iniName;
    TQuickIni ini;
    if (!ini.LoadFromStream(reader.ExtractFileLike(QString::fromLatin1(TSkinReader::IniFragment), iniName)))
        return Parse::Damaged;

    auto c = std::make_unique<TSkinContent>();
    const QStringList sections = ini.ReadSections();
    c->SkinName = ini.ReadString(QStringLiteral("TitlebarSkin"), QStringLiteral("SkinName"), QString());
    // Colours first: the elements' text colours default to ButtonText.
    readColours(ini, sections, c.get());
    const SkinIniReader r(ini, reader, c->Colours.ButtonText);
    readBorders(r, c.get());
    if (!readCaptionButtons(r, sections, c.get()))
        return Parse::Damaged;
    readButtons(r, c.get());
    readTitle(r, c.get());
    readProgress(r, c.get());
    readMenuBar(r, c.get());
    readControlElements(r, c.get());
    readScrollAndTrackElements(r, c.get());
    if (r.overBudget())
        return Parse::Damaged;
    deriveDefaults(r, c.get());
    out = std::move(c);
    return Parse::Ok;
}

bool TSkinData::takeStream(const QByteArray &skn, const QString &source)
{
    std::unique_ptr<TSkinContent> parsed;
    m_parsing = true;
    const Parse result = LoadSkin(skn, parsed);
    if (result == Parse::Ok) {
        m_content = std::move(parsed);
        m_stream = skn;
        m_builtIn.clear();
        m_parsing = false;
        return true;
    }
    // The built-in skin still waiting is the skin in use.
    if (!m_builtIn.isEmpty()) {
        std::unique_ptr<TSkinContent> builtIn;
        if (LoadSkin(m_builtIn, builtIn) == Parse::Ok) {
            m_content = std::move(builtIn);
            m_stream = m_builtIn;
        }
        m_builtIn.clear();
    }
    // An older skin: the reader has said so; the flag stays set until a good
    // skin comes.
    if (result == Parse::OlderVersion)
        return false;
    // Damage never costs the skin in use.
    m_parsing = m_stream.isEmpty();
    Desktop::messageBox(nullptr, QString::fromUtf8(DamagedSkin).arg(source), QString(), Desktop::Buttons::Ok,
                        Desktop::Icon::Error);
    return false;
}

bool TSkinData::setSkinStream(const QByteArray &skn)
{
    if (!takeStream(skn, BuiltInSource))
        return false;
    // Windows and controls already skinned with this component show the new skin at once.
    if (m_loaded)
        emit skinStreamTaken();
    return true;
}

void TSkinData::setBuiltInSkinStream(const QByteArray &skn)
{
    m_builtIn = skn;
}

void TSkinData::takeBuiltIn() const
{
    if (m_builtIn.isEmpty())
        return;
    // Reading the skin parses it: the object itself is never const.
    auto *self = const_cast<TSkinData *>(this);
    self->takeStream(std::exchange(self->m_builtIn, QByteArray()), BuiltInSource);
}

bool TSkinData::readSkinStreamProperty(const QByteArray &property)
{
    if (property.size() < 4)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(property.constData());
    const quint32 n = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    if (n < 1 || qint64(n) > property.size() - 4)
        return false;
    return setSkinStream(property.mid(4, qsizetype(n)));
}

QByteArray TSkinData::writeSkinStreamProperty() const
{
    QByteArray out;
    takeBuiltIn();
    const quint32 n = quint32(m_stream.size());
    for (int i = 0; i < 4; ++i)
        out.append(char((n >> (8 * i)) & 0xFF));
    return out + m_stream;
}

bool TSkinData::setSkinFile(const QString &path)
{
    m_skinFile = path;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QFile f(path);
    if (!QFileInfo(path).isFile() || f.size() > MaxSkinFileSize || !f.open(QIODevice::ReadOnly)) {
        Desktop::messageBox(nullptr, QString::fromUtf8(UnreadableSkin).arg(path), QString(), Desktop::Buttons::Ok,
                            Desktop::Icon::Error);
        return false;
    }
    const QByteArray bytes = readAtMost(f, f.size(), MaxSkinFileSize);
    if (!takeStream(bytes, path))
        return false;
    ApplySkin();
    return true;
}

void TSkinData::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (m_loading || (m_formType != sfMainform && m_formType != sfOnlyThisForm))
        return;
    // On needs a parsed skin; without one the switch waits for it.
    if (active && isParsing())
        return;
    emit activeSwitched(active);
}

void TSkinData::Loaded()
{
    m_loading = false;
    m_loaded = true;
    m_captionFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    if (m_formType == sfMainform) {
        // Active without a parsed skin cannot be: it is switched on again once one is.
        if (m_active && isParsing())
            m_active = false;
        if (m_skinControls & skinControl(xcMainMenu))
            m_skinControls &= ~skinControl(xcMenuItem);
        else
            m_skinControls &= ~skinControl(xcSystemMenu);
        // The application's small icon on magenta, the key colour.
        m_smallIcon = QImage(16, 16, QImage::Format_RGB32);
        m_smallIcon.fill(QColor(255, 0, 255));
        const QIcon icon = QApplication::windowIcon();
        if (!icon.isNull()) {
            QPainter p(&m_smallIcon);
            icon.paint(&p, m_smallIcon.rect());
        }
    }
    // The manager (made if there is none) listens from now on, and takes up
    // what the component already is: switched on, or the skin of one window.
    TSkinManage::instance()->add(this);
}

void TSkinData::ApplySkin()
{
    if (!m_loaded)
        Loaded();
    emit skinApplied();
}

bool TSkinData::DoFormSkin(const QString &className) const
{
    bool skin = true;
    if (isSignalConnected(QMetaMethod::fromSignal(&TSkinData::OnFormSkin))) {
        emit const_cast<TSkinData *>(this)->OnFormSkin(const_cast<TSkinData *>(this), className, skin);
        return skin;
    }
    if (className == QLatin1String("SysMonthCal32"))
        return false;
    if ((m_skinControls & skinControl(xcFastReport)) && className.startsWith(QLatin1String("Tfr")))
        return false;
    return skin;
}

void TSkinData::DoSkinChanged()
{
    emit OnSkinChanged();
}
