#pragma once

#include "common/messages.h"
#include "common/ui/wait_for.h"

#include <QSize>
#include <filesystem>
#include <string>

class QWidget;

// Pictures are drawn on the offscreen platform whatever the display: called
// before the application object is made.
void UseOffscreenPlatform();

// Fixes what a picture depends on besides its window: the Fusion style with
// its own palette, and settings read from and written to settingsFolder
// instead of the user's.
void FixLook(const std::filesystem::path& settingsFolder);

// The folder the pictures go to, from the command line; empty, with the
// usage said, when it is missing.
std::filesystem::path PictureFolder(int argc, char** argv);

// Shows the window at size, grown to its layout's preferred size where that
// is larger (a side given as 0 takes it), so that nothing is clipped; lets it lay out and paint,
// and writes it as PNG. False, and said, when the file could not be written.
bool SavePicture(QWidget& window, QSize size, const std::filesystem::path& file);

// What the windows tell goes to the error output and is counted: a window
// that complained while its picture was made shows something unintended.
class TPictureMessages : public TMessages {
public:
    void Tell(const std::string& text) override;
    void ErrorBox(const std::string& text, const std::string& caption) override;
    TMessageButton Ask(const std::string& text, const std::string& caption,
                       const std::vector<TMessageButton>& buttons, TMessageButton defaultButton,
                       TMessageIcon icon) override;
    int Told() const { return told_; }

private:
    int told_ = 0;
};
