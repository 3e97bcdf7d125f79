#pragma once

#include "skinelements.h"
#include "skinkind.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;
class TQuickIni;
class TSkinReader;

enum TSkinControlType {
    xcMainMenu,
    xcPopupMenu,
    xcMenuItem,
    xcToolbar,
    xcControlbar,
    xcCombo,
    xcCheckBox,
    xcRadioButton,
    xcProgress,
    xcScrollbar,
    xcEdit,
    xcButton,
    xcBitBtn,
    xcSpeedButton,
    xcSpin,
    xcPanel,
    xcGroupBox,
    xcStatusBar,
    xcTab,
    xcTrackBar,
    xcSystemMenu,
    xcFastReport
};
// A set of TSkinControlType, one bit each.
using TSkinControlTypes = quint32;
constexpr TSkinControlTypes skinControl(TSkinControlType t)
{
    return 1u << t;
}

// Eleven switches from xoMDIScrollbar to xoFormScrollbar; the painters read them.
enum TSkinOption {
    xoMDIScrollbar = 0,
    xoPreview = 1,
    xoToolbarBK = 2,
    xoToolbarButton = 3,
    xoTransparent = 4,
    xoNoFocusRect = 5,
    xoParentBackGround = 6,
    // A popup menu erases its inside in the menu colour; without it the skin's
    // menu background shows under the items.
    xoMenuBG = 7,
    xoFormScrollbar = 10
};
using TSkinOptions = quint32;
constexpr TSkinOptions skinOption(TSkinOption o)
{
    return 1u << o;
}

enum TSkinFormType { sfMainform, sfOnlyThisForm, sfDialog, sfDLL };

// The skin colours of [Colours], with the system's colours where a key is missing.
struct TSkinColours
{
    QColor WindowText, ButtonFace, Scrollbar, HilightText, Hilight, Menubar, Menu, MenuText, ButtonText, ButtonHilight,
        Buttonlight, ButtonShadow, ButtonDkShadow, MenuBarText, TitleTextActive, TitleTextNoActive;
};

// Everything one parse of a skin gives; swapped in whole, so a skin that
// fails to load leaves the one in use untouched.
struct TSkinContent
{
    QString SkinName;
    TSkinColours Colours;
    QList<QColor> ColourSections;
    QColor CustomColors[10];
    QColor FrameColour;

    std::unique_ptr<TDataSkinBorder> Left, Right, Top, Bottom;
    std::unique_ptr<TDataSkinTitle> Title;
    std::unique_ptr<TDataSkinButton> Buttons;
    std::unique_ptr<TDataSkinObject> MenuBar;
    std::unique_ptr<TDataSkinBorder> Progress;
    std::unique_ptr<TDataSkinObject> ProgressChunk, GroupBoxEdge;
    std::unique_ptr<TDataSkinBoxLabel> GroupBox;
    std::unique_ptr<TDataSkinBorder> Tabs;
    std::unique_ptr<TDataSkinObject> StatusBarEdges, TabPane, ToolBars;
    std::unique_ptr<TDataSkinBorder> ComboButton;
    std::unique_ptr<TDataSkinObject> SunkEdge, ExtraImages, Headerbar, MenuItem, MenuBackground, Scrollbar, HorzScroll,
        VertScroll, HorzScrollThumb, VertScrollThumb, ThumbHorz, ThumbVert, ThumbLeft, ThumbRight, ThumbUp, ThumbDown;
    std::unique_ptr<TDataSkinBorder> UpDownHorz, UpDownVert;
    std::unique_ptr<TDataSkinObject> Track, TrackVert, ComboxArrow, Toolbar;
    std::vector<std::unique_ptr<TDataSkinSysButton>> SysButtons;
};

// The non-visual skin component that a window carries (the main window's
// `SkinData1`): the skin file's bytes, the skin parsed from them, and the
// switches that say what is skinned. Painters read the content. The component
// knows the skin manager only to register with it (`Loaded`); from then on it
// only signals what changed (a skin taken, switched on or off, going away)
// and the manager, which listens, reloads the windows and runs its deferred
// actions.
class TSkinData : public QObject
{
    Q_OBJECT

public:
    static constexpr int DeferredInterval = 250;

    explicit TSkinData(QObject *parent = nullptr);
    ~TSkinData() override;

    bool Active() const { return m_active; }
    void setActive(bool active);
    QString SkinFile() const { return m_skinFile; }
    // Loads and parses the file; a missing file changes nothing, a damaged
    // one keeps the skin in use and says so. True when the file was taken.
    bool setSkinFile(const QString &path);
    TSkinControlTypes SkinControls() const { return m_skinControls; }
    void setSkinControls(TSkinControlTypes c) { m_skinControls = c; }
    TSkinOptions Options() const { return m_options; }
    void setOptions(TSkinOptions o) { m_options = o; }
    QStringList Skin3rd() const { return m_skin3rd; }
    void setSkin3rd(const QStringList &lines) { m_skin3rd = lines; }
    TSkinFormType SkinFormtype() const { return m_formType; }
    void setSkinFormtype(TSkinFormType t) { m_formType = t; }
    int DisableTag() const { return m_disableTag; }
    void setDisableTag(int tag) { m_disableTag = tag; }
    // Whether a skin is stored with the form description: only ever "(Good)"
    // while a window is being designed, which the program never does.
    QString SkinStore() const { return QStringLiteral("(none)"); }
    void setSkinStore(const QString &) {}
    QString Version() const { return QStringLiteral("4.94.12.01"); }
    bool MenuUpdate() const { return m_menuUpdate; }
    bool MenuMerge() const { return m_menuMerge; }

    // The skin stream of the form description: the bytes of a .skn file,
    // parsed at once. False (skin in use kept) when it does not parse.
    bool setSkinStream(const QByteArray &skn);
    // The program's own skin, compiled in and known to parse: kept as bytes
    // and parsed when the skin is first read, so that a start which loads a
    // skin file, or shows no skin, never spends the time on it.
    void setBuiltInSkinStream(const QByteArray &skn);
    QByteArray SkinStream() const
    {
        takeBuiltIn();
        return m_stream;
    }
    // A property stream: little-endian u32 length, then that many bytes.
    bool readSkinStreamProperty(const QByteArray &property);
    QByteArray writeSkinStreamProperty() const;

    // Once the form description has been read: registers with the manager.
    void Loaded();
    // Makes the skin just taken from a file the one to show (`skinApplied`).
    void ApplySkin();
    bool DoFormSkin(const QString &className) const;
    // Fires `OnSkinChanged`: the manager does, after each of its deferred actions.
    void DoSkinChanged();

    // True until a skin has been parsed.
    bool isParsing() const { return m_parsing && m_builtIn.isEmpty(); }
    const TSkinContent &content() const
    {
        takeBuiltIn();
        return *m_content;
    }
    // The content with a share in it: what holds on to its records (a
    // window's caption buttons) keeps it alive when another skin replaces it.
    std::shared_ptr<const TSkinContent> sharedContent() const
    {
        takeBuiltIn();
        return m_content;
    }
    const TSkinColours &colours() const { return content().Colours; }
    QList<QImage> menuGlyphs() const { return m_menuGlyphs; }
    QFont captionFont() const { return m_captionFont; }
    QImage smallIcon() const { return m_smallIcon; }
    QSize maximizedSize() const { return m_maximizedSize; }

    static QStringList defaultSkin3rd();

signals:
    void OnSkinChanged();
    // What the skin manager listens to. A skin file was taken and applied
    // (`ApplySkin`); a skin stream replaced the skin of a registered component.
    void skinApplied();
    void skinStreamTaken();
    // Switched on or off once registered: the manager queues the action.
    void activeSwitched(bool on);
    // The component is being destroyed: the windows skinned with it go back
    // to their own look.
    void leaving();
    // Asked for each window class before it is skinned.
    void OnFormSkin(QObject *sender, const QString &className, bool &skin);
    // Asked for each control before it is skinned, with the form skin object
    // of its window (or none), its window and its upper-case class name. A
    // handler that sets `answered` gives the control the painter `kind`
    // (SkinKind::None keeps it unskinned); otherwise the mapping decides.
    void OnSkinControl(QObject *sender, QWidget *form, QWidget *control, const QString &controlClass, SkinKind &kind,
                       bool &answered);
    // Around the skinning of one window: before its frame is changed, and
    // once it is finished (frame, size and controls).
    void OnBeforeSkinForm(TSkinData *sender, QWidget *form, const QString &className);
    void OnAfterSkinForm(TSkinData *sender, QWidget *form, const QString &className);

private:
    enum class Parse { Ok, OlderVersion, Damaged };
    Parse LoadSkin(const QByteArray &skn, std::unique_ptr<TSkinContent> &out) const;
    bool takeStream(const QByteArray &skn, const QString &source);
    // Parses the built-in skin still waiting, when there is one.
    void takeBuiltIn() const;
    void makeMenuGlyphs();

    std::shared_ptr<TSkinContent> m_content;
    QByteArray m_stream;
    QByteArray m_builtIn;
    bool m_parsing = true;
    bool m_loading = true; // the form description is being read, until Loaded()
    bool m_loaded = false;
    bool m_active = false;
    QString m_skinFile;
    TSkinControlTypes m_skinControls = 0;
    TSkinOptions m_options = skinOption(xoPreview) | skinOption(xoToolbarBK);
    QStringList m_skin3rd;
    TSkinFormType m_formType = sfMainform;
    int m_disableTag = 99;
    bool m_menuUpdate = true;
    bool m_menuMerge = false;
    QList<QImage> m_menuGlyphs;
    QFont m_captionFont;
    QImage m_smallIcon;
    QSize m_maximizedSize;
};
