#pragma once

#include <QLineEdit>

// A one-line edit whose text stands left, right or centred. Changing the
// alignment keeps the text, its selection and its undo history.
class TAlignEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)

public:
    using QLineEdit::QLineEdit;

    // Only the horizontal part counts; the text always sits mid-height.
    void setAlignment(Qt::Alignment alignment);
};
