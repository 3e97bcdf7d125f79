#include "skinreader.h"

#include "lzh.h"
#include "platform/desktop.h"
#include "quickini.h"

#include <cstring>
#include <memory>
#include <utility>

const char *const OlderSkinNotice = "This is Older Skin File\nPlease update to new version !";

namespace {

quint32 readU32(const uchar *b, qsizetype at)
{
    const uchar *p = b + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint32 readU16(const uchar *b, qsizetype at)
{
    return quint32(b[at]) | quint32(b[at + 1]) << 8;
}

// A bitmap file's header, enough of it to know what the file can hold: the
// file header and the core or info header up to the compression.
constexpr qsizetype BitmapHeadSize = 34;

struct BitmapHead
{
    qint64 width = 0;
    qint64 height = 0;
    quint32 bitCount = 0;
    quint32 compression = 0;
    quint32 headerSize = 0;
    quint32 pixelsAt = 0;
};

// False when the bytes are no bitmap file of a size a skin may have.
bool readBitmapHead(const uchar *p, qsizetype size, BitmapHead &h)
{
    if (size < 26 || p[0] != 'B' || p[1] != 'M')
        return false;
    h.pixelsAt = readU32(p, 10);
    h.headerSize = readU32(p, 14);
    if (h.headerSize == 12) {
        h.width = qint16(readU16(p, 18));
        h.height = qint16(readU16(p, 20));
        h.bitCount = readU16(p, 24);
        h.compression = 0;
    } else if (h.headerSize >= 40 && h.headerSize <= 124 && size >= BitmapHeadSize) {
        h.width = qint32(readU32(p, 18));
        h.height = qint32(readU32(p, 22));
        h.bitCount = readU16(p, 28);
        h.compression = readU32(p, 30);
    } else {
        return false;
    }
    h.width = qAbs(h.width);
    h.height = qAbs(h.height);
    return h.width > 0 && h.height > 0 && h.width <= TSkinReader::MaxBitmapSide &&
           h.height <= TSkinReader::MaxBitmapSide && h.width * h.height <= TSkinReader::MaxBitmapPixels;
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

QString TSkinReader::memberKey(const QString &name)
{
    return asciiLower(name);
}

qint64 TSkinReader::bitmapPixels(const uchar *bytes, qsizetype size)
{
    BitmapHead h;
    return readBitmapHead(bytes, size, h) ? h.width * h.height : 0;
}

qint64 TSkinReader::bitmapBytes(const uchar *bytes, qsizetype size)
{
    BitmapHead h;
    if (!readBitmapHead(bytes, size, h))
        return 0;
    const qint64 stride = (h.width * h.bitCount + 31) / 32 * 4;
    qint64 pixels = 0;
    switch (h.compression) {
    case 0: // RGB
    case 3: // bit fields
    case 6: // bit fields with alpha
        if (h.bitCount != 1 && h.bitCount != 2 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 &&
            h.bitCount != 24 && h.bitCount != 32)
            return 0;
        pixels = stride * h.height;
        break;
    case 1: // RLE8
    case 2: // RLE4
        // At worst two bytes a pixel (runs of one), a line end on every
        // line and the bitmap's end.
        pixels = 2 * h.width * h.height + 2 * h.height + 2;
        break;
    default:
        return 0;
    }
    // The pixels start after the headers, the masks and at most 256 colours.
    constexpr qint64 MostBeforePixels = 14 + 124 + 12 + 256 * 4;
    const qint64 headers = qMax<qint64>(14 + h.headerSize, h.pixelsAt);
    if (headers > MostBeforePixels)
        return 0;
    return headers + pixels;
}

void TSkinReader::clear()
{
    m_version = 0;
    m_names.clear();
    m_members.clear();
    m_kept = 0;
}

TSkinReader::Status TSkinReader::ReadSkin(const QByteArray &source)
{
    return read(source, nullptr);
}

TSkinReader::Status TSkinReader::ReadSkin(const QByteArray &source, const NamedBy &named)
{
    return read(source, &named);
}

TSkinReader::Status TSkinReader::read(const QByteArray &source, const NamedBy *named)
{
    clear();
    m_unpacked = 0;
    auto lzh = std::make_unique<TLZH>(source);
    const auto refuse = [&](Status s) {
        m_unpacked = lzh->decoded();
        clear();
        return s;
    };
    uchar header[16];
    if (lzh->status() != TLZH::Result::Ok || lzh->size() < 16 || !lzh->Read(header, 16))
        return refuse(Status::Damaged);
    const quint32 version = readU32(header, 0);
    const quint64 namesLength = readU32(header, 4);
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
    const quint64 total = lzh->size();
    const quint64 namesAt = 16 + skipped;
    if (namesLength > MaxNameListSize || namesAt + namesLength > total || !lzh->Skip(quint32(skipped)))
        return refuse(Status::Damaged);
    QByteArray nameBytes(qsizetype(namesLength), Qt::Uninitialized);
    if (!lzh->Read(reinterpret_cast<uchar *>(nameBytes.data()), quint32(namesLength)))
        return refuse(Status::Damaged);
    // More names than a skin can have is damage, seen before the rest is unpacked.
    const QStringList names = splitLines(asciiLower(QString::fromLatin1(nameBytes)), MaxMembers + 1);
    nameBytes.clear();
    if (names.size() > MaxMembers)
        return refuse(Status::Damaged);
    const quint64 sizesAt = namesAt + namesLength;
    const quint64 membersAt = sizesAt + 4 * quint64(names.size());
    if (membersAt > total)
        return refuse(Status::Damaged);
    uchar sizeBytes[4 * MaxMembers];
    if (!lzh->Read(sizeBytes, quint32(4 * names.size())))
        return refuse(Status::Damaged);
    QList<quint32> sizes;
    sizes.reserve(names.size());
    quint64 sum = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        sizes << readU32(sizeBytes, 4 * i);
        sum += sizes.last();
    }
    // Every member must lie inside the data: one that runs past the end
    // means the file is damaged, not that the rest reads as garbage.
    if (sum > total - membersAt)
        return refuse(Status::Damaged);
    const QString iniFragment = QString::fromLatin1(IniFragment);
    qsizetype ini = -1;
    for (qsizetype i = 0; i < names.size() && ini < 0; ++i) {
        if (names.at(i).contains(iniFragment, Qt::CaseSensitive))
            ini = i;
    }
    if (ini >= 0 && sizes.at(ini) > TQuickIni::MaxTextSize)
        return refuse(Status::Damaged);

    m_members.resize(names.size());
    qint64 pixels = 0;
    // Decodes member `i` into a buffer of its announced size, once what the
    // skin can use of it allows that size: a bitmap its header, the INI text
    // its bound, anything else nothing but the slack.
    const auto take = [&](qsizetype i) {
        const quint32 size = sizes.at(i);
        QByteArray bytes;
        if (size > 0) {
            uchar head[BitmapHeadSize];
            const quint32 headSize = quint32(qMin<qsizetype>(size, BitmapHeadSize));
            if (!lzh->Read(head, headSize))
                return false;
            qint64 bound = MemberSlack;
            if (i == ini) {
                bound = TQuickIni::MaxTextSize;
            } else if (names.at(i).endsWith(QLatin1String(".bmp"))) {
                bound += bitmapBytes(head, headSize);
                pixels += bitmapPixels(head, headSize);
                if (pixels > MaxSkinPixels)
                    return false;
            }
            if (size > bound)
                return false;
            bytes.resize(qsizetype(size));
            std::memcpy(bytes.data(), head, headSize);
            if (!lzh->Read(reinterpret_cast<uchar *>(bytes.data()) + headSize, size - headSize))
                return false;
        }
        m_members[i] = bytes;
        m_kept += bytes.size();
        return true;
    };
    // Only the first of two members with one name is ever handed out.
    QList<bool> keep(names.size(), false);
    QSet<QString> seen;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!seen.contains(names.at(i))) {
            seen.insert(names.at(i));
            keep[i] = true;
        }
    }
    qsizetype next = 0;
    if (named) {
        // The INI text first: it says which members the skin uses.
        QByteArray iniText;
        if (ini >= 0) {
            for (qsizetype i = 0; i < ini; ++i) {
                if (!lzh->Skip(sizes.at(i)))
                    return refuse(Status::Damaged);
            }
            if (!take(ini))
                return refuse(Status::Damaged);
            iniText = m_members.at(ini);
            next = ini + 1;
        }
        const QSet<QString> wanted = (*named)(iniText);
        bool before = false;
        for (qsizetype i = 0; i < names.size(); ++i) {
            keep[i] = keep.at(i) && i != ini && wanted.contains(names.at(i));
            before = before || (keep.at(i) && i < ini);
        }
        if (before) {
            // Named members lie before the INI text: decoded again from the start.
            lzh = std::make_unique<TLZH>(source);
            if (!lzh->Skip(quint32(membersAt)))
                return refuse(Status::Damaged);
            next = 0;
        }
    }
    // Given the names, decoding stops after the last member kept: what
    // follows is never read, so its bytes cost nothing, and damage there
    // touches nothing the skin uses. Without them, the archive is decoded to
    // its end, and a stream cut short anywhere is damaged.
    qsizetype end = names.size();
    if (named) {
        while (end > next && !keep.at(end - 1))
            --end;
    }
    for (qsizetype i = next; i < end; ++i) {
        const bool ok = keep.at(i) ? take(i) : lzh->Skip(sizes.at(i));
        if (!ok)
            return refuse(Status::Damaged);
    }
    if (!named && !lzh->Skip(quint32(total - membersAt - sum)))
        return refuse(Status::Damaged);

    m_version = version;
    m_names = names;
    m_unpacked = lzh->decoded();
    return Status::Ok;
}

QByteArray TSkinReader::ExtractFile(const QString &name) const
{
    const QString wanted = asciiLower(name);
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i) == wanted)
            return m_members.at(i);
    }
    return {};
}

QByteArray TSkinReader::ExtractFileLike(const QString &fragment, QString &name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).contains(fragment, Qt::CaseSensitive)) {
            name = m_names.at(i);
            return m_members.at(i);
        }
    }
    return {};
}
