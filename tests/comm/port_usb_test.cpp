/*
 * Tests the USB serial port class against a fake converter that records each call in a shared log,
 * a fake clock that logs pauses instead of sleeping, and scripted message boxes. Each test builds
 * a TUsbBench and opens the port, which leaves the log empty. It then acts on the port and
 * compares the log with the exact sequence of converter calls it expects. Tests that need real
 * bytes point the fake converter at a pseudo-terminal (TLine) or at the simulated instrument
 * (TSimBench). Bytes there arrive a moment later, so those tests wait with Eventually before
 * checking queue counts. The last test uses the libftdi driver and skips itself when a converter
 * is plugged in.
 */
#include "comm/fake_d2xx.h"
#include "comm/libftdi_d2xx.h"
#include "comm/port_usb.h"
#include "sim/vortan_sim.h"
#include "support/scripted_messages.h"

#include <algorithm>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <stdlib.h>
#include <thread>
#include <unistd.h>

namespace {

// The question OpenPort shows before looking for a converter; tests compare the shown messages
// with it word for word.
const char* const kConnectText =
    "Connect USB link between computer and VORTAN or TAMSA click <OK Button>";

// A USB port on a fake converter, with a clock that never sleeps and
// messages answered from a script.
struct TUsbBench {
    // The fake converter and the clock both write to the bench's log, so converter calls and
    // pauses land in one ordered sequence.
    explicit TUsbBench(std::string devicePath = {}) {
        auto d2xx = std::make_unique<TFakeD2xx>(log, std::move(devicePath));
        // The raw pointer is taken before ownership moves into the port, so tests can still script
        // the converter (DeviceCounts, Silent, ModemStatus) afterwards.
        converter = d2xx.get();
        port = std::make_unique<TPortUSB>(std::move(d2xx));
        TLinkHost host;
        host.Messages = &messages;
        // Pump is the hook the port calls between read slices; forwarding to onPump lets a test
        // count those calls or close the port from inside a wait.
        host.Pump = [this] {
            if (onPump) onPump();
        };
        // Records each busy-cursor change, so tests can check that the cursor is released last, as
        // after ClosePort.
        host.BusyCursor = [this](bool busy) { cursor.push_back(busy); };
        host.Clock = &clock;
        port->SetHost(host);
    }

    // Opens as the multi-channel upload does, then forgets the calls so far.
    int32_t Open(int32_t baudRate = 115200, int32_t byteDelayMs = 0) {
        const int32_t state = port->OpenPort(kUsbPortNumber, baudRate, byteDelayMs, "", "");
        // Clearing here means later log expectations start with the first call after the open.
        log.clear();
        return state;
    }

    long Count(const std::string& entry, std::size_t from = 0,
               std::size_t to = std::string::npos) const {
        // Counts matches in the half-open range [from, to); to is clamped to the log size, so npos
        // means the end. For example, with fallback at 40, Count("write 64", 0, 40) sees only the
        // calls before the baud change.
        const auto end = log.begin() + static_cast<long>(std::min(to, log.size()));
        return std::count(log.begin() + static_cast<long>(from), end, entry);
    }

    std::size_t Find(const std::string& entry, std::size_t from = 0) const {
        // Returns log.size() when nothing matches, so callers compare the result with the size
        // before indexing past it.
        const auto at = std::find(log.begin() + static_cast<long>(from), log.end(), entry);
        return static_cast<std::size_t>(at - log.begin());
    }

    // Declared before clock, so it is constructed before clock is initialised from it.
    TCallLog log;
    TFakeClock clock{log};
    TScriptedMessages messages;
    std::vector<bool> cursor;
    // Empty by default, in which case the Pump hook does nothing.
    std::function<void()> onPump;
    TFakeD2xx* converter = nullptr;
    std::unique_ptr<TPortUSB> port;
};

// The far end of a pseudo-terminal: bytes sent here arrive at the converter,
// bytes the converter writes can be received here.
class TLine {
public:
    // Opens the master side of a pseudo-terminal and unlocks its slave, whose path the bench gives
    // the fake converter as the device to open.
    TLine() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
        ::grantpt(master_);
        ::unlockpt(master_);
        // ptsname returns a static buffer that later calls may overwrite, so the path is copied
        // into path_ at once.
        path_ = ::ptsname(master_);
    }
    ~TLine() { ::close(master_); }
    // Copies are deleted because the destructor closes master_, and two copies would close the
    // same descriptor.
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    const std::string& Path() const { return path_; }
    void Send(const std::string& bytes) {
        // A fatal ASSERT inside this void helper returns only from Send, not from the calling
        // test.
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::string Receive(std::size_t count) {
        std::string bytes;
        pollfd wanted{master_, POLLIN, 0};
        // Reads one byte at a time until count bytes arrive or poll sees nothing for 2 s.
        // Receive(2) after a single byte therefore returns that one byte after a 2 s wait.
        while (bytes.size() < count && ::poll(&wanted, 1, 2000) > 0) {
            char byte = 0;
            // A failed or empty read also ends the loop, and the bytes gathered so far are
            // returned.
            if (::read(master_, &byte, 1) != 1) break;
            bytes.push_back(byte);
        }
        return bytes;
    }

private:
    int master_;
    std::string path_;
};

// A terminal hands bytes on a moment after they were written.
bool Eventually(const std::function<bool()>& condition) {
    // Tries up to 200 times with 5 ms sleeps, about one second in all, then checks once more so a
    // condition that turns true during the last sleep still counts.
    for (int i = 0; i < 200; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

std::string LineSettings(TPortUSB& port) {
    // Puts every getter into one string, so a single comparison shows that a setter changed only
    // its own setting.
    return "baud " + std::to_string(port.GetBaudRate()) + " data " +
           std::to_string(port.GetDataBits()) + " stop " + std::to_string(port.GetStopBits()) +
           " parity " + std::to_string(port.GetParity()) + " xon " +
           std::to_string(port.GetXonXoff()) + " dsr " + std::to_string(port.GetDtrDsr()) +
           " cts " + std::to_string(port.GetRtsCts()) + " dtr " + std::to_string(port.GetDtr()) +
           " rts " + std::to_string(port.GetRts()) + " port " +
           std::to_string(port.GetPortNumber());
}

// The settings right after an Open at 115200 with no setter called; cases whose setter is ignored
// or normalised compare against this unchanged.
const std::string kSettingsAfterOpen =
    "baud 115200 data 8 stop 1 parity 0 xon 0 dsr 0 cts 0 dtr 0 rts 0 port 0";

// ---- OpenPort and ClosePort ----

TEST(UsbOpenPort, ReopensTheDeviceWithLinesDroppedThenRaised) {
    TUsbBench bench;
    bench.Open(9600);
    bench.messages.shown.clear();

    // Second open, with two init strings that cause no converter calls. The log shows the earlier
    // device closed, then a count, a reopen with DTR and RTS dropped, a 1000 ms settle, the new
    // baud and time-outs, and the lines raised.
    const int32_t state = bench.port->OpenPort(kUsbPortNumber, 115200, 0, "AT&F", "0123456");

    EXPECT_EQ(state, kUsbPortNumber);
    EXPECT_EQ(bench.log,
              (TCallLog{"close", "count", "open 0", "dtr 0", "rts 0", "pause 1000", "baud 115200",
                        "timeouts 500 500", "dtr 1", "rts 1", "latency 2", "pause 400"}));
    EXPECT_EQ(bench.port->GetState(), kUsbPortNumber);
    EXPECT_EQ(bench.port->GetBaudRate(), 115200);
    // Still 1 after two successful opens.
    EXPECT_EQ(bench.port->OpenedOnce(), 1);
    // Only the connect question from this second open is checked, because the messages from the
    // first Open were cleared above.
    ASSERT_EQ(bench.messages.shown.size(), 1u);
    EXPECT_EQ(bench.messages.shown[0].Kind, "ask");
    EXPECT_EQ(bench.messages.shown[0].Text, kConnectText);
    EXPECT_EQ(bench.messages.shown[0].Caption, "Communication");
}

TEST(UsbOpenPort, FirstOpenHasNoEarlierDeviceToClose) {
    TUsbBench bench;
    bench.port->OpenPort(kUsbPortNumber, 115200, 0, "", "");
    ASSERT_FALSE(bench.log.empty());
    // With no earlier device, the log starts with the device count rather than a close.
    EXPECT_EQ(bench.log.front(), "count");
}

TEST(UsbOpenPort, CancelClosesTheEarlierDeviceAndLeavesTheLinkConnecting) {
    TUsbBench bench;
    bench.Open();
    bench.messages.answers = {TMessageButton::Cancel};

    // Cancel returns 0 after closing the device from the earlier open and leaves state -1. In that
    // state primitives such as InCount answer -1.
    EXPECT_EQ(bench.port->OpenPort(kUsbPortNumber, 115200, 0, "", ""), 0);
    EXPECT_EQ(bench.log, TCallLog{"close"});
    EXPECT_EQ(bench.port->GetState(), -1);
    EXPECT_EQ(bench.port->InCount(), -1);
}

TEST(UsbOpenPort, FailedOpenReturnsZeroAfterTheSettlingPause) {
    // A device path that doesn't exist makes the fake converter's open fail. The port still drops
    // the lines and pauses 1000 ms before giving up, and the system error text is appended to its
    // message.
    TUsbBench bench("/nonexistent/usb-converter");

    EXPECT_EQ(bench.port->OpenPort(kUsbPortNumber, 115200, 0, "", ""), 0);
    EXPECT_EQ(bench.log, (TCallLog{"count", "open 0", "dtr 0", "rts 0", "pause 1000"}));
    EXPECT_EQ(bench.port->GetState(), -1);
    EXPECT_EQ(bench.port->GetBaudRate(), 0);
    EXPECT_EQ(bench.messages.Texts().back(),
              "The USB serial converter cannot be opened: "
              "/nonexistent/usb-converter: No such file or directory");
}

// Said OK to by a script, a missing converter was asked for again at once and
// for ever: the questions are now a second apart and stop at the search limit.
TEST(UsbOpenPort, WithNoConverterGivesUpOnceTheSearchLimitPasses) {
    TUsbBench bench;
    // With a single 0, every count reports no device.
    bench.converter->DeviceCounts = {0};
    TLinkLimits limits;
    limits.DeviceSearch = std::chrono::milliseconds(3500);
    bench.port->SetLimits(limits);

    EXPECT_EQ(bench.port->OpenPort(kUsbPortNumber, 115200, 0, "", ""), 0);

    // Each round counts devices and then pauses 1000 ms on the fake clock. After three rounds 3000
    // ms < 3500, after four 4000 ms > 3500, so the search stops with four counts. Of the five
    // texts, the first is the connect question and the last is the not-found notice.
    EXPECT_EQ(bench.log, (TCallLog{"count", "pause 1000", "count", "pause 1000", "count",
                                   "pause 1000", "count", "pause 1000"}));
    const auto texts = bench.messages.Texts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts.front(), kConnectText);
    EXPECT_EQ(texts.back(), "No USB serial converter found");
    EXPECT_EQ(bench.port->GetState(), -1);
}

TEST(UsbOpenPort, AsksAgainAfterEachOkUntilADeviceIsPresent) {
    struct TCase {
        std::vector<uint32_t> deviceCounts;
        std::deque<TMessageButton> answers;
        std::size_t asks;
        int32_t result;
    };
    // With no scripted answers each question acts as OK, as the three asks of the second case
    // show: {0, 0, 1} finds a device on the third count. In the third case the second question is
    // cancelled and nothing is opened.
    const TCase cases[] = {
        {{1}, {}, 1, kUsbPortNumber},
        {{0, 0, 1}, {}, 3, kUsbPortNumber},
        {{0}, {TMessageButton::Ok, TMessageButton::Cancel}, 2, 0},
    };
    for (const TCase& c : cases) {
        TUsbBench bench;
        bench.converter->DeviceCounts = c.deviceCounts;
        bench.messages.answers = c.answers;

        EXPECT_EQ(bench.port->OpenPort(kUsbPortNumber, 115200, 0, "", ""), c.result);
        EXPECT_EQ(bench.messages.shown.size(), c.asks);
        // open 0 appears only when a device was found and the search wasn't cancelled.
        EXPECT_EQ(bench.Count("open 0"), c.result == 0 ? 0 : 1);
        for (const auto& shown : bench.messages.shown)
            EXPECT_EQ(shown.Text, kConnectText);
    }
}

TEST(UsbClosePort, DropsTheLinesWaitsAndClosesOnce) {
    TUsbBench bench;
    bench.Open();
    // Both lines are raised first, so the log can show ClosePort dropping them before the settling
    // pause and the close.
    bench.port->SetDtr(1);
    bench.port->SetRts(1);
    bench.log.clear();

    bench.port->ClosePort();
    EXPECT_EQ(bench.log, (TCallLog{"dtr 0", "rts 0", "pause 1000", "close"}));
    // State 0 after a close, unlike the -1 seen after a cancel or a failed open.
    EXPECT_EQ(bench.port->GetState(), 0);
    EXPECT_EQ(bench.port->GetDtr(), 0);
    EXPECT_EQ(bench.port->GetRts(), 0);
    ASSERT_FALSE(bench.cursor.empty());
    EXPECT_FALSE(bench.cursor.back());

    bench.log.clear();
    // A second ClosePort makes no converter calls at all.
    bench.port->ClosePort();
    EXPECT_TRUE(bench.log.empty());
}

// ---- the primitives ----

TEST(UsbPrimitives, AllAnswerMinusOneWhenTheLinkIsNotUp) {
    // Each primitive is tried on a never-opened port and on a closed one. It must return -1
    // without reaching the converter, as the empty logs at the end confirm.
    const std::vector<std::pair<const char*, std::function<int32_t(TPortUSB&)>>> primitives = {
        {"GetByteTimed", [](TPortUSB& p) { return p.GetByteTimed(10); }},
        {"GetByteNow", [](TPortUSB& p) { return p.GetByteNow(); }},
        {"GetBufferTimed",
         [](TPortUSB& p) {
             uint8_t buffer[4];
             return p.GetBufferTimed(buffer, 4, 10);
         }},
        {"PutByteNow", [](TPortUSB& p) { return p.PutByteNow(65); }},
        {"InCount", [](TPortUSB& p) { return p.InCount(); }},
        {"OutCount", [](TPortUSB& p) { return p.OutCount(); }},
    };
    TUsbBench neverOpened;
    TUsbBench closed;
    closed.Open();
    closed.port->ClosePort();
    closed.log.clear();
    for (const auto& [name, primitive] : primitives) {
        EXPECT_EQ(primitive(*neverOpened.port), -1) << name << " before OpenPort";
        EXPECT_EQ(primitive(*closed.port), -1) << name << " after ClosePort";
    }
    EXPECT_TRUE(neverOpened.log.empty());
    EXPECT_TRUE(closed.log.empty());
}

TEST(UsbPrimitives, TimedReadTakesWhatIsThereWithinItsFirstSlice) {
    TLine line;
    TUsbBench bench(line.Path());
    bench.Open();
    // Bytes written to the master reach the converter side a moment later, so the test waits until
    // InCount sees both before clearing the log.
    line.Send("AB");
    ASSERT_TRUE(Eventually([&] { return bench.port->InCount() == 2; }));
    bench.log.clear();

    EXPECT_EQ(bench.port->GetByteTimed(5000), 'A');
    EXPECT_EQ(bench.port->GetByteNow(), 'B');
    // The 5000 ms read sets a 20 ms read time-out and gets its byte in the first slice; GetByteNow
    // then reads without setting time-outs again.
    EXPECT_EQ(bench.log, (TCallLog{"timeouts 20 500", "read 1", "read 1"}));
}

TEST(UsbPrimitives, BufferReadReturnsWhatArrivedWithinTheTimeOut) {
    TLine line;
    TUsbBench bench(line.Path());
    bench.Open();
    line.Send("xyz");
    ASSERT_TRUE(Eventually([&] { return bench.port->InCount() == 3; }));
    bench.log.clear();

    uint8_t buffer[5] = {};
    // Asks for 5 bytes with 3 waiting. The first read of 5 gets 3, then a read of the remaining 2
    // repeats for each 20 ms slice until 300 ms pass. Trace: 300 / 20 = 15 slices, one used by the
    // first read, leaves 14.
    EXPECT_EQ(bench.port->GetBufferTimed(buffer, 5, 300), 3);
    EXPECT_EQ(std::string(buffer, buffer + 3), "xyz");
    ASSERT_GE(bench.log.size(), 2u);
    EXPECT_EQ(bench.log[0], "timeouts 20 500");
    EXPECT_EQ(bench.log[1], "read 5");
    EXPECT_EQ(bench.Count("read 2"), 14) << "the rest is awaited until the time-out";
}

// Counts converter reads of any size, one per time slice in the silent-converter test.
long Reads(const TCallLog& log) {
    return std::count_if(log.begin(), log.end(),
                         [](const std::string& entry) { return entry.starts_with("read"); });
}

// The converter's read blocks for its whole time-out. A long timed read (the
// store command's answer is awaited up to 300 s) goes in slices of 20 ms with
// the window's events delivered between them, so the window keeps running
// and Stop upload ends the wait.
TEST(UsbPrimitives, TimedReadsWaitInShortSlicesAndEndOnStop) {
    struct TCase {
        const char* what;
        std::function<int32_t(TPortUSB&)> read;
        int timeoutMs;
    };
    const TCase cases[] = {
        {"byte", [](TPortUSB& p) { return p.GetByteTimed(5000); }, 5000},
        {"byte, last slice shorter", [](TPortUSB& p) { return p.GetByteTimed(50); }, 50},
        {"buffer",
         [](TPortUSB& p) {
             uint8_t buffer[4] = {};
             return p.GetBufferTimed(buffer, 4, 300000);
         },
         300000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Ceiling of the time-out over 20 ms slices: 5000 gives 250, 50 gives 3 (20 + 20 + 10),
        // 300000 gives 15000.
        const long slices = (c.timeoutMs + 19) / 20;
        TUsbBench bench;
        bench.Open();
        // Silent makes the fake converter's reads return nothing, so every slice runs out.
        bench.converter->Silent = true;
        long pumps = 0;
        bench.onPump = [&] { ++pumps; };

        EXPECT_LE(c.read(*bench.port), 0);
        EXPECT_EQ(Reads(bench.log), slices);
        // The pump runs between slices but not after the last one, hence one fewer than the
        // slices.
        EXPECT_EQ(pumps, slices - 1) << "events delivered between slices";
        EXPECT_EQ(bench.log.front(), "timeouts 20 500");
        // Only a time-out that isn't a multiple of 20 ends with a shorter slice; for 50 ms that
        // last slice is 10 ms.
        EXPECT_EQ(bench.Count("timeouts 10 500"), c.timeoutMs % 20 == 0 ? 0 : 1);

        bench.log.clear();
        // The first pump closes the port, so the read loop must see the state change and stop
        // after its first slice.
        bench.onPump = [&] { bench.port->ClosePort(); }; // Stop upload
        EXPECT_LE(c.read(*bench.port), 0);
        EXPECT_EQ(bench.port->GetState(), 0);
        EXPECT_EQ(bench.Count("close"), 1);
        EXPECT_EQ(Reads(bench.log), 1) << "no read after Stop";
    }
}

TEST(UsbPrimitives, QueuesCountAndPurge) {
    TLine line;
    TUsbBench bench(line.Path());
    bench.Open();
    line.Send("abc");

    EXPECT_TRUE(Eventually([&] { return bench.port->InCount() == 3; }));
    EXPECT_EQ(bench.port->OutCount(), 0);

    bench.log.clear();
    bench.port->FlushInput();
    bench.port->ClearOutput();
    // FlushInput and ClearOutput are each a single purge call, with 1 and 2 respectively.
    EXPECT_EQ(bench.log, (TCallLog{"purge 1", "purge 2"}));
    EXPECT_EQ(bench.port->InCount(), 0);
}

TEST(UsbPrimitives, ByteGoesOutAndTheByteDelayFollows) {
    TLine line;
    TUsbBench bench(line.Path());
    bench.Open(115200, 5);

    EXPECT_EQ(bench.port->PutByteNow('Q'), 0);
    bench.port->PutByte('R');
    EXPECT_EQ(line.Receive(2), "QR");
    // Only PutByte is followed by the 5 ms byte delay and PutByteNow isn't, so exactly one pause
    // is logged and it is the last call.
    EXPECT_EQ(bench.log.back(), "pause 5");
    EXPECT_EQ(bench.Count("pause 5"), 1);
}

TEST(UsbPrimitives, ClearOutputOnAClosedLinkTouchesNothing) {
    TUsbBench bench;
    bench.port->ClearOutput();
    // On a never-opened port no purge call is made.
    EXPECT_TRUE(bench.log.empty());
}

// ---- line settings ----

TEST(UsbLineSettings, SettersReachTheConverterAndGettersReadThemBack) {
    struct TCase {
        const char* name;
        std::function<void(TPortUSB&)> set;
        TCallLog calls;
        std::string settings;
    };
    // Each case opens a fresh port, applies its setter and checks both the converter calls and the
    // full settings string. Out-of-range values are normalised: parity 5 becomes 0 and 6 data bits
    // become 8. SetRts(7) sends 1 but reports 7, and SetPortNumber and SetLatency leave the
    // settings string as after open.
    const TCase cases[] = {
        {"baud",
         [](TPortUSB& p) { p.SetBaudRate(19200); },
         {"baud 19200"},
         "baud 19200 data 8 stop 1 parity 0 xon 0 dsr 0 cts 0 dtr 0 rts 0 port 0"},
        {"port number ignored", [](TPortUSB& p) { p.SetPortNumber(3); }, {}, kSettingsAfterOpen},
        {"parity",
         [](TPortUSB& p) { p.SetParity(2); },
         {"data 8 0 2"},
         "baud 115200 data 8 stop 1 parity 2 xon 0 dsr 0 cts 0 dtr 0 rts 0 port 0"},
        {"unknown parity is none",
         [](TPortUSB& p) { p.SetParity(5); },
         {"data 8 0 0"},
         kSettingsAfterOpen},
        {"seven data bits",
         [](TPortUSB& p) { p.SetDataBits(7); },
         {"data 7 0 0"},
         "baud 115200 data 7 stop 1 parity 0 xon 0 dsr 0 cts 0 dtr 0 rts 0 port 0"},
        {"other data bits are eight",
         [](TPortUSB& p) { p.SetDataBits(6); },
         {"data 8 0 0"},
         kSettingsAfterOpen},
        {"two stop bits",
         [](TPortUSB& p) { p.SetStopBits(2); },
         {"data 8 2 0"},
         "baud 115200 data 8 stop 2 parity 0 xon 0 dsr 0 cts 0 dtr 0 rts 0 port 0"},
        {"character settings add up",
         [](TPortUSB& p) {
             // Data bits, stop bits and parity go out together in one data call, so each setter
             // resends the stored values with its own changed.
             p.SetDataBits(7);
             p.SetParity(1);
             p.SetStopBits(2);
         },
         {"data 7 0 0", "data 7 0 1", "data 7 2 1"},
         "baud 115200 data 7 stop 2 parity 1 xon 0 dsr 0 cts 0 dtr 0 rts 0 port 0"},
        {"xon/xoff",
         [](TPortUSB& p) { p.SetXonXoff(1); },
         {"flow 1024 17 19"},
         "baud 115200 data 8 stop 1 parity 0 xon 1 dsr 0 cts 0 dtr 0 rts 0 port 0"},
        {"dtr/dsr",
         [](TPortUSB& p) { p.SetDtrDsr(1); },
         {"flow 512 0 0"},
         "baud 115200 data 8 stop 1 parity 0 xon 0 dsr 1 cts 0 dtr 0 rts 0 port 0"},
        {"one flow control replaces another",
         [](TPortUSB& p) {
             // Flow-control modes exclude one another: setting RTS/CTS replaces XON/XOFF in both
             // the converter call and the getters.
             p.SetXonXoff(1);
             p.SetRtsCts(1);
         },
         {"flow 1024 17 19", "flow 256 0 0"},
         "baud 115200 data 8 stop 1 parity 0 xon 0 dsr 0 cts 1 dtr 0 rts 0 port 0"},
        {"turning one off turns all off",
         [](TPortUSB& p) {
             // Switching any mode off sends flow 0 and clears every flow flag, including the
             // DTR/DSR one just set.
             p.SetDtrDsr(1);
             p.SetXonXoff(0);
         },
         {"flow 512 0 0", "flow 0 0 0"},
         kSettingsAfterOpen},
        {"dtr",
         [](TPortUSB& p) { p.SetDtr(1); },
         {"dtr 1"},
         "baud 115200 data 8 stop 1 parity 0 xon 0 dsr 0 cts 0 dtr 1 rts 0 port 0"},
        {"rts keeps the value given",
         [](TPortUSB& p) { p.SetRts(7); },
         {"rts 1"},
         "baud 115200 data 8 stop 1 parity 0 xon 0 dsr 0 cts 0 dtr 0 rts 7 port 0"},
        {"rts dropped", [](TPortUSB& p) { p.SetRts(0); }, {"rts 0"}, kSettingsAfterOpen},
        {"latency", [](TPortUSB& p) { p.SetLatency(16); }, {"latency 16"}, kSettingsAfterOpen},
    };
    for (const TCase& c : cases) {
        TUsbBench bench;
        bench.Open();
        c.set(*bench.port);
        EXPECT_EQ(bench.log, c.calls) << c.name;
        EXPECT_EQ(LineSettings(*bench.port), c.settings) << c.name;
    }
}

TEST(UsbLineSettings, SettersDoNothingWhileTheLinkIsDown) {
    TUsbBench bench;
    // Before any open, no setter reaches the converter and none changes the reported settings;
    // baud stays 0 until an open succeeds.
    bench.port->SetBaudRate(300);
    bench.port->SetParity(2);
    bench.port->SetDataBits(7);
    bench.port->SetStopBits(2);
    bench.port->SetXonXoff(1);
    bench.port->SetDtr(1);
    bench.port->SetRts(1);

    EXPECT_TRUE(bench.log.empty());
    EXPECT_EQ(LineSettings(*bench.port),
              "baud 0 data 8 stop 1 parity 0 xon 0 dsr 0 cts 0 dtr 0 rts 0 port 0");
}

TEST(UsbLineSettings, LineSignalIsTheDsrBitOfTheModemStatus) {
    // Only bit 0x20 of the modem status decides the signal. 0x1230 has it and gives 1; 0xDF has
    // every other low bit but not that one and gives 0.
    const std::pair<uint32_t, int32_t> cases[] = {{0x00, 0}, {0x20, 1}, {0xDF, 0}, {0x1230, 1}};
    for (const auto& [status, signal] : cases) {
        TUsbBench bench;
        bench.Open();
        bench.converter->ModemStatus = status;
        EXPECT_EQ(bench.port->GetLineSignal(), signal) << "modem status " << status;
    }
}

// ---- waiting for text ----

TEST(UsbWaitText, RaisesWaitErrorWhenTheLinkIsNotUp) {
    // On a port that was never opened, each wait throws TPortError with the text "Wait error"
    // instead of returning.
    const std::vector<std::pair<const char*, std::function<void(TPortUSB&)>>> waits = {
        {"WaitText", [](TPortUSB& p) { p.WaitText("OK"); }},
        {"WaitPrompt", [](TPortUSB& p) { p.WaitPrompt(); }},
        {"SendCommandAtPrompt", [](TPortUSB& p) { p.SendCommandAtPrompt(0, 300000); }},
    };
    for (const auto& [name, wait] : waits) {
        TUsbBench bench;
        try {
            wait(*bench.port);
            ADD_FAILURE() << name << " returned";
        } catch (const TPortError& error) {
            EXPECT_STREQ(error.what(), "Wait error") << name;
        }
    }
}

TEST(UsbWaitText, RaisesWaitErrorWhenStopClosesThePortMeanwhile) {
    TUsbBench bench;
    bench.Open();
    bool stopPressed = false;
    // Closes the port on the first pump only; later pumps return at once while the wait unwinds.
    bench.onPump = [&] {
        if (stopPressed) return;
        stopPressed = true;
        bench.port->ClosePort();
    };
    try {
        bench.port->WaitPrompt();
        ADD_FAILURE() << "WaitPrompt returned";
    } catch (const TPortError& error) {
        EXPECT_STREQ(error.what(), "Wait error");
    }
}

TEST(UsbWaitText, ReturnsTrueOnceThePromptArrives) {
    TLine line;
    TUsbBench bench(line.Path());
    bench.Open();
    // The prompt ":>" comes after other text, so WaitPrompt has to skip what precedes it.
    line.Send("ready\r\n:>");
    EXPECT_TRUE(bench.port->WaitPrompt());
}

// ---- the bounded handshakes on a silent converter ----

TEST(UsbHandshake, CommandGivesUpAfterTwentyUnansweredAttentionBytes) {
    TUsbBench bench;
    bench.Open();

    // On a silent converter SendCommand writes twenty unanswered attention bytes and never sends
    // the command byte. It finishes with an output purge.
    EXPECT_FALSE(bench.port->SendCommand(39, 2000));
    EXPECT_EQ(bench.Count("write 64"), 20);
    EXPECT_EQ(bench.Count("write 39"), 0);
    EXPECT_EQ(bench.log.back(), "purge 2");
}

TEST(UsbHandshake, SilentWakeUpFallsBackThenEndsWhenEscIsRefused) {
    TUsbBench bench;
    bench.Open(9600);
    std::string line1 = "x";
    std::string line2 = "y";

    // On a silent converter at 9600 the log is split by the switch to 115200 and the return to
    // 9600. Trace: 11 attention bytes at 9600 plus 9 at 115200 make 20, and each echo wait of 100
    // slices gives 2000 single-byte reads before the restore. A 100 ms pause follows it.
    EXPECT_FALSE(bench.port->Synchronize(line1, line2));

    const std::size_t fallback = bench.Find("baud 115200");
    const std::size_t restore = bench.Find("baud 9600", fallback);
    ASSERT_LT(restore, bench.log.size());
    EXPECT_EQ(bench.Count("write 64", 0, fallback), 11);
    EXPECT_EQ(bench.Count("write 64", fallback, restore), 9);
    EXPECT_EQ(bench.Count("read 1", 0, restore), 20 * 2000 / 20) << "2 s for each echo";
    EXPECT_EQ(bench.log[restore + 1], "pause 100");
    // The ESC command: its attention bytes go unanswered, so ESC itself is never sent.
    EXPECT_EQ(bench.Count("write 64", restore), 20);
    EXPECT_EQ(bench.Count("write 27"), 0);
    // No 1000 ms pause is logged, which a ClosePort or OpenPort would have produced.
    EXPECT_EQ(bench.Count("pause 1000"), 0);
    EXPECT_EQ(bench.port->GetBaudRate(), 9600);
}

// ---- against the simulated instrument ----

struct TSimBench {
    // The simulator is declared first, so it is built and its path exists before the bench opens
    // on it.
    explicit TSimBench(TSimOptions options = {}) : sim(std::move(options)), bench(sim.Path()) {
        bench.Open();
    }
    TVortanSim sim;
    TUsbBench bench;
};

TEST(UsbWithInstrument, CommandConfirmedByAWellBehavedInstrument) {
    TSimBench link;
    EXPECT_TRUE(link.bench.port->SendCommand(35, 2000));
    EXPECT_EQ(link.bench.Count("write 35"), 1);
}

TEST(UsbWithInstrument, CommandAnswered255GivesUpAfterSixPhases) {
    TSimOptions options;
    // With this fault, each of six phases writes the command once and a 220 byte once and gets 255
    // back; after the sixth SendCommand returns false.
    options.Faults.Answers255 = 100;
    TSimBench link(options);

    EXPECT_FALSE(link.bench.port->SendCommand(35, 2000));
    EXPECT_EQ(link.bench.Count("write 35"), 6);
    EXPECT_EQ(link.bench.Count("write 220"), 6);
    const TSimEvents events = link.sim.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "answer 255"), 6);
}

TEST(UsbWithInstrument, WakeUpReadsTheIdentificationSecondLineFirst) {
    TSimOptions options;
    options.Line1 = "FIRST LINE";
    options.Line2 = "SECOND LINE";
    TSimBench link(options);
    std::string line1;
    std::string line2;

    // Synchronize fills line1 and line2 from the simulator's identification lines.
    EXPECT_TRUE(link.bench.port->Synchronize(line1, line2));
    EXPECT_EQ(line1, "FIRST LINE");
    EXPECT_EQ(line2, "SECOND LINE");
}

TEST(UsbWithInstrument, WakeUpFirstDrainsWhatIsWaitingByteByByte) {
    TSimBench link;
    ASSERT_TRUE(link.bench.port->SendCommand(35, 2000)); // answered with a version word and ":>"
    // The six bytes the command's answer leaves unread are waiting before Synchronize starts.
    ASSERT_TRUE(Eventually([&] { return link.bench.port->InCount() == 6; }));
    link.bench.log.clear();
    std::string line1;
    std::string line2;

    EXPECT_TRUE(link.bench.port->Synchronize(line1, line2));
    const std::size_t wakeUp = link.bench.Find("write 64");
    // Exactly six single-byte reads come before the first attention byte, one per waiting byte.
    EXPECT_EQ(link.bench.Count("read 1", 0, wakeUp), 6);
    EXPECT_EQ(line2, TSimOptions{}.Line2);
}

// ---- the libftdi converter driver, with nothing plugged in ----

TEST(UsbLibFtdi, UnpluggedConverterFailsQuietlyAndTheMessageComesBack) {
    auto d2xx = std::make_unique<TLibFtdiD2xx>();
    uint32_t count = 0;
    // Skips on machines with a converter attached, because the test needs OpenByIndex(0) to fail.
    if (d2xx->CountDevices(count) == TD2xx::kOk && count > 0)
        GTEST_SKIP() << "a USB serial converter is plugged in";
    TD2xxHandle handle = TD2xxHandle::None;
    EXPECT_NE(d2xx->OpenByIndex(0, handle), TD2xx::kOk);
    uint8_t byte = 0;
    uint32_t countRead = 0;
    // Reading through the unopened handle also fails and reports zero bytes read.
    EXPECT_NE(d2xx->Read(handle, &byte, 1, countRead), TD2xx::kOk);
    EXPECT_EQ(countRead, 0u);

    TPortUSB port(std::move(d2xx));
    TScriptedMessages messages;
    // OK then Cancel: the connect question is shown twice and the second is cancelled, so OpenPort
    // returns 0.
    messages.answers = {TMessageButton::Ok, TMessageButton::Cancel};
    TLinkHost host;
    host.Messages = &messages;
    port.SetHost(host);
    EXPECT_EQ(port.OpenPort(kUsbPortNumber, 115200, 0, "", ""), 0);
    EXPECT_EQ(messages.shown.size(), 2u);
    // With the link never up, GetLineSignal reports 0.
    EXPECT_EQ(port.GetLineSignal(), 0);
}

} // namespace
