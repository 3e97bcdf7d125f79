#pragma once

#include "desktoprecorder.h"

#include <QString>
#include <QTest>

// Every test program runs in folders of its own: HOME, the XDG folders and
// TMPDIR point into a fresh temporary folder, made before the application
// object exists and removed at the end, so no test reads or writes the real
// user's files. The desktop seam is replaced by a recorder.
namespace TestEnv {

void setUp();     // before the application object
void tearDown();  // after it
QString root();
QString dataHome();     // $XDG_DATA_HOME
QString commonFolder(); // <first XDG_DATA_DIRS entry>/Castorbleu/Pastelmoirine (created)
QString userFolder();   // $XDG_DATA_HOME/Pastelmoirine
// A fixture file of the test's own data folder (tests/<folder>/data).
QString fixture(const QString &name);
DesktopRecorder &desktop();
// The bytes of a file; empty when it cannot be read.
QByteArray readFile(const QString &path);
// Writes a file whole, making its folder first; false when it cannot be written.
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace TestEnv

#define PM_TEST_MAIN(TestObject)                                                                        \
    int main(int argc, char **argv)                                                                     \
    {                                                                                                   \
        TestEnv::setUp();                                                                               \
        int rc = 0;                                                                                     \
        {                                                                                               \
            Application app(argc, argv);                                                                \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                                    \
            initFormResources();                                                                        \
            TestObject tc;                                                                              \
            QTEST_SET_MAIN_SOURCE_PATH                                                                  \
            rc = QTest::qExec(&tc, argc, argv);                                                         \
        }                                                                                               \
        TestEnv::tearDown();                                                                            \
        return rc;                                                                                      \
    }

#include "forms/formresources.h"
#include "platform/application.h"
