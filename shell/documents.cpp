#include "shell/tform1.h"

// Nothing is saved yet: the board stays modified, so closing keeps the window
// open rather than losing the text.
void TForm1::Enregistrer() {}
