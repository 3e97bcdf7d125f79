#include "shell/tform1.h"

#include "controls/richedit.h"
#include "controls/statuspanel.h"
#include "platform/numbers.h"
#include "shellkit/texts.h"

#include <QLabel>
#include <QStatusBar>

namespace {

// The status bar's panels, found by these names among its own children.
const char *const PanelNames[3] = {"StatusBar1Panel0", "StatusBar1Panel1", "StatusBar1Panel2"};

} // namespace

void TForm1::buildStatusBar()
{
    static const int widths[3] = {0, 130, 70};
    for (int i = 0; i < 3; ++i) {
        // The caret's line and column change at each key: their panels keep
        // their size while the text fits. The first one stretches.
        QLabel *panel = i == 0 ? new QLabel(StatusBar1) : new StatusPanel(widths[i], StatusBar1);
        panel->setObjectName(QLatin1String(PanelNames[i]));
        // Never read as rich text: a panel may show a text that came from a file.
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        panel->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(panel, i == 0 ? 1 : 0);
    }
}

QLabel *TForm1::statusPanel(int panel) const
{
    if (panel < 0 || panel >= 3)
        return nullptr;
    return StatusBar1->findChild<QLabel *>(QLatin1String(PanelNames[panel]), Qt::FindDirectChildrenOnly);
}

QString TForm1::statusText(int panel) const
{
    const QLabel *p = statusPanel(panel);
    return p ? p->text() : QString();
}

void TForm1::setStatusText(int panel, const QString &text)
{
    if (auto *p = qobject_cast<StatusPanel *>(statusPanel(panel)))
        p->showText(text);
    else if (QLabel *p = statusPanel(panel))
        p->setText(text);
}

void TForm1::PosCurseur(TRichEdit *board, int panel)
{
    const QPoint caret = board->caretPos();
    setStatusText(2, Texts::StatusColumn + QString::number(caret.x() + 1));
    setStatusText(panel, Texts::StatusLine + groupDigits(caret.y() + 1) + QLatin1Char('/') + m_board.lineCountText);
}
