/*
 * Tests the dialect tables and the DialectItems wrapper around eleven checkable actions. Table
 * rows check that each index from 1 to 11 gives a dialect whose item name, label, caption and
 * toolbar caption match, and that indices outside that range give nothing. The menu order must
 * start with phpBB, list the rest sorted by caption, and hold every dialect exactly once. The
 * remaining slots build fresh actions with makeItems, check some of them by hand, then compare
 * what normalise, choose, checked and current report with the actions' real checked states.
 */
#include "testenv.h"

#include "markup/dialectitems.h"
#include "markup/dialects.h"

#include <QAction>
#include <QActionGroup>

#include <algorithm>
#include <limits>
#include <memory>

// Registers Dialect with Qt's meta-type system so normalise_data can use it as a data column and
// normalise can read it with QFETCH.
Q_DECLARE_METATYPE(Dialect)

class TestDialects : public QObject
{
    Q_OBJECT

    std::unique_ptr<QObject> m_window;

    // The eleven items, checkable and radio-like, as the main window has them.
    DialectItems makeItems()
    {
        // Replacing m_window deletes the previous parent object, and Qt parenting deletes its
        // group and actions with it. Items returned by an earlier call therefore point at deleted
        // actions once makeItems runs again.
        m_window = std::make_unique<QObject>();
        // A new QActionGroup is exclusive by default, so checking one action unchecks the others.
        // This is why normaliseKeepsFirstOfTheOthers has to switch the policy off to get several
        // checked at once.
        auto *group = new QActionGroup(m_window.get());
        // The slots are filled in menu order but stored by index. DialectItems thus receives the
        // actions ordered by dialect index, whatever their menu position.
        std::array<QAction *, DialectCount> items{};
        for (Dialect d : DialectMenuOrder) {
            auto *a = new QAction(dialectCaption(d), m_window.get());
            a->setCheckable(true);
            group->addAction(a);
            // Indices start at 1, so phpBB, index 1 in texts_data, lands in items[0] and the
            // index-11 dialect in items[10].
            items[dialectIndex(d) - 1] = a;
        }
        return DialectItems(items);
    }

    // Walks AllDialects and dereferences every item, so it needs all eleven actions present;
    // missingItems does not call it.
    static QList<Dialect> checkedOnes(const DialectItems &items)
    {
        QList<Dialect> out;
        for (Dialect d : AllDialects)
            if (items.item(d)->isChecked())
                out << d;
        return out;
    }

private slots:
    // The toolbar caption has no column because texts derives it from the label.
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
        // The result is tested before it is dereferenced, and the index is then turned back, so
        // every row also checks that index to dialect to index is a round trip.
        const auto d = dialectFromIndex(index);
        QVERIFY(d);
        QCOMPARE(dialectIndex(*d), index);
        QCOMPARE(dialectItemName(*d), item);
        QCOMPARE(dialectLabel(*d), label);
        QCOMPARE(dialectCaption(*d), caption);
        // Row 2, for example, expects the fixed prefix followed by "Entraide Dev".
        QCOMPARE(dialectToolbarCaption(*d), QStringLiteral("Compatibilité BBCode en cours : ") + label);
    }

    void indexOutOfRange()
    {
        // Zero, a negative value, 12 (one past the last index), a large value and both int
        // extremes must all be rejected; each failing value is printed as the message.
        for (int i : {0, -1, 12, 99, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
            QVERIFY2(!dialectFromIndex(i), qPrintable(QString::number(i)));
    }

    // The default first, then the others alphabetically by caption.
    void menuOrder()
    {
        // The loop below starts at 1 because the default entry is left out of the alphabetical
        // check.
        QCOMPARE(DialectMenuOrder.front(), Dialect::phpBB);
        QStringList captions;
        for (std::size_t i = 1; i < DialectMenuOrder.size(); ++i)
            captions << dialectCaption(DialectMenuOrder[i]);
        QStringList sorted = captions;
        // Case-insensitive sorting means mixed-case captions such as "Forums phpBB" and "Forums
        // PHP-Nuke" sort as if in one case.
        sorted.sort(Qt::CaseInsensitive);
        QCOMPARE(captions, sorted);
        // Sorting a copy and comparing it with AllDialects proves the menu lists every dialect
        // once. This holds as long as AllDialects is itself in ascending enum order.
        QList<Dialect> all(DialectMenuOrder.begin(), DialectMenuOrder.end());
        std::sort(all.begin(), all.end());
        QCOMPARE(all, QList<Dialect>(AllDialects.begin(), AllDialects.end()));
    }

    // The normalisation keeps one item checked: the one checked before, or
    // phpBB when none was.
    void normalise_data()
    {
        // A value of 0 means nothing is checked, because index 0 gives no dialect, as
        // indexOutOfRange checks.
        QTest::addColumn<int>("checkedBefore");
        QTest::addColumn<Dialect>("kept");
        QTest::newRow("none") << 0 << Dialect::phpBB;
        for (Dialect d : AllDialects)
            QTest::addRow("%d", dialectIndex(d)) << dialectIndex(d) << d;
    }
    void normalise()
    {
        QFETCH(int, checkedBefore);
        QFETCH(Dialect, kept);
        DialectItems items = makeItems();
        // For the "none" row this is empty, so every action stays unchecked.
        if (const auto d = dialectFromIndex(checkedBefore))
            items.item(*d)->setChecked(true);
        // The returned dialect, the actions' states, checked() and current() must all agree once
        // normalise has run.
        QCOMPARE(items.normalise(), kept);
        QCOMPARE(checkedOnes(items), QList<Dialect>{kept});
        QCOMPARE(items.checked(), std::optional<Dialect>(kept));
        QCOMPARE(items.current(), kept);
    }

    // Among several checked items the normalisation keeps the first of the ten
    // others in index order, phpBB losing to any of them.
    void normaliseKeepsFirstOfTheOthers()
    {
        DialectItems items = makeItems();
        // The group is reached through phpBB's action. Once its policy is None, the three
        // setChecked calls below all stick.
        items.item(Dialect::phpBB)->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        items.item(Dialect::phpBB)->setChecked(true);
        items.item(Dialect::X)->setChecked(true);
        items.item(Dialect::AB)->setChecked(true);
        // AB is index 4 and X is index 7, so AB wins even though it was checked last. phpBB, index
        // 1, loses to both.
        QCOMPARE(items.normalise(), Dialect::AB);
        QCOMPARE(checkedOnes(items), QList<Dialect>{Dialect::AB});
    }

    void chooseChecksOneAlone()
    {
        DialectItems items = makeItems();
        // Starting with IPB checked means the loop also covers switching away from a checked item
        // and choosing IPB itself again.
        items.item(Dialect::IPB)->setChecked(true);
        for (Dialect d : DialectMenuOrder) {
            items.choose(d);
            QCOMPARE(checkedOnes(items), QList<Dialect>{d});
            QCOMPARE(items.current(), d);
        }
    }

    // With nothing checked the spellings follow phpBB.
    void nothingChecked()
    {
        // makeItems checks no action, so checked() is empty while current() falls back to the
        // default.
        DialectItems items = makeItems();
        QVERIFY(!items.checked());
        QCOMPARE(items.current(), Dialect::phpBB);
    }

    // Missing items are skipped, never a crash.
    void missingItems()
    {
        // An empty array leaves every slot null. normalise still returns phpBB, and choose changes
        // nothing that checked() could see.
        DialectItems items({});
        QCOMPARE(items.normalise(), Dialect::phpBB);
        items.choose(Dialect::SM);
        QVERIFY(!items.checked());
        QCOMPARE(items.current(), Dialect::phpBB);
    }
};

PM_TEST_MAIN(TestDialects)
#include "tst_dialects.moc"
