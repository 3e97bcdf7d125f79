#include "testenv.h"

#include "print/metafilelist.h"
#include "print/printerror.h"
#include "print/printpreview.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSignalSpy>

#include <memory>

namespace {

// A page with its number written on it, and enough drawing to give it some bytes.
QPicture page(int number, int extra = 0)
{
    QPicture picture;
    QPainter p(&picture);
    p.drawText(10, 20, QStringLiteral("Page %1").arg(number));
    for (int i = 0; i < 10 + extra; ++i)
        p.drawLine(i, 0, i * 3, 100);
    p.end();
    return picture;
}

// Pages are compared by their recorded bytes.
bool samePicture(const QPicture &a, const QPicture &b)
{
    return a.size() == b.size() && QByteArray(a.data(), a.size()) == QByteArray(b.data(), b.size());
}

// A spill device that takes limit bytes and then refuses to write.
class FailingDevice : public QBuffer
{
public:
    explicit FailingDevice(qint64 limit) : m_limit(limit) { open(QIODevice::ReadWrite); }

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        if (pos() + len > m_limit) {
            setErrorString(QStringLiteral("Il n'y a plus de place sur le périphérique"));
            return -1;
        }
        return QBuffer::writeData(data, len);
    }

private:
    qint64 m_limit;
};

} // namespace

class TestPageStore : public QObject
{
    Q_OBJECT

    static std::unique_ptr<TMetafileList> storeOf(int pages, int cacheSize = 10)
    {
        auto store = std::make_unique<TMetafileList>();
        store->setCacheSize(cacheSize);
        for (int i = 1; i <= pages; ++i)
            store->Add(page(i));
        return store;
    }

    static QList<int> inMemory(TMetafileList &store)
    {
        QList<int> pages;
        for (int i = 0; i < store.Count(); ++i) {
            if (entry(store, i)->States.testFlag(TMetafileEntry::msInMemory))
                pages << i + 1;
        }
        return pages;
    }

    // The entry as it is, without loading it.
    static TMetafileEntry *entry(TMetafileList &store, int index);

private slots:
    void init() { QDir().mkpath(QDir::tempPath()); }

    void spillsBeyondTheCache()
    {
        auto store = storeOf(25);
        QCOMPARE(store->Count(), 25);
        QCOMPARE(store->cachedCount(), 10);
        // Every new page entered the cache untouched, so the last one cached gave way each time.
        QCOMPARE(inMemory(*store), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 25}));
        int blocks = 0;
        qint64 bytes = 0;
        for (int i = 0; i < 25; ++i) {
            const TMetafileEntry *e = entry(*store, i);
            if (e->States.testFlag(TMetafileEntry::msInStorage)) {
                ++blocks;
                bytes += e->Size;
                QVERIFY(!e->States.testFlag(TMetafileEntry::msDirty));
                QVERIFY(!e->Metafile);
            }
        }
        QCOMPARE(blocks, 15);
        const QFileInfo spill(store->spillFileName());
        QVERIFY(spill.exists());
        QCOMPARE(spill.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QVERIFY(spill.fileName().startsWith(QLatin1String("DA")));
        QCOMPARE(spill.size(), bytes);
        QCOMPARE(spill.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        // The pages come back as they were drawn.
        for (int i = 1; i <= 25; ++i)
            QVERIFY2(samePicture(*store->Metafiles(i - 1), page(i)), qPrintable(QString::number(i)));
        const QString name = spill.absoluteFilePath();
        store.reset();
        QVERIFY(!QFile::exists(name));
    }

    void evictsTheLeastTouched()
    {
        auto store = storeOf(25);
        const qint64 size = store->spillFileSize();
        // Page 10 is in the file: reading it makes room by dropping page 25,
        // untouched and the most recently cached of the untouched.
        QVERIFY(samePicture(*store->Metafiles(9), page(10)));
        QCOMPARE(inMemory(*store), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QVERIFY(entry(*store, 24)->States.testFlag(TMetafileEntry::msInStorage));
        // Page 25 had never been written: it was now, at the end of the file.
        QVERIFY(store->spillFileSize() > size);
        const qint64 grown = store->spillFileSize();
        // Browse pages 1 to 9 twice; page 10 was touched once.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < 9; ++i)
                store->Items(i);
        store->Items(19);
        QCOMPARE(inMemory(*store), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 20}));
        // Page 10 was loaded from the file and never changed: dropped, not written again.
        QCOMPARE(store->spillFileSize(), grown);
        QCOMPARE(entry(*store, 9)->Offset + entry(*store, 9)->Size <= grown, true);
    }

    void cacheSizes_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("stored");
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -5 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("three") << 3 << 3;
    }

    void cacheSizes()
    {
        QFETCH(int, requested);
        QFETCH(int, stored);
        auto store = storeOf(12);
        QCOMPARE(store->cachedCount(), 10);
        store->setCacheSize(requested);
        QCOMPARE(store->CacheSize(), stored);
        // A smaller cache is reduced at once.
        QCOMPARE(store->cachedCount(), stored);
        for (int i = 0; i < 12; ++i)
            QVERIFY(samePicture(*store->Metafiles(i), page(i + 1)));
        QCOMPARE(store->cachedCount(), stored);
    }

    void deletingShrinksOnlyAtTheEnd()
    {
        auto store = storeOf(5, 1);
        // With one page cached, pages 1 to 4 went to the file in order and page 5 stays in memory
        // until page 1 is read again.
        QCOMPARE(inMemory(*store), QList<int>{5});
        store->Items(0);
        QCOMPARE(inMemory(*store), QList<int>{1});
        const qint64 full = store->spillFileSize();
        const TMetafileEntry *last = entry(*store, 4);
        QCOMPARE(last->Offset + last->Size, full);
        const qint64 lastOffset = last->Offset;
        QSignalSpy changes(store.get(), &TMetafileList::OnMultipleChange);
        // A page in the middle leaves dead space.
        store->Delete(2);
        QCOMPARE(store->spillFileSize(), full);
        QCOMPARE(changes.takeFirst(), (QList<QVariant>{2, 3}));
        // The page whose block ends the file takes its block with it.
        store->Delete(3);
        QCOMPARE(store->spillFileSize(), lastOffset);
        QCOMPARE(changes.takeFirst(), (QList<QVariant>{3, 2}));
        QCOMPARE(store->Count(), 3);
        QVERIFY(samePicture(*store->Metafiles(0), page(1)));
        QVERIFY(samePicture(*store->Metafiles(1), page(2)));
        QVERIFY(samePicture(*store->Metafiles(2), page(4)));
    }

    void rewritingTheLastBlockInPlace()
    {
        auto store = storeOf(2, 1);
        // Page 1 in the file; reading it sends page 2 after it, reading page 2
        // drops page 1 (unchanged) and leaves page 2's block at the file's end.
        store->Items(0);
        store->Items(1);
        TMetafileEntry *second = entry(*store, 1);
        QCOMPARE(second->Offset + second->Size, store->spillFileSize());
        const qint64 offset = second->Offset;
        second->setMetafile(page(2, 200));
        store->Items(0);
        // Rewritten where it was, the file grown by exactly the difference.
        QCOMPARE(second->Offset, offset);
        QCOMPARE(store->spillFileSize(), offset + second->Size);
        second = store->Items(1);
        second->setMetafile(page(2));
        store->Items(0);
        // A shorter page shortens the file.
        QCOMPARE(store->spillFileSize(), offset + second->Size);
        QVERIFY(samePicture(*store->Metafiles(1), page(2)));
    }

    void changesAreReported()
    {
        TPrintPreview preview;
        TMetafileList *store = preview.pages();
        store->setCacheSize(1);
        store->Add(page(1));
        store->Add(page(2));
        QSignalSpy single(store, &TMetafileList::OnSingleChange);
        QSignalSpy change(&preview, &TPrintPreview::OnChange);
        // Page 1 comes back from the file clean, then is drawn on.
        store->Items(0)->setMetafile(page(7));
        QCOMPARE(single.size(), 1);
        QCOMPARE(single.first().first().toInt(), 0);
        QCOMPARE(change.size(), 1);
        QVERIFY(store->Items(0)->States.testFlag(TMetafileEntry::msDirty));
        // A page that never had a block and is clean only becomes dirty.
        auto fresh = std::make_unique<TMetafileList>();
        fresh->Add(page(1));
        TMetafileEntry *e = fresh->Items(0);
        e->States &= ~TMetafileEntry::TMetafileEntryStates(TMetafileEntry::msDirty);
        QSignalSpy quiet(fresh.get(), &TMetafileList::OnSingleChange);
        e->setMetafile(page(3));
        QCOMPARE(quiet.size(), 0);
        QVERIFY(e->States.testFlag(TMetafileEntry::msDirty));
    }

    void editsThroughTheHandedOutPicture_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("painter") << QStringLiteral("painter");
        QTest::newRow("assignment") << QStringLiteral("assignment");
        QTest::newRow("data") << QStringLiteral("data");
        QTest::newRow("stream") << QStringLiteral("stream");
    }

    // A page that came back from the file clean, changed through the picture
    // that Metafiles hands out, then given way again: the change is written
    // back, not dropped with the picture.
    void editsThroughTheHandedOutPicture()
    {
        QFETCH(QString, how);
        auto store = storeOf(3, 1);
        QVERIFY(entry(*store, 0)->States.testFlag(TMetafileEntry::msInStorage));
        QPicture *picture = store->Metafiles(0);
        QVERIFY(!entry(*store, 0)->States.testFlag(TMetafileEntry::msDirty));
        QSignalSpy single(store.get(), &TMetafileList::OnSingleChange);
        const QPicture edited = page(41, 30);
        if (how == QLatin1String("painter")) {
            QPainter p(picture);
            p.drawText(10, 20, QStringLiteral("Page 41"));
            for (int i = 0; i < 40; ++i)
                p.drawLine(i, 0, i * 3, 100);
        } else if (how == QLatin1String("assignment")) {
            *store->Metafiles(0) = edited;
        } else if (how == QLatin1String("data")) {
            picture->setData(edited.data(), edited.size());
        } else {
            QByteArray bytes(edited.data(), edited.size());
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            QVERIFY(store->Metafiles(0)->load(&buffer));
        }
        QVERIFY(entry(*store, 0)->States.testFlag(TMetafileEntry::msDirty));
        QVERIFY(single.size() >= 1);
        QCOMPARE(single.first().first().toInt(), 0);
        // Page 2 takes the only place in memory.
        store->Items(1);
        QVERIFY(!entry(*store, 0)->States.testFlag(TMetafileEntry::msInMemory));
        QVERIFY(samePicture(*store->Metafiles(0), edited));
    }

    void aPageBeingDrawnOnStaysInMemory()
    {
        auto store = storeOf(3, 1);
        QPainter p(store->Metafiles(0));
        p.drawLine(0, 0, 50, 50);
        // Making room would free the picture under the painter: it stays, and
        // the page asked for comes in beside it.
        store->Items(1);
        QVERIFY(entry(*store, 0)->States.testFlag(TMetafileEntry::msInMemory));
        QVERIFY(entry(*store, 1)->States.testFlag(TMetafileEntry::msInMemory));
        p.end();
        store->Items(2);
        QCOMPARE(store->cachedCount(), 1);
    }

    void deletingTheOnlyPageEmptiesTheStore()
    {
        auto store = storeOf(1);
        QSignalSpy changes(store.get(), &TMetafileList::OnMultipleChange);
        store->Delete(0);
        QCOMPARE(store->Count(), 0);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first(), (QList<QVariant>{0, -1}));
    }

    void movesAndClears()
    {
        auto store = storeOf(12, 2);
        const QString spill = store->spillFileName();
        QVERIFY(QFile::exists(spill));
        QSignalSpy changes(store.get(), &TMetafileList::OnMultipleChange);
        store->Move(10, 2);
        QCOMPARE(changes.takeFirst(), (QList<QVariant>{2, 10}));
        store->Move(4, 4);
        QCOMPARE(changes.size(), 0);
        QVERIFY(samePicture(*store->Metafiles(2), page(11)));
        QVERIFY(samePicture(*store->Metafiles(3), page(3)));
        store->Clear();
        QCOMPARE(changes.takeFirst(), (QList<QVariant>{0, -1}));
        QVERIFY(!QFile::exists(spill));
        // An empty store says nothing when cleared.
        store->Clear();
        QCOMPARE(changes.size(), 0);
    }

    void failedWriteLosesNothing()
    {
        TMetafileList store;
        store.setCacheSize(2);
        QPicture one = page(1);
        store.setSpillFactory([&] { return std::make_unique<FailingDevice>(qint64(one.size()) + 10); });
        store.Add(page(1));
        store.Add(page(2));
        // Page 2 makes room for page 3 and fits; page 3 must make room for 4 and does not.
        store.Add(page(3));
        QCOMPARE(store.spillFileSize(), qint64(page(2).size()));
        QVERIFY_THROWS_EXCEPTION(PrintError, store.Add(page(4)));
        QCOMPARE(store.Count(), 3);
        QCOMPARE(store.spillFileSize(), qint64(page(2).size()));
        // Page 3 is still in memory, waiting to be written; pages 1 and 2 are where they were.
        QVERIFY(entry(store, 2)->States.testFlag(TMetafileEntry::msDirty));
        QVERIFY(samePicture(*entry(store, 0)->Metafile, page(1)));
        QVERIFY(samePicture(*entry(store, 2)->Metafile, page(3)));
        QVERIFY(entry(store, 1)->States.testFlag(TMetafileEntry::msInStorage));
        QCOMPARE(entry(store, 1)->Offset, 0);
    }

    void damagedSpillFileIsRefused()
    {
        auto store = storeOf(3, 1);
        QFile spill(store->spillFileName());
        QVERIFY(spill.open(QIODevice::ReadWrite));
        QVERIFY(spill.seek(entry(*store, 0)->Offset + 20));
        QVERIFY(spill.write("garbage") == 7);
        spill.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QPicture.*"));
        try {
            store->Items(0);
            QFAIL("a damaged page was read");
        } catch (const PrintError &e) {
            QVERIFY(e.message().contains(QLatin1String("page 1")));
        }
        // The page still in memory is unharmed.
        QVERIFY(samePicture(*store->Metafiles(2), page(3)));
    }

    void missingTemporaryFolder()
    {
        const QByteArray old = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(TestEnv::root() + QStringLiteral("/absent/folder")));
        TMetafileList store;
        store.setCacheSize(1);
        store.Add(page(1));
        try {
            store.Add(page(2));
            QFAIL("a page went to a folder that does not exist");
        } catch (const PrintError &e) {
            QVERIFY(e.message().contains(QLatin1String("absent")));
        }
        qputenv("TMPDIR", old);
        QCOMPARE(store.Count(), 1);
    }
};

TMetafileEntry *TestPageStore::entry(TMetafileList &store, int index)
{
    return store.entryAt(index);
}

PM_TEST_MAIN(TestPageStore)
#include "tst_pagestore.moc"
