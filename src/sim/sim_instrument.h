#pragma once

// One family's behaviour on the line. Run returns only by an exception: the
// simulator stopping, a fault, or the modem's carrier dropping (after which
// Run starts again from sleep).
class TSimInstrument {
public:
    virtual ~TSimInstrument() = default;
    [[noreturn]] virtual void Run() = 0;
};
