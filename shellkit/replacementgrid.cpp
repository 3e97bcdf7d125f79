/*
 * Holds a two-column replacement list as a table model whose row 0 carries the column titles and
 * whose later rows are the entries. The list file stores one line "column#row=text" per non-empty
 * cell, all of column 0 first. load reads these lines in that order and counts what it could not
 * place as damage. Rows whose replacement was not read are then flagged unpaired, so isApplicable
 * refuses them until a replacement is typed. write compacts the grid and renumbers its rows before
 * writing. The view sees the rows from 1 on, with row 0 shown as the horizontal header.
 */
#include "shellkit/replacementgrid.h"

#include "platform/colorvalue.h"
#include "platform/textcodec.h"
#include "platform/wholefile.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>

namespace {

// A list is a few thousand lines; anything far larger is not a list.
constexpr qint64 MaxListSize = 32 * 1024 * 1024;

const QString TitleToCorrect = QStringLiteral("Mot(s) à corriger");
const QString TitleReplacement = QStringLiteral("Remplacer par...");

const int OddRow = 0xFFE0FF;
const int EvenRow = 0xFFFFE0;
const int Text = 0x800000; // navy

bool readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    // A pipe would block the start-up: only a regular file is a list.
    if (!QFileInfo(path).isFile() || file.size() > MaxListSize || !file.open(QIODevice::ReadOnly))
        return false;
    lines = TextCodec::decode(file.readAll()).text.split(QLatin1Char('\n'));
    // The trailing newline of the last line would otherwise give one extra empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return true;
}

} // namespace

ReplacementGrid::ReplacementGrid(QObject *parent) : QAbstractTableModel(parent)
{
    setGridRowCount(DesignRowCount);
}

void ReplacementGrid::setGridRowCount(int rows)
{
    // At least one row is kept, since row 0 holds the titles.
    rows = qMax(1, rows);
    beginResetModel();
    m_rowCount = rows;
    for (QStringList &column : m_cells) {
        // Columns are only shortened here; cellAt lengthens them when a cell past their end is
        // written.
        if (column.size() > rows)
            column.resize(rows);
    }
    endResetModel();
}

QString &ReplacementGrid::cellAt(int column, int row)
{
    // No column check here: callers pass only 0 or 1.
    QStringList &cells = m_cells[column];
    if (cells.size() <= row)
        cells.resize(row + 1);
    return cells[row];
}

QString ReplacementGrid::cell(int column, int row) const
{
    if (column < 0 || column > 1 || row < 0 || row >= gridRowCount())
        return QString();
    // value() gives an empty string for a row past the column's stored cells.
    return m_cells[column].value(row);
}

void ReplacementGrid::setCell(int column, int row, const QString &text)
{
    if (column < 0 || column > 1 || row < 0 || row >= gridRowCount())
        return;
    cellAt(column, row) = text;
    // A replacement typed by the user pairs the row again.
    if (column == 1 && row < m_unpaired.size())
        m_unpaired[row] = false;
    // Grid row n is view row n - 1; row 0 has no view row, as it is the header.
    if (row >= 1) {
        const QModelIndex i = index(row - 1, column);
        emit dataChanged(i, i);
    }
}

void ReplacementGrid::setTitles()
{
    cellAt(0, 0) = TitleToCorrect;
    cellAt(1, 0) = TitleReplacement;
    emit headerDataChanged(Qt::Horizontal, 0, 1);
}

int ReplacementGrid::entryCount() const
{
    // Counts the filled first-column cells from row 1 and stops at the first empty one. With rows
    // 1 and 2 filled and row 3 empty, the count is 2, whatever rows 4 and later hold.
    int n = 0;
    while (n + 1 < gridRowCount() && !cell(0, n + 1).isEmpty())
        ++n;
    return n;
}

int ReplacementGrid::fileLineCount(const QString &path)
{
    QStringList lines;
    return readLines(path, lines) ? int(lines.size()) : -1;
}

void ReplacementGrid::load(const QString &path)
{
    QStringList lines;
    if (!readLines(path, lines)) {
        markNotRead(path);
        return;
    }
    int next = 0;
    auto readLine = [&]() { return next < lines.size() ? lines.at(next++) : QString(); };
    QString line = readLine();
    const int rows = gridRowCount();
    // Records which rows got a replacement from the file, so that after a damaged load the others
    // can be flagged unpaired.
    QList<bool> replacementRead(rows, false);
    int kept = 0;
    beginResetModel();
    for (int column = 0; column <= 1; ++column) {
        for (int row = 1; row <= rows; ++row) {
            if (line.isEmpty()) {
                // An empty line uses up a row, which stays as it is.
                line = readLine();
                continue;
            }
            const QString key = QString::number(column) + QLatin1Char('#') + QString::number(row) + QLatin1Char('=');
            if (line.startsWith(key)) {
                // A key naming the last row is consumed but not stored, so that line counts as
                // damage.
                if (row < rows) {
                    // Cells whose key is not in the file keep whatever they held before the load.
                    cellAt(column, row) = line.mid(key.size());
                    ++kept;
                    if (column == 1)
                        replacementRead[row] = true;
                }
                line = readLine();
            }
            // Otherwise the line waits for its own row; a line out of order is never reached.
        }
    }
    // Every line the reading did not place: the one it stopped at and all after it.
    int fileLines = 0;
    for (const QString &l : std::as_const(lines))
        if (!l.isEmpty())
            ++fileLines;
    m_damage = Damage();
    m_damage.fileLines = fileLines;
    m_damage.keptLines = kept;
    // For example, with "0#2=b" before "0#1=a", row 2 takes b and "0#1=a" never matches a later
    // row. That gives kept 1 of 2 lines, so the load counts as damaged.
    m_damage.damaged = kept < fileLines;
    m_unpaired.fill(false, rows);
    if (m_damage.damaged)
        for (int row = 1; row < rows; ++row)
            m_unpaired[row] = !replacementRead.at(row);
    endResetModel();
}

void ReplacementGrid::markNotRead(const QString &path)
{
    m_damage = Damage();
    // A missing file is no damage; an existing file that cannot be read is damaged and unreadable.
    if (!QFileInfo::exists(path))
        return;
    QStringList lines;
    m_damage.damaged = true;
    if (readLines(path, lines)) {
        for (const QString &l : std::as_const(lines))
            if (!l.isEmpty())
                ++m_damage.fileLines;
        // An empty file loses nothing.
        m_damage.damaged = m_damage.fileLines > 0;
    } else {
        m_damage.unreadable = true;
    }
    m_unpaired.clear();
}

bool ReplacementGrid::isApplicable(int row) const
{
    // Rows outside the flags, and every row while no flags are held, are applicable.
    return row < 0 || row >= m_unpaired.size() || !m_unpaired.at(row);
}

bool ReplacementGrid::write(const QString &path)
{
    // Rows with two empty cells go; the others keep their order and are renumbered from 1.
    beginResetModel();
    const int rows = gridRowCount();
    QStringList kept[2];
    QList<bool> unpaired;
    for (int row = 0; row < rows; ++row) {
        // Row 0 always stays, so the titles stay in row 0.
        if (row > 0 && cell(0, row).isEmpty() && cell(1, row).isEmpty())
            continue;
        kept[0] << cell(0, row);
        kept[1] << cell(1, row);
        unpaired << !isApplicable(row);
    }
    // Flags are carried only after a damaged load. This way, if the write fails, each flag still
    // follows its row after compaction.
    if (!m_unpaired.isEmpty()) {
        unpaired.resize(rows, false);
        m_unpaired = unpaired;
    }
    for (int column = 0; column <= 1; ++column)
        m_cells[column] = kept[column];
    endResetModel();

    QString text;
    // Column 0 is written in full before column 1, the order load expects. A line out of that
    // order would block every line after it.
    for (int column = 0; column <= 1; ++column)
        for (int row = 1; row < rows; ++row)
            if (!cell(column, row).isEmpty())
                text += QString::number(column) + QLatin1Char('#') + QString::number(row) + QLatin1Char('=') +
                        cell(column, row) + QLatin1Char('\n');
    TextCodec::Format format;
    // Written as Windows-1252 with CRLF line breaks, whatever encoding the file was read in.
    format.encoding = TextCodec::Encoding::Windows1252;
    format.lineBreak = "\r\n";
    if (!WholeFiles::write(path, TextCodec::encode(text, format)))
        return false;
    // The file now holds what the grid shows.
    m_damage = Damage();
    m_unpaired.clear();
    return true;
}

int ReplacementGrid::rowCount(const QModelIndex &parent) const
{
    // Row 0 is left out of the view and shown through headerData instead.
    return parent.isValid() ? 0 : gridRowCount() - 1;
}

int ReplacementGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ReplacementGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(index.column(), row);
    case Qt::BackgroundRole:
        // Colours alternate by grid row, not by view row.
        return fromColorValue(row % 2 ? OddRow : EvenRow);
    case Qt::ForegroundRole:
        return fromColorValue(Text);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

bool ReplacementGrid::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // A cell holds one line of the list file.
    QString text = value.toString();
    text.remove(QLatin1Char('\r'));
    // A cell holds one line of the list file: "a\r\nb" becomes "a b".
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    setCell(index.column(), index.row() + 1, text);
    return true;
}

Qt::ItemFlags ReplacementGrid::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant ReplacementGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return cell(section, 0);
    return QVariant();
}
