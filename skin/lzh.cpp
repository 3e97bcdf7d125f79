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

// What a decoding carries from one step to the next.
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

bool TLZH::DecodeTo(quint32 n)
{
    if (m_status != Result::Ok)
        return false;
    n = qMin(n, m_size);
    if (m_count >= n)
        return true;
    if (!m_state)
        return false;
    LzhDecoderState &s = *m_state;
    // Grow with the data actually decoded, never from the declared size alone:
    // a short file cannot make us reserve 64 MiB. A match may run up to F - 1
    // bytes past the declared size.
    qsizetype capacity = m_out.size();
    if (capacity == 0) {
        capacity = qsizetype(qMin<quint64>(quint64(m_size) + F, quint64(m_source.size()) * 8 + 4096));
        m_out.resize(capacity);
    }
    uchar *out = reinterpret_cast<uchar *>(m_out.data());
    quint32 count = m_count;
    int r = s.r;
    auto put = [&](uchar b) {
        if (qsizetype(count) == capacity) {
            capacity = qsizetype(qMin<quint64>(quint64(capacity) * 2, quint64(m_size) + F));
            m_out.resize(capacity);
            out = reinterpret_cast<uchar *>(m_out.data());
        }
        out[count++] = b;
        s.ring[r++] = b;
        r &= N - 1;
    };
    while (count < n) {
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
            const int from = (r - position - 1) & (N - 1);
            const int length = c - 255 + Threshold;
            for (int k = 0; k < length; ++k)
                put(s.ring[(from + k) & (N - 1)]);
        }
        if (s.in.overrun()) {
            m_status = Result::Truncated;
            m_out.clear();
            m_count = 0;
            m_state.reset();
            return false;
        }
    }
    m_count = count;
    s.r = r;
    return true;
}

QByteArray TLZH::Take()
{
    if (!DecodeTo(m_size))
        return {};
    m_out.resize(qsizetype(m_count));
    m_state.reset();
    m_count = 0;
    return std::exchange(m_out, QByteArray());
}

TLZH::Result TLZH::Unpack(const QByteArray &source, QByteArray &dest)
{
    TLZH lzh(source);
    dest = lzh.Take();
    return lzh.status();
}
