#include "cable/cable_files.h"
#include "common/ui/wait_for.h"
#include "design/design_budget.h"
#include "dialogs/graph_report_frame.h"
#include "gui/settings_fixture.h"
#include "model/generation.h"
#include "model/levels.h"
#include "planning/design_injections.h"
#include "planning/design_sequence.h"
#include "planning/sequence_field_time.h"
#include "shell/main_frm.h"
#include "shell/optimise_frm.h"
#include "support/scripted_messages.h"
#include "support/segments.h"
#include "support/temp_folder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr int kRunMs = 120000; // a run that never ends fails instead of hanging

TCable LineCable(const char* name, int nodes, float spacing) {
    TCable cable(name);
    cable.Append(MakeSegment("S1", 1, nodes, spacing));
    return cable;
}

// A dipole-dipole line on its own cable set, which the cable folder lacks.
void MakeLine(TSequence& s, const std::string& name) {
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

QString Shown(QWidget& parent, const char* label) {
    return Find<QLabel>(parent, label)->text();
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
};

// What joins the set is byte for byte the design laid on the line the
// dialog showed, sized by readings or by a time in the field; it is drawn
// and compared with dipole-dipole.
TEST_F(OptimiseWindow, ADesignJoinsTheSetAsMadeOnTheSelectedLine) {
    const struct {
        const char* Name;
        bool Budget;
        int Minutes, Channels;
    } cases[] = {{"readings", false, 0, 0}, {"time in the field", true, 5, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto window = OpenOnLine();
        auto expected = std::make_unique<TSequence>(window->Set().At(0));
        TDesignOptions options;
        QString result;
        script = [&](TOptimiseFrm& frm) {
            // The selected sequence's line, on its own cable set.
            EXPECT_EQ(Find<QComboBox>(frm, "CableLst")->currentText(), "Cable12");
            EXPECT_EQ(Find<QSpinBox>(frm, "FirstElectrodeUD")->value(), 1);
            EXPECT_EQ(Find<QSpinBox>(frm, "ElectrodesUD")->value(), 12);
            EXPECT_EQ(Find<QLineEdit>(frm, "SpacingTxt")->text(), "2.5");
            EXPECT_EQ(Find<QSpinBox>(frm, "ReadingsUD")->value(), 2 * BaseCount(12, {}));
            if (c.Budget) {
                Find<QRadioButton>(frm, "BudgetRd")->setChecked(true);
                Find<QSpinBox>(frm, "MinutesUD")->setValue(c.Minutes);
                Find<QSpinBox>(frm, "ChannelsUD")->setValue(c.Channels);
                TFieldTimeModel model;
                SpendBudget(BudgetFor(c.Minutes, c.Channels, AcquisitionOf(*expected), model),
                            c.Channels,
                            DesignInjectionCounter({1, 12, 2.5f}, *expected, c.Channels), options);
            } else {
                Find<QSpinBox>(frm, "ReadingsUD")->setValue(BaseCount(12, {}) + 25);
                options.Target = BaseCount(12, {}) + 25;
            }
            Run(frm);
            EXPECT_TRUE(Shown(frm, "StatusLbl").startsWith("Optimised joined the set"))
                << Shown(frm, "StatusLbl").toStdString();
            result = Shown(frm, "ResultLbl");
            EXPECT_TRUE(result.contains("for dipole-dipole of the same count"));
            Find<QPushButton>(frm, "CloseBtn")->click();
        };
        Find<QToolButton>(*window, "OptimiseBtn")->click();

        ASSERT_EQ(window->Set().Count(), 2);
        const TSequence& joined = window->Set().At(1);
        expected->ClearQuadripoles();
        expected->SetTitle("Optimised");
        ASSERT_EQ(LayDesignOnCable({1, 12, 2.5f}, Design(12, options).Quadripoles, *expected), "");
        EXPECT_EQ(std::memcmp(&joined, expected.get(), sizeof(TSequence)), 0);
        if (c.Budget) {
            // The field time the main window shows fits the time asked.
            const int injections = SequenceInjections(joined, c.Channels).Grouped;
            EXPECT_LE(injections, options.InjectionBudget);
            EXPECT_TRUE(result.contains(
                QString("It takes %1 injections on %2 channels").arg(injections).arg(c.Channels)))
                << result.toStdString();
        }
        EXPECT_EQ(Shown(*window, "SequenceNameLbl"), "Optimised");
        EXPECT_EQ(Find<TGraphReportFrame>(*window, "TGraphReportFrame1")->Model().PointCount(),
                  joined.NbQuadripole);
        EXPECT_TRUE(window->Set().Modified);

        // A new sequence does not start from a design: it has no array
        // settings.
        Find<QToolButton>(*window, "NewSeqBtn")->click();
        EXPECT_EQ(edited.back(), "NoName");
    }
}

// The window is live while the design runs: the bar moves, Cancel stops it
// and leaves the set as it was, and the dialog can run again.
TEST_F(OptimiseWindow, CancelStopsTheRunAndLeavesTheSet) {
    auto window = Open();
    WriteCable(LineCable("Line32", 32, 5.0f));
    script = [&](TOptimiseFrm& frm) {
        EXPECT_EQ(Find<QComboBox>(frm, "CableLst")->currentText(), "Line32");
        EXPECT_EQ(Find<QSpinBox>(frm, "ElectrodesUD")->value(), 32);
        Find<QSpinBox>(frm, "ReadingsUD")->setValue(kMaxQuadripoles);
        Find<QPushButton>(frm, "OptimiseBtn")->click();
        ASSERT_TRUE(frm.Running());
        EXPECT_FALSE(Find<QWidget>(frm, "LineGB")->isEnabled());
        ASSERT_TRUE(
            WaitFor([&] { return Find<QProgressBar>(frm, "ProgressBar")->value() > 0; }, kRunMs));
        Find<QPushButton>(frm, "CancelBtn")->click();
        ASSERT_TRUE(WaitFor([&] { return !frm.Running(); }, kRunMs));
        EXPECT_EQ(Shown(frm, "StatusLbl"), "Cancelled: the set is as it was.");
        EXPECT_TRUE(Find<QWidget>(frm, "LineGB")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(frm, "OptimiseBtn")->isVisibleTo(&frm));
        EXPECT_FALSE(Find<QPushButton>(frm, "CancelBtn")->isVisibleTo(&frm));

        // Closed while running: the run stops first, then the dialog goes.
        Find<QPushButton>(frm, "OptimiseBtn")->click();
        frm.reject();
        EXPECT_TRUE(frm.isVisible());
        ASSERT_TRUE(WaitFor([&] { return !frm.isVisible(); }, kRunMs));
        EXPECT_FALSE(frm.Running());
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();
    EXPECT_EQ(window->Set().Count(), 0);
    EXPECT_FALSE(window->Set().Modified);
}

// What the controls cannot make is said where it is typed, and Optimise
// waits until it is mended.
TEST_F(OptimiseWindow, ALineOrBudgetThatCannotBeDesignedSaysWhy) {
    auto window = Open();
    script = [&](TOptimiseFrm& frm) { // an empty cable folder
        EXPECT_EQ(Shown(frm, "LineLbl"), "Choose a cable set; Cable > New makes one.");
        EXPECT_FALSE(Find<QPushButton>(frm, "OptimiseBtn")->isEnabled());
        Find<QPushButton>(frm, "HelpBtn")->click();
        EXPECT_EQ(topics, std::vector<int>{kOptimiseHelpTopic});
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();

    WriteCable(LineCable("Long", 40, 2.0f));
    WriteCable(LineCable("Short", 6, 2.0f));
    script = [&](TOptimiseFrm& frm) {
        auto* optimise = Find<QPushButton>(frm, "OptimiseBtn");
        auto* electrodes = Find<QSpinBox>(frm, "ElectrodesUD");
        auto* spacing = Find<QLineEdit>(frm, "SpacingTxt");
        EXPECT_EQ(electrodes->value(), 40);
        EXPECT_TRUE(optimise->isEnabled());

        spacing->setText("4"); // every second node: 20 electrodes
        EXPECT_EQ(electrodes->maximum(), 20);
        EXPECT_EQ(electrodes->value(), 20);
        EXPECT_TRUE(Shown(frm, "LineLbl").contains("20 electrodes of the 20"));
        spacing->setText("x");
        EXPECT_FALSE(optimise->isEnabled());
        EXPECT_TRUE(Shown(frm, "LineLbl").startsWith("Type the electrode spacing"));
        spacing->setText("4");
        EXPECT_TRUE(optimise->isEnabled());

        Find<QComboBox>(frm, "CableLst")->setCurrentText("Short");
        EXPECT_EQ(spacing->text(), "2");
        EXPECT_EQ(electrodes->maximum(), 6);
        spacing->setText("3"); // nodes 1 to 6 hold no 4 electrodes 3 m apart
        EXPECT_FALSE(optimise->isEnabled());
        EXPECT_TRUE(Shown(frm, "LineLbl").startsWith("No design on this line: the cable set holds"))
            << Shown(frm, "LineLbl").toStdString();
        spacing->setText("2");

        Find<QRadioButton>(frm, "BudgetRd")->setChecked(true);
        Find<QSpinBox>(frm, "ChannelsUD")->setValue(1);
        Find<QSpinBox>(frm, "MinutesUD")->setValue(1); // 4 injections: no more than the base
        EXPECT_FALSE(optimise->isEnabled());
        EXPECT_TRUE(Shown(frm, "SizeLbl").contains("1 min give 4 injections and up to 4 readings"))
            << Shown(frm, "SizeLbl").toStdString();
        EXPECT_TRUE(Shown(frm, "SizeLbl").contains("Give more time"));
        Find<QSpinBox>(frm, "MinutesUD")->setValue(10);
        EXPECT_TRUE(optimise->isEnabled());
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();
    EXPECT_EQ(window->Set().Count(), 0);
}

} // namespace
