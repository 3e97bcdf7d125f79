/*
 * Checks that `TAlignEdit` starts left-aligned and that setting its Alignment property moves the
 * drawn text to the left, the centre or the right, while the text, the selection and the undo
 * history stay as they were. `textColumns` grabs the widget and finds the bounding box of its dark
 * pixels, and the free room on each side of that box shows where the text sits.
 */
#include "testenv.h"

#include "controls/alignedit.h"

class TestAlignEdit : public QObject
{
    Q_OBJECT

    // Columns of the edit where the text's dark pixels lie.
    static QRect textColumns(TAlignEdit &edit)
    {
        const QImage image = edit.grab().toImage();
        QRect r;
        // A 4-pixel margin on each side is skipped so that the frame is not scanned.
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                if (qGray(image.pixel(x, y)) < 80)
                    r |= QRect(x, y, 1, 1);
        return r;
    }

private slots:
    void defaultIsLeft()
    {
        TAlignEdit edit;
        // Only the horizontal bits are compared; any vertical alignment is ignored.
        QCOMPARE(edit.property("Alignment").value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::Alignment(Qt::AlignLeft));
    }

    void alignment_data()
    {
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::newRow("left") << Qt::Alignment(Qt::AlignLeft);
        QTest::newRow("centre") << Qt::Alignment(Qt::AlignHCenter);
        QTest::newRow("right") << Qt::Alignment(Qt::AlignRight);
    }

    // The text moves where it is told and stays what it was, with its
    // selection and its undo history.
    void alignment()
    {
        QFETCH(Qt::Alignment, alignment);
        TAlignEdit edit;
        edit.resize(300, 26);
        QPalette p = edit.palette();
        // A white base and black text make the glyphs the only dark pixels in the scan.
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        edit.setPalette(p);
        edit.setText(QStringLiteral("Taille"));
        // Typed keys go into the undo history, which `setText` alone would not give.
        QTest::keyClicks(&edit, QStringLiteral(" de police"));
        edit.setSelection(0, 6);
        edit.setProperty("Alignment", QVariant::fromValue(alignment));

        QCOMPARE(edit.text(), QStringLiteral("Taille de police"));
        QCOMPARE(edit.selectedText(), QStringLiteral("Taille"));
        QVERIFY(edit.isUndoAvailable());
        QCOMPARE(edit.property("Alignment").value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, alignment);
        // Deselecting keeps the selection highlight out of the dark-pixel scan.
        edit.deselect();
        const QRect text = textColumns(edit);
        QVERIFY(!text.isEmpty());
        const int leftRoom = text.left();
        // The room from the text's last column to the widget's last column: with a width of 300
        // and text ending at column 150, it is 149.
        const int rightRoom = edit.width() - 1 - text.right();
        // Left or right text must sit within 12 pixels of its own side with more than 100 to spare
        // on the other; centred text may have at most 4 pixels more room on one side than on the
        // other.
        if (alignment == Qt::AlignLeft)
            QVERIFY2(leftRoom < 12 && rightRoom > 100, qPrintable(QString::number(leftRoom)));
        else if (alignment == Qt::AlignRight)
            QVERIFY2(rightRoom < 12 && leftRoom > 100, qPrintable(QString::number(rightRoom)));
        else
            QVERIFY2(qAbs(leftRoom - rightRoom) <= 4, qPrintable(QStringLiteral("%1 %2").arg(leftRoom).arg(rightRoom)));
    }
};

PM_TEST_MAIN(TestAlignEdit)
#include "tst_alignedit.moc"
