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

// The controls where nothing shows them (the command line, benchmarks): the
// bar keeps its range and position, and whether a transfer is under way is
// remembered (Stop is on offer only then).
class TUnseenProgress : public TUploadProgress, public TProgressBar {
public:
    void BeginTransfer() override { transferring_ = true; }
    void EndTransfer() override { transferring_ = false; }
    TProgressBar& Bar() override { return *this; }
    void SetRange(int, int maximum) override { maximum_ = maximum; }
    void SetPosition(int position) override { position_ = position; }
    int Position() const override { return position_; }
    int Maximum() const override { return maximum_; }
    bool Transferring() const { return transferring_; }

private:
    bool transferring_ = false;
    int maximum_ = 100;
    int position_ = 0;
};
