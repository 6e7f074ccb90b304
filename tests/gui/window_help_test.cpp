// Every window of the sequence maker reaches its help page with F1, which
// does what its Help button or menu does.
#include "cable/ui/cable_frm.h"
#include "cable/ui/create_modify_seg_frm.h"
#include "common/ui/help.h"
#include "dialogs/create_sequence_frm.h"
#include "dialogs/edit_level_frm.h"
#include "dialogs/edit_sequence_frm.h"
#include "dialogs/first_last_node_frm.h"
#include "dialogs/sequence_frm.h"
#include "files/sequence_set.h"
#include "gui/settings_fixture.h"
#include "shell/configuration_frm.h"
#include "shell/export_frm.h"
#include "shell/field_model_frm.h"
#include "shell/main_frm.h"
#include "shell/numero_frm.h"
#include "shell/optimise_frm.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QShortcut>
#include <QTextBrowser>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// temp comes before settingsFolder so its path exists when the redirect is made. messages,
// sequence and set are shared by reference with the window factories below.
class WindowHelp : public ::testing::Test {
protected:
    TTempFolder temp;
    TSettingsFolder settingsFolder{temp / "config"};
    TScriptedMessages messages;
    TSequence sequence;
    TSequenceSet set;
};

// The page the window's help window shows once F1 was pressed in it.
QString PageAfterF1(QWidget& window) {
    // The search covers direct children only, so a shortcut in a nested widget does not count as
    // the window's own F1.
    auto* key = window.findChild<QShortcut*>("HelpKey", Qt::FindDirectChildrenOnly);
    if (!key) return "no F1";
    EXPECT_EQ(key->key(), QKeySequence(Qt::Key_F1));
    // Emitting activated directly skips keyboard dispatch, so the window needs no focus and need
    // not be shown.
    emit key->activated();
    auto* help = window.findChild<QWidget*>("HelpFrm");
    // These fallback texts never match a help page, so a missing shortcut or help window shows up
    // as a readable mismatch in the failure message.
    if (!help || !help->isVisible()) return "no help window";
    return help->findChild<QTextBrowser*>("HelpBrowser")->source().toString();
}

// Each row gives a window's name, its help topic number, and a factory. "creation window" and
// "tables" share topic 1050.
TEST_F(WindowHelp, F1InEveryWindowOpensItsPage) {
    // The cables folder must exist before the cable, sequence and optimise windows are built,
    // since they are given its path.
    const auto cables = temp / "Cable";
    std::filesystem::create_directories(cables);
    const struct {
        const char* Name;
        int Topic;
        // The factories capture the fixture by reference and run only inside the loop, one window
        // at a time.
        std::function<std::unique_ptr<QWidget>()> Make;
    } windows[] = {
        {"main window", 100,
         [&] {
             TMainFrmServices services;
             services.Messages = &messages;
             // The main window is told that no converter is present.
             services.UsbDevicePresent = [] { return false; };
             return std::make_unique<TMainFrm>(temp / "home", std::vector<std::string>{}, services);
         }},
        {"field time model", 110,
         [&] { return std::make_unique<TFieldModelFrm>(TFieldModelSettings{}); }},
        {"sequence selection", 120, [&] { return std::make_unique<TExportFrm>(nullptr); }},
        {"phone directory", 130,
         [&] { return std::make_unique<TNumeroFrm>(temp.Path(), messages, nullptr); }},
        {"cable set", 300,
         [&] {
             return std::make_unique<TCableFrm>(TCableFrmMode::New, cables, TCable(), messages);
         }},
        {"segment", 400,
         [&] { return std::make_unique<TCreateModifySegFrm>(TSegment(), messages); }},
        {"sequence parameters", 1000,
         [&] {
             // The help callback is ShowHelpTopic itself, so F1 here takes the same path as the
             // window's Help button.
             return std::make_unique<TSequenceFrm>(
                 sequence, true, true, TSequenceFrmContext{cables, set, messages, ShowHelpTopic},
                 nullptr);
         }},
        {"electrodes used", 1010,
         [&] {
             return std::make_unique<TFirstLastNodeFrm>(sequence, emCreate, set, messages, nullptr);
         }},
        {"creation window", 1050,
         [&] { return std::make_unique<TCreateSequenceFrm>(nullptr, sequence, messages); }},
        {"tables", 1050, [&] { return std::make_unique<TEditSequenceFrm>(nullptr, sequence); }},
        {"depth levels", 1100,
         [&] { return std::make_unique<TEditLevelFrm>(nullptr, 0, sequence, messages); }},
        {"configuration", 1200,
         [&] { return std::make_unique<TConfigurationFrm>(TConfiguration{}, [] {}); }},
        {"optimised sequence", 1300,
         [&] {
             // The result callback accepts any sequence and returns an empty string.
             return std::make_unique<TOptimiseFrm>(
                 TOptimiseFrmContext{cables,
                                     sequence,
                                     "Optimised",
                                     {},
                                     messages,
                                     ShowHelpTopic,
                                     [](std::unique_ptr<TSequence>) { return std::string(); }},
                 nullptr);
         }},
    };
    for (const auto& w : windows) {
        // The window is destroyed at the end of each pass, before the next one is made.
        const std::unique_ptr<QWidget> window = w.Make();
        EXPECT_EQ(PageAfterF1(*window), HelpPageOf(w.Topic)) << w.Name;
        // This second check fails any topic whose page is the same as the page for -1, that is, a
        // topic with no page of its own.
        EXPECT_NE(HelpPageOf(w.Topic), HelpPageOf(-1)) << w.Name << ": no page of its own";
    }
}

} // namespace
