#pragma once

#include "await.h"
#include "checks.h"
#include "desktoprecorder.h"

#include <QList>
#include <QString>
#include <QTest>

// Every test program runs in folders of its own: HOME, the XDG folders and
// TMPDIR point into a fresh temporary folder, made before the application
// object exists and removed at the end, so no test reads or writes the real
// user's files. The desktop seam is replaced by a recorder. A program runs
// by itself as well as under CTest: its fixture folder is compiled in, and
// the platform is offscreen unless QT_QPA_PLATFORM names another.
namespace TestEnv {

// Before the application object; dataFolder is the program's tests/<folder>/data.
// From here on a broken binding (a connection by name to a slot or signal that
// does not exist) fails the test function that makes it, and the program.
void setUp(const char *dataFolder);
void tearDown(); // after it
QString root();
QString dataHome();     // $XDG_DATA_HOME
QString commonFolder(); // <first XDG_DATA_DIRS entry>/Castorbleu/Pastelmoirine (created)
QString userFolder();   // $XDG_DATA_HOME/Pastelmoirine
// The user's settings file, Pastelmoirine.ini in userFolder().
QString settingsFile();
// Before a test of the settings file: its folder made, no file in it.
void freshSettings();
// A fixture file of the test's own data folder (tests/<folder>/data).
QString fixture(const QString &name);
DesktopRecorder &desktop();
// Empty data files in the common folder, so that the main window finds none
// missing at show time and shows no box but the test's own.
[[nodiscard]] bool provideDataFiles();

// For the tests of the document commands, from initTestCase: the data files in
// place, and a broken connection or an unanswered file dialog fails the test.
[[nodiscard]] bool startDocumentTests();
// Before each of them: an empty documents folder (root()/docs), no settings
// file and a desktop recorder with nothing in it.
void freshDocuments();
// A document of that folder.
QString document(const QString &name);

// While it lives, a test that runs as root has the rights of an ordinary user
// ("nobody"), who then owns the test's folders as a user owns their files:
// root reads and writes every file, so a check of file permissions would
// prove nothing. For a test run by an ordinary user it does nothing.
class OrdinaryUser
{
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;
    // Empty when the test now runs with an ordinary user's rights; else why not.
    QString failure() const { return m_failure; }

private:
    void restore();

    bool m_switched = false;
    QList<unsigned> m_groups;
    QString m_failure;
};
// The bytes of a file; empty when it cannot be read.
QByteArray readFile(const QString &path);
// Writes a file whole, making its folder first; false when it cannot be written.
bool writeFile(const QString &path, const QByteArray &bytes);

// QTest::qExec, but with broken bindings failing the test function they
// happen in; non-zero when there was one anywhere.
int exec(QObject *test, int argc, char **argv);

} // namespace TestEnv

// One test program's main, with what must come before the test environment
// and after it (a real display, for instance).
#define PM_TEST_MAIN_AROUND(TestObject, Before, After)                                                                 \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        Before;                                                                                                        \
        TestEnv::setUp(PM_TEST_DATA_DIR);                                                                              \
        int rc = 0;                                                                                                    \
        {                                                                                                              \
            Application app(argc, argv);                                                                               \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                                                   \
            initFormResources();                                                                                       \
            TestObject tc;                                                                                             \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
            rc = TestEnv::exec(&tc, argc, argv);                                                                       \
        }                                                                                                              \
        TestEnv::tearDown();                                                                                           \
        After;                                                                                                         \
        return rc;                                                                                                     \
    }

#define PM_TEST_MAIN(TestObject) PM_TEST_MAIN_AROUND(TestObject, (void)0, (void)0)

#include "forms/formresources.h"
#include "platform/application.h"
