#pragma once

#include <QByteArray>

#include <memory>

struct LzhDecoderState;

// Decoder of the LZHUF streams that skin files are packed with: LZSS over a
// 4096-byte ring (pre-filled with spaces) with adaptive Huffman coding of the
// literals and match lengths. The program only reads skins, so there is no
// encoder here.
//
// One object decodes one stream, front to back, a piece at a time: the
// archive reader checks the start of an archive before it pays for the rest,
// and unpacks each member it keeps straight into a buffer of that member's
// size, passing over the others with nothing but the ring.
class TLZH
{
public:
    enum class Result { Ok, TooShort, TooLarge, Truncated };

    // No skin comes anywhere near this; a larger declared size is damage.
    static constexpr quint32 MaxUnpackedSize = 64u * 1024u * 1024u;

    // Reads the 4-byte little-endian unpacked size from the start of
    // `source`. status() says whether the size is usable; nothing is decoded
    // yet.
    explicit TLZH(const QByteArray &source);
    ~TLZH();
    TLZH(const TLZH &) = delete;
    TLZH &operator=(const TLZH &) = delete;

    Result status() const { return m_status; }
    // The size the stream declares.
    quint32 size() const { return m_size; }
    // Decodes the next `n` bytes into `dest`, or passes over them when `dest`
    // is null. False when the stream is, or turns out, damaged (status() says
    // how), and when `n` runs past the declared size.
    bool Read(uchar *dest, quint32 n);
    bool Skip(quint32 n) { return Read(nullptr, n); }
    // How many bytes are out so far.
    quint32 decoded() const { return m_count; }

    // The whole stream at once. A stream that runs out of bits before the
    // declared size is reached is damaged (Truncated): its missing bits are
    // never taken as zeros. The output grows with what is decoded, never from
    // the declared size alone: a short file cannot make it reserve 64 MiB.
    static Result Unpack(const QByteArray &source, QByteArray &dest);

private:
    QByteArray m_source;
    Result m_status = Result::Ok;
    quint32 m_size = 0;
    quint32 m_count = 0;
    std::unique_ptr<LzhDecoderState> m_state;
};
