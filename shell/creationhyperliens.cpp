// The hyperlink builder's command of the main window, reached from its own
// menu item and button and from the markup toolbar's launcher.
#include "shell/tform1.h"

void TForm1::CreationHyperliens()
{
    // The hyperlink builder window opens here once it exists.
}
