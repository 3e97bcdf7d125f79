#include "testenv.h"

#include "markup/dialectitems.h"
#include "markup/dialects.h"

#include <QAction>
#include <QActionGroup>

#include <algorithm>
#include <limits>
#include <memory>

Q_DECLARE_METATYPE(Dialect)

class TestDialects : public QObject
{
    Q_OBJECT

    std::unique_ptr<QObject> m_window;

    // The eleven items, checkable and radio-like, as the main window has them.
    DialectItems makeItems()
    {
        m_window = std::make_unique<QObject>();
        auto *group = new QActionGroup(m_window.get());
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        for (Dialect d : DialectMenuOrder) {
            auto *a = new QAction(dialectCaption(d), m_window.get());
            a->setObjectName(dialectItemName(d));
            a->setCheckable(true);
            group->addAction(a);
        }
        return DialectItems::findIn(m_window.get());
    }

    static QList<Dialect> checkedOnes(const DialectItems &items)
    {
        QList<Dialect> out;
        for (Dialect d : AllDialects)
            if (items.item(d)->isChecked())
                out << d;
        return out;
    }

private slots:
    void texts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::newRow("1") << 1 << "ForumsphpBB"
                           << "phpBB"
                           << "Forums phpBB  (par défaut)";
        QTest::newRow("2") << 2 << "ForumsDVP"
                           << "Entraide Dev"
                           << "Forums Entraide Dev";
        QTest::newRow("3") << 3 << "ForumsIPB"
                           << "Invision Power Board"
                           << "Forums Invision Power Board";
        QTest::newRow("4") << 4 << "ForumsAB"
                           << "AceBoard"
                           << "Forums AceBoard";
        QTest::newRow("5") << 5 << "ForumsVB"
                           << "vBulletin"
                           << "Forums vBulletin";
        QTest::newRow("6") << 6 << "ForumsPHP_N"
                           << "PHP_Nuke"
                           << "Forums PHP-Nuke";
        QTest::newRow("7") << 7 << "ForumsX"
                           << "Xoops"
                           << "Forums Xoops";
        QTest::newRow("8") << 8 << "ForumsMD_N"
                           << "Labo Code"
                           << "Forums Labo Code";
        QTest::newRow("9") << 9 << "ForumsMyBBG"
                           << "MyBB Group"
                           << "Forums MyBBGroup";
        QTest::newRow("10") << 10 << "ForumsSM"
                            << "Simple Machines F."
                            << "Forums Simple Machines F.";
        QTest::newRow("11") << 11 << "ForumsVRN"
                            << "VRNews"
                            << "Forums VRNews";
    }
    void texts()
    {
        QFETCH(int, index);
        QFETCH(QString, item);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        const auto d = dialectFromIndex(index);
        QVERIFY(d);
        QCOMPARE(dialectIndex(*d), index);
        QCOMPARE(dialectItemName(*d), item);
        QCOMPARE(dialectLabel(*d), label);
        QCOMPARE(dialectCaption(*d), caption);
        QCOMPARE(dialectToolbarCaption(*d), QStringLiteral("Compatibilité BBCode en cours : ") + label);
    }

    void indexOutOfRange()
    {
        for (int i : {0, -1, 12, 99, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
            QVERIFY2(!dialectFromIndex(i), qPrintable(QString::number(i)));
    }

    // The default first, then the others alphabetically by caption.
    void menuOrder()
    {
        QCOMPARE(DialectMenuOrder.front(), Dialect::phpBB);
        QStringList captions;
        for (std::size_t i = 1; i < DialectMenuOrder.size(); ++i)
            captions << dialectCaption(DialectMenuOrder[i]);
        QStringList sorted = captions;
        sorted.sort(Qt::CaseInsensitive);
        QCOMPARE(captions, sorted);
        QList<Dialect> all(DialectMenuOrder.begin(), DialectMenuOrder.end());
        std::sort(all.begin(), all.end());
        QCOMPARE(all, QList<Dialect>(AllDialects.begin(), AllDialects.end()));
    }

    // The stored index checks its item; the normalisation keeps one item
    // checked, phpBB when the value selected nothing.
    void restoreAndNormalise_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<Dialect>("kept");
        QTest::newRow("none stored") << 0 << Dialect::phpBB;
        QTest::newRow("negative") << -1 << Dialect::phpBB;
        QTest::newRow("above 11") << 12 << Dialect::phpBB;
        QTest::newRow("huge") << 2147483647 << Dialect::phpBB;
        for (Dialect d : AllDialects)
            QTest::addRow("%d", dialectIndex(d)) << dialectIndex(d) << d;
    }
    void restoreAndNormalise()
    {
        QFETCH(int, stored);
        QFETCH(Dialect, kept);
        DialectItems items = makeItems();
        QVERIFY(items.isComplete());
        items.restore(stored);
        QCOMPARE(items.checked().has_value(), dialectFromIndex(stored).has_value());
        QCOMPARE(items.normalise(), kept);
        QCOMPARE(checkedOnes(items), QList<Dialect>{kept});
        QCOMPARE(items.current(), kept);
        QCOMPARE(items.indexToStore(stored), dialectIndex(kept));
    }

    // Among several checked items the normalisation keeps the first of the ten
    // others in index order, phpBB losing to any of them.
    void normaliseKeepsFirstOfTheOthers()
    {
        DialectItems items = makeItems();
        for (QAction *a : m_window->findChildren<QAction *>())
            a->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        items.item(Dialect::phpBB)->setChecked(true);
        items.item(Dialect::X)->setChecked(true);
        items.item(Dialect::AB)->setChecked(true);
        QCOMPARE(items.normalise(), Dialect::AB);
        QCOMPARE(checkedOnes(items), QList<Dialect>{Dialect::AB});
    }

    void chooseChecksOneAlone()
    {
        DialectItems items = makeItems();
        items.restore(3);
        items.normalise();
        for (Dialect d : DialectMenuOrder) {
            items.choose(d);
            QCOMPARE(checkedOnes(items), QList<Dialect>{d});
            QCOMPARE(items.indexToStore(0), dialectIndex(d));
        }
    }

    // With nothing checked, what was read at start-up is stored back as it
    // was; spellings then follow phpBB.
    void storeWithNothingChecked()
    {
        DialectItems items = makeItems();
        QVERIFY(!items.checked());
        QCOMPARE(items.indexToStore(12), 12);
        QCOMPARE(items.indexToStore(-1), -1);
        QCOMPARE(items.current(), Dialect::phpBB);
    }

    // A window without the items (or with some missing) is not a crash.
    void missingItems()
    {
        QObject empty;
        DialectItems items = DialectItems::findIn(&empty);
        QVERIFY(!items.isComplete());
        items.restore(4);
        QCOMPARE(items.normalise(), Dialect::phpBB);
        items.choose(Dialect::SM);
        QVERIFY(!items.checked());
        QCOMPARE(items.indexToStore(5), 5);
    }
};

PM_TEST_MAIN(TestDialects)
#include "tst_dialects.moc"
