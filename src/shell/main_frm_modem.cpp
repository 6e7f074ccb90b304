// The "Kor Modem" commands of the main window, on a remote instrument
// reached through a telephone modem.
#include "shell/main_frm.h"

#include <QAction>

// Runs the window's modem commands by handing each one to modem_ inside RunLinkCommand, which
// builds the dialogue context and locks the window while the port is held. After every command,
// RunLinkCommand calls ApplyModemMenu, which switches the six modem actions on or off from the
// menu state that modem_ reports.
void TMainFrm::ApplyModemMenu() {
    const TModemMenu& menu = modem_.Menu();
    // Each action is looked up by its object name, so renaming an action means renaming it here as
    // well.
    for (const auto& [name, enabled] : {std::pair{"Connect1", menu.Connect},
                                        {"Disconnect1", menu.Disconnect},
                                        {"Viewsequence1", menu.ViewSequence},
                                        {"Upload1", menu.UploadSequence},
                                        {"Startsequence1", menu.StartSequence},
                                        {"Deletesequence1", menu.DeleteSequence}})
        findChild<QAction*>(name)->setEnabled(enabled);
}

void TMainFrm::Connect1Click() {
    RunLinkCommand([this](TDialogueContext& context) {
        // The phone directory is built on the data folder and lives only for this one connect.
        const std::unique_ptr<TPhoneDirectoryDialog> directory =
            services_.MakePhoneDirectory(this, folders_.Data, *messages_);
        modem_.Connect1Click(context, *directory);
    });
}

void TMainFrm::Viewsequence1Click() {
    RunLinkCommand([this](TDialogueContext& context) { modem_.Viewsequence1Click(context); });
}

void TMainFrm::Startsequence1Click() {
    RunLinkCommand([this](TDialogueContext& context) { modem_.Startsequence1Click(context); });
}

void TMainFrm::Deletesequence1Click() {
    RunLinkCommand([this](TDialogueContext& context) { modem_.Deletesequence1Click(context); });
}

// Like the other commands, a disconnect is ignored while another link command is running.
void TMainFrm::Disconnect1Click() {
    RunLinkCommand([this](TDialogueContext& context) { modem_.Disconnect1Click(context); });
}
