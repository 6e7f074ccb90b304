#pragma once

#include "comm/upload_dialogues.h"

#include <functional>
#include <string>

// Stands for the phone directory dialog: true when it closed with OK, the
// number to dial then set.
class TPhoneDirectoryDialog {
public:
    virtual ~TPhoneDirectoryDialog() = default;
    virtual bool Show(std::string& dialNumber) = 0;
};

// Which items of the "Kor Modem" menu are enabled.
struct TModemMenu {
    bool Connect = true;
    bool Disconnect = false;
    bool ViewSequence = false;
    bool UploadSequence = false; // no command enables it
    bool StartSequence = false;
    bool DeleteSequence = false;
};

// How a modem command on the remote instrument ended.
enum class TModemResult {
    Done,    // the instrument carried it out
    NotDone, // nothing was asked of it: not connected, cancelled, no sequence chosen
    Refused, // the instrument answered that it would not (the user has been told)
    Stopped, // the link was stopped or lost on the way
};

// What the modem commands tell beyond the instrument users' own messages.
inline constexpr const char* kModemNeedsSerialPort =
    "A modem needs a serial port, and the instrument port is set to USB: choose a serial "
    "port for the instrument in the configuration before connecting.";
inline constexpr const char* kModemHoldsPort =
    "The modem is connected to a remote instrument on the port an upload would use: choose "
    "Disconnect in the Kor Modem menu first, then upload.";
inline constexpr const char* kConnectRefused = "The remote instrument refused the connection";
inline constexpr const char* kListRefused =
    "The remote instrument refused to send its list of sequences";
inline constexpr const char* kStartRefused = "The remote instrument refused to start ";
inline constexpr const char* kDeleteRefused = "The remote instrument refused to delete ";

// The "Kor Modem" commands on a remote multi-channel instrument reached
// through a telephone modem, with the connection state they share.
class TModemSession {
public:
    bool Connected() const { return connected_; }
    const TModemMenu& Menu() const { return menu_; }

    // A failed Connect leaves no call up: the line is hung up whatever
    // went wrong after it was raised.
    void Connect1Click(TDialogueContext& context, TPhoneDirectoryDialog& directory);
    TModemResult Viewsequence1Click(TDialogueContext& context);
    TModemResult Startsequence1Click(TDialogueContext& context);
    TModemResult Deletesequence1Click(TDialogueContext& context);
    void Disconnect1Click(TDialogueContext& context);

    // While connected, the session's call holds the one port: an upload
    // would point it at the local instrument and drop the call under the
    // session. True (and the user told) when an upload must wait.
    bool RefusesUpload(TMessages& messages) const;

private:
    void SetConnected(bool connected);
    TModemResult RunQuietly(TDialogueContext& context,
                            const std::function<TModemResult()>& command);

    bool connected_ = false;
    TModemMenu menu_;
};
