#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// One replacement list (Ogtr.cfg or Pogtr.cfg) as its two-column grid: row 0
// holds the column titles, each row r >= 1 the text to correct (column 0) and
// its replacement (column 1). The list ends at the first row whose column 0 is
// empty. The model shows rows 1.. and edits in it take effect at once.
class ReplacementGrid : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The grid's size before a list file has been read.
    static constexpr int DesignRowCount = 7000;

    explicit ReplacementGrid(QObject *parent = nullptr);

    // Row count including the title row.
    int gridRowCount() const { return m_rowCount; }
    void setGridRowCount(int rows);
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    void setTitles();
    // Entries before the first empty text to correct.
    int entryCount() const;

    // The number of lines of a list file, or -1 when it cannot be read.
    static int fileLineCount(const QString &path);
    // Reads a list file into the grid as it is sized now; a missing file reads nothing.
    void load(const QString &path);
    // The grid holds nothing of this file (not loaded, or unreadable: too large,
    // not a regular file...): writing the grid over it will ask first.
    void markNotRead(const QString &path);
    // Removes the rows whose two cells are empty and writes the list anew.
    bool write(const QString &path);

    // What the last load left out: the reading of a list stops at a line that is
    // out of order, so a damaged file may hold lines the grid does not.
    struct Damage
    {
        bool damaged = false;
        bool unreadable = false; // nothing could be read at all
        int fileLines = 0;       // non-empty lines of the file
        int keptLines = 0;       // of those, the ones read into a cell
    };
    const Damage &damage() const { return m_damage; }
    // False for a row whose text to correct was read but whose replacement was
    // not, because the reading stopped first: correcting with an empty text
    // would delete what the user typed.
    bool isApplicable(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The grid is mostly empty rows: each column holds its cells up to the
    // last one written, and every row past that is empty.
    QString &cellAt(int column, int row);
    int m_rowCount = 0;
    QStringList m_cells[2];
    // Rows whose text to correct may not be applied (see isApplicable).
    QList<bool> m_unpaired;
    Damage m_damage;
};
