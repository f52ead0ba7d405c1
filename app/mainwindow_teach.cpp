// The teaching run on the main window: preparing, starting and stopping a run, the two
// timers, playing one character, the keystroke hook and the error histogram.
#include "app/mainwindow.h"

#include "app/teachingrun.h"

namespace morse {

void TForm1::buildHistogram() {}
void TForm1::connectTeachHandlers() {}
void TForm1::TeachbuttonClick() {}
void TForm1::TeachSendButtonClick() {}
void TForm1::TeachStopButtonClick() {}
void TForm1::Timer1Timer() {}
void TForm1::Timer2Timer() {}
void TForm1::PlayTeachChar() {}
void TForm1::CheckBox2Click() {}
void TForm1::eachStrings1Click() {}
void TForm1::ShowErrorHistogram() {}
void TForm1::AppMessageHook(QChar typed) { Charin = typed; }

} // namespace morse
