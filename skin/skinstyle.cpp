/*
 * Acts as a proxy style over Fusion that decides at polish time which skin kind each widget gets
 * and keeps that choice in m_states. The choice is asked, in order, of the skin's OnSkinControl
 * signal, the widget's disable tag, the skin's Skin3rd class lines and finally the Qt classes the
 * widget derives from. Each entry also records hover, press, focus, whether painting is on, and
 * the palette, auto-fill and hover attribute to put back on detach. Drawing, metrics and geometry
 * then go to this file's own menu and menu-bar painting, to SkinButtonPainter, to
 * SkinControlPainters, and otherwise to the base style. `install` and `remove` swap the
 * application style; `reskin` detaches and attaches every widget again after the skin data
 * changes.
 */
#include "skinstyle.h"

#include "skinbuttons.h"
#include "skincontrolpainters.h"
#include "skindata.h"
#include "skindraw.h"
#include "skinelements.h"
#include "skinform.h"
#include "skinmanager.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// The style the application had before the skin's, put back by `remove`.
QString &savedStyleName()
{
    // Static so that the name outlives the style objects that QApplication replaces and deletes.
    static QString name;
    return name;
}

// Width of the popup border cut from the MenuBackground image; also reported as PM_MenuPanelWidth,
// so items sit inside it.
constexpr int MenuFrame = 3;
constexpr int GlyphSize = 16;
// Kind words longer than this are cut, so an overlong word matches nothing in `kindOfWord`.
constexpr int MaxKindWord = 50;

bool has(const TSkinData *data, TSkinControlType type)
{
    return data->SkinControls() & skinControl(type);
}

// The kind words of the `Skin3rd` lines; a word not known, or whose bit is
// clear, leaves the control unskinned.
SkinKind kindOfWord(const QString &word, const TSkinData *data)
{
    // Marks a word that no control bit gates.
    constexpr int NoBit = -1;
    struct Word
    {
        const char *word;
        int bit;
        SkinKind kind;
    };
    // clang-format off
    static const Word words[] = {
        {"combobox",       xcCombo,       SkinKind::Combo},
        {"comboboxex",     xcCombo,       SkinKind::Combo},
        {"edit",           xcEdit,        SkinKind::Edit},
        {"radiobutton",    xcRadioButton, SkinKind::RadioButton},
        {"panel",          xcPanel,       SkinKind::Panel},
        {"trackbar",       xcButton,      SkinKind::TrackBar},
        {"button",         xcButton,      SkinKind::Button},
        {"datetimepicker", xcCombo,       SkinKind::DateTime},
        {"bitbtn",         xcButton,      SkinKind::Button},
        {"pngbitbtn",      xcButton,      SkinKind::Button},
        {"pngspeedbutton", xcButton,      SkinKind::SpeedButton},
        {"menubtn",        xcButton,      SkinKind::Button},
        {"speedbutton",    xcSpeedButton, SkinKind::SpeedButton},
        {"tab",            xcTab,         SkinKind::Tab},
        {"progress",       xcProgress,    SkinKind::Progress},
        {"scrollbar",      xcScrollbar,   SkinKind::ScrollBar},
        {"singlescrollbar", xcScrollbar,  SkinKind::ScrollBar},
        {"groupbox",       xcGroupBox,    SkinKind::GroupBox},
        {"advpagecontrol", xcTab,         SkinKind::Tab},
        {"radiogroup",     xcGroupBox,    SkinKind::GroupBox},
        {"checkgroup",     xcPanel,       SkinKind::GroupBox},
        {"checkbox",       xcCheckBox,    SkinKind::CheckBox},
        // No painter of their own: the children are mapped, and those of an
        // embedding control get the skin's scroll bars (`embedsScrollBars`).
        {"embedscrollbar", xcScrollbar,   SkinKind::None},
        {"container",      NoBit,         SkinKind::None},
    };
    // clang-format on
    for (const Word &w : words) {
        // `word` arrives lowered, and the match is exact, so "comboboxex" matches only its own row
        // and never "combobox".
        if (word != QLatin1String(w.word))
            continue;
        if (w.bit != NoBit && !has(data, TSkinControlType(w.bit)))
            return SkinKind::None;
        // A check group's frame is a group box, under that bit as well.
        if (word == QLatin1String("checkgroup") && !has(data, xcGroupBox))
            return SkinKind::None;
        // A tab kind also needs the skin's Tabs element; without it the control keeps its own
        // look.
        if (w.kind == SkinKind::Tab && !data->content().Tabs)
            return SkinKind::None;
        return w.kind;
    }
    return SkinKind::None;
}

// Which menu a popup is: the skinned system menu (its tag), a menu of a menu
// bar or one opened from such a menu, or any other popup menu.
enum class MenuKind { Popup, Bar, System };
constexpr int SystemMenuTag = 33333;

// Walks up at most 32 levels, through the parent widget or through any widget that holds the
// menu's action, and answers Bar as soon as a menu bar turns up. The cap ends the walk if menus
// hold each other's actions in a loop.
MenuKind menuKind(const QMenu *menu)
{
    if (menu->property(SkinTags::Property).toInt() == SystemMenuTag)
        return MenuKind::System;
    for (int depth = 0; menu && depth < 32; ++depth) {
        if (qobject_cast<const QMenuBar *>(menu->parentWidget()))
            return MenuKind::Bar;
        const QMenu *from = qobject_cast<const QMenu *>(menu->parentWidget());
        for (const QObject *o : menu->menuAction()->associatedObjects()) {
            if (qobject_cast<const QMenuBar *>(o))
                return MenuKind::Bar;
            // When the parent widget is not a menu, the first menu that holds this menu's action
            // is the next step up.
            if (!from)
                from = qobject_cast<const QMenu *>(o);
        }
        menu = from;
    }
    return MenuKind::Popup;
}

bool hasDisableTag(const QWidget *control, const TSkinData *data)
{
    const int tag = control->property(SkinTags::Property).toInt();
    // A tag of 0 (no property) never matches the skin's DisableTag, so a skin whose DisableTag is
    // 0 leaves every untagged control skinned.
    return tag == SkinTags::Disable || (tag != 0 && tag == data->DisableTag());
}

// The kind word of the `Skin3rd` line of `control`'s class, lowered and cut
// to its length; null when no line names the class.
QString lineWord(const QWidget *control, const TSkinData *data)
{
    // Asked for every control skinned: the lines are matched in place, not lowered whole.
    const QString key = QString::fromLatin1(control->metaObject()->className()) + QLatin1Char('=');
    for (const QString &line : data->Skin3rd()) {
        // The first line that starts with "ClassName=" (any case) wins, even if a later line names
        // the class too.
        if (line.startsWith(key, Qt::CaseInsensitive)) {
            QString word = line.mid(key.size()).left(MaxKindWord).toLower();
            // Non-null even when nothing follows the '=', so an empty word still counts as a line
            // for the class: `kindOfWord` then gives None and the class rules in SkinMapControl
            // are never reached.
            return word.isNull() ? QString(QLatin1String("")) : word;
        }
    }
    return QString();
}

// A control whose parent embeds its scroll bars gets the skin's scroll bars
// when it scrolls, whatever its own class would give it.
bool embedsScrollBars(const QWidget *parent, const TSkinData *data)
{
    return parent && lineWord(parent, data) == QLatin1String("embedscrollbar");
}

} // namespace

bool SkinTagDisabled(const QWidget *control, const TSkinData *data)
{
    if (hasDisableTag(control, data))
        return true;
    // A radio or check group that is kept unskinned keeps its buttons so.
    const QWidget *group = control->parentWidget();
    if (!group || !hasDisableTag(group, data))
        return false;
    // Matched as a lowered substring, so any class name holding "radiogroup" or "checkgroup"
    // counts.
    const QString groupClass = QString::fromLatin1(group->metaObject()->className()).toLower();
    return groupClass.contains(QLatin1String("radiogroup")) || groupClass.contains(QLatin1String("checkgroup"));
}

// The order of the tests decides: disable tags, then scroll areas under an embedding parent, check
// boxes of a check group, the class's own Skin3rd line, menus, tool buttons in tool and tab bars,
// bitmap buttons, and finally the derivation table.
SkinKind SkinMapControl(const QWidget *control, const TSkinData *data)
{
    if (!control || !data)
        return SkinKind::None;
    if (SkinTagDisabled(control, data))
        return SkinKind::None;
    const QString className = QString::fromLatin1(control->metaObject()->className());

    // Such a scroll area skips its own Skin3rd line entirely.
    if (qobject_cast<const QAbstractScrollArea *>(control) && embedsScrollBars(control->parentWidget(), data))
        return has(data, xcScrollbar) ? SkinKind::ScrollBar : SkinKind::None;
    // A check group skins its check boxes itself, under the radio-button
    // bit (and its own panel bit), whatever the check-box bit says.
    if (qobject_cast<const QCheckBox *>(control) && control->parentWidget() &&
        lineWord(control->parentWidget(), data) == QLatin1String("checkgroup"))
        return has(data, xcPanel) && has(data, xcRadioButton) ? SkinKind::CheckBox : SkinKind::None;
    // Any Skin3rd line decides, even one with an unknown word: that gives None, and the derivation
    // rules below are not tried.
    if (const QString word = lineWord(control, data); !word.isNull())
        return kindOfWord(word, data);

    // From here a class is known by what it derives from, so that our own
    // buttons, fields and rich edits are skinned as the controls they extend;
    // painted controls that extend none of them keep their own look.
    if (qobject_cast<const QMenuBar *>(control))
        return has(data, xcMainMenu) ? SkinKind::MenuBar : SkinKind::None;
    if (const auto *menu = qobject_cast<const QMenu *>(control)) {
        bool gate = false;
        switch (menuKind(menu)) {
        case MenuKind::System:
            gate = has(data, xcSystemMenu);
            break;
        case MenuKind::Bar:
            // A menu-bar menu is skinned under either the main-menu bit or the menu-item bit.
            gate = has(data, xcMainMenu) || has(data, xcMenuItem);
            break;
        case MenuKind::Popup:
            gate = has(data, xcPopupMenu);
            break;
        }
        return gate ? SkinKind::PopupMenu : SkinKind::None;
    }

    // A tool bar draws its own buttons.
    if (qobject_cast<const QToolButton *>(control) && qobject_cast<const QToolBar *>(control->parentWidget()))
        return has(data, xcToolbar) ? SkinKind::Toolbar : SkinKind::None;
    // A tab bar's scroll arrows are an up-down control, painted with its tabs.
    if (qobject_cast<const QToolButton *>(control) && qobject_cast<const QTabBar *>(control->parentWidget()))
        return has(data, xcTab) && data->content().Tabs ? SkinKind::UpDown : SkinKind::None;

    // One rule of the derivation table: whether the control is of that class, the bit that gates
    // it, the kind it gets.
    struct Row
    {
        bool matches;
        TSkinControlType bit;
        SkinKind kind;
    };
    // A bitmap button is under its own bit; without it it stays as it is,
    // even where push buttons are skinned.
    if (control->inherits("TBouton"))
        return has(data, xcBitBtn) ? SkinKind::Button : SkinKind::None;

    const bool tabs = data->content().Tabs != nullptr;
    // clang-format off
    const Row rows[] = {
        {tabs && (qobject_cast<const QTabBar *>(control) || qobject_cast<const QTabWidget *>(control)),
                                                                    xcTab,         SkinKind::Tab},
        {qobject_cast<const QCheckBox *>(control) != nullptr,       xcCheckBox,    SkinKind::CheckBox},
        {qobject_cast<const QRadioButton *>(control) != nullptr,    xcRadioButton, SkinKind::RadioButton},
        {qobject_cast<const QDateTimeEdit *>(control) != nullptr,   xcCombo,       SkinKind::DateTime},
        {qobject_cast<const QAbstractSpinBox *>(control) != nullptr, xcSpin,       SkinKind::UpDown},
        {qobject_cast<const QGroupBox *>(control) != nullptr,       xcPanel,       SkinKind::GroupBox},
        {qobject_cast<const QToolBar *>(control) != nullptr,        xcToolbar,     SkinKind::Toolbar},
        {qobject_cast<const QStatusBar *>(control) != nullptr,      xcStatusBar,   SkinKind::StatusBar},
        {qobject_cast<const QProgressBar *>(control) != nullptr,    xcProgress,    SkinKind::Progress},
        {qobject_cast<const QScrollBar *>(control) != nullptr,      xcScrollbar,   SkinKind::ScrollBar},
        {qobject_cast<const QSlider *>(control) != nullptr,         xcTrackBar,    SkinKind::TrackBar},
        {qobject_cast<const QToolButton *>(control) != nullptr,     xcSpeedButton, SkinKind::SpeedButton},
        {qobject_cast<const QPushButton *>(control) != nullptr,     xcButton,      SkinKind::Button},
        {qobject_cast<const QComboBox *>(control) != nullptr,       xcCombo,       SkinKind::Combo},
        {qobject_cast<const QLineEdit *>(control) != nullptr,       xcEdit,        SkinKind::Edit},
        {qobject_cast<const QHeaderView *>(control) != nullptr,     xcScrollbar,   SkinKind::Header},
        {qobject_cast<const QAbstractScrollArea *>(control) != nullptr, xcScrollbar, SkinKind::ScrollBar},
        {className == QLatin1String("QFrame"),                      xcPanel,       SkinKind::Panel},
    };
    // clang-format on
    for (const Row &row : rows) {
        // The first row that both matches and has its bit set wins; a matching row whose bit is
        // clear lets later rows try. A QDateTimeEdit is also a QAbstractSpinBox, so with the combo
        // bit clear and the spin bit set it becomes UpDown.
        if (row.matches && has(data, row.bit))
            return row.kind;
    }
    return SkinKind::None;
}

// QProxyStyle takes ownership of the Fusion base style it is built on.
SkinStyle::SkinStyle(TSkinData *data) : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_data(data)
{
    setObjectName(QStringLiteral("SkinStyle"));
}

SkinStyle::~SkinStyle() = default;

SkinStyle *SkinStyle::current()
{
    // Null whenever the application style is not a SkinStyle.
    return qobject_cast<SkinStyle *>(QApplication::style());
}

void SkinStyle::install(TSkinData *data)
{
    // Installing the same data again does nothing. The old style's name is saved only when no
    // SkinStyle is current, so a second install never records "SkinStyle" as the one to go back
    // to.
    SkinStyle *now = current();
    if (now && now->skinData() == data)
        return;
    if (!now)
        savedStyleName() = QApplication::style()->name();
    // QApplication owns the new style and deletes the one it replaces.
    QApplication::setStyle(new SkinStyle(data));
}

void SkinStyle::remove()
{
    if (!current())
        return;
    QStyle *back = QStyleFactory::create(savedStyleName());
    // Fusion when the saved name creates no style.
    QApplication::setStyle(back ? back : QStyleFactory::create(QStringLiteral("Fusion")));
}

const SkinControlState *SkinStyle::state(const QWidget *control) const
{
    const auto it = m_states.constFind(control);
    // The pointer points into m_states and is good only until an entry is added or removed.
    return it == m_states.constEnd() ? nullptr : &it.value();
}

void SkinStyle::setPainting(QWidget *control, bool on)
{
    auto it = m_states.find(control);
    // Widgets that are not attached are ignored; a repaint is asked for only when the flag really
    // changes.
    if (it == m_states.end() || it->paintOn == on)
        return;
    it->paintOn = on;
    control->update();
}

void SkinStyle::polish(QWidget *widget)
{
    // Read before the base polish, which can set WA_Hover itself; detach puts back this earlier
    // value.
    const bool hadHover = widget->testAttribute(Qt::WA_Hover);
    QProxyStyle::polish(widget);
    attachControl(widget, hadHover);
}

void SkinStyle::attachControl(QWidget *widget, bool hadHover)
{
    // Attaching twice is a no-op, and a widget that gets no kind is never tracked.
    if (!m_data || m_states.contains(widget))
        return;
    const SkinKind kind = askedKind(widget);
    if (kind == SkinKind::None)
        return;
    SkinControlState s;
    s.kind = kind;
    const int tag = widget->property(SkinTags::Property).toInt();
    s.parentBackground = tag == SkinTags::ParentBackground;
    s.tabCloseBox = tag == SkinTags::TabCloseBox;
    s.hadHover = hadHover;
    s.focus = widget->hasFocus();
    // Only a real QToolBar takes the face colour; a tool button of kind Toolbar keeps its palette.
    if (kind == SkinKind::Panel || kind == SkinKind::StatusBar ||
        (kind == SkinKind::Toolbar && qobject_cast<QToolBar *>(widget)))
        applyFaceColour(widget, s);
    m_states.insert(widget, s);
    // Set so that the filter receives hover events; `detachControl` restores the earlier value.
    widget->setAttribute(Qt::WA_Hover, true);
    widget->installEventFilter(this);
    // The widget pointer serves only as the key: by the time the entry is removed the widget is
    // being destroyed.
    connect(widget, &QObject::destroyed, this, [this, widget] { m_states.remove(widget); });
    // Told after the entry exists, so the painters can see the new state.
    SkinControlPainters::attached(widget);
}

SkinKind SkinStyle::askedKind(QWidget *widget) const
{
    // A disable tag wins even over an answer from OnSkinControl.
    if (SkinTagDisabled(widget, m_data))
        return SkinKind::None;
    QWidget *window = widget->window();
    QObject *formSkin = TSkinManage::exists() ? TSkinManage::instance()->FindForm(window) : nullptr;
    SkinKind kind = SkinKind::None;
    bool answered = false;
    // A slot that sets `answered` picks the kind as given, None included; otherwise the class
    // mapping decides. The class name arrives upper-cased, along with the window's form skin or
    // null.
    emit m_data->OnSkinControl(formSkin, window, widget,
                               QString::fromLatin1(widget->metaObject()->className()).toUpper(), kind, answered);
    return answered ? kind : SkinMapControl(widget, m_data);
}

bool SkinStyle::detachControl(QWidget *widget)
{
    const auto it = m_states.constFind(widget);
    if (it == m_states.constEnd())
        return false;
    const bool hadHover = it->hadHover;
    // Palette and auto-fill are put back only when `applyFaceColour` changed them. A widget that
    // had no palette of its own gets QPalette() again, so it goes back to inheriting.
    if (it->faceColour) {
        widget->setAutoFillBackground(it->hadAutoFill);
        if (it->hadOwnPalette)
            widget->setPalette(it->savedPalette);
        else
            widget->setPalette(QPalette());
    }
    widget->setAttribute(Qt::WA_Hover, hadHover);
    widget->removeEventFilter(this);
    // Drops the destroyed-signal connection made in `attachControl`.
    disconnect(widget, &QObject::destroyed, this, nullptr);
    m_states.erase(it);
    // Called after the entry is gone, so the painters see the widget as detached.
    SkinControlPainters::attached(widget);
    // The hover attribute from before the first attach, handed to `reskin` so it is not mistaken
    // for the one attach set.
    return hadHover;
}

void SkinStyle::unpolish(QWidget *widget)
{
    detachControl(widget);
    QProxyStyle::unpolish(widget);
}

void SkinStyle::reskin()
{
    // Colours taken at polish and the painter each control got both follow
    // the skin: every control is attached again, as a new style would.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        // Controls of a window skinned with a style of its own stay with it.
        if (const auto *other = qobject_cast<const SkinStyle *>(w->style()); other && other != this)
            continue;
        const bool skinned = m_states.contains(w);
        // Painting turned off on a widget stays off after it is attached again.
        const bool paintOn = skinned ? m_states.value(w).paintOn : true;
        // For a widget not yet attached, its present WA_Hover counts as the original value.
        const bool hadHover = skinned ? detachControl(w) : w->testAttribute(Qt::WA_Hover);
        attachControl(w, hadHover);
        if (!paintOn)
            setPainting(w, false);
        w->update();
    }
}

bool SkinStyle::eventFilter(QObject *watched, QEvent *event)
{
    // Only attached widgets are tracked; every event passes on, except a click that a tab close
    // box takes.
    auto it = m_states.find(static_cast<QWidget *>(watched));
    if (it == m_states.end())
        return false;
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        it->hover = true;
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        it->hover = false;
        // Leaving also clears the press, so a button dragged off shows unpressed.
        it->pressed = false;
        break;
    case QEvent::MouseButtonPress:
        if (SkinControlPainters::closeBoxClick(*this, static_cast<QWidget *>(watched), event))
            return true;
        it->pressed = true;
        break;
    case QEvent::MouseButtonDblClick:
        it->pressed = true;
        break;
    case QEvent::MouseButtonRelease:
        it->pressed = false;
        break;
    case QEvent::FocusIn:
        it->focus = true;
        break;
    case QEvent::FocusOut:
        it->focus = false;
        break;
    default:
        break;
    }
    return false;
}

bool SkinStyle::skinsMenus(const QWidget *widget, SkinKind kind) const
{
    if (!m_data || !widget)
        return false;
    const SkinControlState *s = state(widget);
    // True for a widget attached under `kind` with painting on, whatever the kind.
    return s && s->kind == kind && s->paintOn;
}

bool SkinStyle::skinsParent(const QWidget *widget, SkinKind kind) const
{
    return widget && skinsMenus(widget->parentWidget(), kind);
}

void SkinStyle::applyFaceColour(QWidget *widget, SkinControlState &s) const
{
    s.faceColour = true;
    // Whether the widget had its own palette decides, in `detachControl`, between restoring it and
    // resetting it.
    s.hadOwnPalette = widget->testAttribute(Qt::WA_SetPalette);
    s.savedPalette = widget->palette();
    s.hadAutoFill = widget->autoFillBackground();
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, m_data->colours().ButtonFace);
    if (s.kind == SkinKind::StatusBar) {
        // Used only if the skin gives a valid status-text colour.
        const QColor text = SkinButtonPainter(*m_data, baseStyle(), this).statusTextColour();
        if (text.isValid())
            pal.setColor(QPalette::WindowText, text);
    }
    widget->setPalette(pal);
    // With the parent-background option the face colour is not filled in, except on a status bar,
    // which is always filled.
    if (!(m_data->Options() & skinOption(xoParentBackGround)) || s.kind == SkinKind::StatusBar)
        widget->setAutoFillBackground(true);
}

QColor SkinStyle::disabledMenuText() const
{
    const TSkinColours &c = m_data->colours();
    // When ButtonShadow is the same as MenuText, disabled text would look enabled, so the base
    // style's Dark colour is used.
    if (c.ButtonShadow != c.MenuText)
        return c.ButtonShadow;
    return baseStyle()->standardPalette().color(QPalette::Dark);
}

void SkinStyle::drawMenuBarBackground(QPainter *p, const QRect &barRect, const QRect &clip, bool active) const
{
    const TDataSkinObject *bar = m_data->content().MenuBar.get();
    p->save();
    // The image is laid over the whole bar but clipped to `clip`, so every item paints its own
    // piece of one continuous image.
    p->setClipRect(clip, Qt::IntersectClip);
    if (bar && !bar->Bitmap.isNull()) {
        // Two frames stacked: active, then inactive.
        const int frame = active ? 1 : 2;
        if (bar->Tile == 1)
            DrawSkinFrame(*p, barRect, bar->Bitmap, true, false, false, 2, frame, bar->margins);
        else
            DrawTiledFrame(*p, barRect, bar->Bitmap, true, false, 2, frame, bar->margins);
    } else {
        p->fillRect(barRect, m_data->colours().Menubar);
    }
    p->restore();
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    // Nothing is drawn for the panel: the items and the empty area draw the bar.
    if (element == PE_PanelMenuBar && skinsMenus(widget, SkinKind::MenuBar))
        return; // the items and the empty area draw the bar
    if (element == PE_FrameStatusBarItem && skinsParent(widget, SkinKind::StatusBar)) {
        // A framed panel draws its own bevel.
        const auto *frame = qobject_cast<const QFrame *>(widget);
        // A framed panel is drawn through CE_ShapedFrame in `drawButtonControl`.
        if (frame && frame->frameShape() != QFrame::NoFrame)
            return;
        QStyleOption lowered(*option);
        lowered.state |= State_Sunken;
        SkinButtonPainter(*m_data, baseStyle(), this).drawStatusPanel(lowered, *painter);
        return;
    }
    if ((element == PE_PanelMenu || element == PE_FrameMenu) && skinsMenus(widget, SkinKind::PopupMenu)) {
        const TDataSkinObject *back = m_data->content().MenuBackground.get();
        if (back && !back->Bitmap.isNull()) {
            const QRect all = widget->rect();
            // Built at the whole menu's size each time, so the image stays aligned however small
            // the area being painted.
            const QImage img = BuildNineSlice(all.size(), back->Bitmap, back->margins, false, back->Tile == 1, 1, 1);
            painter->save();
            // The frame is clipped to a ring MenuFrame pixels wide, so it never paints over the
            // items.
            if (element == PE_FrameMenu)
                painter->setClipRegion(QRegion(all) -
                                           QRegion(all.adjusted(MenuFrame, MenuFrame, -MenuFrame, -MenuFrame)),
                                       Qt::IntersectClip);
            painter->drawImage(all.topLeft(), img);
            painter->restore();
            return;
        }
    }
    if (SkinControlPainters::drawPrimitive(*this, element, option, painter, widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool SkinStyle::drawButtonControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    // True only when something was painted; false lets `drawControl` try other routes.
    if (!m_data)
        return false;
    const SkinButtonPainter painter_(*m_data, baseStyle(), this);
    const SkinControlState *s = state(widget);
    const bool on = s && s->paintOn;
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    switch (element) {
    case CE_PushButton:
        // The kind check keeps a widget attached under some other kind, such as a push button
        // named "trackbar" in a Skin3rd line, with the base look.
        return on && button && s->kind == SkinKind::Button && painter_.drawPushButton(*button, *painter, widget, *s);
    case CE_CheckBox:
        return on && button && s->kind == SkinKind::CheckBox && painter_.drawCheck(*button, *painter, widget, false);
    case CE_RadioButton:
        return on && button && s->kind == SkinKind::RadioButton && painter_.drawCheck(*button, *painter, widget, true);
    case CE_SizeGrip:
        // The grip and shaped frames go by the parent's state, not the widget's own.
        if (skinsParent(widget, SkinKind::StatusBar))
            return painter_.drawSizeGrip(*option, *painter);
        // A grip of its own, in a skinned window: filled with the face colour.
        if (widget && !qobject_cast<const QStatusBar *>(widget->parentWidget()) && TSkinManage::exists() &&
            TSkinManage::instance()->FindForm(widget->window())) {
            painter->fillRect(option->rect, m_data->colours().ButtonFace);
            return true;
        }
        return false;
    case CE_ShapedFrame:
        if (skinsParent(widget, SkinKind::StatusBar)) {
            const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            if (frame && frame->frameShape != QFrame::NoFrame && frame->frameShape != QFrame::HLine &&
                frame->frameShape != QFrame::VLine)
                return painter_.drawStatusPanel(*option, *painter);
        }
        return false;
    case CE_ToolBar:
        // `on` is tested before `s` is dereferenced, since `s` is null for unattached widgets.
        return on && s->kind == SkinKind::Toolbar && painter_.drawToolBarBackground(*option, *painter);
    default:
        return false;
    }
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                   const QWidget *widget) const
{
    const SkinControlState *s = m_data ? state(widget) : nullptr;
    if (s && s->paintOn) {
        const SkinButtonPainter buttons(*m_data, baseStyle(), this);
        if (control == CC_ToolButton) {
            if (const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option)) {
                // When a skinned painter returns false, drawing falls through to the control
                // painters and then the base style.
                if (s->kind == SkinKind::SpeedButton && buttons.drawSpeedButton(*tool, *painter, widget, *s))
                    return;
                if (s->kind == SkinKind::Toolbar && buttons.drawToolBarButton(*tool, *painter, widget, *s))
                    return;
            }
        } else if (control == CC_GroupBox && s->kind == SkinKind::GroupBox) {
            if (const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option)) {
                if (buttons.drawGroupBox(*group, *painter, widget))
                    return;
            }
        }
    }
    if (SkinControlPainters::drawComplexControl(*this, control, option, painter, widget))
        return;
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    if (drawButtonControl(element, option, painter, widget))
        return;
    switch (element) {
    case CE_MenuBarEmptyArea:
        if (skinsMenus(widget, SkinKind::MenuBar)) {
            // The whole bar is the image's extent; the option's rectangle only clips it.
            drawMenuBarBackground(painter, widget->rect(), option->rect, widget->isActiveWindow());
            return;
        }
        break;
    case CE_MenuBarItem:
        if (skinsMenus(widget, SkinKind::MenuBar)) {
            const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
            if (!item)
                break;
            drawMenuBarBackground(painter, widget->rect(), item->rect, widget->isActiveWindow());
            const bool enabled = item->state & State_Enabled;
            // The item keeps one pixel free at its bottom edge.
            const QRect r = item->rect.adjusted(0, 0, 0, -1);
            // A light outline marks the selected or pressed item, on enabled items only.
            if (enabled && (item->state & (State_Selected | State_Sunken))) {
                painter->save();
                painter->setPen(m_data->colours().ButtonHilight);
                painter->drawRect(r.adjusted(0, 0, -1, -1));
                painter->restore();
            }
            painter->save();
            painter->setFont(item->font);
            painter->setPen(enabled ? m_data->colours().MenuBarText
                                    : baseStyle()->standardPalette().color(QPalette::Dark));
            painter->drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, item->text);
            painter->restore();
            return;
        }
        break;
    case CE_MenuEmptyArea:
        if (skinsMenus(widget, SkinKind::PopupMenu) && m_data->content().MenuBackground) {
            // An element with an empty image, or with the menu-background option set, gets a plain
            // Menu fill.
            if (!menuShowsBackground()) {
                painter->fillRect(option->rect, m_data->colours().Menu);
                return;
            }
            QStyleOption panel(*option);
            // The panel is given the whole menu's rectangle so the image lines up with the border.
            panel.rect = widget->rect();
            drawPrimitive(PE_PanelMenu, &panel, painter, widget);
            return;
        }
        break;
    case CE_MenuItem:
        if (skinsMenus(widget, SkinKind::PopupMenu)) {
            if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
                drawMenuItem(item, painter, widget);
                return;
            }
        }
        break;
    default:
        break;
    }
    if (SkinControlPainters::drawControl(*this, element, option, painter, widget))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Example: a bar image with a left margin of 10 gives 14 in a left-to-right bar; with no image it
// is 6, and a start beyond the bar's width gives 12.
int SkinStyle::menuBarStart(const QWidget *bar) const
{
    // After the bar image's margin (its right one in a right-to-left bar,
    // where the items start at the right).
    const TDataSkinObject *image = m_data->content().MenuBar.get();
    if (!image || image->Bitmap.isNull())
        return 6;
    const bool mirrored = bar->layoutDirection() == Qt::RightToLeft;
    const int start = mirrored ? image->margins.right() + 8 : image->margins.left() + 4;
    return start > bar->width() ? 12 : start;
}

bool SkinStyle::menuShowsBackground() const
{
    const TDataSkinObject *back = m_data->content().MenuBackground.get();
    // The xoMenuBG option turns the background image off even when the skin has one.
    return back && !back->Bitmap.isNull() && !(m_data->Options() & skinOption(xoMenuBG));
}

void SkinStyle::drawMenuItem(const QStyleOptionMenuItem *item, QPainter *p, const QWidget *widget) const
{
    const TSkinContent &c = m_data->content();
    const TSkinColours &k = c.Colours;
    const QRect r = item->rect;
    const bool selected = item->state & State_Selected;
    const bool enabled = item->state & State_Enabled;
    const bool mirrored = item->direction == Qt::RightToLeft;
    const TDataSkinObject *menuItem = c.MenuItem.get();

    // The background. Without an item element: the Menu colour, Hilight when
    // selected. With one: the part of the popup's frame image under the item
    // (the item element is drawn over it), the Menu colour without that image.
    const TDataSkinObject *back = c.MenuBackground.get();
    if (!menuItem) {
        p->fillRect(r, selected ? k.Hilight : k.Menu);
    } else if (back && !back->Bitmap.isNull()) {
        QStyleOption panel(*item);
        panel.rect = widget->rect();
        p->save();
        p->setClipRect(r, Qt::IntersectClip);
        drawPrimitive(PE_PanelMenu, &panel, p, widget);
        p->restore();
    } else {
        p->fillRect(r, k.Menu);
    }

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        if (menuItem && !menuItem->Bitmap.isNull()) {
            // Left margin, middle and right margin of the item's image.
            const QMargins sides(menuItem->margins.left(), 0, menuItem->margins.right(), 0);
            // Five frames with transparency; only the left and right margins are kept, so the
            // image is never cut top to bottom.
            DrawSkinFrame(*p, r, menuItem->Bitmap, false, false, true, 5, 1, sides);
            return;
        }
        // An etched rule along the top, four pixels down.
        const int y = r.top() + 4;
        p->save();
        p->setPen(k.ButtonShadow);
        p->drawLine(r.left(), y, r.right(), y);
        p->setPen(k.ButtonHilight);
        p->drawLine(r.left(), y + 1, r.right(), y + 1);
        p->restore();
        return;
    }
    if (menuItem && !menuItem->Bitmap.isNull()) {
        // Five frames: 1 normal, 4 selected (a disabled item too: the
        // selection shows where the keyboard is).
        DrawSkinFrame(*p, r, menuItem->Bitmap, false, menuItem->Tile == 1, menuItem->Trans != 0, 5, selected ? 4 : 1,
                      menuItem->margins);
    }

    // The glyph square: after the item image's left margin, on the right in
    // a right-to-left menu, where the image is not centred in the row.
    const int leftMargin = menuItem ? menuItem->margins.left() : 0;
    // Example: an item from x 0 to 199 with a left margin of 4 puts the square at x 5, or at 199 +
    // 1 - 1 - 4 - 16 = 179 in a right-to-left menu.
    const int glyphLeft = mirrored ? r.right() + 1 - 1 - leftMargin - GlyphSize : r.left() + 1 + leftMargin;
    // Centred in a left-to-right row: a 22-pixel row puts it 3 pixels down; right-to-left it sits
    // one pixel below the top.
    const int glyphTop = mirrored ? r.top() + 1 : r.top() + (r.height() - GlyphSize) / 2;
    const QRect glyph(glyphLeft, glyphTop, GlyphSize, GlyphSize);
    // The checked flag counts only on a checkable item.
    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    if (!item->icon.isNull()) {
        const QPixmap pix = item->icon.pixmap(GlyphSize, enabled ? QIcon::Normal : QIcon::Disabled);
        if (checked) {
            // The glyph square one pixel in, dithered in the face and
            // highlight colours, the image framed by a sunken edge.
            const QPalette system = baseStyle()->standardPalette();
            // The dithered square starts one pixel below the item's top, and the sunken edge
            // reaches from the glyph's top down to it.
            const QRect square(glyph.left(), r.top() + 1, GlyphSize, GlyphSize);
            p->fillRect(square, system.color(QPalette::Button));
            p->fillRect(square, QBrush(system.color(QPalette::Light), Qt::Dense4Pattern));
            const QRect edge(glyph.left(), glyph.top(), GlyphSize, square.bottom() + 1 - glyph.top());
            p->save();
            p->setPen(system.color(QPalette::Dark));
            p->drawLine(edge.topLeft(), edge.topRight());
            p->drawLine(edge.topLeft(), edge.bottomLeft());
            p->setPen(system.color(QPalette::Light));
            p->drawLine(edge.bottomLeft(), edge.bottomRight());
            p->drawLine(edge.topRight(), edge.bottomRight());
            p->restore();
        }
        p->drawPixmap(glyph.topLeft(), pix);
    } else if (checked) {
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(QPen(enabled ? k.ButtonText : disabledMenuText(), 2));
        // An exclusive item gets a filled dot of radius 2.5; any other checked item gets a tick
        // inside the square inset by 3 and 4 pixels.
        if (item->checkType == QStyleOptionMenuItem::Exclusive) {
            p->setBrush(p->pen().color());
            p->drawEllipse(QRectF(glyph).center(), 2.5, 2.5);
        } else {
            const QRectF g = QRectF(glyph).adjusted(3, 4, -3, -4);
            p->drawPolyline(QPolygonF() << QPointF(g.left(), g.center().y()) << QPointF(g.left() + 3, g.bottom())
                                        << g.topRight());
        }
        p->restore();
    }

    // The text beside the square: the caption against it, the shortcut at
    // the other end.
    const QRect textArea = mirrored ? QRect(QPoint(r.left() + 1, r.top()), QPoint(glyph.left() - 3 - 1, r.bottom()))
                                    : QRect(QPoint(glyph.right() + 1 + 3, r.top()), QPoint(r.right() - 1, r.bottom()));
    QString caption = item->text;
    QString shortcut;
    // Only the first tab splits: the caption before it, the shortcut after it.
    const int tab = caption.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption.truncate(tab);
    }
    p->save();
    QFont font = item->font;
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
        font.setBold(true);
    p->setFont(font);
    p->setPen(!enabled ? disabledMenuText() : selected ? k.HilightText : k.MenuText);
    // Flags of the text itself: a right-to-left menu's alignments are given
    // as they are meant on the screen, not mirrored again.
    const int captionAlign = (mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    p->drawText(textArea, captionAlign | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, caption);
    if (!shortcut.isEmpty()) {
        // The shortcut stays 10 pixels from the end away from the caption.
        if (mirrored)
            p->drawText(textArea.adjusted(10, 0, 0, 0),
                        Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
        else
            p->drawText(textArea.adjusted(0, 0, -10, 0),
                        Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
    }
    p->restore();

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOption arrow(*item);
        // An 8 by 8 arrow, centred in height, 4 pixels from the left or 12 from the right.
        arrow.rect = mirrored ? QRect(r.left() + 4, r.top() + (r.height() - 8) / 2, 8, 8)
                              : QRect(r.right() - 12, r.top() + (r.height() - 8) / 2, 8, 8);
        arrow.palette.setColor(QPalette::ButtonText, !enabled   ? disabledMenuText()
                                                     : selected ? k.HilightText
                                                                : k.MenuText);
        // Goes to the base drawing directly, skipping this style's own primitive routing.
        QProxyStyle::drawPrimitive(mirrored ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight, &arrow, p, widget);
    }
}

QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem && skinsMenus(widget, SkinKind::PopupMenu)) {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (item && item->menuItemType != QStyleOptionMenuItem::Separator) {
            const TDataSkinObject *menuItem = m_data->content().MenuItem.get();
            // Room for the glyph, the gaps around it and the item image's left margin, plus 4
            // pixels of height.
            s.rwidth() += 12 + (menuItem ? menuItem->margins.left() : 0);
            s.rheight() += 4;
        } else if (item) {
            // Separators are 8 high, leaving room for the etched rule drawn 4 pixels down.
            s.setHeight(8);
        }
    } else if (type == CT_MenuBarItem && skinsMenus(widget, SkinKind::MenuBar)) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            QString text = item->text;
            text.remove(QLatin1Char('&'));
            // The mnemonic markers take no room; an item with no text takes none at all.
            const int width = text.isEmpty() ? 0 : item->fontMetrics.horizontalAdvance(text) + 10;
            s.setWidth(width);
        }
    }
    return s;
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (m_data && widget) {
        const bool radio = metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight ||
                           metric == PM_RadioButtonLabelSpacing;
        const bool check =
            metric == PM_IndicatorWidth || metric == PM_IndicatorHeight || metric == PM_CheckBoxLabelSpacing;
        if ((radio && skinsMenus(widget, SkinKind::RadioButton)) || (check && skinsMenus(widget, SkinKind::CheckBox))) {
            const QSize box = SkinButtonPainter(*m_data, baseStyle(), this).indicatorSize(radio);
            // An empty indicator size from the skin falls through to the painters and the base
            // style.
            if (!box.isEmpty()) {
                if (metric == PM_RadioButtonLabelSpacing || metric == PM_CheckBoxLabelSpacing)
                    return 2;
                const bool width = metric == PM_IndicatorWidth || metric == PM_ExclusiveIndicatorWidth;
                return width ? box.width() : box.height();
            }
        }
    }
    if ((metric == PM_MenuBarHMargin || metric == PM_MenuBarItemSpacing) && m_data &&
        skinsMenus(widget, SkinKind::MenuBar)) {
        if (metric == PM_MenuBarItemSpacing)
            return 0; // side by side
        // The base panel width plus this margin comes to `menuBarStart`, so the items begin where
        // the bar image leaves room.
        return menuBarStart(widget) - QProxyStyle::pixelMetric(PM_MenuBarPanelWidth, option, widget);
    }
    if (metric == PM_MenuPanelWidth && m_data && m_data->content().MenuBackground &&
        (has(m_data, xcPopupMenu) && (!widget || skinsMenus(widget, SkinKind::PopupMenu))))
        return MenuFrame;
    if (int value = 0; SkinControlPainters::pixelMetric(*this, metric, option, widget, value))
        return value;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect SkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                                const QWidget *widget) const
{
    // Each geometry query goes first to the skinned control painters and only when they decline to
    // the base style.
    if (QRect rect; SkinControlPainters::subControlRect(*this, control, option, part, widget, rect))
        return rect;
    return QProxyStyle::subControlRect(control, option, part, widget);
}

QStyle::SubControl SkinStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                                    const QPoint &at, const QWidget *widget) const
{
    if (SubControl part = SC_None; SkinControlPainters::hitTest(*this, control, option, at, widget, part))
        return part;
    return QProxyStyle::hitTestComplexControl(control, option, at, widget);
}
