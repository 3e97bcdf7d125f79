#include "lzh.h"

#include "lzhtables.h"

#include <utility>

using namespace LzhTables;

namespace {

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

// What a decoding carries from one piece to the next, a match cut by the
// end of a piece included.
struct LzhDecoderState
{
    LzhDecoderState(const uchar *data, qsizetype size) : in(data, size)
    {
        tree.start();
        for (int i = 0; i < N - F; ++i)
            ring[i] = ' ';
    }

    BitReader in;
    HuffmanTree tree;
    uchar ring[N + F - 1] = {};
    int r = N - F;
    // The rest of a match that the last piece ended inside.
    int matchFrom = 0;
    int matchLeft = 0;
};

TLZH::TLZH(const QByteArray &source) : m_source(source)
{
    if (source.size() < 4) {
        m_status = Result::TooShort;
        return;
    }
    const auto *bytes = reinterpret_cast<const uchar *>(source.constData());
    m_size = quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 | quint32(bytes[3]) << 24;
    if (m_size > MaxUnpackedSize) {
        m_status = Result::TooLarge;
        return;
    }
    m_state = std::make_unique<LzhDecoderState>(bytes + 4, source.size() - 4);
}

TLZH::~TLZH() = default;

bool TLZH::Read(uchar *dest, quint32 n)
{
    if (m_status != Result::Ok || !m_state || n > m_size - m_count)
        return false;
    LzhDecoderState &s = *m_state;
    quint32 done = 0;
    int r = s.r;
    const auto put = [&](uchar b) {
        if (dest)
            dest[done] = b;
        ++done;
        s.ring[r++] = b;
        r &= N - 1;
    };
    // A match copies from the ring as far as the caller asked, and goes on at the next read.
    const auto drainMatch = [&] {
        while (done < n && s.matchLeft > 0) {
            put(s.ring[s.matchFrom]);
            s.matchFrom = (s.matchFrom + 1) & (N - 1);
            --s.matchLeft;
        }
    };
    drainMatch();
    while (done < n) {
        int c = s.tree.son[R];
        while (c < T) {
            c += s.in.bit();
            c = s.tree.son[c];
        }
        c -= T;
        s.tree.update(c);
        if (c < 256) {
            put(uchar(c));
        } else {
            int i = s.in.byte();
            const int upper = Decode.code[i] << 6;
            int j = Decode.length[i] - 2;
            while (j-- > 0)
                i = (i << 1) + s.in.bit();
            const int position = upper | (i & 0x3F);
            s.matchFrom = (r - position - 1) & (N - 1);
            s.matchLeft = c - 255 + Threshold;
            drainMatch();
        }
        if (s.in.overrun()) {
            m_status = Result::Truncated;
            m_state.reset();
            return false;
        }
    }
    s.r = r;
    m_count += n;
    return true;
}

TLZH::Result TLZH::Unpack(const QByteArray &source, QByteArray &dest)
{
    dest.clear();
    TLZH lzh(source);
    if (lzh.status() != Result::Ok)
        return lzh.status();
    // Grown as the data comes: at most what the source could give at the
    // coding's best, then doubled up to the declared size.
    QByteArray out;
    qsizetype capacity = qsizetype(qMin<quint64>(lzh.size(), quint64(source.size()) * 8 + 4096));
    while (lzh.decoded() < lzh.size()) {
        if (qsizetype(lzh.decoded()) == capacity)
            capacity = qsizetype(qMin<quint64>(quint64(capacity) * 2, lzh.size()));
        out.resize(capacity);
        const quint32 piece = quint32(capacity) - lzh.decoded();
        if (!lzh.Read(reinterpret_cast<uchar *>(out.data()) + lzh.decoded(), piece))
            return lzh.status();
    }
    out.resize(qsizetype(lzh.decoded()));
    dest = std::move(out);
    return Result::Ok;
}
