#include "sim/sim_modem.h"

#include "sim/sim_instrument.h"
#include "sim/sim_journal.h"
#include "sim/sim_line.h"

#include <cctype>
#include <string>

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// A modem in command mode skips whatever comes before "AT" on a line: the
// bytes a program still sent to the instrument after the carrier dropped.
std::string FromAttention(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (StartsWithNoCase(text.substr(i, 2), "AT")) return text.substr(i);
    }
    return text;
}

std::string ReadCommandLine(TSimLine& line) {
    std::string text;
    for (;;) {
        const char c = static_cast<char>(line.Read());
        if (c != '\r' && c != '\n')
            text.push_back(c);
        else if (!text.empty())
            return text;
    }
}

// Answers AT commands until one dials.
void AwaitDial(TSimLine& line, TSimJournal& journal) {
    for (;;) {
        const std::string command = FromAttention(ReadCommandLine(line));
        if (StartsWithNoCase(command, "ATDT")) {
            journal.Note("dialled " + command.substr(4));
            // The line end of the dial command is the modem's, not the instrument's.
            if (line.NextIs('\n')) line.Read();
            line.Write(std::string("\r\nCONNECT 9600\r\n"));
            return;
        }
        if (StartsWithNoCase(command, "AT")) line.Write(std::string("\r\nOK\r\n"));
    }
}

} // namespace

void RunModem(TSimLine& line, TSimJournal& journal, TSimInstrument& instrument) {
    for (;;) {
        AwaitDial(line, journal);
        try {
            line.CarrierUp();
            instrument.Run();
        } catch (const TCarrierLost&) {
            line.Write(std::string("\r\nNO CARRIER\r\n"));
            journal.Note("no carrier");
        } catch (const TCallEnded&) {
            journal.Note("hung up");
        }
    }
}
