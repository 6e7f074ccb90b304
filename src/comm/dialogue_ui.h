#pragma once

#include "comm/link_host.h"

// The main window's upload label, progress bar and Stop upload button, as the
// dialogues drive them. Stop upload itself calls ClosePort on the port from
// the host's pump.
class TUploadProgress {
public:
    virtual ~TUploadProgress() = default;
    // UpLoadLbl enabled, ProgressBar shown, StopUpLoadBtn enabled.
    virtual void BeginTransfer() = 0;
    // UpLoadLbl disabled, ProgressBar hidden, StopUpLoadBtn disabled.
    virtual void EndTransfer() = 0;
    virtual TProgressBar& Bar() = 0;
};
