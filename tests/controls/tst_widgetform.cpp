/*
 * Builds a form generated from a .ui description once for the whole test case, then looks its
 * widgets up by object name. The tests check each widget's class as reported by its meta-object,
 * and check property values through QObject::property. Some of those values are set in the form,
 * and some are left at their defaults. A few tests read typed getters through the generated Ui
 * members instead. No test changes a widget, so all of them can share one form.
 */
#include "testenv.h"

#include "ui_widgetsform.h"

// The widgets as a form description makes them: every class built from its
// .ui name, the properties given there applied, and the others at their
// defaults.
class TestWidgetForm : public QObject
{
    Q_OBJECT

    QWidget m_form;
    // Holds pointers to children of m_form. It is declared after m_form, so it goes first on
    // destruction and never outlives the widgets.
    Ui::WidgetsForm m_ui;

private slots:
    // Runs once before all tests, so every test reads the same widgets.
    void initTestCase() { m_ui.setupUi(&m_form); }

    // className() names the most derived class that has a meta-object, so a widget built as a base
    // class would fail its row.
    void classesByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::newRow("DLine1") << "DLine1"
                                << "TDLine";
        QTest::newRow("ALed2") << "ALed2"
                               << "TALed";
        QTest::newRow("Label3D1") << "Label3D1"
                                  << "TLabel3D";
        QTest::newRow("LabelURL2") << "LabelURL2"
                                   << "TLabelURL";
        QTest::newRow("Bold") << "Bold"
                              << "TSpeedBouton";
        QTest::newRow("Bouton1") << "Bouton1"
                                 << "TBouton";
        QTest::newRow("btnSize") << "btnSize"
                                 << "TOutlookBtn";
        QTest::newRow("btnClose") << "btnClose"
                                  << "TvoxPanelButton";
        QTest::newRow("EditSize") << "EditSize"
                                  << "TAlignEdit";
    }

    void classesByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        // findChild searches all descendants by object name. A null result means the form has no
        // widget of that name.
        QWidget *w = m_form.findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    }

    // fromValue keeps each enum's own type in the expected variant, so the comparison sees the
    // enum type, not only a bare integer.
    void properties_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        // Given in the form.
        QTest::newRow("vertical line") << "DLine2" << QByteArray("Direction") << QVariant::fromValue(TDLine::drVert);
        QTest::newRow("line rail") << "DLine2" << QByteArray("RailStyle") << QVariant::fromValue(TDLine::stRaisedPlus);
        QTest::newRow("lamp on colour") << "ALed2" << QByteArray("TrueColor") << QVariant(QColor(255, 0, 255));
        QTest::newRow("lamp off colour") << "ALed2" << QByteArray("FalseColor") << QVariant(QColor(255, 255, 0));
        QTest::newRow("lamp interval") << "ALed2" << QByteArray("Interval") << QVariant(200);
        QTest::newRow("lamp style") << "ALed2" << QByteArray("LEDStyle") << QVariant::fromValue(TALed::LEDHorizontal);
        QTest::newRow("label caption") << "Label3D1" << QByteArray("Caption")
                                       << QVariant(QStringLiteral("Pastelmoirine"));
        QTest::newRow("label border") << "Label3D1" << QByteArray("Border") << QVariant(true);
        QTest::newRow("label style") << "Label3D1" << QByteArray("TextStyle")
                                     << QVariant::fromValue(TLabel3D::tsShadow);
        QTest::newRow("label pen") << "Label3D1" << QByteArray("BorderPenStyle") << QVariant::fromValue(Qt::DashLine);
        QTest::newRow("label layout") << "Label3D1" << QByteArray("Layout") << QVariant::fromValue(TLabel3D::tlCenter);
        QTest::newRow("label alignment") << "Label3D1" << QByteArray("Alignment")
                                         << QVariant::fromValue(Qt::Alignment(Qt::AlignHCenter));
        QTest::newRow("link caption") << "LabelURL2" << QByteArray("Caption") << QVariant(QStringLiteral("Site web"));
        QTest::newRow("link URL") << "LabelURL2" << QByteArray("URL")
                                  << QVariant(QStringLiteral("https://pastelmoirine.example/"));
        QTest::newRow("outlook style") << "btnColor" << QByteArray("Style")
                                       << QVariant::fromValue(TOutlookBtn::bsOutlook);
        QTest::newRow("outlook caption") << "btnColor" << QByteArray("Caption") << QVariant(QStringLiteral("Couleur"));
        QTest::newRow("outlook checked") << "btnColor" << QByteArray("Checked") << QVariant(true);
        QTest::newRow("swatch colour") << "voxPanelButton10" << QByteArray("Color") << QVariant(QColor(Qt::red));
        QTest::newRow("swatch flat") << "voxPanelButton10" << QByteArray("Flat") << QVariant(false);
        QTest::newRow("swatch margin") << "voxPanelButton10" << QByteArray("MarginHorizontal") << QVariant(0);
        QTest::newRow("swatch panel position")
            << "voxPanelButton10" << QByteArray("PanelPosition") << QVariant::fromValue(TvoxPanelButton::ppPanelRight);
        QTest::newRow("swatch alignment")
            << "voxPanelButton10" << QByteArray("Alignment") << QVariant::fromValue(Qt::Alignment(Qt::AlignRight));
        QTest::newRow("close caption") << "btnClose" << QByteArray("Caption") << QVariant(QStringLiteral("X"));
        QTest::newRow("edit text") << "EditSize" << QByteArray("text") << QVariant(QStringLiteral("Taille de police"));
        QTest::newRow("edit read-only") << "EditSize" << QByteArray("readOnly") << QVariant(true);
        // Left at their defaults.
        QTest::newRow("default line") << "DLine1" << QByteArray("RailStyle") << QVariant::fromValue(TDLine::stSunken);
        QTest::newRow("default lamp") << "ALed1" << QByteArray("LEDStyle") << QVariant::fromValue(TALed::LEDSmall);
        // ALed2 has other lamp properties set in the form, yet Blink and Value must still hold
        // their defaults.
        QTest::newRow("default lamp blink") << "ALed2" << QByteArray("Blink") << QVariant(true);
        QTest::newRow("default lamp value") << "ALed2" << QByteArray("Value") << QVariant(false);
        QTest::newRow("default label shift") << "Label3D1" << QByteArray("Shift") << QVariant(1);
        QTest::newRow("default label escapement") << "Label3D2" << QByteArray("Escapement") << QVariant(0);
        QTest::newRow("default label text style")
            << "Label3D2" << QByteArray("TextStyle") << QVariant::fromValue(TLabel3D::tsRaised);
        QTest::newRow("default outlook style")
            << "btnSize" << QByteArray("Style") << QVariant::fromValue(TOutlookBtn::bsNormal);
        // These match the defaults checked on a button built in code, so building from the form
        // must not change them.
        QTest::newRow("default close hot track") << "btnClose" << QByteArray("HotTrack") << QVariant(true);
        QTest::newRow("default close margin") << "btnClose" << QByteArray("MarginVertical") << QVariant(4);
        QTest::newRow("default edit alignment") << "EditFont" << QByteArray("Alignment")
                                                << QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }

    void properties()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QWidget *w = m_form.findChild<QWidget *>(name);
        QVERIFY(w);
        // property() gives an invalid variant for an unknown name. The check below then fails with
        // the name in its message, before any value comparison.
        const QVariant actual = w->property(property.constData());
        QVERIFY2(actual.isValid(), property.constData());
        QCOMPARE(actual, value);
    }

    void editAlignmentFromTheForm()
    {
        // Only the horizontal bits are compared, so vertical alignment flags cannot affect the
        // result.
        QCOMPARE(m_ui.EditSize->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
    }

    // Expects ALed2, whose LEDStyle the form sets to LEDHorizontal, at 22 by 16.
    void lampSizeFromItsStyle() { QCOMPARE(m_ui.ALed2->size(), QSize(22, 16)); }

    void activeFontFromTheForm()
    {
        // The active font must carry the family, boldness and underline given in the form.
        const QFont font = m_ui.LabelURL2->activeFont();
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QVERIFY(font.bold());
        QVERIFY(font.underline());
    }
};

PM_TEST_MAIN(TestWidgetForm)
#include "tst_widgetform.moc"
