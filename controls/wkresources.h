#pragma once

// The widget kit's bitmap resources, drawn here pixel by pixel rather than
// shipped as files. Unknown names give a null image.

#include <QImage>
#include <QString>

QImage wkResourceBitmap(const QString &name);
