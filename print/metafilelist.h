#pragma once

#include <QFlags>
#include <QList>
#include <QObject>
#include <QPicture>

#include <functional>
#include <memory>

class QIODevice;
class TMetafileList;

// A list of page numbers.
class TIntegerList : public QList<int>
{
public:
    using QList<int>::QList;
    TIntegerList(const QList<int> &list) : QList<int>(list) {}
    int Items(int Index) const { return at(Index); }
    int Add(int Value)
    {
        append(Value);
        return int(size()) - 1;
    }
};

// A page's picture that tells its page when it is drawn on or replaced: an
// edit made through Metafiles() must reach the spill file before the page
// leaves memory, or it is lost.
class TPageMetafile : public QPicture
{
public:
    TPageMetafile() = default;
    explicit TPageMetafile(const QPicture &picture) : QPicture(picture) {}
    TPageMetafile(const TPageMetafile &) = delete;
    TPageMetafile &operator=(const TPageMetafile &other) { return *this = static_cast<const QPicture &>(other); }
    TPageMetafile &operator=(const QPicture &other);

    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    void setData(const char *data, uint size) override;
    bool load(QIODevice *dev);
    bool load(const QString &fileName);
    void setBoundingRect(const QRect &r);
    // A painter starting on the page is about to change it.
    QPaintEngine *paintEngine() const override;

private:
    void changed() const;
    std::function<void()> m_onChange;
};

// One page of the store: its picture while it is in memory, and where its
// bytes lie in the spill file once it has been written there.
class TMetafileEntry
{
public:
    enum State { msInMemory = 1, msInStorage = 2, msDirty = 4 };
    Q_DECLARE_FLAGS(TMetafileEntryStates, State)

    TMetafileEntry(TMetafileList *owner, const QPicture &metafile);

    TMetafileList *Owner;
    std::unique_ptr<TPageMetafile> Metafile;
    TMetafileEntryStates States;
    qint64 Offset = 0;
    qint32 Size = 0;
    int TouchCount = 0;

    // Replaces the page's picture in memory; the page becomes dirty.
    void setMetafile(const QPicture &metafile);
    void MetafileChanged();
    void CopyToMemory();
    void CopyToStorage();
    void Touch() { ++TouchCount; }

private:
    void hook();
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TMetafileEntry::TMetafileEntryStates)

// The recorded pages in page order. At most CacheSize pictures stay in
// memory; the others are written to one private temporary file ("DA…" in the
// temporary folder, owner-only, removed when the store is emptied or freed).
// A spill file that cannot be made, written or read back whole raises
// PrintError; the store is then as it was before the call. Reading a page
// is the exception: when no page can give way for it (the file cannot take
// one more), it comes in anyway, over the cache, and OnSpillError says why.
class TMetafileList : public QObject
{
    Q_OBJECT
public:
    explicit TMetafileList(QObject *parent = nullptr);
    ~TMetafileList() override;

    int Count() const { return int(FEntries.size()); }
    // The entry with its page in memory; the access is counted.
    TMetafileEntry *Items(int Index);
    // Drawing on it, or replacing it, marks the page changed.
    TPageMetafile *Metafiles(int Index) { return Items(Index)->Metafile.get(); }

    int CacheSize() const { return FCacheSize; }
    void setCacheSize(int size);
    // Pages whose picture is in memory now.
    int cachedCount() const { return int(FCachedEntries.size()); }

    int Add(const QPicture &Metafile);
    void Insert(int Index, const QPicture &Metafile);
    void Delete(int Index);
    void Move(int CurIndex, int NewIndex);
    void Clear();
    int IndexOf(const TMetafileEntry *entry) const;
    // The entry as it stands, without loading its page nor counting the access.
    TMetafileEntry *entryAt(int Index) const { return FEntries.at(Index); }

    // The spill file: its path (empty while there is none) and size.
    QString spillFileName() const;
    qint64 spillFileSize() const;
    // Where the spill file comes from; by default a new temporary file. Tests
    // give a device that fails, to see that a failed write loses nothing.
    using SpillFactory = std::function<std::unique_ptr<QIODevice>()>;
    void setSpillFactory(SpillFactory factory) { m_spillFactory = std::move(factory); }

signals:
    void OnSingleChange(int Index);
    // (0, -1): the store was emptied.
    void OnMultipleChange(int StartIndex, int EndIndex);
    // A page asked for could not make room: it was read all the same, and
    // the page that should have given way is still in memory.
    void OnSpillError(const QString &message);

private:
    friend class TMetafileEntry;
    void ReduceCacheEntries(int N);
    void entryChanged(TMetafileEntry *entry);
    QIODevice *dataStream();

    QList<TMetafileEntry *> FEntries;
    QList<TMetafileEntry *> FCachedEntries;
    std::unique_ptr<QIODevice> FDataStream;
    int FCacheSize = 10;
    SpillFactory m_spillFactory;
};
