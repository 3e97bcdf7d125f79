/*
 * Keeps a document's recorded page pictures, with at most a set number in memory and the rest
 * written to one spill device opened on first need. Each TMetafileEntry holds state flags (in
 * memory, in storage, dirty) and the offset and size of its bytes in that device. Its
 * TPageMetafile calls back whenever it is replaced or painted on, so the entry turns dirty and the
 * list can emit OnSingleChange. TMetafileList::Items brings a page back through CopyToMemory after
 * ReduceCacheEntries has made room. ReduceCacheEntries evicts the least-touched idle page and
 * writes it through CopyToStorage only when it is dirty. A spill device that cannot be created,
 * written or read raises PrintError.
 */
#include "print/metafilelist.h"

#include "print/printerror.h"
#include "print/printtexts.h"

#include <QBuffer>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

namespace {

// Gives a file device's path with native separators, for error messages; any other device gives an
// empty string.
QString deviceName(const QIODevice *device)
{
    if (const auto *file = qobject_cast<const QFileDevice *>(device))
        return QDir::toNativeSeparators(file->fileName());
    return QString();
}

// The file's size can only be set on a file; other devices (tests) keep theirs.
bool resizeDevice(QIODevice *device, qint64 size)
{
    if (auto *file = qobject_cast<QFileDevice *>(device))
        return file->resize(size);
    // QByteArray::truncate leaves a shorter array as it is, so asking a buffer to grow changes
    // nothing yet still reports success.
    if (auto *buffer = qobject_cast<QBuffer *>(device)) {
        buffer->buffer().truncate(size);
        return true;
    }
    // No other kind of device can be resized, so callers see false.
    return false;
}

std::unique_ptr<QIODevice> newTemporaryFile()
{
    // A temporary folder that does not exist gives an empty path: never fall back on the root folder.
    const QString folder = QDir::tempPath();
    // When the folder is empty, the message names the TMPDIR variable's value instead of the empty
    // path.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw PrintError(PrintTexts::SpillCreateFailed.arg(
            QDir::toNativeSeparators(folder.isEmpty() ? qEnvironmentVariable("TMPDIR") : folder),
            QStringLiteral("le dossier n'existe pas")));
    // Created exclusively with owner-only rights, under a fresh name.
    auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/DAXXXXXX.tmp"));
    if (!file->open())
        throw PrintError(PrintTexts::SpillCreateFailed.arg(QDir::toNativeSeparators(folder), file->errorString()));
    // The file is owned by the returned pointer. With QTemporaryFile's default auto-removal, it is
    // deleted when that pointer is reset, as Clear does.
    return file;
}

} // namespace

// --- TPageMetafile -----------------------------------------------------------

TPageMetafile &TPageMetafile::operator=(const QPicture &other)
{
    // Each mutator forwards to QPicture first and then calls changed, so the entry sees the new
    // content.
    QPicture::operator=(other);
    changed();
    return *this;
}

void TPageMetafile::setData(const char *data, uint size)
{
    QPicture::setData(data, size);
    changed();
}

bool TPageMetafile::load(QIODevice *dev)
{
    const bool ok = QPicture::load(dev);
    // The change is reported whether or not the load succeeded.
    changed();
    return ok;
}

bool TPageMetafile::load(const QString &fileName)
{
    const bool ok = QPicture::load(fileName);
    changed();
    return ok;
}

void TPageMetafile::setBoundingRect(const QRect &r)
{
    QPicture::setBoundingRect(r);
    changed();
}

QPaintEngine *TPageMetafile::paintEngine() const
{
    // QPainter::begin asks its device for the paint engine, so a painter starting on the page
    // counts as an edit before anything is drawn.
    changed();
    return QPicture::paintEngine();
}

void TPageMetafile::changed() const
{
    // Until an entry hooks itself in, changes go unreported.
    if (m_onChange)
        m_onChange();
}

// --- TMetafileEntry ----------------------------------------------------------

TMetafileEntry::TMetafileEntry(TMetafileList *owner, const QPicture &metafile)
    : Owner(owner), Metafile(std::make_unique<TPageMetafile>(metafile)), States(msInMemory | msDirty)
{
    // The picture is copied before the hook is set, so the copy itself does not report a change. A
    // new entry starts in memory and dirty, because it has never been written.
    hook();
}

void TMetafileEntry::hook()
{
    Metafile->setOnChange([this] { MetafileChanged(); });
}

void TMetafileEntry::setMetafile(const QPicture &metafile)
{
    // A page whose picture is only in storage has no picture to replace, so nothing happens.
    // Assignment goes through TPageMetafile::operator=, which reports the change.
    if (Metafile)
        *Metafile = metafile;
}

void TMetafileEntry::MetafileChanged()
{
    // The signal goes out only when the page is already dirty or has stored bytes; otherwise the
    // page is only marked dirty. Example: a new page (dirty, Size 0) drawn on emits OnSingleChange
    // with its index.
    if (Size != 0 || States.testFlag(msDirty)) {
        States |= msDirty;
        Owner->entryChanged(this);
    } else {
        States |= msDirty;
    }
}

void TMetafileEntry::CopyToMemory()
{
    // Only a page whose bytes are stored and whose picture is absent is read. In any other case
    // the call does nothing.
    if (!States.testFlag(msInStorage) || States.testFlag(msInMemory))
        return;
    QIODevice *file = Owner->dataStream();
    QByteArray bytes;
    bool ok = file->seek(Offset);
    if (ok) {
        bytes = file->read(Size);
        ok = bytes.size() == Size;
    }
    auto picture = std::make_unique<TPageMetafile>();
    if (ok) {
        // The picture's own header carries a checksum of its data: a damaged
        // block is refused here rather than drawn.
        QBuffer buffer(&bytes);
        ok = buffer.open(QIODevice::ReadOnly) && picture->load(&buffer);
    }
    if (!ok)
        throw PrintError(PrintTexts::SpillReadFailed.arg(Owner->IndexOf(this) + 1).arg(deviceName(file)));
    Metafile = std::move(picture);
    // The new picture needs its own callback, since the old hook belonged to the old object.
    hook();
    States |= msInMemory;
    // The count restarts at 0, and Items touches the page right after, leaving it at 1.
    TouchCount = 0;
}

void TMetafileEntry::CopyToStorage()
{
    // A clean page or a page without a picture is already right on disk.
    if (!States.testFlag(msDirty) || !Metafile)
        return;
    QIODevice *file = Owner->dataStream();
    const qint64 end = file->size();
    const QByteArray bytes(Metafile->data(), Metafile->size());
    // A page is rewritten in place only when its block is the last one in the file, so a longer
    // version cannot overlap another page. Example: in a 300-byte file, a page at Offset 200 with
    // Size 100 is rewritten at 200, while a page at Offset 0 is appended at 300 and its old block
    // is left unused.
    const bool inPlace = States.testFlag(msInStorage) && Offset + Size == end;
    const qint64 at = inPlace ? Offset : end;
    // Flushed at once: a full disk must fail here, while the page is still in memory.
    auto *fileDevice = qobject_cast<QFileDevice *>(file);
    // A shorter in-place rewrite cuts the file at its new end. Example: 80 new bytes at 200 in a
    // 300-byte file cut the file to 280.
    const bool ok = file->seek(at) && file->write(bytes) == bytes.size() && (!fileDevice || fileDevice->flush()) &&
                    (!inPlace || file->size() <= at + bytes.size() || resizeDevice(file, at + bytes.size()));
    if (!ok) {
        QString why = file->errorString();
        // The system says little more than "unknown error" for a full disk: say it plainly.
        if (const auto *fileDevice = qobject_cast<QFileDevice *>(file)) {
            const QStorageInfo disk(QFileInfo(fileDevice->fileName()).absolutePath());
            if (disk.isValid() && disk.bytesAvailable() < bytes.size())
                why = PrintTexts::DiskFull;
        }
        // Nothing half-written stays behind: the file ends where it ended.
        resizeDevice(file, end);
        // The state is untouched when this throws, so the page stays dirty and in memory.
        throw PrintError(PrintTexts::SpillWriteFailed.arg(deviceName(file), why));
    }
    Offset = at;
    Size = qint32(bytes.size());
    States |= msInStorage;
    States &= ~TMetafileEntryStates(msInMemory | msDirty);
    // After a good write the picture is freed and the page lives only in storage. The caller
    // removes it from the cache list.
    Metafile.reset();
}

// --- TMetafileList -----------------------------------------------------------

TMetafileList::TMetafileList(QObject *parent) : QObject(parent)
{
}

TMetafileList::~TMetafileList()
{
    // Clear deletes every entry and the spill device.
    Clear();
}

TMetafileEntry *TMetafileList::Items(int Index)
{
    // Index must be valid, since QList::at does not check it.
    TMetafileEntry *entry = FEntries.at(Index);
    if (!entry->States.testFlag(TMetafileEntry::msInMemory)) {
        QString spillFailure;
        // When the cache is full, it shrinks to one below its limit so the loaded page fits.
        if (FCachedEntries.size() >= FCacheSize) {
            // A full disk must not keep a page from being shown: memory holds one more instead.
            try {
                ReduceCacheEntries(FCacheSize - 1);
            } catch (const PrintError &e) {
                spillFailure = e.message();
            }
        }
        // A read failure propagates and the entry is not added to the cache. An eviction failure
        // held in spillFailure is then not signalled.
        entry->CopyToMemory();
        FCachedEntries.append(entry);
        if (!spillFailure.isEmpty())
            emit OnSpillError(spillFailure);
    }
    // Every access counts, even for a page already in memory. ReduceCacheEntries evicts by this
    // count.
    entry->Touch();
    return entry;
}

void TMetafileList::setCacheSize(int size)
{
    // The limit is at least 1. Shrinking evicts at once and may throw PrintError.
    FCacheSize = std::max(1, size);
    if (FCachedEntries.size() > FCacheSize)
        ReduceCacheEntries(FCacheSize);
}

int TMetafileList::Add(const QPicture &Metafile)
{
    Insert(Count(), Metafile);
    // Returns the index of the new page, which is always the last one.
    return Count() - 1;
}

void TMetafileList::Insert(int Index, const QPicture &Metafile)
{
    // Example: with 5 pages, Insert(-3, …) inserts at 0 and Insert(99, …) appends at 5.
    Index = std::clamp(Index, 0, Count());
    // Room is made before the entry exists, so a failed eviction throws with nothing inserted. The
    // new page enters memory dirty.
    ReduceCacheEntries(FCacheSize - 1);
    auto *entry = new TMetafileEntry(this, Metafile);
    FEntries.insert(Index, entry);
    FCachedEntries.append(entry);
    // Every page from Index on has shifted, so the whole tail is signalled.
    emit OnMultipleChange(Index, Count() - 1);
}

void TMetafileList::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // Deleting the only page empties the store, which also drops the spill file.
    if (Count() == 1 && Index == 0) {
        Clear();
        return;
    }
    TMetafileEntry *entry = FEntries.at(Index);
    if (entry->States.testFlag(TMetafileEntry::msInMemory))
        FCachedEntries.removeOne(entry);
    // A block at the end of the file is cut off; any other block stays in the file unused.
    if (entry->States.testFlag(TMetafileEntry::msInStorage) && FDataStream &&
        entry->Offset + entry->Size == FDataStream->size())
        resizeDevice(FDataStream.get(), entry->Offset);
    FEntries.removeAt(Index);
    delete entry;
    emit OnMultipleChange(Index, Count() - 1);
}

void TMetafileList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex || CurIndex < 0 || NewIndex < 0 || CurIndex >= Count() || NewIndex >= Count())
        return;
    // Only the order changes. Stored offsets and the cache list refer to entries, not indices, so
    // they stay valid.
    FEntries.move(CurIndex, NewIndex);
    emit OnMultipleChange(std::min(CurIndex, NewIndex), std::max(CurIndex, NewIndex));
}

void TMetafileList::Clear()
{
    if (Count() == 0)
        return;
    // The cache list is emptied first, so it never holds deleted entries.
    FCachedEntries.clear();
    while (!FEntries.isEmpty())
        delete FEntries.takeLast();
    // Dropping the device removes the temporary file, and the next spill opens a new one.
    FDataStream.reset();
    emit OnMultipleChange(0, -1);
}

int TMetafileList::IndexOf(const TMetafileEntry *entry) const
{
    // Gives -1 for an entry not in the list.
    return int(FEntries.indexOf(const_cast<TMetafileEntry *>(entry)));
}

QString TMetafileList::spillFileName() const
{
    if (const auto *file = qobject_cast<const QFileDevice *>(FDataStream.get()))
        return file->fileName();
    return QString();
}

qint64 TMetafileList::spillFileSize() const
{
    return FDataStream ? FDataStream->size() : 0;
}

// Each round picks, among cached pages with no painter active, the one with the lowest TouchCount.
// The scan runs backwards and replaces only on a strictly lower count, so ties go to the most
// recently cached page. Example: counts [3,1,1] evict index 2.
void TMetafileList::ReduceCacheEntries(int N)
{
    // A page someone is drawing on stays: its picture is not finished, and
    // freeing it would pull it from under the painter.
    const auto busy = [](const TMetafileEntry *entry) { return entry->Metafile && entry->Metafile->paintingActive(); };
    // A negative N is treated as 0.
    while (FCachedEntries.size() > std::max(0, N)) {
        qsizetype victim = -1;
        for (qsizetype i = FCachedEntries.size() - 1; i >= 0; --i) {
            if (busy(FCachedEntries.at(i)))
                continue;
            if (victim < 0 || FCachedEntries.at(victim)->TouchCount > FCachedEntries.at(i)->TouchCount)
                victim = i;
        }
        if (victim < 0)
            return;
        TMetafileEntry *entry = FCachedEntries.at(victim);
        if (entry->States.testFlag(TMetafileEntry::msDirty)) {
            // If the write throws, the entry stays in the cache list because removeAt is never
            // reached.
            entry->CopyToStorage();
        } else {
            entry->Metafile.reset();
            entry->States &= ~TMetafileEntry::TMetafileEntryStates(TMetafileEntry::msInMemory);
        }
        FCachedEntries.removeAt(victim);
    }
}

void TMetafileList::entryChanged(TMetafileEntry *entry)
{
    const int index = IndexOf(entry);
    // Changes on an entry no longer in the list are not signalled.
    if (index >= 0)
        emit OnSingleChange(index);
}

QIODevice *TMetafileList::dataStream()
{
    // The device is created on the first spill or read. A test factory can replace the temporary
    // file.
    if (!FDataStream) {
        std::unique_ptr<QIODevice> device = m_spillFactory ? m_spillFactory() : newTemporaryFile();
        if (!device || !device->isOpen())
            throw PrintError(PrintTexts::SpillCreateFailed.arg(QDir::toNativeSeparators(QDir::tempPath()),
                                                               device ? device->errorString() : QString()));
        // The device is kept only once it opened, so a failed creation is tried again on the next
        // call.
        FDataStream = std::move(device);
    }
    return FDataStream.get();
}
