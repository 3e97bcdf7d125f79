/*
 * Packs bytes as LZHUF: a 4-byte little-endian size, then a bit stream of literal bytes and
 * matches. Matches are found through hash chains over 3-byte prefixes. Each literal or match
 * length is coded through an adaptive HuffmanTree, and a match's position follows as a table
 * prefix plus 6 raw bits. BitWriter appends the bits, most significant first, after the size
 * bytes.
 */
#include "lzhencoder.h"

#include "skin/lzhtables.h"

#include <memory>
#include <vector>

using namespace LzhTables;

namespace {

class BitWriter
{
public:
    explicit BitWriter(QByteArray &out) : m_out(out) {}

    void put(int b)
    {
        // Bits enter at the low end and shift up, so the first bit put becomes the top bit of its
        // byte.
        m_buf = uchar((m_buf << 1) | (b & 1));
        if (++m_len == 8) {
            m_out.append(char(m_buf));
            m_buf = 0;
            m_len = 0;
        }
    }
    void putBits(unsigned value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
            put((value >> i) & 1);
    }
    void flush()
    {
        // Pads the last partial byte with zeros; it does nothing when the stream is already byte
        // aligned.
        while (m_len != 0)
            put(0);
    }

private:
    QByteArray &m_out;
    uchar m_buf = 0;
    int m_len = 0;
};

// The path of a symbol from its leaf up to the root, written root first.
// Deep trees give codes longer than 16 bits, so they are gathered in a vector.
void encodeSymbol(HuffmanTree &tree, BitWriter &out, int c, std::vector<int> &path)
{
    path.clear();
    int k = tree.prnt[c + T];
    do {
        path.push_back(k & 1);
    } while ((k = tree.prnt[k]) != R);
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        out.put(*it);
    // The tree adapts only after the symbol is written, so a decoder that updates after reading
    // stays in step.
    tree.update(c);
}

void encodePosition(BitWriter &out, unsigned position)
{
    const unsigned upper = position >> 6;
    // The table code is stored left-aligned in 8 bits; the shift keeps only its PositionLength top
    // bits.
    out.putBits(PositionCode[upper] >> (8 - PositionLength[upper]), PositionLength[upper]);
    // For example, position 200 has upper part 3, and its low bits are 8, written as the 6 bits
    // 001000.
    out.putBits(position & 0x3F, 6);
}

} // namespace

QByteArray LzhEncoder::pack(const QByteArray &data)
{
    QByteArray out;
    const quint32 size = quint32(data.size());
    out.append(char(size & 0xFF));
    out.append(char((size >> 8) & 0xFF));
    out.append(char((size >> 16) & 0xFF));
    out.append(char((size >> 24) & 0xFF));
    BitWriter bits(out);

    // The decoder's ring starts with N - F spaces: matches may reach into them.
    const qsizetype pre = N - F;
    QByteArray text(pre, ' ');
    text.append(data);
    const auto *t = reinterpret_cast<const uchar *>(text.constData());
    const qsizetype end = text.size();

    constexpr int HashSize = 1 << 15;
    constexpr int MaxChain = 128;
    std::vector<qsizetype> head(HashSize, -1);
    std::vector<qsizetype> prev(size_t(end), -1);
    // Mixes three bytes into 15 bits; insert checks p + 2 < end so the hash never reads past the
    // text.
    auto hashAt = [&](qsizetype p) { return ((t[p] << 10) ^ (t[p + 1] << 5) ^ t[p + 2]) & (HashSize - 1); };
    auto insert = [&](qsizetype p) {
        if (p + 2 < end) {
            const int h = hashAt(p);
            prev[size_t(p)] = head[size_t(h)];
            head[size_t(h)] = p;
        }
    };
    for (qsizetype p = 0; p < pre; ++p)
        insert(p);

    auto tree = std::make_unique<HuffmanTree>();
    tree->start();
    std::vector<int> path;
    qsizetype cur = pre;
    while (cur < end) {
        int bestLength = 0;
        qsizetype bestFrom = 0;
        const qsizetype room = qMin<qsizetype>(F, end - cur);
        // Matches no longer than Threshold are never used, so the search is skipped when fewer
        // bytes remain.
        if (room > Threshold) {
            int chain = 0;
            for (qsizetype p = head[size_t(hashAt(cur))]; p >= 0 && chain < MaxChain; p = prev[size_t(p)], ++chain) {
                // The ring keeps the last N bytes; older ones are gone.
                if (cur - p > N)
                    break;
                int len = 0;
                while (len < room && t[p + len] == t[cur + len])
                    ++len;
                if (len > bestLength) {
                    bestLength = len;
                    bestFrom = p;
                    // A match of the full room cannot be beaten, so the search stops early.
                    if (len == room)
                        break;
                }
            }
        }
        if (bestLength > Threshold) {
            // Length symbols follow the 256 byte values, so the shortest match, Threshold + 1,
            // maps to symbol 256.
            encodeSymbol(*tree, bits, 255 - Threshold + bestLength, path);
            // The distance is stored minus one: a match starting one byte before cur is coded as
            // 0.
            encodePosition(bits, unsigned(cur - bestFrom - 1));
            for (int k = 0; k < bestLength; ++k)
                insert(cur + k);
            cur += bestLength;
        } else {
            encodeSymbol(*tree, bits, t[cur], path);
            insert(cur);
            ++cur;
        }
    }
    bits.flush();
    return out;
}
