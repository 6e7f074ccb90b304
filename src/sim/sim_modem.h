#pragma once

class TSimInstrument;
class TSimJournal;
class TSimLine;

// A modem in front of the instrument: AT commands until dialled, then the
// instrument on the line until the carrier drops.
[[noreturn]] void RunModem(TSimLine& line, TSimJournal& journal, TSimInstrument& instrument);
