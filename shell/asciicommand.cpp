// The main window's command that opens the special-character table.
#include "shell/tform1.h"

#include "markup/tascii.h"

void TForm1::ASCIIClick()
{
    // A fresh table each time: board mode, indicator hidden.
    Tascii dialog(this);
    dialog.exec();
}
