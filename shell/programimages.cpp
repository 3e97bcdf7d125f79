#include "controls/pngimagelist.h"
#include "shell/tform1.h"

void TForm1::setUpImages()
{
    PngImageList1 = new TPngImageList(this);
    PngImageList1->setObjectName(QStringLiteral("PngImageList1"));
    // The images are compiled in: a failure here is a broken build, and the
    // buttons then keep their short captions.
    QString error;
    if (PngImageList1->loadManifest(QStringLiteral(":/images/pngimagelist1.txt"), &error))
        PngImageList1->applyTo(this);
    else
        qWarning("%s", qPrintable(error));
}
