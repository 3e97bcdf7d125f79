/*
 * Shows the note strip's text whole in a read-only yellow memo, with commands that act on its
 * selection. These copy it, cut it (which also rewrites the strip), paste it into the board, or
 * put it into the board between the quotation tags of the main window's checked dialect; two more
 * commands add line breaks to the board. The selection commands are enabled only while there is a
 * selection, and an event filter on the memo runs them from their shortcuts and closes the window
 * on Escape. The status bar shows a hint and the caret's line number, and setStrip must be called
 * before a cut can reach the strip.
 */
#include "shell/tvisulj.h"

#include "markup/taginsertion.h"
#include "platform/documentfile.h"
#include "shell/tform1.h"
#include "shellkit/texts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBlock>

// Set by the constructor; the destructor clears it only while it still points at the instance
// being destroyed.
TVisuLJ *VisuLJ = nullptr;

namespace {

const QColor Yellow(0xFF, 0xFF, 0x00);

} // namespace

TVisuLJ::TVisuLJ(TForm1 *form) : QDialog(nullptr), m_form(form)
{
    setupUi(this);
    bindHandlers();
    // A caption with its title and close button: no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    VisuLJ = this;
    QPalette yellow = EditVisuLJ->palette();
    yellow.setColor(QPalette::Base, Yellow);
    yellow.setColor(QPalette::Text, Qt::black);
    EditVisuLJ->setPalette(yellow);

    PPMVisuLJ = new QMenu(this);
    PPMVisuLJ->setObjectName(QStringLiteral("PPMVisuLJ"));
    PPMVisuLJ->addActions({CouperLJ, CopierLJ});
    PPMVisuLJ->addSeparator();
    PPMVisuLJ->addActions({SelectionVersTG, Selection_A_Ecrit_Vers_TG, Selection_Citation_Vers_TG,
                           Selection_Citation_Italique_Vers_TG, Selection_Citation_Italique_Partiel_Vers_TG});
    PPMVisuLJ->addSeparator();
    PPMVisuLJ->addActions({PPMInserer1LigneTG, PPMInserer2LignesTG});
    PPMVisuLJ->addSeparator();
    PPMVisuLJ->addAction(ToutSelectionnerJL);
    PPMVisuLJ->addSeparator();
    PPMVisuLJ->addAction(PPMVisuLJFermer);
    connect(PPMVisuLJ, &QMenu::aboutToShow, this, &TVisuLJ::PPMVisuLJPopup);
    connect(EditVisuLJ, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PPMVisuLJ->popup(EditVisuLJ->viewport()->mapToGlobal(pos)); });
    // The window sees the keys first: the memo's own copy, cut and select-all
    // would otherwise take the shortcuts of the commands.
    EditVisuLJ->installEventFilter(this);

    // Panel 0 stretches and holds the hint; panel 1 keeps at least 220 pixels for the line number.
    static const char *const names[2] = {"StatusBar1Panel0", "StatusBar1Panel1"};
    for (int i = 0; i < 2; ++i) {
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QLatin1String(names[i]));
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        StatusBar1->addWidget(panel, i == 0 ? 1 : 0);
        m_panels[i] = panel;
    }
    m_panels[1]->setMinimumWidth(220);
    FormCreate();
}

void TVisuLJ::bindHandlers()
{
    // The line number changes only with the text; showEvent updates it again on each show.
    m_bindings << connect(EditVisuLJ, &QPlainTextEdit::textChanged, this, &TVisuLJ::EditVisuLJSelectionChange);
    // Keeps the selection commands' enabled state in step with the selection, which also decides
    // whether their shortcuts run.
    m_bindings << connect(EditVisuLJ, &QPlainTextEdit::selectionChanged, this, &TVisuLJ::PPMVisuLJPopup);
    m_bindings << connect(CouperLJ, &QAction::triggered, this, &TVisuLJ::CouperLJClick);
    m_bindings << connect(CopierLJ, &QAction::triggered, this, &TVisuLJ::CopierLJClick);
    m_bindings << connect(SelectionVersTG, &QAction::triggered, this, &TVisuLJ::SelectionVersTGClick);
    m_bindings << connect(Selection_A_Ecrit_Vers_TG, &QAction::triggered, this,
                          &TVisuLJ::Selection_A_Ecrit_Vers_TGClick);
    m_bindings << connect(Selection_Citation_Vers_TG, &QAction::triggered, this,
                          &TVisuLJ::Selection_Citation_Vers_TGClick);
    m_bindings << connect(Selection_Citation_Italique_Vers_TG, &QAction::triggered, this,
                          &TVisuLJ::Selection_Citation_Italique_Vers_TGClick);
    m_bindings << connect(Selection_Citation_Italique_Partiel_Vers_TG, &QAction::triggered, this,
                          &TVisuLJ::Selection_Citation_Italique_Partiel_Vers_TGClick);
    m_bindings << connect(PPMInserer1LigneTG, &QAction::triggered, this, &TVisuLJ::Sautde1Ligne);
    m_bindings << connect(PPMInserer2LignesTG, &QAction::triggered, this, &TVisuLJ::Sautde2Lignes);
    m_bindings << connect(ToutSelectionnerJL, &QAction::triggered, this, &TVisuLJ::ToutSelectionnerJLClick);
    m_bindings << connect(PPMVisuLJFermer, &QAction::triggered, this, &TVisuLJ::Fermer);
}

TVisuLJ::~TVisuLJ()
{
    if (VisuLJ == this)
        VisuLJ = nullptr;
}

void TVisuLJ::FormCreate()
{
    m_panels[0]->setText(Texts::ViewerHint);
    PPMVisuLJPopup();
}

QString TVisuLJ::panelText(int panel) const
{
    // Any index other than 0 or 1 gives an empty string.
    return panel >= 0 && panel < 2 ? m_panels[panel]->text() : QString();
}

void TVisuLJ::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    EditVisuLJSelectionChange();
    PPMVisuLJPopup();
    EditVisuLJ->setFocus();
}

void TVisuLJ::EditVisuLJSelectionChange()
{
    // The line is the caret's block, counted from 1.
    m_panels[1]->setText(Texts::ViewerLines + QString::number(EditVisuLJ->textCursor().blockNumber() + 1));
}

QList<QAction *> TVisuLJ::shortcutActions() const
{
    return {CouperLJ,
            CopierLJ,
            SelectionVersTG,
            Selection_A_Ecrit_Vers_TG,
            Selection_Citation_Vers_TG,
            Selection_Citation_Italique_Vers_TG,
            Selection_Citation_Italique_Partiel_Vers_TG,
            ToutSelectionnerJL};
}

bool TVisuLJ::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditVisuLJ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The key with its modifiers, compared with each command's primary shortcut.
        const QKeySequence typed(key->keyCombination());
        // Escape closes the window on the key press only; its ShortcutOverride passes on
        // unchanged.
        if (key->key() == Qt::Key_Escape && event->type() == QEvent::KeyPress) {
            Fermer();
            return true;
        }
        for (QAction *action : shortcutActions()) {
            if (action->shortcut() != typed)
                continue;
            // Taken here, so the key press comes to this filter and runs the command.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            // A matching key for a disabled command is still consumed, so the memo's own handling
            // never sees it.
            if (action->isEnabled())
                action->trigger();
            return true;
        }
    }
    // Other keys and all other events go the default way.
    return QDialog::eventFilter(watched, event);
}

void TVisuLJ::PPMVisuLJPopup()
{
    // Every command that needs a selection is enabled only while there is one; select-all, the
    // line breaks and close are left as they are.
    const bool any = EditVisuLJ->textCursor().hasSelection();
    for (QAction *a : {CouperLJ, CopierLJ, SelectionVersTG, Selection_A_Ecrit_Vers_TG, Selection_Citation_Vers_TG,
                       Selection_Citation_Italique_Vers_TG, Selection_Citation_Italique_Partiel_Vers_TG})
        a->setEnabled(any);
}

// Every character of the selection as it stands, line breaks as "\n".
QString TVisuLJ::selection() const
{
    // selectedText marks each break between blocks with U+2029.
    return EditVisuLJ->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void TVisuLJ::CouperLJClick()
{
    // Deleted, not put on the clipboard; the strip loses it as well.
    EditVisuLJ->setReadOnly(false);
    QTextCursor caret = EditVisuLJ->textCursor();
    caret.removeSelectedText();
    EditVisuLJ->setTextCursor(caret);
    // The memo goes back to read-only once the selection is removed.
    EditVisuLJ->setReadOnly(true);
    if (m_strip) {
        // The strip receives the viewer's whole remaining text, not only the part that was
        // removed.
        m_strip->setPlainText(DocumentFile::plainText(EditVisuLJ->document()));
        // Setting a text marks a memo as saved: this one still has to be.
        m_strip->document()->setModified(!m_strip->document()->isEmpty());
    }
    // With the selection gone, the selection commands are disabled again.
    PPMVisuLJPopup();
}

void TVisuLJ::CopierLJClick()
{
    QGuiApplication::clipboard()->setText(selection());
}

void TVisuLJ::SelectionVersTGClick()
{
    CopierLJClick();
    // Goes through the clipboard: the selection is copied and then the board's paste runs, so the
    // clipboard still holds the text afterwards.
    m_form->mmPasteClick();
}

void TVisuLJ::quoteSelection(MarkupFeature feature)
{
    const QString text = selection();
    // An empty selection leaves both the clipboard and the board unchanged.
    if (text.isEmpty())
        return;
    // The clipboard is filled before the dialect check, so it holds the text even when the board
    // is left unchanged.
    QGuiApplication::clipboard()->setText(text);
    // A dialect with no reply header leaves the board as it is.
    if (!setTagStrings(tagSpelling(feature, m_form->checkedDialect())))
        return;
    // Only AEcrit goes to BBCode_AEcrit; each of the three citation features goes to
    // BBCode_Citation, and they differ only in the tag strings set above.
    if (feature == MarkupFeature::AEcrit)
        m_form->BBCode_AEcrit(text);
    else
        m_form->BBCode_Citation(text);
}

void TVisuLJ::Selection_A_Ecrit_Vers_TGClick()
{
    quoteSelection(MarkupFeature::AEcrit);
}

void TVisuLJ::Selection_Citation_Vers_TGClick()
{
    quoteSelection(MarkupFeature::Citation);
}

void TVisuLJ::Selection_Citation_Italique_Vers_TGClick()
{
    quoteSelection(MarkupFeature::CitationItalique);
}

void TVisuLJ::Selection_Citation_Italique_Partiel_Vers_TGClick()
{
    // The enabled state is refreshed before quoting; quoteSelection itself stops on an empty
    // selection.
    PPMVisuLJPopup();
    quoteSelection(MarkupFeature::CitationItaliquePartiel);
}

void TVisuLJ::ToutSelectionnerJLClick()
{
    EditVisuLJ->selectAll();
}

void TVisuLJ::Sautde1Ligne()
{
    // The line breaks go into the board through the main window's own commands.
    m_form->Sautde1ligne();
}

void TVisuLJ::Sautde2Lignes()
{
    m_form->Sautde2ligne();
}

void TVisuLJ::Fermer()
{
    close();
}
