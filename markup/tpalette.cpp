/*
 * A fixed-size tool dialog of 48 swatch buttons. Construction sets up the form, binds every
 * swatch's click to one handler, widens the window to fit its caption and tags each swatch found
 * with result 1. A click copies the swatch's colour into m_color, into CodeMagique's colour field
 * and into PaletteColor as "#RRGGBB", calls ColorHTML and ends the dialog with the swatch's
 * result. The destructor clears the global Palette only while it still points to this dialog.
 */
#include "markup/tpalette.h"

#include "markup/tcodemagique.h"
#include "platform/colorvalue.h"
#include "platform/desktop.h"
#include "platform/hintsettings.h"

#include <QShowEvent>

TPalette *Palette = nullptr;

namespace {

constexpr int SwatchCount = 48;
// The modal result a swatch gives, kept on each swatch as the forms did.
const char *const ResultProperty = "Tag";
constexpr int HintHidePause = 15000;
const QColor HintColor(252, 218, 245);
constexpr int ColorTextLength = 8;

} // namespace

QString ColorToHtmlHex(int colorValue)
{
    const unsigned v = static_cast<unsigned>(colorValue);
    // Swaps the low and third bytes and drops the top one: 0x00FF8000 (red 0, green 0x80, blue
    // 0xFF) gives 0x0080FF, shown as #0080FF.
    const unsigned rgb = ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

TPalette::TPalette(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Palette"));
    setupUi(this);
    bindHandlers();
    // Its narrow caption has room for the title beside the close button only.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // As wide as its caption needs beside the buttons a window manager may
    // add to it; the colours stay together in the middle.
    const int width = qMax(139, Desktop::captionWidth(font(), windowTitle()));
    // Half the extra width shifts every swatch right, so the 139-pixel block stays centred: a
    // 179-pixel caption moves them by 20.
    const int offset = (width - 139) / 2;
    RbPanel1->setGeometry(0, 0, width, 106);
    for (QWidget *swatch : RbPanel1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        swatch->move(swatch->pos() + QPoint(offset, 0));
    setFixedSize(width, 106);
    FormCreate();
}

void TPalette::bindHandlers()
{
    for (auto *control :
         {voxPanelButton1,  voxPanelButton2,  voxPanelButton3,  voxPanelButton4,  voxPanelButton5,  voxPanelButton6,
          voxPanelButton7,  voxPanelButton8,  voxPanelButton9,  voxPanelButton10, voxPanelButton11, voxPanelButton12,
          voxPanelButton13, voxPanelButton14, voxPanelButton15, voxPanelButton16, voxPanelButton17, voxPanelButton18,
          voxPanelButton19, voxPanelButton20, voxPanelButton21, voxPanelButton22, voxPanelButton23, voxPanelButton24,
          voxPanelButton25, voxPanelButton26, voxPanelButton27, voxPanelButton28, voxPanelButton29, voxPanelButton30,
          voxPanelButton31, voxPanelButton32, voxPanelButton33, voxPanelButton34, voxPanelButton35, voxPanelButton36,
          voxPanelButton37, voxPanelButton38, voxPanelButton39, voxPanelButton40, voxPanelButton41, voxPanelButton42,
          voxPanelButton43, voxPanelButton44, voxPanelButton45, voxPanelButton46, voxPanelButton47, voxPanelButton48})
        m_bindings << connect(control, &TvoxPanelButton::clicked, this, &TPalette::voxPanelButtonClick);
}

TPalette::~TPalette()
{
    if (Palette == this)
        Palette = nullptr;
}

void TPalette::FormCreate()
{
    for (int n = 1; n <= SwatchCount; ++n)
        if (QObject *swatch = findChild<QObject *>(QStringLiteral("voxPanelButton%1").arg(n)))
            swatch->setProperty(ResultProperty, 1);
}

void TPalette::FormShow()
{
    HintSettings::setHintPause(0);
    HintSettings::setHintHidePause(HintHidePause);
    HintSettings::setHintColor(HintColor);
}

void TPalette::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only shows the program asks for reset the hint settings; a spontaneous show from the window
    // system leaves them as they are.
    if (!e->spontaneous())
        FormShow();
}

void TPalette::voxPanelButtonClick()
{
    auto *swatch = qobject_cast<TvoxPanelButton *>(sender());
    // A call not sent by a swatch, such as a direct call with no sender, does nothing.
    if (!swatch)
        return;
    m_color = swatch->color();
    if (CodeMagique) {
        QPalette p = CodeMagique->EditColor->palette();
        p.setColor(QPalette::Text, m_color);
        CodeMagique->EditColor->setPalette(p);
    }
    // "#RRGGBB" has seven characters, so the cut to ColorTextLength keeps it whole.
    PaletteColor = ColorToHtmlHex(toColorValue(m_color)).left(ColorTextLength);
    if (CodeMagique)
        CodeMagique->ColorHTML();
    // Ends the modal run with the result that FormCreate stored, so exec() returns 1.
    done(swatch->property(ResultProperty).toInt());
}
