#pragma once

#include "cable/cable_files.h"
#include "common/ui/wait_for.h"
#include "gui/settings_fixture.h"
#include "model/generation.h"
#include "model/levels.h"
#include "shell/main_frm.h"
#include "shell/optimise_frm.h"
#include "support/grid_sequence.h"
#include "support/scripted_messages.h"
#include "support/segments.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The main window whose Optimise button opens the real design dialog, and
// the helpers that drive it.
namespace optimise_fixture {

inline constexpr int kRunMs = 120000; // a run that never ends fails instead of hanging

inline TCable LineCable(const char* name, int nodes, float spacing) {
    TCable cable(name);
    cable.Append(MakeSegment("S1", 1, nodes, spacing));
    return cable;
}

// A dipole-dipole line on its own cable set, which the cable folder lacks.
inline void MakeLine(TSequence& s, const std::string& name) {
    s.ChooseCableSet(LineCable("Cable12", 12, 2.5f));
    s.ArrayType = atDipoleDipole;
    s.Spacing[0] = 2.5f;
    s.LevelMask[0] = LevelRange(1, 3);
    s.SetTitle(name);
    GenerateQuadripoles(s, false);
}

template <typename T = QWidget> T* Find(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(name);
    EXPECT_TRUE(found) << name;
    return found;
}

inline QString Shown(QWidget& parent, const char* label) {
    return Find<QLabel>(parent, label)->text();
}

inline void ChooseGrid(TOptimiseFrm& frm, int lines, int perLine, const char* lineSpacing,
                       bool snake) {
    Find<QRadioButton>(frm, "GridRd")->setChecked(true);
    Find<QSpinBox>(frm, "LinesUD")->setValue(lines);
    Find<QSpinBox>(frm, "PerLineUD")->setValue(perLine);
    Find<QLineEdit>(frm, "LineSpacingTxt")->setText(lineSpacing);
    Find<QCheckBox>(frm, "SnakeChk")->setChecked(snake);
}

inline bool RowShown(TOptimiseFrm& frm, const char* name) {
    return Find<QWidget>(frm, name)->isVisibleTo(&frm);
}

// The main window whose Optimise button opens the real dialog, driven by
// the test's script instead of a modal loop.
class OptimiseWindow : public ::testing::Test {
protected:
    std::unique_ptr<TMainFrm> Open() {
        TMainFrmServices services;
        services.Messages = &messages;
        services.UsbDevicePresent = [] { return false; };
        services.ShowHelpTopic = [this](QWidget*, int topic) { topics.push_back(topic); };
        services.EditSequence = [this](QWidget*, TSequence& s, bool, bool, const TSequenceSet&) {
            edited.push_back(s.Title());
            return dialog(s);
        };
        services.EditFieldModel = [this](QWidget*, TFieldModelSettings& settings) {
            settings = fieldModel;
            return true;
        };
        services.Optimise = [this](QWidget* parent, TOptimiseFrmContext context) {
            TOptimiseFrm frm(std::move(context), parent);
            frm.show();
            script(frm);
        };
        auto window =
            std::make_unique<TMainFrm>(temp / "home", std::vector<std::string>{}, services);
        window->resize(800, 619);
        return window;
    }

    // A window whose set holds the dipole-dipole line, selected.
    std::unique_ptr<TMainFrm> OpenOnLine() {
        auto window = Open();
        dialog = [](TSequence& s) {
            MakeLine(s, "Line");
            return true;
        };
        Find<QToolButton>(*window, "NewSeqBtn")->click();
        return window;
    }

    // A window whose set holds a grid of 3 lines of 5 nodes 1 m apart, the
    // lines 2.5 m apart and laid as a snake, selected.
    std::unique_ptr<TMainFrm> OpenOnGrid() {
        auto window = Open();
        dialog = [](TSequence& s) {
            s = *grid_fixture::MakeGrid("Grid");
            return true;
        };
        Find<QToolButton>(*window, "NewSeqBtn")->click();
        return window;
    }

    // The site stored as the user's own in the Field model dialog.
    void ChooseSite(TMainFrm& window, const TSiteModel& site) {
        fieldModel.Site = site;
        fieldModel.SiteChosen = true;
        Find<QAction>(window, "FieldModel1")->trigger();
    }

    void WriteCable(const TCable& cable) {
        ASSERT_TRUE(WriteCableFile(temp / "home" / "Cable" / (cable.Name() + ".cbl"), cable));
    }

    static void Run(TOptimiseFrm& frm) {
        Find<QPushButton>(frm, "OptimiseBtn")->click();
        ASSERT_TRUE(frm.Running());
        ASSERT_TRUE(WaitFor([&] { return !frm.Running(); }, kRunMs));
    }

    TTempFolder temp;
    TSettingsFolder settingsFolder{temp / "config"};
    TScriptedMessages messages;
    std::function<bool(TSequence&)> dialog = [](TSequence&) { return true; };
    std::vector<std::string> edited;
    std::vector<int> topics;
    std::function<void(TOptimiseFrm&)> script = [](TOptimiseFrm&) {};
    TFieldModelSettings fieldModel;
};

} // namespace optimise_fixture
