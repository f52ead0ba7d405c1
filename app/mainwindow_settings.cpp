// The settings file: save, load, auto-load at start, reset.
#include "app/mainwindow.h"

namespace morse {

void TForm1::SaveEnv1Click() {}
void TForm1::LoadEnv1Click() {}
void TForm1::ResetSavedSettings1Click() {}
void TForm1::AutoLoadSettings() {}

} // namespace morse
