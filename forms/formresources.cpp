/*
 * Registers the form library's compiled-in resources once, on first call.
 */
#include "forms/formresources.h"

#include <QtCore/qglobal.h>

static void initFormsQrc()
{
    Q_INIT_RESOURCE(forms);
}

void initFormResources()
{
    static const bool done = (initFormsQrc(), true);
    Q_UNUSED(done);
}
