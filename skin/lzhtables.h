#pragma once

#include <array>
#include <cstdint>

// The coding constants of LZHUF, kept with the decoder and shared with the
// encoder that makes our own skins (tools/), so that both can never drift apart.
namespace LzhTables {

constexpr int N = 4096;                    // ring size
constexpr int F = 60;                      // longest match
constexpr int Threshold = 2;               // matches are 3..F bytes
constexpr int NChar = 256 - Threshold + F; // 314 symbols
constexpr int T = NChar * 2 - 1;           // 627 tree nodes
constexpr int R = T - 1;                   // root
constexpr unsigned MaxFreq = 0x8000;

// Bit length of the code of the upper six position bits.
constexpr std::array<uint8_t, 64> PositionLength = {3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
                                                    6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
                                                    7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};

// The codes themselves are canonical: each is the next free prefix of its length.
constexpr std::array<uint8_t, 64> makePositionCode()
{
    std::array<uint8_t, 64> code{};
    unsigned next = 0;
    for (int i = 0; i < 64; ++i) {
        code[i] = uint8_t(next);
        next += 256u >> PositionLength[i];
    }
    return code;
}
constexpr std::array<uint8_t, 64> PositionCode = makePositionCode();

// The decoder's view: for each possible next byte, which upper bits and how
// many bits that code used.
struct DecodeTables
{
    std::array<uint8_t, 256> code{};
    std::array<uint8_t, 256> length{};
};
constexpr DecodeTables makeDecodeTables()
{
    DecodeTables t;
    for (int i = 0; i < 64; ++i) {
        const unsigned span = 256u >> PositionLength[i];
        for (unsigned k = 0; k < span; ++k) {
            t.code[PositionCode[i] + k] = uint8_t(i);
            t.length[PositionCode[i] + k] = PositionLength[i];
        }
    }
    return t;
}
constexpr DecodeTables Decode = makeDecodeTables();

// The adaptive Huffman tree: frequencies (with a sentinel), parents (nodes
// and leaves) and children, updated after every symbol.
struct HuffmanTree
{
    uint16_t freq[T + 1];
    int16_t prnt[T + NChar];
    int16_t son[T];

    void start()
    {
        for (int i = 0; i < NChar; ++i) {
            freq[i] = 1;
            son[i] = int16_t(i + T);
            prnt[i + T] = int16_t(i);
        }
        for (int i = 0, j = NChar; j <= R; i += 2, ++j) {
            freq[j] = uint16_t(freq[i] + freq[i + 1]);
            son[j] = int16_t(i);
            prnt[i] = prnt[i + 1] = int16_t(j);
        }
        freq[T] = 0xFFFF;
        prnt[R] = 0;
    }

    // Halves every leaf count and builds the tree again.
    void rebuild()
    {
        int j = 0;
        for (int i = 0; i < T; ++i) {
            if (son[i] >= T) {
                freq[j] = uint16_t((freq[i] + 1) / 2);
                son[j] = son[i];
                ++j;
            }
        }
        for (int i = 0, jj = NChar; jj < T; i += 2, ++jj) {
            const unsigned f = unsigned(freq[i]) + freq[i + 1];
            freq[jj] = uint16_t(f);
            int k = jj - 1;
            while (f < freq[k])
                --k;
            ++k;
            for (int m = jj; m > k; --m) {
                freq[m] = freq[m - 1];
                son[m] = son[m - 1];
            }
            freq[k] = uint16_t(f);
            son[k] = int16_t(i);
        }
        for (int i = 0; i < T; ++i) {
            const int k = son[i];
            if (k >= T)
                prnt[k] = int16_t(i);
            else
                prnt[k] = prnt[k + 1] = int16_t(i);
        }
    }

    void update(int c)
    {
        if (freq[R] == MaxFreq)
            rebuild();
        c = prnt[c + T];
        do {
            const unsigned k = ++freq[c];
            int l = c + 1;
            if (k > freq[l]) {
                while (k > freq[++l]) {
                }
                --l;
                freq[c] = freq[l];
                freq[l] = uint16_t(k);

                const int i = son[c];
                prnt[i] = int16_t(l);
                if (i < T)
                    prnt[i + 1] = int16_t(l);
                const int j = son[l];
                son[l] = int16_t(i);
                prnt[j] = int16_t(c);
                if (j < T)
                    prnt[j + 1] = int16_t(c);
                son[c] = int16_t(j);
                c = l;
            }
        } while ((c = prnt[c]) != 0);
    }
};

} // namespace LzhTables
