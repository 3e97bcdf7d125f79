#include "testenv.h"

#include "controls/richedit.h"
#include "platform/profile.h"
#include "shell/tform1.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include <memory>

// The main window as a user first meets it: every component in place, named
// as the other windows reach it, and the settings it writes on a first start.
class TestTForm1 : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    QString iniPath() const { return TestEnv::userFolder() + QStringLiteral("/Pastelmoirine.ini"); }

    void startAndShow()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

private slots:
    void initTestCase()
    {
        // A binding to a missing slot must fail the test, not pass unnoticed.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)")));
    }

    void init()
    {
        QFile::remove(iniPath());
        TestEnv::desktop().clear();
    }

    void cleanup() { m_form.reset(); }

    void globalFormIsTheWindow()
    {
        startAndShow();
        QCOMPARE(Form1, m_form.get());
        QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
        m_form->close();
        m_form.reset();
        QCOMPARE(Form1, nullptr);
    }

    void componentsExist_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        const char *actions[] = {
            "mmNew", "mmOuvrir", "mmOuvrirAvec", "mmEnregistrer", "mmEnregistrerSous", "mmMisePage", "mmConfigPage",
            "mmPreview", "mmPrint", "Quitter2", "mmRetablir", "mmCut", "mmCopy", "mmPaste", "mmToutSelectionner",
            "mmRechercher", "mmRemplacer", "mmMajuscules", "mmMinuscules", "mmReverse", "mmCrypt", "mmDecrypt",
            "mmDate", "mmASCII", "ForumsphpBB", "ForumsAB", "ForumsDVP", "ForumsIPB", "ForumsMD_N", "ForumsMyBBG",
            "ForumsPHP_N", "ForumsSM", "ForumsVB", "ForumsVRN", "ForumsX", "Dfaut", "Freegaia", "PCAstuces",
            "Zebulon", "Gold", "Alaska", "Amazonie", "Ventorelle", "MMWWActive", "MMWWDesactive", "Orthographe",
            "Retirerourestituerleskin1", "mmLanceurLiens", "mmMagicCode", "mmHyperliensF", "mmCoffreImages",
            "mmLancerLigneJaune", "mmMasquerLigneJaune", "mmMasquerTG", "mmHorlogeAnalogic", "mmLancerEcranVeille",
            "mmExplorFichiers", "btnVerifMiseAJour", "LaPastelmoirinesurleWeb1", "Licence1", "Remerciements1",
            "Apropos1", "ppmRetablir", "ppmCut", "ppmCopy", "ppmPaste", "ppmToutSelectionner", "ppmRechercher",
            "ppmRemplacer", "ppmMajuscules", "ppmMinuscules", "ppmReverse", "ppmCrypt", "ppmDecrypt", "ppmDate",
            "ppmASCII", "ppmAstuceDuJour"};
        for (const char *a : actions)
            QTest::newRow(a) << QString::fromLatin1(a) << QStringLiteral("QAction");
        const char *menus[] = {"a1", "miRecent", "Edition1", "Options1", "CompatibiliteBBCode", "ThemeTableau",
                               "MMWordWrap", "Outils1", "Aide1"};
        for (const char *m : menus)
            QTest::newRow(m) << QString::fromLatin1(m) << QStringLiteral("QMenu");
        const char *buttons[] = {"btnNew", "btnOuvrir", "btnEnregistrer", "btnPrint", "btnPreview", "btnPDF",
                                 "btnCut", "btnCopy", "btnPaste", "btnUndo", "btnRedo", "btnSaut1Ligne",
                                 "btnSaut2Ligne", "btnCodeMagic", "btnHyperliens", "BtnCoffre_Images", "btnLJ",
                                 "btnNoLJ", "btnNoTG", "btnConfigFont", "btnColorST", "btnAide", "btnLanceURL1",
                                 "btnLanceURL2", "btnLanceURL3"};
        for (const char *b : buttons)
            QTest::newRow(b) << QString::fromLatin1(b) << QStringLiteral("QAbstractButton");
        const char *widgets[] = {"SuperTableau", "TransitSuperTableau", "MemLigne", "LabelChemin", "LblPoids",
                                 "MagicBouton", "StatusBar1", "pict_capslock", "lbl_CapsLock", "pict_numlock",
                                 "lbl_NumLock", "lblNameLien1", "lblNameLien2", "lblNameLien3", "PanelPstm", "Pstmy",
                                 "TypeForum", "WkLED1", "LabelCptLJ", "cbCheckMaJ", "PopupMenu1"};
        for (const char *w : widgets)
            QTest::newRow(w) << QString::fromLatin1(w) << QStringLiteral("QWidget");
    }
    void componentsExist()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        startAndShow();
        QObject *o = m_form->findChild<QObject *>(name);
        QVERIFY2(o, qPrintable(name));
        QVERIFY2(o->inherits(className.toLatin1().constData()), qPrintable(o->metaObject()->className()));
    }

    void boardIsTheLinkAwareRichEdit()
    {
        startAndShow();
        QVERIFY(qobject_cast<TRichXP *>(m_form->SuperTableau));
        QVERIFY(m_form->SuperTableau->plainTextMode());
        QCOMPARE(m_form->MagicBouton->text(), QStringLiteral("C l i c    M a g i q u e"));
        QCOMPARE(m_form->LabelChemin->text(), QStringLiteral("Fichier texte :    <non affecté>"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_form->statusPanel(i));
    }

    void dialectMenuOrder()
    {
        startAndShow();
        QStringList names;
        for (QAction *a : m_form->CompatibiliteBBCode->actions())
            names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(names, QStringList({"ForumsphpBB", "-", "ForumsAB", "ForumsDVP", "ForumsIPB", "ForumsMD_N",
                                     "ForumsMyBBG", "ForumsPHP_N", "ForumsSM", "ForumsVB", "ForumsVRN", "ForumsX"}));
        for (QAction *a : m_form->forumItems())
            QVERIFY2(!a->isChecked(), qPrintable(a->objectName()));
        QCOMPARE(m_form->ForumsDVP->text(), QStringLiteral("Forums Entraide Dev"));
        QCOMPARE(m_form->ForumsMD_N->text(), QStringLiteral("Forums Labo Code"));
    }

    void firstStartDefaults()
    {
        QVERIFY(!QFile::exists(iniPath()));
        startAndShow();
        QVERIFY(!m_form->isMaximized());
        QVERIFY(m_form->Dfaut->isChecked());
        for (QAction *a : m_form->themeItems().mid(1))
            QVERIFY(!a->isChecked());
        QVERIFY(m_form->MMWWActive->isChecked());
        QVERIFY(!m_form->MMWWDesactive->isChecked());
        QVERIFY(m_form->SuperTableau->wordWrap());
        QCOMPARE(m_form->SuperTableau->color(), QColor(0xFF, 0xF4, 0xEA));
        QCOMPARE(m_form->SuperTableau->font().pointSize(), 12);
        QVERIFY(m_form->MagicBouton->isHidden());
        QVERIFY(!m_form->SuperTableau->isModified());
        QVERIFY(m_form->tipPending);
        QVERIFY(m_form->cbCheckMaJ->isChecked());
        QCOMPARE(m_form->lblNameLien1->text(), QStringLiteral("Image Hotel"));
        QCOMPARE(m_form->lblNameLien2->text(), QStringLiteral("Serv Img"));
        QCOMPARE(m_form->lblNameLien3->text(), QStringLiteral("Tini Pic"));
        QVERIFY(m_form->statusText(0).startsWith(QStringLiteral("Nous sommes le ")));
    }

    void firstStartCloseWritesEveryKey()
    {
        startAndShow();
        const QRect bounds = m_form->geometry();
        QVERIFY(m_form->close());
        const IniFile ini(iniPath());
        QVERIFY(ini.valueExists("OPTIONS", "WindowMaximized"));
        QCOMPARE(ini.readString("OPTIONS", "WindowMaximized", "?"), QStringLiteral("0"));
        QCOMPARE(ini.readInteger("Form1", "Left", -1), bounds.x());
        QCOMPARE(ini.readInteger("Form1", "Top", -1), bounds.y());
        QCOMPARE(ini.readInteger("Form1", "Height", -1), bounds.height());
        QCOMPARE(ini.readInteger("Form1", "Width", -1), bounds.width());
        QCOMPARE(ini.readInteger("OPTIONSKIN", "ST", -1), 0xEAF4FF);
        QCOMPARE(ini.readString("POLICE", "Font", "?"), m_form->SuperTableau->font().family());
        QCOMPARE(ini.readInteger("POLICE", "Size", -1), 12);
        QVERIFY(ini.valueExists("POLICE", "Color"));
        QVERIFY(!ini.valueExists("POLICE", "Style"));
        QCOMPARE(ini.readInteger("OPTIONSKIN", "Checked", -1), 1);
        QCOMPARE(ini.readInteger("OPTIONS", "BBCode", -1), 0);
        QCOMPARE(ini.readInteger("OPTIONS", "Word Wrap", -1), 1);
        QCOMPARE(ini.readString("OPTIONSKIN", "Skin", "?"), QStringLiteral("1"));
        QCOMPARE(ini.readString("CONFIG", "SeekUpdate", "?"), QStringLiteral("1"));
        QCOMPARE(ini.readString("LINKS LAUNCHER", "HintLink1", "?"), QStringLiteral("Image Hotel"));
        QCOMPARE(ini.readString("LINKS LAUNCHER", "HintLink2", "?"), QStringLiteral("Serv Img"));
        QCOMPARE(ini.readString("LINKS LAUNCHER", "HintLink3", "?"), QStringLiteral("Tini Pic"));
        // An unmodified board closes without a question.
        for (const auto &box : TestEnv::desktop().boxes)
            QVERIFY(!box.text.contains(QStringLiteral("Avant de quitter")));
    }
};

PM_TEST_MAIN(TestTForm1)
#include "tst_tform1.moc"
