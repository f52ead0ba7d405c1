#pragma once
// Program start: the application title, the five windows in their order, the event loop.

#include "app/services.h"

#include <memory>

namespace morse {

class TForm1;
class TForm2;
class TAboutBox;
class TfmMain;
class TFormHelp;

/// The five windows, created in order; only the main window is ever shown at start.
class Program {
public:
    explicit Program(AppServices services);
    ~Program();

    /// False when start-up found the platform unusable; the program must then end.
    bool Usable() const;

    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TfmMain> fmMain;
    std::unique_ptr<TFormHelp> FormHelp;
};

/// Runs the program: returns the process's exit code.
int RunProgram(int argc, char* argv[]);

} // namespace morse
