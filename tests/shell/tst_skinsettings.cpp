/*
 * Checks how TForm1 picks its skin when it is constructed and how it saves the on/off switch. With
 * no skin file it uses the built-in skin, switched on. With no settings it finds a skin placed in
 * the installed data folder. An OPTIONSKIN PathSkin entry is used with Skin 1 or 0, and a damaged
 * file keeps the built-in skin and shows one message box. Before each case, init deletes the
 * settings file and the installed copy and clears the recorded message boxes, so the order of the
 * cases does not matter.
 */
#include "testenv.h"

#include "platform/profile.h"
#include "shell/tform1.h"
#include "skin/skindata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

// The skin settings of the main window: OPTIONSKIN/PathSkin and Skin read at
// start, Skin written back at close from the skin component.
class TestSkinSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    static QByteArray defaultSkinBytes()
    {
        // The skin shipped next to the test binary; its bytes are copied to each place a case
        // needs.
        return TestEnv::readFile(QCoreApplication::applicationDirPath() +
                                 QStringLiteral("/../share/pastelmoirine/Data/mxskin57.skn"));
    }
    // The installed data folder's "pastelmoirine/Data" in the test's own XDG_DATA_DIRS.
    static QString installedSkin()
    {
        // cleanPath folds the two ".." steps, so the result can be compared to and removed as a
        // plain file path.
        return QDir::cleanPath(TestEnv::commonFolder() + QStringLiteral("/../../pastelmoirine/Data/mxskin57.skn"));
    }
    [[nodiscard]] static bool writeSettings(const QByteArray &text)
    {
        QDir().mkpath(TestEnv::userFolder());
        PM_VERIFY(TestEnv::writeFile(TestEnv::settingsFile(), text));
        return true;
    }

private slots:
    void init()
    {
        QFile::remove(TestEnv::settingsFile());
        // Without this removal, a copy left by defaultPathFindsTheInstalledSkin would replace the
        // built-in skin in later cases.
        QFile::remove(installedSkin());
        TestEnv::desktop().clear();
    }
    void cleanup() { m_form.reset(); }

    void builtInSkinWithoutFile()
    {
        m_form = std::make_unique<TForm1>();
        // The component is found by its object name and must be the same object that skinData()
        // returns.
        TSkinData *skin = m_form->findChild<TSkinData *>(QStringLiteral("SkinData1"));
        QVERIFY(skin);
        QCOMPARE(skin, m_form->skinData());
        // No skin file anywhere: the built-in skin stays, switched on by default.
        QCOMPARE(skin->content().SkinName, QStringLiteral("Pastelmoirine"));
        QVERIFY(skin->Active());
        // The built-in state carries neither the TPngSpeedbutton entry nor the xcFastReport
        // control bit.
        QVERIFY(!skin->Skin3rd().contains(QStringLiteral("TPngSpeedbutton=pngspeedbutton")));
        QVERIFY(!(skin->SkinControls() & skinControl(xcFastReport)));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    void defaultPathFindsTheInstalledSkin()
    {
        // No settings file is written, so only the default PathSkin can lead the form to this
        // copy.
        QVERIFY(TestEnv::writeFile(installedSkin(), defaultSkinBytes()));
        m_form = std::make_unique<TForm1>();
        QCOMPARE(m_form->skinData()->content().SkinName, QStringLiteral("Pastel ciel"));
        QVERIFY(m_form->skinData()->Active());
    }

    void pathAndSwitchFromSettings_data()
    {
        QTest::addColumn<QByteArray>("skinValue");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("skinName");
        QTest::newRow("on") << QByteArray("1") << true << QStringLiteral("Pastel ciel");
        // Off: the file is not even read.
        QTest::newRow("off") << QByteArray("0") << false << QStringLiteral("Pastelmoirine");
    }
    void pathAndSwitchFromSettings()
    {
        QFETCH(QByteArray, skinValue);
        QFETCH(bool, active);
        QFETCH(QString, skinName);
        // The folder name contains a space, so the PathSkin value is read as a whole line.
        const QString path = TestEnv::root() + QStringLiteral("/mes skins/bleu.skn");
        QVERIFY(TestEnv::writeFile(path, defaultSkinBytes()));
        QVERIFY(writeSettings("[OPTIONSKIN]\r\nPathSkin=" + path.toUtf8() + "\r\nSkin=" + skinValue + "\r\n"));
        m_form = std::make_unique<TForm1>();
        QCOMPARE(m_form->skinData()->Active(), active);
        QCOMPARE(m_form->skinData()->content().SkinName, skinName);

        // The close writes the component's state back.
        m_form->skinData()->setActive(!active);
        QVERIFY(m_form->FormClose());
        // The fallback is the value read at start, so only a written !active passes.
        QCOMPARE(
            IniFile(TestEnv::settingsFile()).readBool(QStringLiteral("OPTIONSKIN"), QStringLiteral("Skin"), active),
            !active);
    }

    void damagedSkinFileKeepsTheBuiltIn()
    {
        const QString path = TestEnv::root() + QStringLiteral("/abime.skn");
        // The first 500 bytes of a valid skin make a truncated file.
        QVERIFY(TestEnv::writeFile(path, defaultSkinBytes().left(500)));
        // No Skin key is written, so the switch takes its default, which is on.
        QVERIFY(writeSettings("[OPTIONSKIN]\r\nPathSkin=" + path.toUtf8() + "\r\n"));
        m_form = std::make_unique<TForm1>();
        QCOMPARE(m_form->skinData()->content().SkinName, QStringLiteral("Pastelmoirine"));
        QVERIFY(m_form->skinData()->Active());
        // Exactly one message box: the load failure is reported once.
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QVERIFY(TestEnv::desktop().boxes.first().text.startsWith(QStringLiteral("Le fichier de skin")));
    }
};

PM_TEST_MAIN(TestSkinSettings)
#include "tst_skinsettings.moc"
