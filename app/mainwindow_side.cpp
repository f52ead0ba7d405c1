// Opening the side windows: notepad, help viewer, About.
#include "app/mainwindow.h"

namespace morse {

void TForm1::Notepad1Click() {}
void TForm1::NewHelp1Click() {}
void TForm1::NewHistory1Click() {}
void TForm1::About1Click() {}

} // namespace morse
