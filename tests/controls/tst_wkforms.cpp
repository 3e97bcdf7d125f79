/*
 * Builds a generated form whose promoted LED, static text and panel carry their settings, then
 * checks that each widget reports the value the form gave it. The LED's colour equals its on
 * colour, so a form-built LED starts lit. The last checks set "Status" and "Active" by name
 * through the meta-object system; setProperty returns true only for a declared property, so these
 * names must be real properties.
 */
#include "testenv.h"

#include "ui_wkpromoted.h"

// The kit's widgets stand in form descriptions as promoted widgets, their
// properties under the names the forms use.
class TestWkForms : public QObject
{
    Q_OBJECT

private slots:
    void propertiesFromAForm()
    {
        QWidget form;
        Ui::WkPromoted ui;
        ui.setupUi(&form);

        QCOMPARE(ui.WkLED1->objectName(), QStringLiteral("WkLED1"));
        QCOMPARE(ui.WkLED1->colorOn(), QColor(191, 113, 96));
        QCOMPARE(ui.WkLED1->colorOff(), QColor(Qt::yellow));
        QCOMPARE(ui.WkLED1->color(), QColor(191, 113, 96));
        QCOMPARE(ui.WkLED1->interval(), 500u);
        QCOMPARE(ui.WkLED1->toolTip(), QStringLiteral("Clignote si un texte existe dans la Ligne Jaune"));

        QCOMPARE(ui.lblNbrMotsU->caption(), QStringLiteral("Mots : 12"));
        QCOMPARE(ui.lblNbrMotsU->size(), QSize(120, 20));
        QCOMPARE(ui.lblNbrMotsU->alignment(), TWkStaticText::taRightJustify);
        QCOMPARE(ui.lblNbrMotsU->layout(), TWkStaticText::tlCenter);
        QCOMPARE(ui.lblNbrMotsU->borderStyle(), TWkStaticText::sbsSunken);
        QCOMPARE(ui.lblNbrMotsU->textMarginsPoint(), QPoint(3, 1));

        QCOMPARE(ui.Panel1->bevelInner(), TWkExCustomPanel::bvLowered);
        QVERIFY(ui.Panel1->flat());

        // The same names reach the properties at run time.
        QVERIFY(ui.WkLED1->setProperty("Status", false));
        // With Status false the lamp takes its off colour, which the form set to yellow.
        QCOMPARE(ui.WkLED1->color(), QColor(Qt::yellow));
        QVERIFY(ui.WkLED1->setProperty("Active", true));
        QVERIFY(ui.WkLED1->active());
    }
};

PM_TEST_MAIN(TestWkForms)
#include "tst_wkforms.moc"
