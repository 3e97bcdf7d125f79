/*
 * Gives SkinStyle skinned drawing, sub-control geometry, hit testing and metrics for edits, tab
 * bars and pages, scroll bars and scroll areas, progress bars, headers, track bars, spin boxes,
 * combo boxes and date edits. The drawing, geometry and metric entries find the skin for the
 * widget's kind through skinPaintedAs and answer false when there is none or the option is of
 * another type, so the caller falls back to the base style. Painting and geometry share
 * spinLayout, sliderLayout and dateButton, so the rects reported are the ones drawn. Parts the
 * skin leaves alone go to QProxyStyle's implementation through a qualified call that skips
 * SkinStyle's overrides.
 */
#include "skincontrolpainters.h"

#include "skindata.h"
#include "skinfields.h"
#include "skinpaintedas.h"
#include "skinscrollbars.h"
#include "skintabs.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The bar of a combo box's drop-down list.
bool inDropDownList(const QWidget *w)
{
    // Looks at the widget and its parents up to and including the first window, matching the
    // drop-down container by class name.
    for (; w; w = w->parentWidget()) {
        if (w->inherits("QComboBoxPrivateContainer"))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

SkinTabs::Side sideOf(QTabBar::Shape shape)
{
    switch (shape) {
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth:
        return SkinTabs::Side::Bottom;
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest:
        return SkinTabs::Side::Left;
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast:
        return SkinTabs::Side::Right;
    default:
        // Rounded and triangular shapes map alike; north, and any other shape, is the top.
        return SkinTabs::Side::Top;
    }
}

const TSkinData *tabsSkin(const SkinStyle &style, const QWidget *widget)
{
    return skinPaintedAs(style, widget, SkinKind::Tab);
}

// A tab bar whose tabs carry close boxes: its own tag, or its page control's.
bool hasCloseBoxes(const SkinStyle &style, const QWidget *tabBar)
{
    // The tab bar first, then its parent, which for a QTabWidget is the page control; a null tab
    // bar gives false.
    for (const QWidget *w : {tabBar, tabBar ? tabBar->parentWidget() : static_cast<const QWidget *>(nullptr)}) {
        const SkinControlState *s = w ? style.state(w) : nullptr;
        if (s && s->kind == SkinKind::Tab && s->tabCloseBox)
            return true;
    }
    return false;
}

// A date edit whose calendar drops down: drawn with an arrow button.
bool datePopup(const QWidget *widget)
{
    const auto *edit = qobject_cast<const QDateTimeEdit *>(widget);
    return edit && edit->calendarPopup();
}

const TSkinData *spinSkin(const SkinStyle &style, const QWidget *widget)
{
    // An up-down skin wins. A date-time skin draws only date edits whose calendar does not drop
    // down, as those are drawn as combo boxes instead.
    if (const TSkinData *d = skinPaintedAs(style, widget, SkinKind::UpDown))
        return d;
    const TSkinData *d = skinPaintedAs(style, widget, SkinKind::DateTime);
    return d && !datePopup(widget) ? d : nullptr;
}

const TSkinData *scrollSkin(const SkinStyle &style, const QWidget *widget)
{
    const TSkinData *d = skinPaintedAs(style, widget, SkinKind::ScrollBar);
    // A skin whose scroll bar extent is zero or less leaves scroll bars to the base style.
    return d && SkinScrollBars::extent(*d) > 0 ? d : nullptr;
}

int thickness(const SkinStyle &style, const QStyleOption *option, const QWidget *widget)
{
    return style.pixelMetric(QStyle::PM_ScrollBarExtent, option, widget);
}

int minThumb(const SkinStyle &style, const QStyleOption *option, const QWidget *widget)
{
    return style.pixelMetric(QStyle::PM_ScrollBarSliderMin, option, widget);
}

// Spin boxes: the buttons keep inside the edit frame, up over down.
struct SpinLayout
{
    QRect up, down, field;
};

SpinLayout spinLayout(const TSkinData &data, const QStyleOptionSpinBox &spin)
{
    const QRect r = spin.rect;
    // The frame inset applies only when the spin box has a frame.
    const int inset = spin.frame ? SkinFields::EditFrame : 0;
    SpinLayout l;
    QRect buttons;
    if (spin.buttonSymbols != QAbstractSpinBox::NoButtons) {
        // Buttons never take more than half the width. With a rect 100×24 at 0,0, an inset of 2
        // and a button width of 16: buttons span x 82..97 and y 2..21, up is y 2..11, down y
        // 12..21, and the field runs x 2..81. On an odd height the down half gets the extra row.
        const int w = qMin(SkinFields::upDownWidth(data), r.width() / 2);
        buttons = QRect(r.right() - inset - w + 1, r.top() + inset, w, r.height() - 2 * inset);
        l.up = QRect(buttons.left(), buttons.top(), w, buttons.height() / 2);
        l.down = QRect(buttons.left(), l.up.bottom() + 1, w, buttons.height() - l.up.height());
    }
    // Without buttons the field reaches the right inset.
    const int right = buttons.isValid() ? buttons.left() - 1 : r.right() - inset;
    l.field = QRect(QPoint(r.left() + inset, r.top() + inset), QPoint(right, r.bottom() - inset));
    // Laid out left to right, then mirrored for a right-to-left spin box.
    l.up = QStyle::visualRect(spin.direction, r, l.up);
    l.down = QStyle::visualRect(spin.direction, r, l.down);
    l.field = QStyle::visualRect(spin.direction, r, l.field);
    return l;
}

QRect dateButton(const TSkinData &data, const QRect &r, Qt::LayoutDirection direction)
{
    const int w = qMin(SkinFields::dateButtonWidth(data), r.width() / 2);
    // Kept 2 pixels in from the top, bottom and right: a rect 100 wide at x 0 with a 16-wide
    // button gives x 82..97. Never wider than half the rect.
    return QStyle::visualRect(direction, r, QRect(r.right() - 1 - w, r.top() + 2, w, r.height() - 4));
}

// Track bars: the thumb slides along the whole control, the channel runs
// between its two end positions.
struct SliderLayout
{
    QRect thumb, channel;
};

SliderLayout sliderLayout(const TSkinData &data, const QStyleOptionSlider &s)
{
    const bool vertical = s.orientation == Qt::Vertical;
    const QRect r = s.rect;
    QSize t = SkinFields::thumbSize(data, vertical);
    // A thumb bigger than the control shrinks to it, which makes the span zero and pins the thumb
    // at the start.
    t = t.boundedTo(r.size());
    const int length = vertical ? t.height() : t.width();
    const int span = (vertical ? r.height() : r.width()) - length;
    // Example: horizontal, 200 wide, thumb 20 wide, range 0..100 at 50: span 180, pos 90, thumb x
    // 90..109, and the channel runs x 10..189, from the thumb's centre at one end to its centre at
    // the other.
    const int pos =
        QStyle::sliderPositionFromValue(s.minimum, s.maximum, s.sliderPosition, qMax(0, span), s.upsideDown);
    const int ct = SkinFields::channelThickness(data, vertical);
    SliderLayout l;
    if (vertical) {
        l.thumb = QRect(r.left() + (r.width() - t.width()) / 2, r.top() + pos, t.width(), t.height());
        // The channel is centred across on the thumb's centre line.
        l.channel = QRect(l.thumb.center().x() - ct / 2, r.top() + length / 2, ct, qMax(0, span));
    } else {
        l.thumb = QRect(r.left() + pos, r.top() + (r.height() - t.height()) / 2, t.width(), t.height());
        l.channel = QRect(r.left() + length / 2, l.thumb.center().y() - ct / 2, qMax(0, span), ct);
    }
    return l;
}

// The border width pixelMetric reports for a skinned scroll area.
constexpr int AreaFrame = 2;

} // namespace

namespace SkinControlPainters {

void attached(QWidget *widget)
{
    // A frame measures its border once: have it measured again with or without the skin.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget))
        area->setFrameStyle(area->frameStyle());
}

bool drawPrimitive(const SkinStyle &style, QStyle::PrimitiveElement element, const QStyleOption *option,
                   QPainter *painter, const QWidget *widget)
{
    switch (element) {
    case QStyle::PE_PanelLineEdit:
        if (const TSkinData *d = skinPaintedAs(style, widget, SkinKind::Edit)) {
            // The panel gets the palette's base colour; the skin frame is added only when the edit
            // has a line width, so a frameless edit gets the fill alone.
            painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
            const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            if (frame && frame->lineWidth > 0)
                SkinFields::drawEditFrame(*d, option->rect, *painter);
            return true;
        }
        return false;
    case QStyle::PE_FrameLineEdit:
        if (const TSkinData *d = skinPaintedAs(style, widget, SkinKind::Edit)) {
            SkinFields::drawEditFrame(*d, option->rect, *painter);
            return true;
        }
        return false;
    case QStyle::PE_FrameTabWidget:
        if (const TSkinData *d = tabsSkin(style, widget)) {
            const auto *pane = qstyleoption_cast<const QStyleOptionTabWidgetFrame *>(option);
            // An option without a tab-widget shape is drawn as a top-tab pane.
            return SkinTabs::drawPane(*d, option->rect, sideOf(pane ? pane->shape : QTabBar::RoundedNorth), *painter);
        }
        return false;
    case QStyle::PE_FrameTabBarBase:
        // The strip under the tabs shows the parent, as the page frame meets them.
        return tabsSkin(style, widget) && tabsSkin(style, widget)->content().Tabs;
    case QStyle::PE_PanelScrollAreaCorner:
        if (const TSkinData *d = skinPaintedAs(style, widget, SkinKind::ScrollBar)) {
            painter->fillRect(option->rect, d->colours().ButtonFace);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool drawControl(const SkinStyle &style, QStyle::ControlElement element, const QStyleOption *option, QPainter *painter,
                 const QWidget *widget)
{
    switch (element) {
    case QStyle::CE_ShapedFrame: {
        const TSkinData *d = skinPaintedAs(style, widget, SkinKind::ScrollBar);
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        // Only scroll areas; other frames keep the base look.
        if (!d || !frame || !qobject_cast<const QAbstractScrollArea *>(widget))
            return false;
        // Horizontal and vertical lines keep the base style's look.
        if (frame->frameShape == QFrame::HLine || frame->frameShape == QFrame::VLine)
            return false;
        // NoFrame still answers true, so the base style draws no frame either.
        if (frame->frameShape != QFrame::NoFrame)
            SkinScrollBars::drawAreaFrame(*d, option->rect, *painter);
        return true;
    }
    case QStyle::CE_TabBarTabShape: {
        const TSkinData *d = tabsSkin(style, widget);
        const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option);
        if (!d || !tab)
            return false;
        const bool current = tab->state & QStyle::State_Selected;
        // When the skin cannot draw this tab, the base style draws it and no skin close box is
        // added.
        if (!SkinTabs::drawTab(*d, tab->rect, sideOf(tab->shape), current, *painter))
            return false;
        // The close box takes the tab's text colour, current or not.
        if (hasCloseBoxes(style, widget))
            SkinTabs::drawCloseBox(*painter, tab->rect, SkinTabs::textColour(*d, current));
        return true;
    }
    case QStyle::CE_TabBarTabLabel: {
        const TSkinData *d = tabsSkin(style, widget);
        const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option);
        if (!d || !tab || !d->content().Tabs)
            return false;
        QStyleOptionTab label(*tab);
        const QColor colour = SkinTabs::textColour(*d, tab->state & QStyle::State_Selected);
        // Only enabled tabs are recoloured, so a disabled label keeps the palette's disabled
        // colours.
        if (tab->state & QStyle::State_Enabled) {
            label.palette.setColor(QPalette::WindowText, colour);
            label.palette.setColor(QPalette::ButtonText, colour);
        }
        // The qualified call uses QProxyStyle's implementation and skips SkinStyle's override, so
        // this case is not entered again.
        style.QProxyStyle::drawControl(element, &label, painter, widget);
        return true;
    }
    case QStyle::CE_ProgressBarGroove: {
        const TSkinData *d = skinPaintedAs(style, widget, SkinKind::Progress);
        const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option);
        if (!d || !bar)
            return false;
        // A bar without State_Horizontal is drawn vertical; drawProgress draws the track and the
        // filled part together.
        return SkinFields::drawProgress(*d, bar->rect, !(bar->state & QStyle::State_Horizontal), bar->minimum,
                                        bar->maximum, bar->progress, *painter);
    }
    case QStyle::CE_ProgressBarContents: {
        // Drawn with the track.
        const TSkinData *d = skinPaintedAs(style, widget, SkinKind::Progress);
        // True, with nothing drawn, only when the progress image exists; otherwise the base style
        // draws the contents.
        return d && d->content().Progress && !d->content().Progress->Bitmap.isNull();
    }
    case QStyle::CE_HeaderSection: {
        const TSkinData *d = skinPaintedAs(style, widget, SkinKind::Header);
        // A table's corner button has no header skin of its own: it takes the table's scroll bar
        // skin.
        if (!d && widget && widget->inherits("QTableCornerButton"))
            d = skinPaintedAs(style, widget->parentWidget(), SkinKind::ScrollBar);
        if (!d)
            return false;
        // Hot only while hovered and enabled.
        const bool hot = (option->state & QStyle::State_MouseOver) && (option->state & QStyle::State_Enabled);
        return SkinScrollBars::drawHeaderSection(*d, option->rect, hot, *painter);
    }
    case QStyle::CE_HeaderEmptyArea:
        // The empty area beside the sections is never drawn hot.
        if (const TSkinData *d = skinPaintedAs(style, widget, SkinKind::Header))
            return SkinScrollBars::drawHeaderSection(*d, option->rect, false, *painter);
        return false;
    default:
        return false;
    }
}

bool drawComplexControl(const SkinStyle &style, QStyle::ComplexControl control, const QStyleOptionComplex *option,
                        QPainter *painter, const QWidget *widget)
{
    switch (control) {
    case QStyle::CC_ScrollBar: {
        const TSkinData *d = scrollSkin(style, widget);
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (!d || !bar)
            return false;
        // Thickness and the minimum thumb length come from the style's metrics; the last argument
        // says whether the bar belongs to a combo box's drop-down list.
        return SkinScrollBars::draw(*d, *bar, *painter, thickness(style, option, widget),
                                    minThumb(style, option, widget), inDropDownList(widget));
    }
    case QStyle::CC_Slider: {
        const TSkinData *d = skinPaintedAs(style, widget, SkinKind::TrackBar);
        const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (!d || !slider)
            return false;
        const bool vertical = slider->orientation == Qt::Vertical;
        const SliderLayout l = sliderLayout(*d, *slider);
        // Order matters: the channel, then the base style's tick marks, then the thumb over both.
        if (slider->subControls & QStyle::SC_SliderGroove)
            SkinFields::drawChannel(*d, l.channel, vertical, *painter);
        if (slider->subControls & QStyle::SC_SliderTickmarks) {
            // The tics stay the base style's.
            QStyleOptionSlider tics(*slider);
            // Only the tick marks, so the base style draws no groove or handle of its own.
            tics.subControls = QStyle::SC_SliderTickmarks;
            style.QProxyStyle::drawComplexControl(control, &tics, painter, widget);
        }
        if (slider->subControls & QStyle::SC_SliderHandle)
            SkinFields::drawThumb(*d, l.thumb, vertical, *painter);
        return true;
    }
    case QStyle::CC_ToolButton: {
        // A tab bar's scroll arrow: one half of an up-down control.
        const TSkinData *d = skinPaintedAs(style, widget, SkinKind::UpDown);
        const auto *arrow = qstyleoption_cast<const QStyleOptionToolButton *>(option);
        if (!d || !arrow)
            return false;
        // Up and down arrows are drawn vertical; direction is 1 for right and down arrows, 0 for
        // left and up; state is 3 when disabled, 2 when sunken, 1 otherwise.
        const bool vertical = arrow->arrowType == Qt::UpArrow || arrow->arrowType == Qt::DownArrow;
        const int direction = arrow->arrowType == Qt::RightArrow || arrow->arrowType == Qt::DownArrow ? 1 : 0;
        const int state = !(arrow->state & QStyle::State_Enabled) ? 3 : (arrow->state & QStyle::State_Sunken) ? 2 : 1;
        SkinFields::drawUpDownHalf(*d, arrow->rect, vertical, direction, state, *painter);
        return true;
    }
    case QStyle::CC_SpinBox: {
        const TSkinData *d = spinSkin(style, widget);
        const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
        if (!d || !spin)
            return false;
        // Base colour first, then the frame, then the halves on top.
        painter->fillRect(spin->rect, spin->palette.brush(QPalette::Base));
        if (spin->frame)
            SkinFields::drawEditFrame(*d, spin->rect, *painter);
        const SpinLayout l = spinLayout(*d, *spin);
        const bool enabled = spin->state & QStyle::State_Enabled;
        // A half shows 2 only while it is the active sub-control and the box is sunken, so
        // pressing up leaves down at 1; a disabled box gives 3 to both.
        auto state = [&](QStyle::SubControl half) {
            if (!enabled)
                return 3;
            return (spin->activeSubControls & half) && (spin->state & QStyle::State_Sunken) ? 2 : 1;
        };
        if (spin->subControls & QStyle::SC_SpinBoxUp)
            SkinFields::drawUpDownHalf(*d, l.up, true, 0, state(QStyle::SC_SpinBoxUp), *painter);
        if (spin->subControls & QStyle::SC_SpinBoxDown)
            SkinFields::drawUpDownHalf(*d, l.down, true, 1, state(QStyle::SC_SpinBoxDown), *painter);
        return true;
    }
    case QStyle::CC_ComboBox: {
        const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
        if (!combo)
            return false;
        const bool enabled = combo->state & QStyle::State_Enabled;
        const bool hot = (combo->state & QStyle::State_MouseOver) &&
                         (combo->activeSubControls & QStyle::SC_ComboBoxArrow) && enabled;
        // The date-time skin is tried first: a date edit whose calendar drops down is drawn as a
        // combo box, here with the skin's date button in place of the arrow.
        if (const TSkinData *d = skinPaintedAs(style, widget, SkinKind::DateTime)) {
            painter->fillRect(combo->rect, combo->palette.brush(QPalette::Base));
            if (combo->frame)
                SkinFields::drawEditFrame(*d, combo->rect, *painter);
            SkinFields::drawDateButton(*d, dateButton(*d, combo->rect, combo->direction), hot, *painter);
            return true;
        }
        const TSkinData *d = skinPaintedAs(style, widget, SkinKind::Combo);
        SkinFields::ComboLayout l;
        // A skin whose comboLayout fails leaves the combo box to the base style.
        if (!d || !SkinFields::comboLayout(*d, combo->rect, l))
            return false;
        // Frame 3 disabled, 2 open or pressed, 4 hot or focused, 1 otherwise; tested in that
        // order, so an open disabled box still shows 3.
        int frame = 1;
        if (!enabled)
            frame = 3;
        else if (combo->state & (QStyle::State_On | QStyle::State_Sunken))
            frame = 2;
        else if (hot || (combo->state & QStyle::State_HasFocus))
            frame = 4;
        // The inside, one pixel in from each edge, gets the base colour before the skin draws over
        // it.
        painter->fillRect(combo->rect.adjusted(1, 1, -1, -1), combo->palette.brush(QPalette::Base));
        // drawCombo's answer decides whether the base style draws the box instead.
        return SkinFields::drawCombo(*d, combo->rect, frame, combo->direction == Qt::RightToLeft, *painter);
    }
    default:
        return false;
    }
}

bool subControlRect(const SkinStyle &style, QStyle::ComplexControl control, const QStyleOptionComplex *option,
                    QStyle::SubControl part, const QWidget *widget, QRect &rect)
{
    switch (control) {
    case QStyle::CC_ScrollBar: {
        const TSkinData *d = scrollSkin(style, widget);
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (!d || !bar)
            return false;
        // Uses the same thickness and thumb minimum as the painter, so hits match what is drawn.
        rect = SkinScrollBars::subControlRect(*d, *bar, part, thickness(style, option, widget),
                                              minThumb(style, option, widget));
        return true;
    }
    case QStyle::CC_Slider: {
        const TSkinData *d = skinPaintedAs(style, widget, SkinKind::TrackBar);
        const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (!d || !slider)
            return false;
        // The handle is the rect sliderLayout paints and the groove is the whole control; other
        // parts go to the base style.
        if (part == QStyle::SC_SliderHandle)
            rect = sliderLayout(*d, *slider).thumb;
        else if (part == QStyle::SC_SliderGroove)
            rect = slider->rect;
        else
            return false;
        return true;
    }
    case QStyle::CC_SpinBox: {
        const TSkinData *d = spinSkin(style, widget);
        const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
        if (!d || !spin)
            return false;
        const SpinLayout l = spinLayout(*d, *spin);
        switch (part) {
        case QStyle::SC_SpinBoxUp:
            rect = l.up;
            return true;
        case QStyle::SC_SpinBoxDown:
            rect = l.down;
            return true;
        case QStyle::SC_SpinBoxEditField:
            rect = l.field;
            return true;
        case QStyle::SC_SpinBoxFrame:
            rect = spin->rect;
            return true;
        default:
            return false;
        }
    }
    case QStyle::CC_ComboBox: {
        const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
        if (!combo || (part != QStyle::SC_ComboBoxArrow && part != QStyle::SC_ComboBoxEditField &&
                       part != QStyle::SC_ComboBoxFrame))
            return false;
        const QRect r = combo->rect;
        // The frame is the whole rect under either skin.
        if (part == QStyle::SC_ComboBoxFrame) {
            if (!skinPaintedAs(style, widget, SkinKind::DateTime) && !skinPaintedAs(style, widget, SkinKind::Combo))
                return false;
            rect = r;
            return true;
        }
        if (const TSkinData *d = skinPaintedAs(style, widget, SkinKind::DateTime)) {
            // Computed left to right so that the visualRect below mirrors it only once.
            const QRect button = dateButton(*d, r, Qt::LeftToRight);
            const int inset = combo->frame ? SkinFields::EditFrame : 0;
            // The edit field runs from the frame inset to one pixel left of the button.
            rect = part == QStyle::SC_ComboBoxArrow ? button
                                                    : QRect(QPoint(r.left() + inset, r.top() + inset),
                                                            QPoint(button.left() - 1, r.bottom() - inset));
            rect = QStyle::visualRect(combo->direction, r, rect);
            return true;
        }
        const TSkinData *d = skinPaintedAs(style, widget, SkinKind::Combo);
        SkinFields::ComboLayout l;
        if (!d || !SkinFields::comboLayout(*d, r, l))
            return false;
        // comboLayout's rects are mirrored for a right-to-left combo box; its edit field answers
        // SC_ComboBoxEditField.
        rect = QStyle::visualRect(combo->direction, r, part == QStyle::SC_ComboBoxArrow ? l.button : l.editField);
        return true;
    }
    default:
        return false;
    }
}

bool hitTest(const SkinStyle &style, QStyle::ComplexControl control, const QStyleOptionComplex *option,
             const QPoint &at, const QWidget *widget, QStyle::SubControl &part)
{
    if (control != QStyle::CC_ScrollBar)
        return false;
    const TSkinData *d = scrollSkin(style, widget);
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!d || !bar)
        return false;
    part = SkinScrollBars::hitTest(*d, *bar, at, thickness(style, option, widget), minThumb(style, option, widget));
    return true;
}

bool pixelMetric(const SkinStyle &style, QStyle::PixelMetric metric, const QStyleOption *option, const QWidget *widget,
                 int &value)
{
    Q_UNUSED(option)
    switch (metric) {
    case QStyle::PM_DefaultFrameWidth:
        // A skinned scroll area's border: shadow and face, one pixel each.
        if (skinPaintedAs(style, widget, SkinKind::ScrollBar) && qobject_cast<const QAbstractScrollArea *>(widget)) {
            value = AreaFrame;
            return true;
        }
        return false;
    case QStyle::PM_ScrollBarExtent:
        if (const TSkinData *d = scrollSkin(style, widget)) {
            value = SkinScrollBars::extent(*d);
            return true;
        }
        return false;
    case QStyle::PM_SliderLength:
    case QStyle::PM_SliderControlThickness:
    case QStyle::PM_SliderThickness: {
        const TSkinData *d = skinPaintedAs(style, widget, SkinKind::TrackBar);
        const auto *slider = qobject_cast<const QAbstractSlider *>(widget);
        if (!d || !slider)
            return false;
        const bool vertical = slider->orientation() == Qt::Vertical;
        const QSize t = SkinFields::thumbSize(*d, vertical);
        const int length = vertical ? t.height() : t.width();
        const int across = vertical ? t.width() : t.height();
        // PM_SliderLength is the thumb's length along the slider; both thickness metrics take its
        // size across.
        value = metric == QStyle::PM_SliderLength ? length : across;
        return true;
    }
    default:
        return false;
    }
}

bool closeBoxClick(const SkinStyle &style, QWidget *tabBar, QEvent *event)
{
    auto *bar = qobject_cast<QTabBar *>(tabBar);
    // Only a left-button press on a skinned tab bar with close boxes is handled; anything else
    // goes on to the bar.
    if (!bar || event->type() != QEvent::MouseButtonPress || !tabsSkin(style, bar) || !hasCloseBoxes(style, bar))
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    for (int i = 0; i < bar->count(); ++i) {
        // The first tab whose close box holds the point is the one asked about.
        if (!SkinTabs::closeBox(bar->tabRect(i)).contains(mouse->position().toPoint()))
            continue;
        auto *pages = qobject_cast<QTabWidget *>(bar->parentWidget());
        // The event names the page control when the bar belongs to one, else the bar, and the
        // tab's index.
        SkinTabCloseEvent ask(pages ? static_cast<QWidget *>(pages) : bar, i);
        // Sent synchronously to the top-level window, which can set keep to cancel before the call
        // returns.
        QCoreApplication::sendEvent(bar->window(), &ask);
        if (!ask.keep) {
            if (pages) {
                // The page is taken before removeTab, which only detaches it, and is deleted once
                // control returns to the event loop.
                QWidget *page = pages->widget(i);
                pages->removeTab(i);
                if (page)
                    page->deleteLater();
            } else {
                bar->removeTab(i);
            }
        }
        // The press is consumed whether or not the tab was removed; a press outside every close
        // box returns false so the bar handles it.
        return true;
    }
    return false;
}

} // namespace SkinControlPainters
