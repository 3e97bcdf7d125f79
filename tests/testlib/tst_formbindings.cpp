#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

// A change a row makes to one of the probe folder's files.
struct ProbeEdit
{
    QString file;
    QString from;
    QString to;
};
Q_DECLARE_METATYPE(ProbeEdit)

// Nothing is bound by name. uic writes a form's connections between Qt's own
// classes as pointers to members, and every window binds its controls to its
// own handlers in code, right after setupUi: a binding that no longer fits (a
// renamed handler, another signature, a handler left in a form) stops the
// build, where a connection by name would only warn when the window opens.
class TestFormBindings : public QObject
{
    Q_OBJECT

    QString m_probe;

    struct Run
    {
        int exitCode = -1;
        QString output;
    };
    static Run cmake(const QStringList &arguments)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The compiler's messages as the rows spell them: English, plain quotes.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(PM_CMAKE), arguments);
        // A configure or a build, on a machine that may be busy.
        if (!child.waitForFinished(240000) || child.exitStatus() != QProcess::NormalExit)
            return {-1, QString::fromLocal8Bit(child.readAll())};
        return {child.exitCode(), QString::fromLocal8Bit(child.readAll())};
    }
    QString source() const { return m_probe + QStringLiteral("/source"); }
    QString build() const { return m_probe + QStringLiteral("/build"); }

    // The probe's folder as the fixture has it, then the row's edits.
    [[nodiscard]] bool writeProbe(const QList<ProbeEdit> &edits)
    {
        const QDir fixture(TestEnv::fixture(QStringLiteral("formprobe")));
        const QStringList names = fixture.entryList(QDir::Files);
        PM_VERIFY(!names.isEmpty());
        for (const QString &name : names) {
            QByteArray bytes = TestEnv::readFile(fixture.filePath(name));
            for (const ProbeEdit &edit : edits) {
                if (edit.file != name)
                    continue;
                PM_VERIFY2(bytes.contains(edit.from.toUtf8()), qPrintable(name + QStringLiteral(": ") + edit.from));
                bytes.replace(edit.from.toUtf8(), edit.to.toUtf8());
            }
            PM_VERIFY(TestEnv::writeFile(source() + QLatin1Char('/') + name, bytes));
        }
        return true;
    }

    // Every form of the tree, by name.
    static QSet<QString> sourceForms()
    {
        QSet<QString> forms;
        const QDir root(QStringLiteral(PM_SOURCE_DIR));
        for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // A build folder inside the tree holds no form of its own.
            if (QFile::exists(root.filePath(folder + QStringLiteral("/CMakeCache.txt"))))
                continue;
            QDirIterator it(root.filePath(folder), {QStringLiteral("*.ui")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (!path.contains(QStringLiteral("/data/")))
                    forms << QFileInfo(path).completeBaseName();
            }
        }
        return forms;
    }

private slots:
    void initTestCase()
    {
        m_probe = QDir::tempPath() + QStringLiteral("/formprobe");
        QVERIFY(writeProbe({}));
        const Run configure =
            cmake({QStringLiteral("-S"), source(), QStringLiteral("-B"), build(), QStringLiteral("-G"),
                   QStringLiteral(PM_CMAKE_GENERATOR), QStringLiteral("-DCMAKE_MAKE_PROGRAM=" PM_CMAKE_MAKE_PROGRAM),
                   QStringLiteral("-DCMAKE_CXX_COMPILER=" PM_CXX_COMPILER), QStringLiteral("-DQt6_DIR=" PM_QT6_DIR),
                   QStringLiteral("-DPM_SOURCE_DIR=" PM_SOURCE_DIR)});
        QVERIFY2(configure.exitCode == 0, qPrintable(configure.output));
    }

    // What the program's build made of its forms and the tests' own.
    void generatedFormsBindNothingByName()
    {
        static const QRegularExpression byName(QStringLiteral("SIGNAL\\(|SLOT\\(|connectSlotsByName"));
        QSet<QString> headers;
        QDirIterator it(QStringLiteral(PM_BINARY_DIR), {QStringLiteral("ui_*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            headers << QFileInfo(path).completeBaseName().mid(3);
            const QString text = QString::fromUtf8(TestEnv::readFile(path));
            QVERIFY(!text.isEmpty());
            const QRegularExpressionMatch match = byName.match(text);
            QVERIFY2(!match.hasMatch(), qPrintable(path + QStringLiteral(": ") + match.captured()));
        }
        const QSet<QString> forms = sourceForms();
        QVERIFY(forms.size() > 20);
        const QSet<QString> missing = QSet<QString>(forms).subtract(headers);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("forms without a header in the build: ") +
                                               QStringList(missing.values()).join(QLatin1Char(' '))));
    }

    void bindingThatNoLongerFitsStopsTheBuild_data()
    {
        QTest::addColumn<QList<ProbeEdit>>("edits");
        QTest::addColumn<QString>("error"); // empty: the probe builds
        const QString bindingInCode = QStringLiteral("&TProbe::btnGommeClick);");
        QTest::newRow("as it is") << QList<ProbeEdit>{} << QString();
        QTest::newRow("handler renamed") << QList<ProbeEdit>{{QStringLiteral("tprobe.cpp"), bindingInCode,
                                                              QStringLiteral("&TProbe::btnEffacerClick);")}}
                                         << QStringLiteral("'btnEffacerClick' is not a member of 'TProbe'");
        QTest::newRow("handler of another signature")
            << QList<ProbeEdit>{{QStringLiteral("tprobe.h"), QStringLiteral("void btnGommeClick();"),
                                 QStringLiteral("void btnGommeClick(const QString &text);")},
                                {QStringLiteral("tprobe.cpp"), QStringLiteral("void TProbe::btnGommeClick()"),
                                 QStringLiteral("void TProbe::btnGommeClick(const QString &)")}}
            << QStringLiteral("Signal and slot arguments are not compatible");
        QTest::newRow("handler bound in the form")
            << QList<ProbeEdit>{{QStringLiteral("tprobe.ui"), QStringLiteral(" </connections>"),
                                 QStringLiteral(
                                     "  <connection>\n   <sender>btnGomme</sender>\n   <signal>clicked()</signal>\n"
                                     "   <receiver>Probe</receiver>\n   <slot>btnGommeClick()</slot>\n"
                                     "  </connection>\n </connections>")}}
            << QStringLiteral("'btnGommeClick' is not a member of 'QDialog'");
        QTest::newRow("Qt's own slot misspelt in the form")
            << QList<ProbeEdit>{{QStringLiteral("tprobe.ui"), QStringLiteral("<slot>accept()</slot>"),
                                 QStringLiteral("<slot>acept()</slot>")}}
            << QStringLiteral("'acept' is not a member of 'QDialog'");
    }
    void bindingThatNoLongerFitsStopsTheBuild()
    {
        QFETCH(QList<ProbeEdit>, edits);
        QFETCH(QString, error);
        QVERIFY(writeProbe(edits));
        const Run run = cmake({QStringLiteral("--build"), build()});
        QVERIFY2(run.exitCode >= 0, qPrintable(run.output));
        if (error.isEmpty()) {
            QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        } else {
            QVERIFY2(run.exitCode != 0, "the build went through");
            QVERIFY2(run.output.contains(error), qPrintable(run.output));
        }
    }
};

PM_TEST_MAIN(TestFormBindings)
#include "tst_formbindings.moc"
