#include "skinreader.h"

#include "lzh.h"
#include "platform/desktop.h"

const char *const OlderSkinNotice = "This is Older Skin File\nPlease update to new version !";

namespace {

quint32 readU32(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Member names are case-insensitive in the ASCII sense only.
QString asciiLower(QString s)
{
    for (QChar &c : s) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return s;
}

// A line ends at CR, LF or CR LF; a last line without an end still counts.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            ++i;
            if (c == QLatin1Char('\r') && i < n && text.at(i) == QLatin1Char('\n'))
                ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

} // namespace

TSkinReader::Status TSkinReader::ReadSkin(const QByteArray &source)
{
    m_version = 0;
    m_names.clear();
    m_sizes.clear();
    m_members.clear();

    QByteArray data;
    if (TLZH::Unpack(source, data) != TLZH::Result::Ok)
        return Status::Damaged;
    if (data.size() < 16)
        return Status::Damaged;
    const quint32 version = readU32(data, 0);
    const quint64 namesLength = readU32(data, 4);
    quint64 skipped = 0;
    switch (version) {
    case 20000:
        skipped = 0;
        break;
    case 30000:
        skipped = 256;
        break;
    case 40000:
        skipped = 80;
        break;
    case 50000:
        skipped = 48;
        break;
    default:
        Desktop::messageBox(nullptr, QString::fromLatin1(OlderSkinNotice), QString());
        return Status::OlderVersion;
    }
    const quint64 total = quint64(data.size());
    const quint64 namesAt = 16 + skipped;
    if (namesAt + namesLength > total)
        return Status::Damaged;
    const QStringList names =
        splitLines(asciiLower(QString::fromLatin1(data.constData() + namesAt, qsizetype(namesLength))));
    if (names.size() > MaxMembers)
        return Status::Damaged;
    const quint64 sizesAt = namesAt + namesLength;
    const quint64 membersAt = sizesAt + 4 * quint64(names.size());
    if (membersAt > total)
        return Status::Damaged;
    QList<quint32> sizes;
    sizes.reserve(names.size());
    quint64 sum = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        sizes << readU32(data, qsizetype(sizesAt + 4 * quint64(i)));
        sum += sizes.last();
    }
    // Every member must lie inside the data: one that runs past the end
    // means the file is damaged, not that the rest reads as garbage.
    if (sum > total - membersAt)
        return Status::Damaged;

    m_version = version;
    m_names = names;
    m_sizes = sizes;
    m_members = data.mid(qsizetype(membersAt));
    return Status::Ok;
}

QByteArray TSkinReader::ExtractFile(const QString &name) const
{
    const QString wanted = asciiLower(name);
    quint64 offset = 0;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i) == wanted)
            return m_members.mid(qsizetype(offset), qsizetype(m_sizes.at(i)));
        offset += m_sizes.at(i);
    }
    return {};
}

QByteArray TSkinReader::ExtractFileLike(const QString &fragment, QString &name) const
{
    quint64 offset = 0;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).contains(fragment, Qt::CaseSensitive)) {
            name = m_names.at(i);
            return m_members.mid(qsizetype(offset), qsizetype(m_sizes.at(i)));
        }
        offset += m_sizes.at(i);
    }
    return {};
}
