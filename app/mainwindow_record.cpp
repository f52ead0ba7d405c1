// Recording what a send plays: the Record Output box and the Stop Recording button.
#include "app/mainwindow.h"

namespace morse {

void TForm1::btnStopRecordingClick() {}
void TForm1::RecordOutputBeforeSend() {}
void TForm1::RecordOutputAfterSend() {}

} // namespace morse
