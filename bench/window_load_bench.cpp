// How long the main window takes to fill its text box: "Load any File" with a 10 MB file of
// each kind, a practice text, and "Generate String" at the largest group count it accepts.
// The window must stay responsive: a load should take well under a second. Runs offscreen.
#include "app/mainwindow.h"
#include "audio/memory_waveout.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <random>

namespace {

using namespace morse;

constexpr qsizetype kTenMegabytes = 10 * 1024 * 1024;

/// Answers the open dialog with a fixed name and records nothing else.
class FixedDialogs final : public Dialogs {
public:
    // Only the last message is kept; each benchmark treats any message as a failure and skips with
    // its text.
    void ShowMessage(QWidget*, const QString& text) override { lastMessage = text; }
    // Every yes/no question is answered no.
    bool AskYesNo(QWidget*, const QString&) override { return false; }
    std::optional<QString> OpenFileName(QWidget*, const QString&, const QString&) override {
        return openName;
    }
    std::optional<QString> SaveFileName(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice&) override {
        return std::nullopt;
    }
    QString openName;
    QString lastMessage;
};

// Creates the single QApplication on the first call and returns it afterwards; argc and argv are
// static because QApplication keeps referring to them for its whole life, and the offscreen
// platform is chosen before construction unless the environment already names one.
QApplication& app() {
    static int argc = 1;
    static char name[] = "window_load_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

/// A main window on a memory sound device, in a temporary current directory.
class Window {
public:
    // Calls app() first because widgets need the QApplication, then makes the temporary directory
    // current so relative names such as "big.txt" and "P0" resolve inside it; sound goes to a
    // memory device, so nothing is played.
    Window() {
        app();
        oldDir_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        AppServices s;
        s.dialogs = dialogs;
        s.clock = std::make_shared<SystemClock>();
        s.outputDevice = [] { return std::make_unique<MemoryWaveOut>(); };
        form = std::make_unique<TForm1>(s);
        form->show();
        // Serving events after show lets the first layout finish before any timing starts.
        QApplication::processEvents();
    }
    // The form is destroyed while the temporary directory is still current; dir_ itself is removed
    // only after this body, once the old directory has been restored.
    ~Window() {
        form.reset();
        QDir::setCurrent(oldDir_);
    }
    // The same object goes to the form through AppServices, so a benchmark can set openName after
    // the window is built.
    std::shared_ptr<FixedDialogs> dialogs = std::make_shared<FixedDialogs>();
    std::unique_ptr<TForm1> form;

private:
    QTemporaryDir dir_;
    QString oldDir_;
};

enum Kind { kAsciiLines, kOneLongLine, kBinary, kUtf16LE };

QByteArray makeBytes(Kind kind) {
    const QByteArray line = "CQ CQ CQ DE DL1ABC DL1ABC PSE K, RST 599 NAME HANS QTH MUNICH\r\n";
    QByteArray bytes;
    switch (kind) {
    case kAsciiLines:
        // Integer division plus one extra copy makes the result at least ten megabytes.
        bytes = line.repeated(kTenMegabytes / line.size() + 1);
        break;
    case kOneLongLine:
        bytes.fill('x', kTenMegabytes);
        break;
    case kBinary: {
        std::mt19937 random(7);
        bytes.resize(kTenMegabytes);
        for (char& b : bytes)
            b = char(random() & 0xFF);
        break;
    }
    case kUtf16LE:
        bytes.append("\xFF\xFE");
        while (bytes.size() < kTenMegabytes) {
            for (char c : line) {
                bytes.append(c);
                bytes.append('\0');
            }
        }
        break;
    }
    return bytes;
}

// Writes the file once before timing; each iteration then loads that same file through the fixed
// dialog answer.
void BM_LoadFileClick(benchmark::State& state) {
    Window w;
    const QByteArray bytes = makeBytes(Kind(state.range(0)));
    {
        QFile f(QStringLiteral("big.txt"));
        // A short write counts as a failure as well as a failed open.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            state.SkipWithError("cannot write the test file");
            return;
        }
    }
    w.dialogs->openName = QStringLiteral("big.txt");
    for (auto _ : state) {
        w.form->LoadFileClick();
        // What the user waits for includes the first layout of the box.
        QApplication::processEvents();
    }
    // A message shown during the loop, such as a load error, marks the run as failed rather than
    // reporting a time for work that did not happen.
    if (!w.dialogs->lastMessage.isEmpty())
        state.SkipWithError(w.dialogs->lastMessage.toStdString().c_str());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
// DenseRange covers every Kind from kAsciiLines to kUtf16LE, relying on their values being
// consecutive.
BENCHMARK(BM_LoadFileClick)
    ->ArgName("kind")
    ->DenseRange(kAsciiLines, kUtf16LE)
    ->Unit(benchmark::kMillisecond);

void BM_PracticeText(benchmark::State& state) {
    Window w;
    // Copies the data files P0 to P9 into the temporary current directory, where the practice-text
    // click reads them.
    for (int n = 0; n <= 9; ++n)
        QFile::copy(QStringLiteral(MORSE_DATA_DIR "/P%1").arg(n), QStringLiteral("P%1").arg(n));
    for (auto _ : state) {
        w.form->Edit1->setText(QStringLiteral("950"));
        w.form->Button1Click();
        QApplication::processEvents();
    }
    if (!w.dialogs->lastMessage.isEmpty())
        state.SkipWithError(w.dialogs->lastMessage.toStdString().c_str());
}
BENCHMARK(BM_PracticeText)->Unit(benchmark::kMillisecond);

void BM_GenerateString(benchmark::State& state) {
    Window w;
    // The character set and options are set once; each click regenerates with the same settings.
    w.form->Edit3->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
    w.form->seGroups2Gen->setValue(int(state.range(0)));
    w.form->cbTeachingGroups->setChecked(state.range(1) != 0);
    for (auto _ : state) {
        w.form->Button3Click();
        QApplication::processEvents();
    }
    if (!w.dialogs->lastMessage.isEmpty())
        state.SkipWithError(w.dialogs->lastMessage.toStdString().c_str());
}
// Each pair gives the group count and the teaching flag; only the largest count is also run with
// teaching groups.
BENCHMARK(BM_GenerateString)
    ->ArgNames({"groups", "teaching"})
    ->Args({1000, 0})
    ->Args({100'000, 0})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
