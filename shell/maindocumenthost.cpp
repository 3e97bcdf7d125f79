/*
 * Implements the document host interface on the main window, so the document flow never reaches
 * the form's widgets directly. Each call either forwards to a TForm1 method (board, status text,
 * board change, caret, word wrap, undo reset, mascot) or acts on one of the widgets in the
 * Controls struct that was copied at construction. The host never deletes those widgets, and every
 * pointer must be set before the flow calls in, since no member checks for null. The note strip's
 * indicators pair the LED with its line-count label, and showStripLines sets both together.
 */
#include "shell/maindocumenthost.h"

#include "shell/tform1.h"

#include "controls/wkled.h"
#include "platform/colorvalue.h"
#include "shellkit/texts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// The on colour is a QColor, while the off colour is kept as a packed value and converted by
// fromColorValue on each showStripLines call.
const QColor LedOn(0xFF, 0xFF, 0x00);
constexpr int LedOffColor = 0x6071BF;

} // namespace

QWidget *MainDocumentHost::window() const
{
    return &m_window;
}

TRichXP *MainDocumentHost::board() const
{
    return m_window.board();
}

QString MainDocumentHost::shownPath() const
{
    return m_controls.LabelChemin->text();
}

void MainDocumentHost::showPath(const QString &path)
{
    m_controls.LabelChemin->setText(path);
}

void MainDocumentHost::showSize(const QString &text)
{
    m_controls.LblPoids->setText(text);
}

void MainDocumentHost::setStatusText(int panel, const QString &text)
{
    m_window.setStatusText(panel, text);
}

bool MainDocumentHost::unsavedShown() const
{
    // The unsaved state is read back from the button rather than kept in a flag; isHidden reports
    // an explicit hide, so the answer does not depend on the window being on screen.
    return !m_controls.MagicBouton->isHidden();
}

void MainDocumentHost::showUnsaved(bool shown)
{
    m_controls.MagicBouton->setVisible(shown);
}

void MainDocumentHost::enableCommand(Command command, bool enabled)
{
    const Controls &c = m_controls;
    // Revert drives two actions at once. The switch has no default, so a Command not listed here
    // changes nothing.
    switch (command) {
    case Command::SaveButton:
        c.btnEnregistrer->setEnabled(enabled);
        break;
    case Command::SaveItem:
        c.mmEnregistrer->setEnabled(enabled);
        break;
    case Command::Revert:
        c.mmRetablir->setEnabled(enabled);
        c.ppmRetablir->setEnabled(enabled);
        break;
    case Command::Undo:
        c.btnUndo->setEnabled(enabled);
        break;
    case Command::Redo:
        c.btnRedo->setEnabled(enabled);
        break;
    case Command::RecentFiles:
        c.miRecent->setEnabled(enabled);
        break;
    case Command::OpenWith:
        c.mmOuvrirAvec->setEnabled(enabled);
        break;
    }
}

void MainDocumentHost::showStripLines(int lines)
{
    TWkLED *led = m_controls.WkLED1;
    QLabel *count = m_controls.LabelCptLJ;
    // The off colour is set on both branches, so a hidden LED still gets it before its next
    // showing.
    led->setColorOff(fromColorValue(LedOffColor));
    if (lines > 0) {
        led->show();
        // The LED is switched off before on, so each call passes through the inactive state even
        // when it was already active.
        led->setActive(false);
        led->setActive(true);
        led->setColorOn(LedOn);
        QFont f = count->font();
        f.setPointSize(10);
        count->setFont(f);
        QPalette p = count->palette();
        // Resets the count's text colour to the application's window text colour, replacing any
        // colour set on the label before.
        p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
        count->setPalette(p);
        // For example, 1 gives Texts::StripOneLine, while 3 gives "3" followed by
        // Texts::StripLines.
        count->setText(lines == 1 ? Texts::StripOneLine : QString::number(lines) + Texts::StripLines);
    } else {
        // Zero or a negative count hides the LED and empties the label.
        led->hide();
        led->setStatus(false);
        led->setActive(false);
        count->clear();
    }
}

void MainDocumentHost::stopStripLed()
{
    m_controls.WkLED1->setActive(false);
}

void MainDocumentHost::clearStripLineCount()
{
    m_controls.LabelCptLJ->clear();
}

void MainDocumentHost::showStripCommands(bool stripShown)
{
    // The hide and launch commands swap, so only one of each button-and-item pair is visible at a
    // time.
    m_controls.btnNoLJ->setVisible(stripShown);
    m_controls.mmMasquerLigneJaune->setVisible(stripShown);
    m_controls.btnLJ->setVisible(!stripShown);
    m_controls.mmLancerLigneJaune->setVisible(!stripShown);
}

void MainDocumentHost::showHideWindowCommands(bool shown)
{
    m_controls.btnNoTG->setVisible(shown);
    m_controls.mmMasquerTG->setVisible(shown);
}

void MainDocumentHost::boardChanged()
{
    m_window.SuperTableauChange();
}

void MainDocumentHost::caretMoved()
{
    m_window.PosCurseur(m_window.board(), 1);
    // The caret is handed to PosCurseur first, and the cut and copy commands are refreshed after
    // it.
    m_window.updateCutCopyCommands();
}

void MainDocumentHost::wrapWords()
{
    m_window.WordWrapActiver();
}

void MainDocumentHost::resetUndo()
{
    m_window.RAZ_Undo_Redo();
}

void MainDocumentHost::dismissMascot()
{
    m_window.freeMascot();
}
