// The two writing assistants as the main window runs them: the typographic
// rules on each character typed in the board, the replacement lists on each
// change of the board.
#include "shell/tform1.h"

#include "controls/richedit.h"
#include "platform/colorvalue.h"
#include "shellkit/spellingassistant.h"
#include "shellkit/tortho.h"
#include "shellkit/typographicassistant.h"
#include "shellkit/undoring.h"
#include "shellkit/writingassistants.h"

#include <QKeyEvent>

TypographicAssistant *TForm1::typographicAssistant()
{
    return m_assistants->typographic();
}

SpellingAssistant *TForm1::spellingAssistant()
{
    return m_assistants->spelling();
}

bool TForm1::SuperTableauKeyPress(QKeyEvent *e)
{
    if (e->text().size() != 1)
        return false;
    if (!SuperTableau->isModified())
        SaveUndoSnapshot(SuperTableau);
    else
        btnUndo->setEnabled(true);
    // A text document has one font: what is typed takes the board's font,
    // whatever a replacement or a pasted text left at the caret.
    if (SuperTableau->plainTextMode()) {
        QTextCharFormat format;
        format.setFont(SuperTableau->font());
        format.setForeground(SuperTableau->fontColor());
        SuperTableau->setCurrentCharFormat(format);
    }
    if (!Ortho)
        return false;
    return typographicAssistant()->handleKeyEvent(SuperTableau, e, Ortho->typographicOptions());
}

void TForm1::replacementHook()
{
    if (!Ortho || !Ortho->cbOrtho->isChecked())
        return;
    const bool beep = Ortho->cbBeep->isChecked();
    spellingAssistant()->replaceAtCaret(SuperTableau, *Ortho->builtInList(),
                                        fromColorValue(SpellingAssistant::BuiltInColor), beep);
    if (Ortho && Ortho->cbOrtho->isChecked())
        spellingAssistant()->replaceAtCaret(SuperTableau, *Ortho->personalList(),
                                            fromColorValue(SpellingAssistant::PersonalColor), beep);
}

void TForm1::OrthographeClick()
{
    if (Ortho)
        Ortho->exec();
}
