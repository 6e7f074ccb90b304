/*
 * Tests TPortCOM on a scripted serial control: TScriptedControl logs open, close and each property
 * set, keeps the bytes sent and serves bytes a test queues with Receive, and TScriptedPort gives
 * it to a TPortCOM with scripted messages and a skipping clock. The tests check the order in which
 * the control is set up on open, when a second open reuses the device and when it sets the line up
 * again, modem dialling, the waits and line reads, the fixed exception texts of a closed port, the
 * wake-up fallback on a silent line, and the settings that name the device of each port.
 */
#include "comm/make_port.h"
#include "comm/port_com.h"
#include "link_fixture.h"
#include "support/temp_folder.h"

#include <QSettings>
#include <deque>
#include <gtest/gtest.h>
#include <map>

namespace {

// A serial control with nothing behind it but a test: what the program sends
// is logged, what it receives is queued by the test. Waiting for input moves
// the clock on instead of sleeping, so long time-outs cost no time.
class TScriptedControl : public TSerialControl {
public:
    TScriptedControl(std::vector<std::string>& log, TSkippingClock& clock)
        : log_(log), clock_(clock) {}

    // Opening succeeds with a non-negative value or fails with -1, as opens says.
    int Open() override {
        log_.push_back("open");
        open_ = opens;
        return open_ ? 7 : -1;
    }
    void Close() override {
        log_.push_back("close");
        open_ = false;
    }
    // lost lets a test make an open device unusable, as if it vanished.
    bool Usable() const override { return open_ && !lost; }
    const char* ErrorText() const override { return "/dev/ttyX: No such file or directory"; }
    int WriteByte(uint8_t byte) override {
        sent.push_back(byte);
        return 0;
    }
    int WriteByteBuffer(const uint8_t* bytes, int count) override {
        sent.insert(sent.end(), bytes, bytes + count);
        return count;
    }
    int ReadByte() override {
        if (incoming.empty()) return -1;
        const uint8_t byte = incoming.front();
        incoming.pop_front();
        return byte;
    }
    void WaitForInput(int milliseconds) override {
        // Only an empty queue costs time, and the skipping clock moves on instead of sleeping, so
        // any time-out runs out at once.
        if (incoming.empty()) clock_.Pause(milliseconds, nullptr);
    }
    void ClearTxBuffer() override {}
    int Property(int id) override {
        // The input count is the queue length and the output count is 0; any other property is the
        // last value set, or 0 via the map's operator[].
        if (id == cpInCount) return static_cast<int>(incoming.size());
        if (id == cpOutCount) return 0;
        return properties[id];
    }
    void SetProperty(int id, int value) override {
        log_.push_back("set " + std::to_string(id) + "=" + std::to_string(value));
        properties[id] = value;
    }
    void ClearLineStatus() override {}

    void Receive(const std::string& text) {
        incoming.insert(incoming.end(), text.begin(), text.end());
    }

    std::deque<uint8_t> incoming;
    std::vector<uint8_t> sent;
    std::map<int, int> properties;
    bool opens = true;
    bool lost = false;

private:
    std::vector<std::string>& log_;
    TSkippingClock& clock_;
    bool open_ = false;
};

struct TScriptedPort {
    TScriptedPort() {
        // The raw pointer is taken before ownership moves into the port, so tests can reach the
        // control for as long as the port lives.
        auto owned = std::make_unique<TScriptedControl>(log, clock);
        control = owned.get();
        port = std::make_unique<TPortCOM>(std::move(owned));
        TLinkHost host;
        host.Messages = &messages;
        host.Clock = &clock;
        port->SetHost(host);
    }

    // Port 2 by default, 9600 baud and a byte delay of 0.
    int32_t Open(int32_t number = 2, const std::string& phone = {}) {
        return port->OpenPort(number, 9600, 0, "", phone);
    }

    std::vector<std::string> log;
    TSkippingClock clock;
    TScriptedMessages messages;
    TScriptedControl* control = nullptr;
    std::unique_ptr<TPortCOM> port;
};

std::string Sent(const TScriptedControl& control) {
    return std::string(control.sent.begin(), control.sent.end());
}

} // namespace

TEST(SerialPortOpen, FirstOpenSetsTheControlUpInOrder) {
    TScriptedPort p;
    // A successful open returns the port number.
    EXPECT_EQ(p.Open(2), 2);
    const std::vector<std::string> expected{
        "close",    "set 1=2",    "set 8=0",  "set 7=0",  "set 10=0", "set 9=0",  "set 6=0",
        "set 41=0", "set 42=0",   "set 43=0", "set 46=0", "set 44=0", "set 45=0", "set 47=0",
        "set 48=0", "set 2=9600", "open",     "set 9=0",  "set 10=0", "set 10=1", "set 9=1"};
    // The log fixes the order: a close, the property sets, then the open, then more sets.
    EXPECT_EQ(p.log, expected);
    EXPECT_EQ(p.messages.Texts(),
              (std::vector<std::string>{"Connect Serial link < COM 2 > between computer and "
                                        "VORTAN or TAMSA click <OK Button>"}));
    // The only pause on a first open is 1000 ms.
    EXPECT_EQ(p.clock.pauses, (std::vector<int>{1000}));
    EXPECT_EQ(p.port->OpenedOnce(), 1);
}

TEST(SerialPortOpen, CancelLeavesTheConnectionRefused) {
    TScriptedPort p;
    // Cancel on the connect prompt: open returns 0, state and input count read -1, and the control
    // is never opened.
    p.messages.answers = {TMessageButton::Cancel};
    EXPECT_EQ(p.Open(2), 0);
    EXPECT_EQ(p.port->GetState(), -1);
    EXPECT_EQ(p.port->InCount(), -1);
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "open"), 0);
}

TEST(SerialPortOpen, ASecondOpenOnTheSamePortAsksAgainButDoesNotOpenAgain) {
    TScriptedPort p;
    ASSERT_EQ(p.Open(2), 2);
    p.port->ClosePort();
    p.log.clear();
    // The second open shows the prompt again, two messages in all, but neither opens the control
    // nor sends a byte.
    EXPECT_EQ(p.Open(2), 2);
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "open"), 0);
    EXPECT_EQ(Sent(*p.control), "");
    EXPECT_EQ(p.messages.Texts().size(), 2u);
}

// After a call ends the modem has hung up: reusing the open device without
// dialling could never reach the instrument. Another port is another device.
TEST(SerialPortOpen, ASecondOpenToDialOrOnAnotherPortSetsTheLinkUpAgain) {
    struct TCase {
        const char* what;
        int32_t number;
        std::string phone;
        std::string sent;
    };
    for (const TCase& c :
         {TCase{"a call", 2, "0123", "ATZ\r\nATDT0123\r\n"}, TCase{"another port", 3, "", ""}}) {
        SCOPED_TRACE(c.what);
        TScriptedPort p;
        ASSERT_EQ(p.Open(2), 2);
        p.port->ClosePort();
        p.log.clear();
        // The modem's answer is queued for the dialling case; the other-port case sends nothing
        // and leaves it unread.
        p.control->Receive("\r\nOK\r\n\r\nCONNECT 9600\r\n");
        EXPECT_EQ(p.Open(c.number, c.phone), c.number);
        EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "open"), 1);
        EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "set 9=1"), 1) << "DTR raised again";
        // The control's port number becomes the number just opened.
        EXPECT_EQ(p.control->properties[cpPortNumber], c.number);
        EXPECT_EQ(Sent(*p.control), c.sent);
    }
}

TEST(SerialPortOpen, AFailedOpenNamesTheDeviceAndReturnsZero) {
    TScriptedPort p;
    p.control->opens = false;
    EXPECT_EQ(p.Open(1), 0);
    // The message is the control's own error text, naming the device.
    EXPECT_EQ(p.messages.Texts().back(), "/dev/ttyX: No such file or directory");
}

TEST(SerialPortOpen, ALostDeviceIsOpenedAgain) {
    TScriptedPort p;
    ASSERT_EQ(p.Open(1), 1);
    p.control->lost = true;
    // A lost device makes GetByte throw and drops the state to 0, so the next open opens the
    // control again.
    EXPECT_THROW(p.port->GetByte(), TPortError);
    EXPECT_EQ(p.port->GetState(), 0);
    p.control->lost = false;
    p.log.clear();
    EXPECT_EQ(p.Open(1), 1);
    EXPECT_EQ(std::count(p.log.begin(), p.log.end(), "open"), 1);
}

TEST(SerialPortModem, DialsAndLeavesTheRestOfTheAnswerUnread) {
    TScriptedPort p;
    p.control->Receive("\r\nOK\r\n\r\nCONNECT 9600\r\n");
    EXPECT_EQ(p.Open(3, "0123"), 3);
    // Only the dial is sent; the "CONNECT 9600" line stays in the queue.
    EXPECT_EQ(Sent(*p.control), "ATZ\r\nATDT0123\r\n");
}

TEST(SerialPortModem, AModemThatNeverAnswersEndsDiallingWithZero) {
    TScriptedPort p;
    EXPECT_EQ(p.Open(3, "0123"), 0);
    // With no answer to ATZ, ATDT is never sent.
    EXPECT_EQ(Sent(*p.control), "ATZ\r\n");
}

TEST(SerialPortWaits, WaitTextStopsRightAfterTheText) {
    TScriptedPort p;
    ASSERT_EQ(p.Open(), 2);
    p.control->Receive("\r\nCONNECT 9600\r\n");
    EXPECT_TRUE(p.port->WaitText("CONNECT"));
    // "\r\nCONNECT 9600\r\n" is 16 bytes; the 9 up to and including "CONNECT" are read, leaving "
    // 9600\r\n", 7 bytes, until the wait for "\n" reads them.
    EXPECT_EQ(p.port->InCount(), 7);
    EXPECT_TRUE(p.port->WaitText("\n"));
    EXPECT_EQ(p.port->InCount(), 0);
}

struct TLineCase {
    std::string received;
    int maxCount;
    bool result;
    std::string line;
};

class SerialPortLines : public ::testing::TestWithParam<TLineCase> {};

TEST_P(SerialPortLines, GetStringReadsOneLine) {
    TScriptedPort p;
    ASSERT_EQ(p.Open(), 2);
    p.control->Receive(GetParam().received);
    // "old" shows that a failed read empties the line too.
    std::string line = "old";
    EXPECT_EQ(p.port->GetString(line, GetParam().maxCount, 15000), GetParam().result);
    EXPECT_EQ(line, GetParam().line);
}

// 50 characters with a maximum of 40 give the first 40; "AB\r\nCD" gives "AB"; "AB" with no line
// end and an empty queue fail with an empty line.
INSTANTIATE_TEST_SUITE_P(
    , SerialPortLines,
    ::testing::Values(TLineCase{std::string(50, 'x'), 40, true, std::string(40, 'x')},
                      TLineCase{"AB\r\nCD", 40, true, "AB"}, TLineCase{"AB", 40, false, ""},
                      TLineCase{"", 40, false, ""}));

TEST(SerialPortWaits, ByteDelayFollowsEachByteSent) {
    TScriptedPort p;
    // The third argument is the byte delay, 5 ms here.
    ASSERT_EQ(p.port->OpenPort(2, 9600, 5, "", ""), 2);
    p.clock.pauses.clear();
    p.port->PutByte(0x41);
    EXPECT_EQ(p.clock.pauses, (std::vector<int>{5}));
}

TEST(SerialPortWaits, AClosedPortRaisesItsFixedMessages) {
    TScriptedPort p;
    ASSERT_EQ(p.Open(), 2);
    p.port->ClosePort();
    std::string line;
    uint8_t buffer[4];
    // Each operation on the closed port with the exception text it must raise.
    const std::vector<std::pair<std::string, std::function<void()>>> operations{
        {"Port err. Getcom", [&] { p.port->GetByte(); }},
        {"Port err. Getcom", [&] { p.port->GetBytes(buffer, 4, 100); }},
        {"Port err. putcom", [&] { p.port->PutByte(1); }},
        {"Port err. getstring", [&] { p.port->GetString(line, 40, 100); }},
        {"Port err. Setcmd", [&] { p.port->SendCommand(39, 100); }},
        {"Port err. xbtCload", [&] { p.port->ReceiveBlock(buffer, 4, nullptr); }},
    };
    for (const auto& [message, operation] : operations) {
        try {
            operation();
            ADD_FAILURE() << "no exception, expected " << message;
        } catch (const TPortError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
    // These two do not throw: a closed port makes WaitText false and GetByteTimed -1.
    EXPECT_FALSE(p.port->WaitText(":>"));
    EXPECT_EQ(p.port->GetByteTimed(10), -1);
}

TEST(SerialPortWakeUp, ASilentLineTriesTheFallbackRateThenEscapeWithinTheLimit) {
    TScriptedPort p;
    TLinkLimits limits;
    limits.WakeUp = std::chrono::seconds(200);
    p.port->SetLimits(limits);
    ASSERT_EQ(p.port->OpenPort(2, 115200, 0, "", ""), 2);
    p.log.clear();
    std::string line1;
    std::string line2;
    {
        // Waits in this block are bounded by WakeUp, 200 s, which the skipping clock passes at no
        // cost.
        TPortVirt::TWaitLimit bounded(*p.port, p.port->Limits().WakeUp);
        EXPECT_FALSE(p.port->Synchronize(line1, line2));
    }
    EXPECT_EQ(p.messages.Texts().back(), "Unknown Baudrate");
    // The fallback rate 38400 is tried, then 115200 is set again after it.
    const auto fallback = std::find(p.log.begin(), p.log.end(), "set 2=38400");
    ASSERT_NE(fallback, p.log.end());
    EXPECT_NE(std::find(fallback, p.log.end(), "set 2=115200"), p.log.end());
    // 20 wake-up bytes, then the escape command's attention bytes and phases.
    const std::string sent = Sent(*p.control);
    EXPECT_EQ(sent.substr(0, 20), std::string(20, '@'));
    EXPECT_NE(sent.find("\x1b\xe4"), std::string::npos);
}

TEST(SerialDevices, SettingsNameTheDevicesOfPortsOneToFour) {
    TTempFolder config;
    // QSettings user scope is pointed at a temporary folder so no real settings are read or
    // written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(config.Path().string()));
    {
        // The block ends the settings object, writing its values before FromSettings reads them.
        QSettings settings("Kelm Instruments", "OrdanixII");
        settings.setValue("Vortan/Initialisation/OrdanixII/ComDevice2", "/dev/ttyUSB0");
        settings.setValue("Vortan/Initialisation/OrdanixII/ComDevice3", "");
    }
    const TComDevices devices = TComDevices::FromSettings();
    // Port 1 has no setting, so it gets its default device; port 3's empty value does the same.
    EXPECT_EQ(devices.PathOf(1), "/dev/ttyS0");
    EXPECT_EQ(devices.PathOf(2), "/dev/ttyUSB0");
    EXPECT_EQ(devices.PathOf(3), "/dev/ttyS2") << "an empty value keeps the default";
    EXPECT_EQ(devices.PathOf(5), "") << "5 is the USB link, not a device path";
}
