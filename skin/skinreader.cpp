#include "skinreader.h"

#include "lzh.h"
#include "platform/desktop.h"
#include "quickini.h"

#include <utility>

const char *const OlderSkinNotice = "This is Older Skin File\nPlease update to new version !";

namespace {

quint32 readU32(const uchar *b, qsizetype at)
{
    const uchar *p = b + at;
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
// No more than most lines are made, when given.
QStringList splitLines(const QString &text, qsizetype most = -1)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (most < 0 || lines.size() < most)) {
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
    if (start < n && (most < 0 || lines.size() < most))
        lines << text.mid(start);
    return lines;
}

} // namespace

TSkinReader::Status TSkinReader::ReadSkin(const QByteArray &source)
{
    m_version = 0;
    m_names.clear();
    m_sizes.clear();
    m_data.clear();
    m_membersAt = 0;
    m_unpacked = 0;

    TLZH lzh(source);
    const auto refuse = [&](Status s) {
        m_unpacked = lzh.decoded();
        return s;
    };
    if (lzh.status() != TLZH::Result::Ok || lzh.size() < 16 || !lzh.DecodeTo(16))
        return refuse(Status::Damaged);
    const quint32 version = readU32(lzh.data(), 0);
    const quint64 namesLength = readU32(lzh.data(), 4);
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
        return refuse(Status::OlderVersion);
    }
    const quint64 total = lzh.size();
    const quint64 namesAt = 16 + skipped;
    if (namesLength > MaxNameListSize || namesAt + namesLength > total || !lzh.DecodeTo(quint32(namesAt + namesLength)))
        return refuse(Status::Damaged);
    // More names than a skin can have is damage, seen before the rest is unpacked.
    const char *nameBytes = reinterpret_cast<const char *>(lzh.data()) + namesAt;
    const QStringList names =
        splitLines(asciiLower(QString::fromLatin1(nameBytes, qsizetype(namesLength))), MaxMembers + 1);
    if (names.size() > MaxMembers)
        return refuse(Status::Damaged);
    const quint64 sizesAt = namesAt + namesLength;
    const quint64 membersAt = sizesAt + 4 * quint64(names.size());
    if (membersAt > total || !lzh.DecodeTo(quint32(membersAt)))
        return refuse(Status::Damaged);
    QList<quint32> sizes;
    sizes.reserve(names.size());
    quint64 sum = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        sizes << readU32(lzh.data(), qsizetype(sizesAt + 4 * quint64(i)));
        sum += sizes.last();
    }
    // Every member must lie inside the data: one that runs past the end
    // means the file is damaged, not that the rest reads as garbage.
    if (sum > total - membersAt)
        return refuse(Status::Damaged);
    const QString iniFragment = QString::fromLatin1(IniFragment);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).contains(iniFragment, Qt::CaseSensitive)) {
            if (sizes.at(i) > TQuickIni::MaxTextSize)
                return refuse(Status::Damaged);
            break;
        }
    }
    QByteArray data = lzh.Take();
    if (lzh.status() != TLZH::Result::Ok)
        return refuse(Status::Damaged);

    m_version = version;
    m_names = names;
    m_sizes = sizes;
    m_data = std::move(data);
    m_membersAt = qsizetype(membersAt);
    m_unpacked = m_data.size();
    return Status::Ok;
}

QByteArray TSkinReader::ExtractFile(const QString &name) const
{
    const QString wanted = asciiLower(name);
    quint64 offset = 0;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i) == wanted)
            return m_data.mid(m_membersAt + qsizetype(offset), qsizetype(m_sizes.at(i)));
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
            return m_data.mid(m_membersAt + qsizetype(offset), qsizetype(m_sizes.at(i)));
        }
        offset += m_sizes.at(i);
    }
    return {};
}
