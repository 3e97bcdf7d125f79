#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

#include <algorithm>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace TestEnv {

namespace {
QTemporaryDir *g_root = nullptr;
DesktopRecorder *g_desktop = nullptr;
QString g_dataFolder;
// The handler ours passes every message on to: the default one, or QtTest's
// while the test functions run.
QtMessageHandler g_passOn = nullptr;
int g_brokenBindings = 0;

bool isBrokenBinding(QtMsgType type, const QString &message)
{
    // Forms and windows bind nothing by name (tst_formbindings), but a
    // connection by name written in code or a test still could: a name that
    // does not resolve is only ever a warning, and the event would do nothing.
    static const QRegularExpression broken(QStringLiteral(
        "^(QObject::connect: No such (slot|signal)|QMetaObject::connectSlotsByName: No matching signal)"));
    return type == QtWarningMsg && broken.match(message).hasMatch();
}

void watchBindings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_passOn)
        g_passOn(type, context, message);
    if (!isBrokenBinding(type, message))
        return;
    ++g_brokenBindings;
    const QCoreApplication *app = QCoreApplication::instance();
    if (QTest::currentTestFunction() && app && QThread::currentThread() == app->thread())
        QTest::qFail(qPrintable(QStringLiteral("broken binding: ") + message), __FILE__, __LINE__);
}

QString makeDir(const QString &relative)
{
    const QString path = g_root->path() + QLatin1Char('/') + relative;
    QDir().mkpath(path);
    return path;
}
} // namespace

void setUp(const char *dataFolder)
{
    g_passOn = qInstallMessageHandler(watchBindings);
    g_dataFolder = QString::fromLocal8Bit(dataFolder);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    g_root = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/pm-test-XXXXXX"));
    const QByteArray home = makeDir(QStringLiteral("home")).toLocal8Bit();
    setenv("HOME", home.constData(), 1);
    setenv("XDG_DATA_HOME", makeDir(QStringLiteral("home/.local/share")).toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", makeDir(QStringLiteral("home/.config")).toLocal8Bit().constData(), 1);
    setenv("XDG_CACHE_HOME", makeDir(QStringLiteral("home/.cache")).toLocal8Bit().constData(), 1);
    // The runtime folder is the user's alone, as the desktop's conventions ask.
    const QString runtime = makeDir(QStringLiteral("runtime"));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_DIRS", makeDir(QStringLiteral("share")).toLocal8Bit().constData(), 1);
    setenv("TMPDIR", makeDir(QStringLiteral("tmp")).toLocal8Bit().constData(), 1);
    // No session bus: nothing a test does may reach a desktop service.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    g_desktop = new DesktopRecorder;
    Desktop::setHandler(g_desktop);
}

void tearDown()
{
    qInstallMessageHandler(g_passOn);
    g_passOn = nullptr;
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
    return g_dataFolder + QLatin1Char('/') + name;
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

bool provideDataFiles()
{
    for (const char *name : {"Ogtr.cfg", "Pogtr.cfg", "Coffre_Images.txt"})
        if (!writeFile(commonFolder() + QLatin1Char('/') + QLatin1String(name), ""))
            return false;
    return true;
}

namespace {

bool changeOwner(const QString &path, uid_t uid, gid_t gid)
{
    return lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

} // namespace

OrdinaryUser::OrdinaryUser()
{
    if (geteuid() != 0)
        return;
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd *user = getpwnam("nobody")) {
        uid = user->pw_uid;
        gid = user->pw_gid;
    }
    // The user owns the sandbox, as a user owns their own files.
    bool owned = changeOwner(root(), uid, gid);
    QDirIterator it(root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (owned && it.hasNext())
        owned = changeOwner(it.next(), uid, gid);
    if (!owned) {
        m_failure = QStringLiteral("cannot give the test folder to the ordinary user");
        return;
    }
    const int groupCount = getgroups(0, nullptr);
    std::vector<gid_t> groups(std::max(groupCount, 0));
    if (groupCount > 0 && getgroups(groupCount, groups.data()) == groupCount)
        for (gid_t g : groups)
            m_groups.append(g);
    // The saved IDs stay root's, so that the destructor can come back.
    m_switched = true;
    if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, 0) != 0 || setresuid(uid, uid, 0) != 0) {
        restore();
        m_failure = QStringLiteral("cannot take the ordinary user's rights");
        return;
    }
    if (access(QFile::encodeName(root()).constData(), R_OK | W_OK | X_OK) != 0)
        m_failure = QStringLiteral("the test folder is out of the ordinary user's reach");
}

OrdinaryUser::~OrdinaryUser()
{
    restore();
}

void OrdinaryUser::restore()
{
    if (!m_switched)
        return;
    m_switched = false;
    std::vector<gid_t> groups(m_groups.begin(), m_groups.end());
    if (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0 || setgroups(groups.size(), groups.data()) != 0)
        qFatal("cannot take root's rights back");
}

int exec(QObject *test, int argc, char **argv)
{
    QTest::qInit(test, argc, argv);
    // QtTest now logs messages through a handler of its own, which passes
    // none on: ours goes in front of it until QtTest puts back what it found.
    const QtMessageHandler outside = g_passOn;
    g_passOn = qInstallMessageHandler(watchBindings);
    int rc = QTest::qRun();
    qInstallMessageHandler(g_passOn);
    g_passOn = outside;
    QTest::qCleanup();
    if (g_brokenBindings > 0 && rc == 0) {
        // Made outside any test function: no function failed, the program does.
        std::fprintf(stderr, "FAIL: %d broken binding(s)\n", g_brokenBindings);
        rc = 1;
    }
    return rc;
}

bool startDocumentTests()
{
    PM_VERIFY(provideDataFiles());
    QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)|answerFileDialog")));
    return true;
}

QString settingsFile()
{
    return userFolder() + QStringLiteral("/Pastelmoirine.ini");
}

void freshSettings()
{
    QDir().mkpath(userFolder());
    QFile::remove(settingsFile());
}

void freshDocuments()
{
    QDir(root() + QStringLiteral("/docs")).removeRecursively();
    QDir().mkpath(root() + QStringLiteral("/docs"));
    QFile::remove(settingsFile());
    desktop().clear();
}

QString document(const QString &name)
{
    return root() + QStringLiteral("/docs/") + name;
}

} // namespace TestEnv
