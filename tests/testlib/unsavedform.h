#pragma once

#include "named.h"

#include <QPushButton>

#include <memory>

// Closes a main window whose board a test left modified, without the
// question about saving it: a modified board and the shown "Clic Magique"
// button each make closing ask.
template <typename Form> void closeWithoutQuestions(std::unique_ptr<Form> &form)
{
    if (form) {
        form->board()->setModified(false);
        named<QPushButton>(form, "MagicBouton")->setVisible(false);
        form->close();
    }
    form.reset();
}
