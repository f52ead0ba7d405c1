/*
 * Implements the two SeekableStream kinds. MemoryStream keeps its bytes in a vector and lets the
 * position lie past the end; the next write fills the gap with zeros. FileStream wraps a stdio
 * FILE with 64-bit offsets. SetPosition, SetSize, Write and Close turn failures into EStreamError
 * carrying the path and the errno text. Read never throws and returns the count it got.
 */
#include "recording/stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace morse {

void MemoryStream::SetPosition(std::int64_t position) {
    if (position < 0)
        throw EStreamError("Stream position out of range");
    position_ = position;
}

void MemoryStream::SetSize(std::int64_t size) {
    if (size < 0)
        throw EStreamError("Stream size out of range");
    bytes_.resize(static_cast<std::size_t>(size), 0);
    // For example, position 100 with a new size of 40 gives position 40.
    position_ = std::min(position_, size);
}

void MemoryStream::Write(const void* data, std::size_t bytes) {
    // For example, writing 3 bytes at position 10 into a 4-byte stream gives end 13, and bytes 4
    // to 9 become zero.
    const auto end = static_cast<std::size_t>(position_) + bytes;
    if (end > bytes_.size())
        bytes_.resize(end, 0);
    std::memcpy(bytes_.data() + position_, data, bytes);
    position_ = static_cast<std::int64_t>(end);
}

std::size_t MemoryStream::Read(void* data, std::size_t bytes) {
    const auto pos = static_cast<std::size_t>(position_);
    // Reading at or past the end returns 0 rather than failing.
    if (pos >= bytes_.size())
        return 0;
    const std::size_t n = std::min(bytes, bytes_.size() - pos);
    std::memcpy(data, bytes_.data() + pos, n);
    position_ += static_cast<std::int64_t>(n);
    return n;
}

void MemoryStream::AppendZeros(std::size_t bytes) {
    bytes_.resize(bytes_.size() + bytes, 0);
    // The position moves to the new end, wherever it was before.
    position_ = static_cast<std::int64_t>(bytes_.size());
}

FileStream::FileStream(const std::string& path, Mode mode) : path_(path) {
    // "w+b" creates or empties the file and allows reading it back. "rb" opens read-only, so a
    // write in ReadOnly mode fails in Write.
    file_ = std::fopen(path.c_str(), mode == Mode::CreateNew ? "w+b" : "rb");
    if (!file_)
        fail(mode == Mode::CreateNew ? "Cannot create file" : "Cannot open file");
}

FileStream::~FileStream() {
    if (file_)
        std::fclose(file_);
}

void FileStream::fail(const char* what) const {
    throw EStreamError(std::string(what) + " \"" + path_ + "\". " + std::strerror(errno));
}

std::int64_t FileStream::Position() const { return ftello(file_); }

void FileStream::SetPosition(std::int64_t position) {
    if (fseeko(file_, position, SEEK_SET) != 0)
        fail("Cannot seek in file");
}

std::int64_t FileStream::Size() const {
    // Seeks to the end and back, so the caller's position is unchanged.
    const off_t here = ftello(file_);
    fseeko(file_, 0, SEEK_END);
    const off_t end = ftello(file_);
    fseeko(file_, here, SEEK_SET);
    return end;
}

void FileStream::SetSize(std::int64_t size) {
    // Flushing first puts buffered bytes on the descriptor before the cut. Otherwise a later flush
    // could write them beyond the new end.
    if (std::fflush(file_) != 0 || ftruncate(fileno(file_), size) != 0)
        fail("Cannot resize file");
    if (Position() > size)
        SetPosition(size);
}

void FileStream::Write(const void* data, std::size_t bytes) {
    if (std::fwrite(data, 1, bytes, file_) != bytes)
        fail("Cannot write file");
}

std::size_t FileStream::Read(void* data, std::size_t bytes) {
    return std::fread(data, 1, bytes, file_);
}

void FileStream::Close() {
    if (!file_)
        return;
    // The fsync makes disk errors surface here. fclose runs even when flushing failed, and file_
    // is nulled before the throw so the destructor does not close the file again.
    const bool flushed = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed)
        fail("Cannot write file");
}

} // namespace morse
