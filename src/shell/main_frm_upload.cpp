// The main window's instrument commands: the uploads, Stop upload and what
// keeps the window from disturbing a command while it holds the port.
#include "comm/upload_dialogues.h"
#include "dialogs/graph_report_frame.h"
#include "shell/export_frm.h"
#include "shell/main_frm.h"
#include "shell/qt_link_host.h"

#include <QGroupBox>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

const char* const kErrorCaption = "OrdanixII";

} // namespace

// The port's waits deliver the window's events; Stop upload pressed while
// the link was still being made takes effect as soon as it is open.
TLinkHost TMainFrm::PortHost() {
    TLinkHost host = QtLinkHost(*messages_);
    host.Pump = [this, pump = host.Pump] {
        pump();
        CarryOutStop();
    };
    return host;
}

void TMainFrm::StopUpLoadBtnClick() {
    if (!linkCommandRunning_) return;
    stopPending_ = true;
    CarryOutStop();
}

void TMainFrm::CarryOutStop() {
    if (!stopPending_ || !port_ || port_->GetState() <= 0) return;
    stopPending_ = false;
    port_->ClosePort();
}

// Stop upload is on offer for the whole command, also in the waits before a
// transfer (dialling, waking the instrument), so a silent line never holds
// the user. Everything else that could start a command, change the set or
// open a window stays off meanwhile.
void TMainFrm::LockForLinkCommand(bool locked) {
    if (locked) {
        lockedControls_.clear();
        for (QWidget* control : std::initializer_list<QWidget*>{
                 menuBar(), findChild<QToolBar*>("ToolBar2"), GroupBox4,
                 findChild<QToolBar*>("ToolBar1"), TGraphReportFrame1}) {
            lockedControls_.emplace_back(control, control->isEnabled());
            control->setEnabled(false);
        }
    } else {
        for (const auto& [control, enabled] : lockedControls_)
            control->setEnabled(enabled);
        lockedControls_.clear();
    }
    StopUpLoadBtn->setEnabled(locked);
}

void TMainFrm::RunLinkCommand(const std::function<void(TDialogueContext&)>& command) {
    if (linkCommandRunning_) return;
    if (!port_) ShowPortImage(true);
    TExportFrm chooser(this);
    TDialogueContext context{*port_,
                             *messages_,
                             chooser,
                             *uploadProgress_,
                             folders_.Vortan,
                             settings_.Configuration.PortNumVortan,
                             settings_.Configuration.PortNumModem};
    linkCommandRunning_ = true;
    stopPending_ = false;
    LockForLinkCommand(true);
    try {
        command(context);
    } catch (const std::exception& error) {
        messages_->ErrorBox(error.what(), kErrorCaption);
    }
    LockForLinkCommand(false);
    stopPending_ = false;
    linkCommandRunning_ = false;
    ApplyModemMenu();
    if (closeAfterLinkCommand_) QTimer::singleShot(0, this, &QWidget::close);
    closeAfterLinkCommand_ = false;
}

void TMainFrm::VortanUpLoad() {
    if (modem_.RefusesUpload(*messages_)) return;
    RunLinkCommand([this](TDialogueContext& context) { ::VortanUpLoad(context, set_); });
}

void TMainFrm::VortanTamsaKor1Click() {
    if (modem_.RefusesUpload(*messages_)) return;
    RunLinkCommand([this](TDialogueContext& context) { ::VortanTamsaKor1Click(context, set_); });
}
