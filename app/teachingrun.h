#pragma once
// The teaching run's state owned by the main window: the learning model and what the
// window keeps beside it.

namespace morse {

class TForm1;

class TeachingRun {
public:
    explicit TeachingRun(TForm1& window) : window_(window) {}

    void ToggleUppercase() { Upperflag = !Upperflag; }
    bool Upperflag = false;

private:
    TForm1& window_;
};

} // namespace morse
