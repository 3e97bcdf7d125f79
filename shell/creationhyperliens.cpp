// The hyperlink builder's command of the main window, reached from its own
// menu item and button and from the markup toolbar's launcher; the image-link
// chest's; and the commands of the three markup tool windows, greyed while
// the tool is open.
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

void TForm1::setToolCommandsEnabled(ToolHost::Tool tool, bool enabled)
{
    switch (tool) {
    case ToolHost::Tool::MarkupToolbar:
        mmMagicCode->setEnabled(enabled);
        btnCodeMagic->setEnabled(enabled);
        break;
    case ToolHost::Tool::HyperlinkBuilder:
        mmHyperliensF->setEnabled(enabled);
        btnHyperliens->setEnabled(enabled);
        break;
    case ToolHost::Tool::ImageChest:
        mmCoffreImages->setEnabled(enabled);
        BtnCoffre_Images->setEnabled(enabled);
        break;
    }
}
