// Random five-character groups from characters the learner chooses.
#include "app/mainwindow.h"

namespace morse {

void TForm1::RandChars1Click() {}
void TForm1::Button3Click() {}

} // namespace morse
