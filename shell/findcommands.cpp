// The main window's find and replace commands, as its menus, buttons and F3
// reach them; the board's search does the work.
#include "shell/tform1.h"

#include "shell/boardsearch.h"

void TForm1::mmRechercherClick()
{
    m_search->openFind();
}

void TForm1::btnSearchClick()
{
    m_search->openReplace();
}

void TForm1::FindDialog1Find()
{
    m_search->find();
}

void TForm1::ReplaceDialog1Find()
{
    m_search->findFromReplace();
}

void TForm1::ReplaceDialog1Replace()
{
    m_search->replace();
}

void TForm1::ReplaceDialog1ReplaceAll()
{
    m_search->replaceAll();
}
