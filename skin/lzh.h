#pragma once

#include <QByteArray>

#include <memory>

struct LzhDecoderState;

// Decoder of the LZHUF streams that skin files are packed with: LZSS over a
// 4096-byte ring (pre-filled with spaces) with adaptive Huffman coding of the
// literals and match lengths. The program only reads skins, so there is no
// encoder here.
//
// One object decodes one stream, a step at a time if need be: the archive
// reader checks the start of an archive before it pays for the rest.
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
    // Decodes until at least `n` bytes (at most the declared size) are out.
    // False when the stream is, or turns out, damaged; status() says how.
    bool DecodeTo(quint32 n);
    // How many bytes are out so far.
    quint32 decoded() const { return m_count; }
    // The bytes decoded so far; valid until the next DecodeTo or Take.
    const uchar *data() const { return reinterpret_cast<const uchar *>(m_out.constData()); }
    // The whole output once the declared size is reached, handed over.
    QByteArray Take();

    // The whole stream at once. A stream that runs out of bits before the
    // declared size is reached is damaged (Truncated): its missing bits are
    // never taken as zeros. A match that crosses the declared size is written
    // whole, as the encoder meant it.
    static Result Unpack(const QByteArray &source, QByteArray &dest);

private:
    QByteArray m_source;
    Result m_status = Result::Ok;
    quint32 m_size = 0;
    quint32 m_count = 0;
    QByteArray m_out;
    std::unique_ptr<LzhDecoderState> m_state;
};
