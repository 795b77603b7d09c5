#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The bytes and headers of the files the stand-in serves for download.
namespace files {

constexpr uint64_t maxTestSize = 50ull * 1024 * 1024;
// Slow downloads must last long enough for a test to stop them.
constexpr uint64_t slowMinimumSize = 2ull * 1024 * 1024;
constexpr size_t chunkSize = 64 * 1024;

// Byte i depends only on the key and i, so any range of a file can be produced on its own and a
// shorter file is a prefix of a longer one.
void fill(const std::string& key, uint64_t offset, char* out, size_t length);
std::string sha256Hex(const std::string& key, uint64_t size);

// By extension, case-insensitive; text/plain for anything else.
std::string contentType(const std::string& name);
// attachment with a quoted ASCII fallback and the exact UTF-8 bytes in filename*.
std::string contentDisposition(const std::string& name);

} // namespace files
