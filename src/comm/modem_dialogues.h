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

// The "Kor Modem" commands on a remote multi-channel instrument reached
// through a telephone modem, with the connection state they share.
class TModemSession {
public:
    bool Connected() const { return connected_; }
    const TModemMenu& Menu() const { return menu_; }

    void Connect1Click(TDialogueContext& context, TPhoneDirectoryDialog& directory);
    void Viewsequence1Click(TDialogueContext& context);
    void Startsequence1Click(TDialogueContext& context);
    void Deletesequence1Click(TDialogueContext& context);
    void Disconnect1Click(TDialogueContext& context);

private:
    void SetConnected(bool connected);
    // Fetches the instrument's list into the selection; false when the port
    // is not open.
    bool FetchList(TDialogueContext& context, TSequenceSelection& selection);
    void SendNumberedCommand(TDialogueContext& context, bool start);
    void RunQuietly(TDialogueContext& context, const std::function<void()>& command);

    bool connected_ = false;
    TModemMenu menu_;
};
