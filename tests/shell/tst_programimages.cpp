/*
 * Checks that the main window's toolbar buttons and menu actions take their icons from its image
 * list at fixed indexes, comparing pixels at 16 × 16. A new window is shown before each test and
 * destroyed after it. Row tables give each widget's name, its image index and, for buttons, the
 * expected tooltip. Both sides of every comparison are rendered to ARGB32 so that format
 * differences do not count.
 */
#include "named.h"
#include "pixels.h"
#include "testenv.h"

#include "controls/pngimagelist.h"
#include "shell/tform1.h"

#include <QToolButton>

#include <memory>

// The main window's toolbar buttons and menu items show the images of its
// image list, the buttons without their short captions, and keep their hints.
class TestProgramImages : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    // Renders the icon at 16 × 16 in the given mode, in the same format the list images are
    // converted to before comparing.
    static QImage iconImage(const QIcon &icon, QIcon::Mode mode = QIcon::Normal)
    {
        return icon.pixmap(16, 16, mode).toImage().convertToFormat(QImage::Format_ARGB32);
    }

private slots:
    void init()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    void listIsFilled()
    {
        TPngImageList *list = m_form->findChild<TPngImageList *>(QStringLiteral("PngImageList1"));
        QVERIFY(list);
        QCOMPARE(list, m_form->imageList());
        // The list holds 68 images.
        QCOMPARE(list->Count(), 68);
    }

    void toolbarButtonsShowTheirImages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("hint");
        QTest::newRow("new") << "btnNew" << 0 << "Nouveau fichier texte (Ctrl+N)";
        QTest::newRow("open") << "btnOuvrir" << 1 << "Ouvrir un fichier texte (Ctrl+O)";
        QTest::newRow("save") << "btnEnregistrer" << 2 << "Enregistrer le fichier texte (Ctrl+S)";
        // An empty hint skips the tooltip check for that row.
        QTest::newRow("print") << "btnPrint" << 3 << "";
        QTest::newRow("preview") << "btnPreview" << 4 << "Aperçu avant impression";
        QTest::newRow("cut") << "btnCut" << 5 << "Couper (Ctrl+X)";
        QTest::newRow("copy") << "btnCopy" << 6 << "Copier (Ctrl+C)";
        QTest::newRow("paste") << "btnPaste" << 7 << "Coller (Ctrl+V)";
        QTest::newRow("undo") << "btnUndo" << 8 << "Annuler";
        QTest::newRow("redo") << "btnRedo" << 9 << "Refaire";
        QTest::newRow("one line") << "btnSaut1Ligne" << 11 << "Ajouter une ligne vide en fin de texte";
        QTest::newRow("two lines") << "btnSaut2Ligne" << 12 << "Ajouter deux lignes vides en fin de texte";
        QTest::newRow("markup toolbar") << "btnCodeMagic" << 13 << "Vizi Dezurov (Ctrl+M)";
        QTest::newRow("links") << "btnHyperliens" << 14 << "Hyperliens faciles (Ctrl+Y)";
        QTest::newRow("chest") << "BtnCoffre_Images" << 15 << "Coffre aux Images (Ctrl+I)";
        QTest::newRow("strip") << "btnLJ" << 16 << "Lancer ou relancer la Ligne Jaune";
        QTest::newRow("font") << "btnConfigFont" << 19 << "Police du Tableau Pastelmoirine";
        QTest::newRow("colour") << "btnColorST" << 20 << "Couleur du Tableau Pastelmoirine";
        QTest::newRow("help") << "btnAide" << 24 << "Aide : Foire Aux Questions (F1)";
        QTest::newRow("PDF") << "btnPDF" << 64 << "Enregistrer vers fichier PDF";
    }
    void toolbarButtonsShowTheirImages()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, hint);
        auto *button = m_form->findChild<QToolButton *>(name);
        QVERIFY(button);
        // Icon only, so no caption is drawn beside the image.
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(iconImage(button->icon()),
                 m_form->imageList()->image(index).toImage().convertToFormat(QImage::Format_ARGB32));
        // The icon's disabled mode is the list's disabled look: half transparent.
        const QImage normal = iconImage(button->icon());
        const QImage disabled = iconImage(button->icon(), QIcon::Disabled);
        int opaque = 0;
        // Every fully opaque pixel of the normal icon must have alpha 128 in the disabled one.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (qAlpha(normal.pixel(x, y)) == 255) {
                    ++opaque;
                    QCOMPARE(qAlpha(disabled.pixel(x, y)), 128);
                }
        // More than ten opaque pixels make sure the alpha check compared something.
        QVERIFY(opaque > 10);
        if (!hint.isEmpty())
            QCOMPARE(button->toolTip(), hint);
    }

    // What the screen shows: the button's image, not a caption.
    void buttonsPaintTheImage()
    {
        QToolButton *button = named<QToolButton>(m_form, "btnOuvrir");
        QVERIFY(button->isEnabled());
        const QImage shown = shot(*button);
        const QImage picture = m_form->imageList()->image(1).toImage().convertToFormat(QImage::Format_ARGB32);
        // The open picture's yellow shows on the button.
        const QRgb yellow = picture.pixel(3, 7);
        QCOMPARE(qAlpha(yellow), 255);
        // Full alpha is forced so the colour matches the opaque pixel in the screenshot.
        QVERIFY(!boxOf(shown, yellow | 0xFF000000u).isEmpty());
        // Under 40 pixels wide: no caption widens the button.
        QVERIFY(button->width() < 40);
    }

    void menuItemsShowTheirImages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("new") << "mmNew" << 0;
        QTest::newRow("print setup") << "mmConfigPage" << 52;
        QTest::newRow("popup cut") << "ppmCut" << 5;
        QTest::newRow("find") << "mmRechercher" << 27;
        QTest::newRow("update") << "btnVerifMiseAJour" << 42;
        QTest::newRow("tip") << "ppmAstuceDuJour" << 47;
        QTest::newRow("quit") << "Quitter2" << 25;
    }
    void menuItemsShowTheirImages()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        auto *action = m_form->findChild<QAction *>(name);
        QVERIFY(action);
        QCOMPARE(iconImage(action->icon()),
                 m_form->imageList()->image(index).toImage().convertToFormat(QImage::Format_ARGB32));
    }

    // Checkable items keep their check mark: no image is put on them.
    void checkableItemsHaveNoImage()
    {
        // Every checkable action must have a null icon; a failing action's object name is printed.
        for (QAction *action : m_form->findChildren<QAction *>())
            if (action->isCheckable())
                QVERIFY2(action->icon().isNull(), qPrintable(action->objectName()));
    }
};

PM_TEST_MAIN(TestProgramImages)
#include "tst_programimages.moc"
