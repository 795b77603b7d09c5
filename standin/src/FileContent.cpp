/*
 * Produces repeatable pseudo-random file bytes from a key and a size, plus the headers used to
 * serve them. The key is hashed once into a seed. Each 8-byte word of the file is derived from
 * that seed and the word's index alone, so fill can start at any offset and sha256Hex can stream a
 * file in chunkSize pieces without holding it whole. contentType and contentDisposition work from
 * the file name only.
 */
#include "FileContent.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cctype>
#include <vector>

namespace files {

namespace {

uint64_t seedOf(const std::string& key)
{
    // 64-bit FNV-1a over the key's bytes, giving the seed for every word of the file.
    uint64_t h = 0xcbf29ce484222325ull; // FNV-1a
    for (unsigned char c : key) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// splitmix64: a counter-based generator, so word i needs no state from word i-1.
uint64_t word(uint64_t seed, uint64_t index)
{
    // Word i starts as the seed plus (i + 1) times the constant, then two xor-shift-multiply
    // rounds and a final xor-shift scramble it.
    uint64_t z = seed + (index + 1) * 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

void fill(const std::string& key, uint64_t offset, char* out, size_t length)
{
    const uint64_t seed = seedOf(key);
    for (size_t i = 0; i < length;) {
        const uint64_t pos = offset + i;
        // pos / 8 picks the word and pos % 8 the byte inside it, low byte first. Example: offset
        // 10, length 9 takes bytes 2..7 of word 1 (six bytes), then bytes 0..2 of word 2.
        const uint64_t w = word(seed, pos / 8);
        for (unsigned b = pos % 8; b < 8 && i < length; ++b, ++i)
            out[i] = static_cast<char>((w >> (8 * b)) & 0xff);
    }
}

std::string sha256Hex(const std::string& key, uint64_t size)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(chunkSize);
    for (uint64_t offset = 0; offset < size;) {
        // Only the last chunk is short: a size of 100000 hashes 65536 bytes, then 34464. A size of
        // 0 hashes nothing and returns the digest of empty input.
        const size_t n = static_cast<size_t>(std::min<uint64_t>(chunkSize, size - offset));
        fill(key, offset, buffer.data(), n);
        hash.addData(buffer.data(), static_cast<int>(n));
        offset += n;
    }
    return hash.result().toHex().toStdString();
}

std::string contentType(const std::string& name)
{
    // endsWith ignores case, so "REPORT.PDF" also maps to application/pdf.
    if (endsWith(name, ".pdf"))
        return "application/pdf";
    if (endsWith(name, ".png"))
        return "image/png";
    if (endsWith(name, ".zip"))
        return "application/zip";
    if (endsWith(name, ".docx"))
        return "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    return "text/plain";
}

std::string contentDisposition(const std::string& name)
{
    static const char hex[] = "0123456789ABCDEF";
    // Control characters would end the header (httplib drops such a header altogether), and a raw
    // quote or backslash would end or bend the quoted string.
    std::string ascii;
    for (unsigned char c : name) {
        // A lead byte of a UTF-8 sequence adds one '_' and continuation bytes (10xxxxxx) are
        // dropped, so a two-byte "é" becomes a single '_'.
        if (c >= 0x80) {
            if ((c & 0xc0) != 0x80) // one '_' per UTF-8 sequence
                ascii += '_';
            continue;
        }
        if (c < 0x20 || c == 0x7f)
            continue;
        if (c == '"' || c == '\\')
            ascii += '\\';
        ascii += static_cast<char>(c);
    }
    std::string encoded;
    // filename* keeps every original byte. Only unreserved characters stay literal; everything
    // else, including control characters and UTF-8 bytes, becomes upper-case %XX.
    for (unsigned char c : name) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    // Example: the name a"b.pdf gives filename="a\"b.pdf"; filename*=UTF-8''a%22b.pdf.
    return "attachment; filename=\"" + ascii + "\"; filename*=UTF-8''" + encoded;
}

} // namespace files
