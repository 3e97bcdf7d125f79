// The hyperlink builder's command of the main window, reached from its own
// menu item and button and from the markup toolbar's launcher.
#include "shell/tform1.h"

#include "markup/tcoffreimages.h"
#include "markup/thyperliensfaciles.h"

void TForm1::CreationHyperliens()
{
    if (HyperliensFaciles)
        return;
    auto *window = new THyperliensFaciles(this);
    // The window gives the commands back when it closes.
    mmHyperliensF->setEnabled(false);
    btnHyperliens->setEnabled(false);
    window->show();
}

void TForm1::BtnCoffre_ImagesClick()
{
    if (CoffreImages)
        return;
    auto *window = new TCoffreImages(this);
    mmCoffreImages->setEnabled(false);
    BtnCoffre_Images->setEnabled(false);
    window->show();
}
