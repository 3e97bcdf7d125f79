#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

namespace TestEnv {

namespace {
QTemporaryDir *g_root = nullptr;
DesktopRecorder *g_desktop = nullptr;

QString makeDir(const QString &relative)
{
    const QString path = g_root->path() + QLatin1Char('/') + relative;
    QDir().mkpath(path);
    return path;
}
} // namespace

void setUp()
{
    g_root = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/pm-test-XXXXXX"));
    const QByteArray home = makeDir(QStringLiteral("home")).toLocal8Bit();
    setenv("HOME", home.constData(), 1);
    setenv("XDG_DATA_HOME", makeDir(QStringLiteral("home/.local/share")).toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", makeDir(QStringLiteral("home/.config")).toLocal8Bit().constData(), 1);
    setenv("XDG_CACHE_HOME", makeDir(QStringLiteral("home/.cache")).toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", makeDir(QStringLiteral("runtime")).toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_DIRS", makeDir(QStringLiteral("share")).toLocal8Bit().constData(), 1);
    setenv("TMPDIR", makeDir(QStringLiteral("tmp")).toLocal8Bit().constData(), 1);
    // No session bus: nothing a test does may reach a desktop service.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    g_desktop = new DesktopRecorder;
    Desktop::setHandler(g_desktop);
}

void tearDown()
{
    Desktop::setHandler(nullptr);
    delete g_desktop;
    g_desktop = nullptr;
    delete g_root;
    g_root = nullptr;
}

QString root()
{
    return g_root->path();
}

QString dataHome()
{
    return root() + QStringLiteral("/home/.local/share");
}

QString commonFolder()
{
    return makeDir(QStringLiteral("share/Castorbleu/Pastelmoirine"));
}

QString userFolder()
{
    return dataHome() + QStringLiteral("/Pastelmoirine");
}

QString fixture(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv("PM_TEST_DATA")) + QLatin1Char('/') + name;
}

DesktopRecorder &desktop()
{
    return *g_desktop;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace TestEnv
