#include "testenv.h"

#include "print/pagetabbar.h"

#include <QTabBar>

// The page tabs measure a tab once and prepare for the style only the tabs
// near the bar's view: laid out and painted, they must be what QTabBar makes
// of the same tabs.
class TestPageTabBar : public QObject
{
    Q_OBJECT

    // The page tabs and a plain tab bar, alike, side by side in one window.
    struct Pair
    {
        QWidget window;
        PageTabBar *pages = new PageTabBar(&window);
        QTabBar *plain = new QTabBar(&window);

        explicit Pair(int tabs)
        {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(19);
            font.setBold(true);
            for (QTabBar *bar : {static_cast<QTabBar *>(pages), plain}) {
                bar->setFont(font);
                bar->setExpanding(false);
                bar->setUsesScrollButtons(true);
                bar->setFocusPolicy(Qt::NoFocus);
                for (int i = 1; i <= tabs; ++i)
                    bar->addTab(QString::number(i));
            }
            pages->setGeometry(0, 0, 480, 29);
            plain->setGeometry(0, 40, 480, 29);
            window.resize(480, 80);
            window.show();
        }
        void setCurrentIndex(int index)
        {
            pages->setCurrentIndex(index);
            plain->setCurrentIndex(index);
        }
    };

private slots:
    void layoutAndLookAsQTabBar_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("current");
        QTest::newRow("a few") << 3 << 1;
        QTest::newRow("first of many") << 600 << 0;
        QTest::newRow("middle of many") << 600 << 300;
        QTest::newRow("next to last of many") << 600 << 598;
        QTest::newRow("last of many") << 600 << 599;
    }

    void layoutAndLookAsQTabBar()
    {
        QFETCH(int, tabs);
        QFETCH(int, current);
        Pair pair(tabs);
        QVERIFY(Await::exposed(&pair.window));
        pair.setCurrentIndex(current);
        for (int i = 0; i < tabs; ++i)
            QCOMPARE(pair.pages->tabRect(i), pair.plain->tabRect(i));
        QCOMPARE(pair.pages->sizeHint(), pair.plain->sizeHint());
        QCOMPARE(pair.pages->minimumSizeHint(), pair.plain->minimumSizeHint());
        QCOMPARE(pair.pages->grab().toImage(), pair.plain->grab().toImage());
    }

    // Tabs added to a shown bar, one at a time as pages come, and a new font.
    void tabsAddedAndFontChanged()
    {
        Pair pair(40);
        QVERIFY(Await::exposed(&pair.window));
        pair.setCurrentIndex(20);
        for (QTabBar *bar : {static_cast<QTabBar *>(pair.pages), pair.plain})
            for (int i = 41; i <= 1200; ++i)
                bar->addTab(QString::number(i));
        pair.setCurrentIndex(1100);
        for (int i = 0; i < pair.plain->count(); ++i)
            QCOMPARE(pair.pages->tabRect(i), pair.plain->tabRect(i));
        QCOMPARE(pair.pages->grab().toImage(), pair.plain->grab().toImage());

        QFont small(QStringLiteral("DejaVu Sans"));
        small.setPixelSize(11);
        pair.pages->setFont(small);
        pair.plain->setFont(small);
        pair.setCurrentIndex(500);
        for (int i = 0; i < pair.plain->count(); ++i)
            QCOMPARE(pair.pages->tabRect(i), pair.plain->tabRect(i));
        QCOMPARE(pair.pages->grab().toImage(), pair.plain->grab().toImage());
    }
};

PM_TEST_MAIN(TestPageTabBar)
#include "tst_pagetabbar.moc"
