#pragma once
// Seekable byte streams: the WAV image writes through this interface, into memory while
// recording and into a file when saving.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace morse {

/// A stream operation that failed (a file that cannot be created or written).
class EStreamError : public std::runtime_error {
public:
    explicit EStreamError(const std::string& message) : std::runtime_error(message) {}
};

class SeekableStream {
public:
    virtual ~SeekableStream() = default;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;
    virtual std::int64_t Size() const = 0;
    /// Grows with zero bytes or cuts; the position is kept unless it lies past the new end.
    virtual void SetSize(std::int64_t size) = 0;
    /// Writes at the position, growing the stream as needed, and moves the position on.
    virtual void Write(const void* data, std::size_t bytes) = 0;
    /// Reads up to `bytes` from the position; returns how many were read.
    virtual std::size_t Read(void* data, std::size_t bytes) = 0;
};

class MemoryStream final : public SeekableStream {
public:
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t position) override;
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    void SetSize(std::int64_t size) override;
    void Write(const void* data, std::size_t bytes) override;
    std::size_t Read(void* data, std::size_t bytes) override;

    /// Appends `bytes` zero bytes at the end (a silent stretch).
    void AppendZeros(std::size_t bytes);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    /// Reserves room for the expected size so a long recording does not reallocate often.
    void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};

/// A file opened for reading and writing; created or emptied when opened for writing.
class FileStream final : public SeekableStream {
public:
    enum class Mode { CreateNew, ReadOnly };
    FileStream(const std::string& path, Mode mode);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    std::int64_t Size() const override;
    void SetSize(std::int64_t size) override;
    void Write(const void* data, std::size_t bytes) override;
    std::size_t Read(void* data, std::size_t bytes) override;
    /// Flushes to disk and closes; throws if the data could not be written completely.
    void Close();

private:
    [[noreturn]] void fail(const char* what) const;
    std::string path_;
    std::FILE* file_ = nullptr;
};

} // namespace morse
