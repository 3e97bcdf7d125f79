#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QFontMetrics;
class QMenu;

// The documents opened or saved last, most recent first, kept in Recents.txt
// of the user data folder (one full path per line). Every change drops the
// paths whose file is gone, trims the list to maxFileCount(), tells the
// listeners and saves the file, whole or not at all, when it does not hold
// that list already.
class TRecentFileList : public QObject
{
    Q_OBJECT
public:
    explicit TRecentFileList(QObject *parent = nullptr);
    ~TRecentFileList() override;

    // Recents.txt in the user data folder unless set otherwise.
    QString listFileName() const { return m_listFileName; }
    void setListFileName(const QString &path) { m_listFileName = path; }

    int maxFileCount() const { return m_maxFileCount; }
    // A new count below the paths held trims the list at once.
    void setMaxFileCount(int count);

    // Reads the storage file: the usable lines (absolute paths of existing
    // files, each once), at most maxFileCount() of them. A missing, unreadable
    // or damaged file leaves the list empty or holding what could be read.
    void LoadList();
    // Writes the storage file, even when it holds the list already; false when
    // it could not be written.
    bool SaveList() const;

    // Puts the path of an existing file at the top (moved there when listed
    // already: paths compare case-sensitively). Anything else is ignored.
    void AddFile(const QString &path);
    // Drops every path whose file no longer exists.
    void RemoveMissing();

    int Count() const { return int(m_items.size()); }
    QString Items(int index) const { return m_items.value(index); }
    QStringList items() const { return m_items; }

    // Refills menu with one item per path, at most maxItems (-1: all), each
    // captioned from format and shortened to width pixels of metrics by
    // leaving out directories; onClick receives the item's index.
    void BuildRecentMenu(QMenu *menu, const QString &format, int maxItems, int width, const QFontMetrics *metrics,
                         const std::function<void(int)> &onClick) const;
    // format with %filename%, %filepath% (the folder, ending with its
    // separator), %fullfile% and %num% (index + 1) replaced, each at its first
    // occurrence and whatever its case.
    static QString FormatRecentCaption(const QString &format, const QString &folder, const QString &name, int index);
    // folder, its directories left out from the top and replaced by "...",
    // until it is at most width pixels wide; "..." alone when nothing fits.
    static QString minimizeFolder(const QString &folder, int width, const QFontMetrics &metrics);

signals:
    // After every change of the list.
    void listChanged();

private:
    void setItems(const QStringList &items);
    void changed();
    // The storage file's bytes for the list held.
    QByteArray listBytes() const;
    // Writes the storage file unless it already holds the list.
    void saveWhenChanged() const;

    QString m_listFileName;
    QStringList m_items;
    int m_maxFileCount = 12;
    bool m_inChange = false;
};
