#include "lzh.h"

#include "tools/lzhtables.h"

#include <memory>

namespace {

using namespace LzhTables;

// Bits come most significant first; the buffer is refilled a byte at a time
// while it holds 8 bits or fewer. Bytes past the end read as zero so that the
// look-ahead of the last symbols works, but taking any of those padding bits
// as data marks the stream as truncated.
class BitReader
{
public:
    BitReader(const uchar *data, qsizetype size) : m_data(data), m_size(size) {}

    int bit()
    {
        fill();
        const int b = (m_buf >> 15) & 1;
        m_buf = (m_buf << 1) & 0xFFFF;
        --m_len;
        ++m_used;
        return b;
    }

    int byte()
    {
        fill();
        const int b = (m_buf >> 8) & 0xFF;
        m_buf = (m_buf << 8) & 0xFFFF;
        m_len -= 8;
        m_used += 8;
        return b;
    }

    bool overrun() const { return m_used > quint64(m_size) * 8; }

private:
    void fill()
    {
        while (m_len <= 8) {
            const unsigned c = m_pos < m_size ? m_data[m_pos] : 0;
            ++m_pos;
            m_buf |= c << (8 - m_len);
            m_len += 8;
        }
    }

    const uchar *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    unsigned m_buf = 0;
    int m_len = 0;
    quint64 m_used = 0;
};

} // namespace

TLZH::Result TLZH::Unpack(const QByteArray &source, QByteArray &dest)
{
    dest.clear();
    if (source.size() < 4)
        return Result::TooShort;
    const auto *bytes = reinterpret_cast<const uchar *>(source.constData());
    const quint32 size = quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 | quint32(bytes[3]) << 24;
    if (size > MaxUnpackedSize)
        return Result::TooLarge;

    BitReader in(bytes + 4, source.size() - 4);
    auto tree = std::make_unique<HuffmanTree>();
    tree->start();
    uchar ring[N + F - 1] = {};
    for (int i = 0; i < N - F; ++i)
        ring[i] = ' ';
    int r = N - F;

    // Grow with the data actually decoded, never from the declared size alone:
    // a short file cannot make us reserve 64 MiB. A match may run up to F - 1
    // bytes past the declared size.
    qsizetype capacity = qsizetype(qMin<quint64>(quint64(size) + F, quint64(source.size()) * 8 + 4096));
    dest.resize(capacity);
    uchar *out = reinterpret_cast<uchar *>(dest.data());
    quint32 count = 0;
    auto put = [&](uchar b) {
        if (qsizetype(count) == capacity) {
            capacity = qsizetype(qMin<quint64>(quint64(capacity) * 2, quint64(size) + F));
            dest.resize(capacity);
            out = reinterpret_cast<uchar *>(dest.data());
        }
        out[count++] = b;
        ring[r++] = b;
        r &= N - 1;
    };
    while (count < size) {
        int c = tree->son[R];
        while (c < T) {
            c += in.bit();
            c = tree->son[c];
        }
        c -= T;
        tree->update(c);
        if (c < 256) {
            put(uchar(c));
        } else {
            int i = in.byte();
            const int upper = Decode.code[i] << 6;
            int j = Decode.length[i] - 2;
            while (j-- > 0)
                i = (i << 1) + in.bit();
            const int position = upper | (i & 0x3F);
            const int from = (r - position - 1) & (N - 1);
            const int length = c - 255 + Threshold;
            for (int k = 0; k < length; ++k)
                put(ring[(from + k) & (N - 1)]);
        }
        if (in.overrun()) {
            dest.clear();
            return Result::Truncated;
        }
    }
    dest.resize(qsizetype(count));
    return Result::Ok;
}
