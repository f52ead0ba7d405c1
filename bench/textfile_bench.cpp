// How long loading a 10 MB file takes, for each way the reader may have to decode it.
// Loading must stay well under a second so the window stays responsive.
#include "app/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr qsizetype kTenMegabytes = 10 * 1024 * 1024;

enum Kind { kAscii, kUtf8, kLateInvalidUtf8, kUtf16LE, kBinary, kOneLongLine };

// Builds the file contents for one kind; the text kinds repeat a line until the size reaches
// kTenMegabytes, so they overshoot by up to one line, which the extra reserved bytes cover.
QByteArray makeBytes(Kind kind) {
    QByteArray bytes;
    bytes.reserve(kTenMegabytes + 64);
    const QByteArray ascii = "CQ CQ CQ DE DL1ABC DL1ABC PSE K, RST 599 NAME HANS QTH MUNICH\r\n";
    const QByteArray utf8 = "Grüße aus Köln, 73 € — gute Reise\n";
    switch (kind) {
    case kAscii:
    case kLateInvalidUtf8:
        while (bytes.size() < kTenMegabytes)
            bytes.append(ascii);
        // The late-invalid kind shares the ASCII body and only appends one final line whose bytes
        // are not valid UTF-8.
        if (kind == kLateInvalidUtf8)
            bytes.append("caf\xE9\r\n"); // the whole file is checked before falling back
        break;
    case kUtf8:
        while (bytes.size() < kTenMegabytes)
            bytes.append(utf8);
        break;
    case kUtf16LE:
        // These two bytes are the UTF-16 little-endian byte order mark, and each ASCII byte is
        // then followed by a zero byte, its little-endian high half.
        bytes.append("\xFF\xFE");
        while (bytes.size() < kTenMegabytes) {
            for (char c : ascii) {
                bytes.append(c);
                bytes.append('\0');
            }
        }
        break;
    case kBinary: {
        // The fixed seed makes the random bytes the same on every run, so timings can be compared
        // between runs.
        std::mt19937 random(7);
        bytes.resize(kTenMegabytes);
        for (char& b : bytes)
            b = char(random() & 0xFF);
        break;
    }
    case kOneLongLine:
        bytes.fill('x', kTenMegabytes);
        break;
    }
    return bytes;
}

// FileFixture writes the contents once into a fresh temporary directory that is removed along with
// the fixture; if the file cannot be opened, size stays 0 and the benchmark reports no bytes
// processed.
class FileFixture {
public:
    // dir_ is declared before path_, so the directory already exists when filePath builds the path
    // from it.
    explicit FileFixture(Kind kind) : path_(dir_.filePath("text")) {
        QFile f(path_);
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray bytes = makeBytes(kind);
        f.write(bytes);
        size_ = bytes.size();
    }
    const QString& path() const { return path_; }
    qsizetype size() const { return size_; }

private:
    QTemporaryDir dir_;
    QString path_;
    qsizetype size_ = 0;
};

void BM_ReadTextWhole(benchmark::State& state) {
    FileFixture file(Kind(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(morse::ReadTextWhole(file.path()));
    // The rate is file bytes per iteration, so kinds can be compared as throughput.
    state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_ReadTextLines(benchmark::State& state) {
    FileFixture file(Kind(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(morse::ReadTextLines(file.path()));
    state.SetBytesProcessed(state.iterations() * file.size());
}

// Registers one run per Kind, relying on kAscii through kOneLongLine having consecutive values.
void kinds(benchmark::internal::Benchmark* b) {
    b->ArgName("kind");
    for (int k = kAscii; k <= kOneLongLine; ++k)
        b->Arg(k);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadTextWhole)->Apply(kinds);
BENCHMARK(BM_ReadTextLines)->Apply(kinds);

} // namespace
