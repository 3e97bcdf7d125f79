#pragma once

// The widget kit's flat button: it may leave its background unpainted,
// draws one of seven frames, a glyph whose states come from one picture
// strip or from image lists, and a caption at one of nine places around
// the glyph; buttons of one group act as radio buttons.

#include "controls/pngimagelist.h"
#include "controls/wkcontrolbase.h"
#include "controls/wkutils.h"

#include <QAction>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QPointer>

class QShortcut;
class TWkTransparentButton;

// The state machine every graphic button of the kit shares: hover and
// press, radio groups, the hot-track font and the drop-down menu.
class TWkCustomGraphicButton : public TWkExGraphicControl
{
    Q_OBJECT
    Q_PROPERTY(bool Down READ Down WRITE setDown)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE setAllowAllUp)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE setGroupIndex)
    Q_PROPERTY(bool HotTrack READ HotTrack WRITE setHotTrack)
    Q_PROPERTY(bool DropArrow READ DropArrow WRITE setDropArrow)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    enum StateFlag { MouseInside = 0x1, Pressed = 0x2 };

    explicit TWkCustomGraphicButton(QWidget *parent = nullptr);

    bool Down() const { return m_down; }
    void setDown(bool value);
    bool AllowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool value);
    int GroupIndex() const { return m_groupIndex; }
    void setGroupIndex(int value);
    bool HotTrack() const { return m_hotTrack; }
    void setHotTrack(bool value);
    bool DropArrow() const { return m_dropArrow; }
    void setDropArrow(bool value);
    QMenu *DropDownMenu() const { return m_dropDownMenu; }
    void setDropDownMenu(QMenu *menu);
    QFont HotTrackFont() const { return m_hotTrackFont; }
    void setHotTrackFont(const QFont &font) { m_hotTrackFont = font; }
    TWkTrackFontOptions HotTrackFontOptions() const { return m_hotTrackFontOptions; }
    void setHotTrackFontOptions(TWkTrackFontOptions options);
    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    int state() const { return m_state; }

    // Clicks the button as the mouse does (groups first, then OnClick).
    void Click();

signals:
    void OnClick();
    // Before the drop-down menu shows; a handler that shows something of
    // its own sets handled.
    void OnDropDownMenu(QObject *sender, QPoint mousePos, bool &handled);
    void OnDropDownClose();

protected:
    // The picture itself: frame, glyph and caption.
    virtual void paintButton(QPainter &canvas) = 0;
    // Whether the mouse entering and leaving should repaint the parent.
    bool repaintBackground() const { return m_repaintBackground; }
    void setRepaintBackground(bool value);
    bool pressedLook() const;

    void MouseEnter(QWidget *control) override;
    void MouseLeave(QWidget *control) override;
    void EnabledChanged() override;
    void FontChanged() override;
    void TextChanged() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void notifyGroup();
    void dropDown();
    void followFont();

    int m_state = 0;
    bool m_repaintBackground = false;
    QPointer<QMenu> m_dropDownMenu;
    bool m_down = false;
    bool m_allowAllUp = false;
    int m_groupIndex = 0;
    bool m_hotTrack = false;
    QFont m_hotTrackFont;
    TWkTrackFontOptions m_hotTrackFontOptions = TWkTrackFontOptions(hoFollowFont) | hoPreserveColor | hoPreserveStyle;
    bool m_dropArrow = false;
    bool m_captured = false;
    QShortcut *m_accelerator = nullptr;
};

// Per-state images of a transparent button taken from image lists.
class TWkTransparentButtonImages : public QObject
{
    Q_OBJECT

public:
    enum Kind { Active, Gray, Disabled, Down, Hot };

    explicit TWkTransparentButtonImages(TWkTransparentButton *button);

    TPngImageList *list(Kind kind) const { return m_lists[kind]; }
    void setList(Kind kind, TPngImageList *list);
    int index(Kind kind) const { return m_indexes[kind]; }
    void setIndex(Kind kind, int index);
    // The image of that state, null when it has none.
    QImage image(Kind kind) const;

private:
    TWkTransparentButton *m_button;
    QPointer<TPngImageList> m_lists[5];
    int m_indexes[5] = {-1, -1, -1, -1, -1};
};

class TWkTransparentButton : public TWkCustomGraphicButton
{
    Q_OBJECT
    Q_PROPERTY(TWkTextAlign TextAlign READ TextAlign WRITE setTextAlign)
    Q_PROPERTY(bool AutoGray READ AutoGray WRITE setAutoGray)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(bool ShowPressed READ ShowPressed WRITE setShowPressed)
    Q_PROPERTY(int PressOffset READ PressOffset WRITE setPressOffset)
    Q_PROPERTY(int Spacing READ Spacing WRITE setSpacing)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)
    Q_PROPERTY(TWkFrameStyle FrameStyle READ FrameStyle WRITE setFrameStyle)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(QImage Glyph READ Glyph WRITE setGlyph)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE setNumGlyphs)
    Q_PROPERTY(bool KeepMouseLeavePressed READ KeepMouseLeavePressed WRITE setKeepMouseLeavePressed)

public:
    enum TWkTextAlign {
        ttaTopLeft,
        ttaTop,
        ttaTopRight,
        ttaRight,
        ttaBottomRight,
        ttaBottom,
        ttaBottomLeft,
        ttaLeft,
        ttaCenter
    };
    Q_ENUM(TWkTextAlign)
    enum TWkFrameStyle { fsRegular, fsIndent, fsExplorer, fsNone, fsLight, fsDark, fsMono };
    Q_ENUM(TWkFrameStyle)

    explicit TWkTransparentButton(QWidget *parent = nullptr);
    ~TWkTransparentButton() override;

    TWkTextAlign TextAlign() const { return m_textAlign; }
    void setTextAlign(TWkTextAlign value);
    bool AutoGray() const { return m_autoGray; }
    void setAutoGray(bool value);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool value);
    bool ShowPressed() const { return m_showPressed; }
    void setShowPressed(bool value);
    int PressOffset() const { return m_pressOffset; }
    void setPressOffset(int value);
    int Spacing() const { return m_spacing; }
    void setSpacing(int value);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int value);
    TWkFrameStyle FrameStyle() const { return m_frameStyle; }
    void setFrameStyle(TWkFrameStyle value);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool value);
    QImage Glyph() const { return m_glyph; }
    void setGlyph(const QImage &glyph);
    int NumGlyphs() const { return m_numGlyphs; }
    void setNumGlyphs(int value);
    bool KeepMouseLeavePressed() const { return m_keepMouseLeavePressed; }
    void setKeepMouseLeavePressed(bool value) { m_keepMouseLeavePressed = value; }
    TWkTransparentButtonImages *Images() const { return m_images; }

    // The action whose state the button shows and which a click triggers:
    // its checked state is Down, its icon the active image.
    QAction *Action() const { return m_action; }
    void setAction(QAction *action);

    // The internal image list: the glyph's pictures, then a grey and a
    // disabled copy; or the five state images of Images.
    const QList<QImage> &imageList() const { return m_imageList; }
    // The index into imageList() the button shows now, -1 for none.
    int glyphIndex() const;
    // The rectangle of the glyph and where the caption goes.
    QRect glyphRect() const;

    // Every pixel as its grey (11 red + 59 green + 30 blue) / 100.
    static QImage grayed(const QImage &image);
    // The embossed look of a disabled picture; fromGlyph first reduces the
    // glyph to its background (white or the top-left colour) and black.
    QImage disabled(const QImage &image, bool fromGlyph) const;

    void rebuildImageList();

protected:
    void paintButton(QPainter &canvas) override;

private:
    void drawFrame(QPainter &canvas);
    void applyAction();

    TWkTextAlign m_textAlign = ttaCenter;
    bool m_autoGray = true;
    bool m_transparent = true;
    bool m_showPressed = true;
    int m_pressOffset = 1;
    int m_spacing = 2;
    int m_borderWidth = 1;
    QList<QImage> m_imageList;
    bool m_listFromGlyph = false;
    TWkFrameStyle m_frameStyle = fsExplorer;
    bool m_wordWrap = false;
    QImage m_glyph;
    int m_numGlyphs = 1;
    bool m_keepMouseLeavePressed = false;
    TWkTransparentButtonImages *m_images = nullptr;
    QPointer<QAction> m_action;
    QImage m_actionImage;
};
