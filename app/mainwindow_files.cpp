// Loading numbered practice texts and any text file into the main box.
#include "app/mainwindow.h"

namespace morse {

void TForm1::Button1Click() {}
void TForm1::LoadFileClick() {}

} // namespace morse
