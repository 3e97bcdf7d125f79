#pragma once

#include <QLabel>

// A one-line label for a text of any length, such as a document's path: the
// text whole when the room allows, else with its middle elided. Its width
// never asks the window to grow; text() stays the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
