#include "allocationprobe.h"
#include "testenv.h"

#include "shellkit/recentfilelist.h"

#include <QFile>

// What reading the recent-files list costs.
class TestRecentFileList : public QObject
{
    Q_OBJECT

private slots:
    // A list of one path is read in the room its file takes, not in room
    // for the largest list taken.
    void smallListReadInItsOwnRoom()
    {
        if (!AllocationProbe::available())
            QSKIP("the address sanitizer owns the allocator: allocations are not seen");
        const QString doc = TestEnv::document(QStringLiteral("doc.txt"));
        QVERIFY(TestEnv::writeFile(doc, "texte\n"));
        const QString listFile = TestEnv::root() + QStringLiteral("/Recents.txt");
        QVERIFY(TestEnv::writeFile(listFile, doc.toUtf8() + "\r\n"));
        TRecentFileList list;
        list.setListFileName(listFile);
        std::size_t largest = 0;
        {
            const AllocationProbe probe;
            list.LoadList();
            largest = probe.largest();
        }
        QCOMPARE(list.items(), QStringList{doc});
        qInfo("largest block asked for while reading a list of %lld bytes: %zu bytes",
              qlonglong(QFile(listFile).size()), largest);
        // The list's bytes themselves are asked for: a probe that saw nothing proves nothing.
        QVERIFY2(largest >= std::size_t(QFile(listFile).size()), qPrintable(QString::number(largest)));
        QVERIFY2(largest < 64 * 1024, qPrintable(QString::number(largest)));
    }
};

PM_TEST_MAIN(TestRecentFileList)
#include "tst_recentfilelist.moc"
