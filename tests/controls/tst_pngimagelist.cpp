/*
 * Exercises TPngImageList and its collection: adding, inserting, moving, replacing and deleting
 * images, mask and colour-key handling, disabled-state drawing, and reading a manifest that maps
 * indexes to files and to buttons or actions. Each test picture carries a marker value in the red
 * channel of its top-left pixel. markers() uses that marker to read the list order back and, by
 * comparing each item with its ready image, to flag a ready image that was not rebuilt. Lists
 * built by listOf have no parent and are held in unique_ptr by the tests. Manifest tests write PNG
 * and text files under TestEnv::root before loading them.
 */
#include "testenv.h"

#include "controls/pngimagelist.h"

#include <QAction>
#include <QPainter>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A 16 x 16 picture of one colour and alpha, with a marker pixel at (0, 0)
// so pictures can be told apart.
QImage picture(QRgb color, int marker = 0)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    // The marker pixel is always opaque, even when the fill colour is fully transparent.
    image.setPixel(0, 0, qRgba(marker, 0, 0, 255));
    return image;
}

int markerOf(const TPngImageList &list, int index)
{
    const TPngImageCollectionItem *item = list.PngImages().Items(index);
    // -1 stands for an index that has no item.
    return item ? qRed(item->PngImage().pixel(0, 0)) : -1;
}

// For an item list {1, 2} whose second ready image was not rebuilt, the result is {1, 2, -100}.
QList<int> markers(const TPngImageList &list)
{
    QList<int> result;
    for (int i = 0; i < list.Count(); ++i) {
        result << markerOf(list, i);
        // The ready images follow the items.
        if (qRed(list.image(i).toImage().pixel(0, 0)) != markerOf(list, i))
            result << -100;
    }
    return result;
}

TPngImageList *listOf(QList<int> values, QObject *parent = nullptr)
{
    // No parent by default, so the caller owns the list.
    auto *list = new TPngImageList(parent);
    for (int value : values)
        list->Add(picture(qRgb(1, 2, 3), value), QImage());
    return list;
}

} // namespace

class TestPngImageList : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        TPngImageList list;
        QCOMPARE(list.Width(), 16);
        QCOMPARE(list.Height(), 16);
        QVERIFY(list.EnabledImages());
        QCOMPARE(list.PngOptions(), TPngOptions(pngBlendOnDisabled));
        QCOMPARE(list.Count(), 0);
        // Items gives null for an index with no item.
        QVERIFY(!list.PngImages().Items(0));
        QVERIFY(list.icon(0).isNull());
    }

    void addsWithMaskAndMaskColour()
    {
        TPngImageList list;
        QImage mask(16, 16, QImage::Format_RGB32);
        mask.fill(qRgb(0, 0, 200));
        // One black mask pixel becomes alpha 0; every other pixel takes its alpha from the mask's
        // blue channel, 200.
        mask.setPixel(3, 3, qRgb(0, 0, 0));
        QCOMPARE(list.Add(picture(qRgb(10, 20, 30)), mask), 0);
        const TPNGObject &png = list.PngImages().Items(0)->PngImage();
        QCOMPARE(qAlpha(png.pixel(5, 5)), 200); // the mask's low byte
        QCOMPARE(qAlpha(png.pixel(3, 3)), 0);

        QImage image = picture(qRgb(50, 60, 70));
        image.setPixel(4, 4, qRgb(255, 0, 255));
        // AddMasked returns the new index 1; pixels equal to the given colour become transparent.
        QCOMPARE(list.AddMasked(image, qRgb(255, 0, 255)), 1);
        const TPNGObject &masked = list.PngImages().Items(1)->PngImage();
        QCOMPARE(qAlpha(masked.pixel(4, 4)), 0);
        // Pixels of any other colour keep their colour and stay opaque.
        QCOMPARE(masked.pixel(5, 5), qRgb(50, 60, 70));
        // The ready image follows the item; the top byte of an ARGB value is its alpha.
        QCOMPARE(list.image(1).toImage().pixel(4, 4) >> 24, 0u);

        // Nothing is added for a missing picture.
        QSignalSpy changes(&list, &TPngImageList::Change);
        QCOMPARE(list.Add(QImage(), QImage()), -1);
        QCOMPARE(list.AddMasked(QImage(), 0), -1);
        QCOMPARE(list.AddIcon(QIcon()), -1);
        QCOMPARE(list.Count(), 2);
        QCOMPARE(changes.count(), 0);
    }

    void addsIconsAndOtherListsImages()
    {
        std::unique_ptr<TPngImageList> source(listOf({7, 8, 9}));
        TPngImageList list;
        // Copies source item 1 (marker 8) and returns its new index, 0.
        QCOMPARE(list.AddImage(*source, 1), 0);
        // 3 is one past the source's last index.
        QCOMPARE(list.AddImage(*source, 3), -1);
        QCOMPARE(list.AddImage(*source, -1), -1);
        list.AddImages(*source);
        // AddImages appends all three source images after the one copied earlier.
        QCOMPARE(markers(list), (QList<int>{8, 7, 8, 9}));

        // The transparent fill leaves only the marker opaque; the icon is still stored with an
        // alpha channel.
        QPixmap pixmap = QPixmap::fromImage(picture(qRgba(0, 0, 0, 0), 42));
        QCOMPARE(list.AddIcon(QIcon(pixmap)), 4);
        QCOMPARE(markerOf(list, 4), 42);
        QCOMPARE(list.PngImages().Items(4)->PngImage().colorType(), TPNGObject::ctRGBAlpha);
    }

    void listOperations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QList<int>>("expected");
        // Every row starts from {1, 2, 3}. a is the index or Move source; b is the new picture's
        // marker or the Move target. Out-of-range rows expect no change: Insert accepts Count (3)
        // as an append but not 4, while Delete, Replace and Move accept only 0 to 2.
        QTest::newRow("delete first") << "Delete" << 0 << 0 << QList<int>{2, 3};
        QTest::newRow("delete last") << "Delete" << 2 << 0 << QList<int>{1, 2};
        QTest::newRow("delete past the end") << "Delete" << 3 << 0 << QList<int>{1, 2, 3};
        QTest::newRow("delete -1") << "Delete" << -1 << 0 << QList<int>{1, 2, 3};
        QTest::newRow("insert at 0") << "Insert" << 0 << 9 << QList<int>{9, 1, 2, 3};
        QTest::newRow("insert in the middle") << "Insert" << 2 << 9 << QList<int>{1, 2, 9, 3};
        QTest::newRow("insert at the end") << "Insert" << 3 << 9 << QList<int>{1, 2, 3, 9};
        QTest::newRow("insert past the end") << "Insert" << 4 << 9 << QList<int>{1, 2, 3};
        QTest::newRow("insert at -1") << "Insert" << -1 << 9 << QList<int>{1, 2, 3};
        QTest::newRow("insert masked") << "InsertMasked" << 1 << 9 << QList<int>{1, 9, 2, 3};
        QTest::newRow("insert icon") << "InsertIcon" << 1 << 9 << QList<int>{1, 9, 2, 3};
        QTest::newRow("move down") << "Move" << 0 << 2 << QList<int>{2, 3, 1};
        QTest::newRow("move up") << "Move" << 2 << 0 << QList<int>{3, 1, 2};
        QTest::newRow("move out of range") << "Move" << 0 << 3 << QList<int>{1, 2, 3};
        QTest::newRow("move from out of range") << "Move" << 5 << 0 << QList<int>{1, 2, 3};
        QTest::newRow("replace") << "Replace" << 1 << 9 << QList<int>{1, 9, 3};
        QTest::newRow("replace masked") << "ReplaceMasked" << 2 << 9 << QList<int>{1, 2, 9};
        QTest::newRow("replace icon") << "ReplaceIcon" << 0 << 9 << QList<int>{9, 2, 3};
        QTest::newRow("replace past the end") << "Replace" << 3 << 9 << QList<int>{1, 2, 3};
        QTest::newRow("replace -1") << "Replace" << -1 << 9 << QList<int>{1, 2, 3};
        QTest::newRow("clear") << "Clear" << 0 << 0 << QList<int>{};
    }
    void listOperations()
    {
        QFETCH(QString, operation);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QList<int>, expected);
        std::unique_ptr<TPngImageList> list(listOf({1, 2, 3}));
        // The marker b matters only for inserted or replaced pictures; Move reads b as its target.
        const QImage image = picture(qRgb(4, 5, 6), b);
        // Built from the same image, so the Icon operations give the same marker as the plain
        // ones.
        const QIcon icon(QPixmap::fromImage(image));
        if (operation == QLatin1String("Delete"))
            list->Delete(a);
        else if (operation == QLatin1String("Insert"))
            list->Insert(a, image, QImage());
        else if (operation == QLatin1String("InsertMasked"))
            list->InsertMasked(a, image, qRgb(1, 1, 1));
        else if (operation == QLatin1String("InsertIcon"))
            list->InsertIcon(a, icon);
        else if (operation == QLatin1String("Move"))
            list->Move(a, b);
        else if (operation == QLatin1String("Replace"))
            list->Replace(a, image, QImage());
        else if (operation == QLatin1String("ReplaceMasked"))
            list->ReplaceMasked(a, image, qRgb(1, 1, 1));
        else if (operation == QLatin1String("ReplaceIcon"))
            list->ReplaceIcon(a, icon);
        else if (operation == QLatin1String("Clear"))
            list->Clear();
        // markers also checks each ready image, so a row passes only when those were rebuilt too.
        QCOMPARE(markers(*list), expected);
        QCOMPARE(list->Count(), int(expected.size()));
        // The index one past the end gives a null icon whatever the count.
        QVERIFY(list->icon(list->Count()).isNull());
    }

    void replaceIgnoresAMissingPicture()
    {
        std::unique_ptr<TPngImageList> list(listOf({1, 2}));
        // Null pictures and icons leave existing items as they were.
        list->Replace(0, QImage(), QImage());
        list->ReplaceMasked(1, QImage(), 0);
        list->ReplaceIcon(1, QIcon());
        QCOMPARE(markers(*list), (QList<int>{1, 2}));
    }

    void changingTheSizeEmptiesTheList()
    {
        std::unique_ptr<TPngImageList> list(listOf({1, 2}));
        // The same width as the default 16 keeps the items.
        list->setWidth(16);
        QCOMPARE(list->Count(), 2);
        // Any other width drops every item; setHeight below does the same to the item added after.
        list->setWidth(24);
        QCOMPARE(list->Count(), 0);
        list->Add(picture(0, 1), QImage());
        list->setHeight(20);
        QCOMPARE(list->Count(), 0);
    }

    // With the default options, a disabled image has every alpha a turned
    // into round(a x 128 / 256), halves to even.
    void drawsDisabledImagesHalfTransparent_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("expected");
        QTest::newRow("opaque") << 255 << 128;
        QTest::newRow("200") << 200 << 100;
        QTest::newRow("3 (1.5 rounds to 2)") << 3 << 2;
        QTest::newRow("1 (0.5 rounds to 0)") << 1 << 0;
        QTest::newRow("transparent") << 0 << 0;
    }
    void drawsDisabledImagesHalfTransparent()
    {
        QFETCH(int, alpha);
        QFETCH(int, expected);
        TPngImageList list;
        list.Add(picture(qRgb(200, 100, 0)), QImage());
        QImage mask(16, 16, QImage::Format_RGB32);
        mask.fill(qRgb(0, 0, alpha));
        // Replacing with a mask whose blue channel is the alpha under test gives every pixel that
        // alpha, the marker included.
        list.Replace(0, picture(qRgb(200, 100, 0)), mask);

        QImage target(20, 20, QImage::Format_ARGB32);
        target.fill(0);
        {
            QPainter painter(&target);
            // false draws the disabled form at (2, 3).
            list.DoDraw(0, painter, 2, 3, false);
        }
        // Target (5, 6) is image pixel (3, 3).
        QCOMPARE(qAlpha(target.pixel(5, 6)), expected);
        QCOMPARE(qAlpha(target.pixel(1, 6)), 0); // outside (x, y, Width, Height)
        // The disabled icon mode gives the same alpha as DoDraw.
        QCOMPARE(qAlpha(list.icon(0).pixmap(16, 16, QIcon::Disabled).toImage().pixel(5, 5)), expected);

        target.fill(0);
        {
            QPainter painter(&target);
            // true draws the enabled form, so the alpha is unchanged.
            list.DoDraw(0, painter, 2, 3, true);
            list.DoDraw(1, painter, 0, 0, false); // no such item: nothing
            list.DoDraw(-1, painter, 0, 0, false);
        }
        QCOMPARE(qAlpha(target.pixel(5, 6)), alpha);
        // (0, 0) is outside the item drawn at (2, 3), so any paint there could only come from the
        // invalid indexes.
        QCOMPARE(qAlpha(target.pixel(0, 0)), 0);
    }

    void greysDisabledImagesWhenAsked()
    {
        TPngImageList list;
        // Greying replaces the default blend, so the alpha stays 255.
        list.setPngOptions(pngGrayscaleOnDisabled);
        list.Add(picture(qRgb(200, 100, 0)), QImage());
        QImage target(16, 16, QImage::Format_ARGB32);
        target.fill(0);
        {
            QPainter painter(&target);
            list.DoDraw(0, painter, 0, 0, false);
        }
        // 0.3 x 200 + 0.59 x 100 = 119, opaque
        QCOMPARE(target.pixel(5, 5), qRgba(119, 119, 119, 255));

        // With EnabledImages off, the ready images are the disabled ones.
        list.setEnabledImages(false);
        QCOMPARE(list.image(0).toImage().pixel(5, 5), qRgba(119, 119, 119, 255));
        list.setEnabledImages(true);
        // Switching back rebuilds the ready images with the original colours.
        QCOMPARE(list.image(0).toImage().pixel(5, 5), qRgba(200, 100, 0, 255));
    }

    void blendsEveryColourTypeAlike_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("palette") << int(TPNGObject::ctPalette);
        QTest::newRow("grey") << int(TPNGObject::ctGrey);
        QTest::newRow("RGB") << int(TPNGObject::ctRGB);
        QTest::newRow("RGBA") << int(TPNGObject::ctRGBAlpha);
    }
    void blendsEveryColourTypeAlike()
    {
        QFETCH(int, type);
        TPNGObject png;
        png.create(TPNGObject::ColorType(type), 2, 1);
        if (type == TPNGObject::ctPalette)
            png.setPalette({qRgb(9, 9, 9)});
        PngFunctions::MakeImageBlended(png, 127);
        // Both pixels end at 128 whatever the colour type, types without an alpha channel of their
        // own included.
        QCOMPARE(qAlpha(png.pixel(0, 0)), 128);
        QCOMPARE(qAlpha(png.pixel(1, 0)), 128);
    }

    void keepsTheTransparentColourWhenGreying()
    {
        TPNGObject png;
        png.create(TPNGObject::ctRGB, 2, 1);
        // Two colours of the same grey: only the transparent one stays transparent.
        png.scanline(0)[0] = 100;
        png.scanline(0)[3] = 101;
        // The transparent colour matches pixel 0 only.
        png.setTransparentColor(qRgb(100, 0, 0));
        PngFunctions::MakeImageGrayscale(png, 255);
        QCOMPARE(qAlpha(png.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(png.pixel(1, 0)), 255);
    }

    void itemsKeepTheirPlaceWithoutAPicture()
    {
        std::unique_ptr<TPngImageList> list(listOf({1}));
        // Add(false) appends an item with no picture, so the next Add lands at index 2.
        TPngImageCollectionItem *empty = list->PngImages().Add(false);
        list->Add(picture(0, 3), QImage());
        QVERIFY(!empty->hasPicture());
        QCOMPARE(list->Count(), 3);
        QCOMPARE(qRed(list->image(2).toImage().pixel(0, 0)), 3);
        // The empty item's ready image is fully transparent and 16 x 16, so the images after it
        // keep their indexes.
        QCOMPARE(qAlpha(list->image(1).toImage().pixel(5, 5)), 0);
        QCOMPARE(list->image(1).size(), QSize(16, 16));
        TPNGObject copy;
        // Copying fails for the empty item and works for a real one.
        QVERIFY(!PngFunctions::CopyImageFromImageList(copy, *list, 1));
        QVERIFY(PngFunctions::CopyImageFromImageList(copy, *list, 2));
    }

    void itemsNamesAndChanges()
    {
        std::unique_ptr<TPngImageList> list(listOf({1, 2}));
        TPngImageCollectionItem *item = list->PngImages().Items(1);
        // Default names come from the index: item 1 is PngImage1.
        QCOMPARE(item->Name(), QStringLiteral("PngImage1"));
        QCOMPARE(item->displayName(), QStringLiteral("PngImage1"));
        item->setName(QString());
        // With no name, displayName falls back to the class name.
        QCOMPARE(item->displayName(), QStringLiteral("TPngImageCollectionItem"));
        // An item's Background defaults to the application palette's Button colour.
        QCOMPARE(item->Background(), QGuiApplication::palette().color(QPalette::Button));

        // A picture changed on an item rebuilds the ready images.
        TPNGObject png;
        png.assign(picture(qRgb(0, 0, 0), 77));
        item->setPngImage(png);
        QCOMPARE(qRed(list->image(1).toImage().pixel(0, 0)), 77);

        // Assigning a collection copies the items.
        TPngImageList other;
        other.setPngImages(list->PngImages());
        QCOMPARE(markers(other), (QList<int>{1, 77}));
        // The name cleared on item 1 is copied as cleared.
        QCOMPARE(other.PngImages().Items(1)->Name(), QString());
    }

    void updateLockDefersTheRebuild()
    {
        std::unique_ptr<TPngImageList> list(listOf({1}));
        list->BeginUpdate();
        TPNGObject png;
        png.assign(picture(0, 50));
        // Inside BeginUpdate this change does not reach the ready images.
        list->PngImages().Items(0)->setPngImage(png);
        QCOMPARE(qRed(list->image(0).toImage().pixel(0, 0)), 1);
        // EndUpdate(false) ends the lock without a rebuild, so the old marker stays.
        list->EndUpdate(false);
        QCOMPARE(qRed(list->image(0).toImage().pixel(0, 0)), 1);
        list->BeginUpdate();
        // Ending an empty lock with true rebuilds and at last picks up marker 50.
        list->EndUpdate(true);
        QCOMPARE(qRed(list->image(0).toImage().pixel(0, 0)), 50);
    }

    void readsAManifestAndGivesButtonsTheirImages()
    {
        const QString folder = TestEnv::root() + QStringLiteral("/manifest");
        TPNGObject png;
        png.assign(picture(qRgb(0, 0, 0), 11));
        QVERIFY(TestEnv::writeFile(folder + QStringLiteral("/a.png"), png.saveToData()));
        png.assign(picture(qRgb(0, 0, 0), 22));
        QVERIFY(TestEnv::writeFile(folder + QStringLiteral("/b.png"), png.saveToData()));
        // Comment lines starting with '#' and blank lines are skipped. Each line holds an index, a
        // file relative to the manifest's folder, then command names. A command is either a bare
        // object name or a window name, a dot and an object name.
        QVERIFY(TestEnv::writeFile(folder + QStringLiteral("/list.txt"),
                                   "# comment\n0 a.png btnA actB\n\n1 b.png Other.btnC Win.btnD\n"));

        QWidget window;
        window.setObjectName(QStringLiteral("Win"));
        auto *a = new QToolButton(&window);
        a->setObjectName(QStringLiteral("btnA"));
        a->setText(QStringLiteral("A"));
        auto *actB = new QAction(&window);
        actB->setObjectName(QStringLiteral("actB"));
        auto *c = new QToolButton(&window);
        c->setObjectName(QStringLiteral("btnC"));
        auto *d = new QToolButton(&window);
        d->setObjectName(QStringLiteral("btnD"));

        TPngImageList list;
        QString error;
        QVERIFY2(list.loadManifest(folder + QStringLiteral("/list.txt"), &error), qPrintable(error));
        QCOMPARE(markers(list), (QList<int>{11, 22}));
        QCOMPARE(list.commands(1), (QStringList{QStringLiteral("Other.btnC"), QStringLiteral("Win.btnD")}));
        // Bare names match btnA (a QToolButton) and actB (a QAction). Win.btnD matches through the
        // window's object name. btnC is left alone because its entry names the window Other.
        list.applyTo(&window);
        QCOMPARE(qRed(a->icon().pixmap(16, 16).toImage().pixel(0, 0)), 11);
        // applyTo switches a tool button to show its icon only.
        QCOMPARE(a->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(qRed(actB->icon().pixmap(16, 16).toImage().pixel(0, 0)), 11);
        QVERIFY(c->icon().isNull()); // another window's button
        QCOMPARE(qRed(d->icon().pixmap(16, 16).toImage().pixel(0, 0)), 22);
    }

    void refusesABadManifest_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("message");
        // Indexes must run on from 0 one by one, so 2 after 0 is refused.
        QTest::newRow("index out of order") << QByteArray("0 a.png\n2 a.png\n") << "ligne 2 incorrecte";
        // A line with an index but no file is refused.
        QTest::newRow("no file") << QByteArray("0\n") << "ligne 1 incorrecte";
        // A file that does not exist is reported with its index and name.
        QTest::newRow("missing picture") << QByteArray("0 a.png\n1 none.png\n") << "Image 1 (none.png)";
        // bad.png holds only the first 40 bytes of a valid PNG.
        QTest::newRow("damaged picture") << QByteArray("0 bad.png\n") << "Image 0 (bad.png) : Image PNG endommagée";
        // ../manifest/a.png resolves to the very a.png that exists, yet it is refused because the
        // path leaves the manifest's folder.
        QTest::newRow("outside its folder") << QByteArray("0 ../manifest/a.png\n") << "Image 0";
    }
    void refusesABadManifest()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, message);
        const QString folder = TestEnv::root() + QStringLiteral("/manifest");
        TPNGObject png;
        png.assign(picture(0, 1));
        QVERIFY(TestEnv::writeFile(folder + QStringLiteral("/a.png"), png.saveToData()));
        QVERIFY(TestEnv::writeFile(folder + QStringLiteral("/bad.png"), png.saveToData().left(40)));
        QVERIFY(TestEnv::writeFile(folder + QStringLiteral("/bad.txt"), manifest));
        // The list starts with one item, so a Count of 0 afterwards shows that a failed load
        // empties it.
        std::unique_ptr<TPngImageList> list(listOf({5}));
        QString error;
        QVERIFY(!list->loadManifest(folder + QStringLiteral("/bad.txt"), &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(list->Count(), 0);
        // A manifest that does not exist fails as well.
        QVERIFY(!list->loadManifest(folder + QStringLiteral("/none.txt"), &error));
    }

    // The program's own list: every image decodes, and the indexes other
    // windows rely on hold their pictures.
    void programImagesAreComplete()
    {
        TPngImageList list;
        QString error;
        // The program's manifest is read from Qt resources.
        QVERIFY2(list.loadManifest(QStringLiteral(":/images/pngimagelist1.txt"), &error), qPrintable(error));
        QCOMPARE(list.Count(), 68);
        for (int i = 0; i < list.Count(); ++i) {
            QVERIFY(list.PngImages().Items(i)->hasPicture());
            QCOMPARE(list.image(i).size(), QSize(16, 16));
        }
        // Each command here names a button of the PreView window, which relies on that index.
        QVERIFY(list.commands(3).contains(QStringLiteral("PreView.btnPrintDirect")));
        QVERIFY(list.commands(24).contains(QStringLiteral("PreView.btnAidePreview")));
        QVERIFY(list.commands(52).contains(QStringLiteral("PreView.btnPrintConfig")));
        QVERIFY(list.commands(61).contains(QStringLiteral("PreView.btnZoomNot")));
        QVERIFY(list.commands(62).contains(QStringLiteral("PreView.btnZoomPlus")));
        QVERIFY(list.commands(63).contains(QStringLiteral("PreView.btnZoomOut")));
        QVERIFY(list.commands(64).contains(QStringLiteral("PreView.btnPDF")));
    }
};

PM_TEST_MAIN(TestPngImageList)
#include "tst_pngimagelist.moc"
