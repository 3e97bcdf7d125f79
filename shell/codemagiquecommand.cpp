// The "Vizi Dezurov" command of the main window: one toolbar at a time, and
// the places where the HTML preview reaches it.
#include "shell/tform1.h"

#include "markup/bbcodepreview.h"
#include "markup/tcodemagique.h"

void TForm1::btnCodeMagicClick()
{
    if (CodeMagique)
        return;
    // The toolbar belongs to the main window but floats as a window of its own.
    auto *toolbar = new TCodeMagique(this);
    toolbar->show();
    btnCodeMagic->setEnabled(false);
}

void TForm1::setUpCodeMagique()
{
    PreviewToolbarHooks hooks;
    // A preview opens the toolbar first, reads its V.G.B. box, and keeps it
    // open while it runs.
    hooks.openToolbar = [] {
        if (Form1)
            Form1->btnCodeMagicClick();
    };
    hooks.imagesFromAddresses = [] { return CodeMagique && CodeMagique->cbVGB->isChecked(); };
    hooks.setCloseEnabled = [](bool on) {
        if (CodeMagique)
            CodeMagique->setCloseAllowed(on);
    };
    setPreviewToolbarHooks(hooks);
}
