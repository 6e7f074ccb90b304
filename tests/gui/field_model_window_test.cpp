/*
 * Tests the field-time and expected-signal figures the main window shows for the shown sequence
 * and for the whole set. It also covers the field-model dialog those figures depend on and the
 * storing of its settings. The fixture replaces the sequence dialog with the `dialog` function and
 * the field-model dialog with `chosenModel`, where an empty value acts as Cancel. AddLine clicks
 * New so that the replacement fills in the new sequence. Expected figures are built with the same
 * library functions the window uses, such as SequenceInjections and FieldTimeText, so the tests
 * check the wiring and formatting rather than hard-coded timings. Settings live in a temporary
 * config folder, so one test can close a window and read them back in a new one.
 */
#include "dialogs/graph_report_frame.h"
#include "gui/settings_fixture.h"
#include "model/expected_signal.h"
#include "model/generation.h"
#include "model/levels.h"
#include "shell/field_model_frm.h"
#include "shell/main_frm.h"
#include "shell/settings_store.h"
#include "support/scripted_messages.h"
#include "support/segments.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A dipole-dipole line of `electrodes` nodes, levels 1-3: 24 quadripoles on
// 12 nodes (9 + 8 + 7).
void MakeLine(TSequence& s, const std::string& name, int electrodes) {
    // One cable with one segment on nodes 1 to `electrodes`, 2.5 m apart, chosen as the sequence's
    // cable set before quadripoles are generated from levels 1 to 3.
    TCable cable("Cable");
    cable.Append(MakeSegment("S1", 1, electrodes, 2.5f));
    s.ChooseCableSet(cable);
    s.ArrayType = atDipoleDipole;
    s.Spacing[0] = 2.5f;
    s.LevelMask[0] = LevelRange(1, 3);
    s.SetTitle(name);
    GenerateQuadripoles(s, false);
}

// The shown label is this prefix followed by the library's text for the sequence's injections on
// the chosen channel count and timing model.
std::string Expected(const TSequence& s, const TFieldModelSettings& settings) {
    return "Field time: " + FieldTimeText(SequenceInjections(s, settings.Channels), settings.Model);
}

// The main window with the sequence dialog and the field-time dialog
// replaced by fakes.
class FieldTimeWindow : public ::testing::Test {
protected:
    std::unique_ptr<TMainFrm> Open() {
        TMainFrmServices services;
        services.Messages = &messages;
        services.UsbDevicePresent = [] { return false; };
        // Whatever `dialog` returns decides whether the window keeps the sequence; the other
        // arguments are ignored.
        services.EditSequence = [this](QWidget*, TSequence& s, bool, bool, const TSequenceSet&) {
            return dialog(s);
        };
        // With no chosen model this acts as Cancel: it returns false and leaves the settings as
        // they were.
        services.EditFieldModel = [this](QWidget*, TFieldModelSettings& settings) {
            if (!chosenModel) return false;
            settings = *chosenModel;
            return true;
        };
        auto window =
            std::make_unique<TMainFrm>(temp / "home", std::vector<std::string>{}, services);
        window->resize(800, 619);
        return window;
    }

    void AddLine(TMainFrm& window, const std::string& name, int electrodes) {
        // The callback is stored before the click, because New calls the EditSequence service,
        // which runs it on the fresh sequence.
        dialog = [name, electrodes](TSequence& s) {
            MakeLine(s, name, electrodes);
            return true;
        };
        window.findChild<QListWidget*>("SequenceListBox")->clearSelection();
        window.findChild<QToolButton*>("NewSeqBtn")->click();
    }

    // A missing label records a failure but returns an empty string, so the test goes on to its
    // later checks.
    static QString Shown(TMainFrm& window, const char* label) {
        const QLabel* found = window.findChild<QLabel*>(label);
        EXPECT_TRUE(found) << label;
        return found ? found->text() : QString();
    }

    TTempFolder temp;
    TSettingsFolder settingsFolder{temp / "config"};
    TScriptedMessages messages;
    std::function<bool(TSequence&)> dialog;
    std::optional<TFieldModelSettings> chosenModel;
};

TEST_F(FieldTimeWindow, ShowsTheShownSequenceAndTheWholeSet) {
    auto window = Open();
    // With no sequence in the set, both field-time labels are empty.
    EXPECT_EQ(Shown(*window, "FieldTimeLbl"), "");
    EXPECT_EQ(Shown(*window, "SetFieldTimeLbl"), "");

    AddLine(*window, "Short", 12);
    const TSequence& first = window->Set().At(0);
    ASSERT_EQ(first.NbQuadripole, 24);
    // 24 × (0.5 + 3 × 2) = 156 s and 24 × (0.5 + 6 × 2) = 300 s
    EXPECT_TRUE(Shown(*window, "FieldTimeLbl").startsWith("Field time: 3-5 min on 1 channel, "));
    EXPECT_EQ(Shown(*window, "FieldTimeLbl").toStdString(), Expected(first, {}));
    // The grouped injection count on 10 channels comes from the library, not a fixed number, so
    // the detail text follows any change in grouping.
    const int grouped = SequenceInjections(first, 10).Grouped;
    EXPECT_EQ(Shown(*window, "FieldTimeDetailLbl").toStdString(),
              "24 injections on 1 channel, " + std::to_string(grouped) +
                  " on 10 channels; model: 0.5 s per injection + 3-6 stacks x 2 s (1000 ms x 2, "
                  "Rho)");
    EXPECT_TRUE(Shown(*window, "SetFieldTimeLbl").startsWith("Field time of the set: 3-5 min"));

    AddLine(*window, "Long", 48);
    const TSequence& second = window->Set().At(1);
    EXPECT_EQ(Shown(*window, "FieldTimeLbl").toStdString(), Expected(second, {}));
    const TFieldTimeModel model;
    const TSequenceInjections a = SequenceInjections(first, 10), b = SequenceInjections(second, 10);
    // The set figure sums the single-channel times and the receiver times of both sequences, then
    // formats them for 10 channels.
    EXPECT_EQ(Shown(*window, "SetFieldTimeLbl").toStdString(),
              "Field time of the set: " +
                  FieldTimeText(SingleChannelTime(a, model) + SingleChannelTime(b, model),
                                ReceiverTime(a, model) + ReceiverTime(b, model), 10));

    // Deleting the shown sequence shows the first; the set is one again.
    window->findChild<QToolButton*>("DeleteSeqBtn")->click();
    EXPECT_EQ(Shown(*window, "FieldTimeLbl").toStdString(), Expected(first, {}));
    EXPECT_TRUE(Shown(*window, "SetFieldTimeLbl").startsWith("Field time of the set: 3-5 min"));
    window->findChild<QToolButton*>("DeleteSeqBtn")->click();
    // After the second delete the set is empty and both labels are blank again.
    EXPECT_EQ(Shown(*window, "FieldTimeLbl"), "");
    EXPECT_EQ(Shown(*window, "SetFieldTimeLbl"), "");
}

TEST_F(FieldTimeWindow, ClicksInTheSetDoNotGroupAgainButAModifiedSequenceIs) {
    auto window = Open();
    AddLine(*window, "One", 24);
    AddLine(*window, "Two", 36);
    // GroupingRuns counts how often the injection cache grouped quadripoles. Switching the shown
    // row four times must not add to it.
    const int groupings = window->InjectionCache().GroupingRuns();
    QListWidget* list = window->findChild<QListWidget*>("SequenceListBox");
    for (int row : {0, 1, 0, 1})
        list->setCurrentRow(row);
    EXPECT_EQ(window->InjectionCache().GroupingRuns(), groupings);

    // Modify to IP with other stacks: the figures follow, the grouping is kept.
    list->setCurrentRow(0);
    // Mode 1 with stacks 1 to 2 changes only timing: the detail reads 4 s per stack for
    // resistivity and IP, and no new grouping runs.
    dialog = [](TSequence& s) {
        s.Mode = 1;
        s.StackMin = 1;
        s.StackMax = 2;
        return true;
    };
    window->findChild<QToolButton*>("ModifySeqBtn")->click();
    EXPECT_EQ(Shown(*window, "FieldTimeLbl").toStdString(), Expected(window->Set().At(0), {}));
    EXPECT_TRUE(Shown(*window, "FieldTimeDetailLbl")
                    .endsWith("1-2 stacks x 4 s (1000 ms x 4, Rho and Ip)"));
    EXPECT_EQ(window->InjectionCache().GroupingRuns(), groupings);

    // New quadripoles are grouped afresh.
    dialog = [](TSequence& s) {
        // Halving NbQuadripole changes the quadripoles, so the cache groups exactly once more.
        s.NbQuadripole /= 2;
        return true;
    };
    window->findChild<QToolButton*>("ModifySeqBtn")->click();
    EXPECT_EQ(window->InjectionCache().GroupingRuns(), groupings + 1);
    EXPECT_EQ(Shown(*window, "FieldTimeLbl").toStdString(), Expected(window->Set().At(0), {}));
}

TEST_F(FieldTimeWindow, TheModelDialogChangesTheFiguresAndIsKeptBetweenRuns) {
    auto window = Open();
    AddLine(*window, "Line", 24);
    EXPECT_EQ(Shown(*window, "SignalLbl").toStdString(),
              SignalSummaryText(SignalSummary(window->Set().At(0), TSiteModel{})));
    // Until the dialog changes the site, the settings report the site as not chosen, and the
    // signal label uses a default TSiteModel.
    EXPECT_FALSE(window->FieldModelSettings().SiteChosen);
    TFieldModelSettings chosen;
    // Aggregate order is overhead, resistivity cycle factor, IP cycle factor, as the read-back
    // checks below confirm.
    chosen.Model = {1.5f, 2.5f, 3};
    chosen.Channels = 4;
    // On 1 ohm m, n = 2 and 3 at a = 2.5 m give 0.53 and 0.21 mV: 20 + 19
    // readings below 1 mV.
    chosen.Site.Resistivity = 1;
    chosen.SiteChosen = true;
    chosenModel = chosen;
    QAction* menu = window->findChild<QAction*>("FieldModel1");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->text(), "Field model...");
    menu->trigger();
    EXPECT_EQ(Shown(*window, "FieldTimeLbl").toStdString(), Expected(window->Set().At(0), chosen));
    EXPECT_TRUE(Shown(*window, "FieldTimeLbl").endsWith(" on 4 channels"));
    EXPECT_TRUE(Shown(*window, "FieldTimeDetailLbl").contains("1.5 s per injection"));
    EXPECT_TRUE(Shown(*window, "SetFieldTimeLbl").endsWith(" on 4 channels"));
    const std::string signal = SignalSummaryText(SignalSummary(window->Set().At(0), chosen.Site));
    EXPECT_TRUE(signal.ends_with("; 39 readings below 10 x the noise floor")) << signal;
    EXPECT_EQ(Shown(*window, "SignalLbl").toStdString(), signal);
    // A second identical 24-quadripole line doubles the set count to 2 × 39 = 78 readings below
    // the floor.
    AddLine(*window, "Other", 24);
    EXPECT_TRUE(
        Shown(*window, "SetSignalLbl").endsWith("; 78 readings below 10 x the noise floor"));

    chosenModel.reset(); // Cancel changes nothing
    menu->trigger();
    EXPECT_TRUE(Shown(*window, "FieldTimeLbl").endsWith(" on 4 channels"));

    // Clearing the modified flag lets FormCloseQuery return true without asking. The second window
    // then reads the stored settings, and the noise floor keeps its 0.1 default because it was
    // never changed.
    window->SetModified(false);
    ASSERT_TRUE(window->FormCloseQuery());
    auto again = Open();
    EXPECT_EQ(again->FieldModelSettings().Channels, 4);
    EXPECT_EQ(again->FieldModelSettings().Model.OverheadSeconds, 1.5f);
    EXPECT_EQ(again->FieldModelSettings().Model.ResistivityCycleFactor, 2.5f);
    EXPECT_EQ(again->FieldModelSettings().Model.IpCycleFactor, 3.0f);
    EXPECT_EQ(again->FieldModelSettings().Site.Resistivity, 1.0f);
    EXPECT_EQ(again->FieldModelSettings().Site.NoiseFloorMv, 0.1f);
    EXPECT_TRUE(again->FieldModelSettings().SiteChosen);
}

// The chart's signal view draws each reading on the site in force: a change
// in the dialog moves the readings at once, and later drawings keep it.
TEST_F(FieldTimeWindow, TheChartsSignalViewFollowsTheSite) {
    auto window = Open();
    AddLine(*window, "Line", 24);
    auto* chart = window->findChild<TGraphReportFrame*>("TGraphReportFrame1");
    auto* views = window->findChild<QComboBox*>("ComboBox1");
    ASSERT_TRUE(chart && views);
    ASSERT_EQ(views->itemText(kSignalView), "Expected signal (mV)");
    // kSignalView selects the expected-signal view; the chart then holds one point per quadripole.
    views->setCurrentIndex(kSignalView);
    const TChartModel before = chart->Model();
    const int readings = window->Set().At(0).NbQuadripole;
    ASSERT_EQ(before.PointCount(), readings);
    EXPECT_EQ(before.Key().Notes.front(), "Ground 100 ohm m, current 100 mA");

    TFieldModelSettings chosen;
    // Resistivity 1000, current 100 mA, noise floor 0.5 mV. Ten times the signal raises Y by 1, so
    // the axis is in decades.
    chosen.Site = {1000, 100, 0.5f, 2}; // ten times the signal
    chosenModel = chosen;
    window->findChild<QAction*>("FieldModel1")->trigger();
    const TChartModel& after = chart->Model();
    ASSERT_EQ(after.PointCount(), readings);
    EXPECT_NEAR(after.Series()[0].Points[0].Y, before.Series()[0].Points[0].Y + 1, 1e-5);
    EXPECT_EQ(after.Key().Notes.front(), "Ground 1000 ohm m, current 100 mA");
    EXPECT_EQ(after.Key().Levels.front().Text, "Noise floor 0.5 mV");

    // The chart moves to the new 12-node line, which has 24 readings, and keeps the 1000 ohm m
    // site chosen before.
    AddLine(*window, "Other", 12);
    EXPECT_EQ(chart->Model().PointCount(), 24);
    EXPECT_EQ(chart->Model().Key().Notes.front(), "Ground 1000 ohm m, current 100 mA");
}

TEST(FieldTimeSettings, StoredValuesOutOfRangeAreNamedAndKeepTheirDefaults) {
    TTempFolder temp;
    TSettingsFolder settingsFolder{temp / "config"};
    const struct {
        const char* key;
        QVariant value;
    } cases[] = {
        {"FieldTimeOverhead", "-1"},  {"FieldTimeResistivityCycle", "0.2"},
        {"FieldTimeIpCycle", "fast"}, {"FieldTimeChannels", 11},
        {"SiteResistivity", "0"},     {"SiteNoiseFloor", "quiet"},
        {"SiteRelativeError", "101"},
    };
    // Each case stores one bad value and reads the settings back. The problem text must name the
    // key, and the checked fields must keep their defaults of 10 channels, 0.5 s overhead and 4.0
    // IP factor. The key is then removed so the next case sees only its own bad value.
    for (const auto& c : cases) {
        TSettingsFolder::Store(c.key, c.value);
        TMainSettings settings;
        const std::string problem = ReadMainSettings(settings);
        EXPECT_NE(problem.find(c.key), std::string::npos) << problem;
        EXPECT_EQ(settings.FieldModel.Channels, 10) << c.key;
        EXPECT_EQ(settings.FieldModel.Model.OverheadSeconds, 0.5f) << c.key;
        EXPECT_EQ(settings.FieldModel.Model.IpCycleFactor, 4.0f) << c.key;
        QSettings("Kelm Instruments", "OrdanixII")
            .remove(QString("Vortan/Initialisation/OrdanixII/") + c.key);
    }
}

TEST(FieldTimeFrm, ShowsTheValuesInForceKeepsThemInRangeAndResets) {
    TFieldModelSettings inForce;
    inForce.Model = {0.25f, 2.2f, 4.4f};
    inForce.Channels = 6;
    TFieldModelFrm dialog(inForce);
    auto* overhead = dialog.findChild<QDoubleSpinBox*>("OverheadEdt");
    auto* rho = dialog.findChild<QDoubleSpinBox*>("ResistivityCycleEdt");
    auto* ip = dialog.findChild<QDoubleSpinBox*>("IpCycleEdt");
    auto* channels = dialog.findChild<QSpinBox*>("ChannelsEdt");
    ASSERT_TRUE(overhead && rho && ip && channels);
    // The spin boxes show their unit suffix ("s", "mV", "mA") where they have one; the resistivity
    // cycle factor has none.
    EXPECT_EQ(overhead->text(), "0.25 s");
    EXPECT_EQ(rho->text(), "2.2");
    EXPECT_EQ(channels->value(), 6);
    EXPECT_EQ(dialog.Choice().Model.IpCycleFactor, 4.4f);

    // Values outside the boxes' ranges are clamped: 100 s to 60, factor 0 to 1.0, 1 channel to 2.
    // The result still passes FieldTimeModelProblem.
    overhead->setValue(100); // beyond the model's range
    rho->setValue(0);
    channels->setValue(1);
    const TFieldModelSettings choice = dialog.Choice();
    EXPECT_EQ(FieldTimeModelProblem(choice.Model), "");
    EXPECT_EQ(choice.Model.OverheadSeconds, 60.0f);
    EXPECT_EQ(choice.Model.ResistivityCycleFactor, 1.0f);
    EXPECT_EQ(choice.Channels, 2);

    // The defaults button resets to 0.5 s, factor 2.0, factor 4.0 and 10 channels, whatever was in
    // force before.
    dialog.findChild<QPushButton*>("DefaultsBtn")->click();
    const TFieldModelSettings defaults = dialog.Choice();
    EXPECT_EQ(defaults.Model.OverheadSeconds, 0.5f);
    EXPECT_EQ(defaults.Model.ResistivityCycleFactor, 2.0f);
    EXPECT_EQ(defaults.Model.IpCycleFactor, 4.0f);
    EXPECT_EQ(defaults.Channels, 10);
}

TEST(FieldModelFrm, EditsTheSiteAndMarksItChosenOnlyWhenChanged) {
    TFieldModelSettings inForce;
    // Resistivity 30 ohm m, current 250 mA and noise floor 0.05 mV, as the shown texts confirm.
    inForce.Site = {30, 250, 0.05f, 3};
    TFieldModelFrm dialog(inForce);
    auto* floor = dialog.findChild<QDoubleSpinBox*>("NoiseFloorEdt");
    auto* current = dialog.findChild<QDoubleSpinBox*>("CurrentEdt");
    ASSERT_TRUE(floor && current);
    EXPECT_EQ(floor->text(), "0.05 mV");
    EXPECT_EQ(current->text(), "250 mA");
    EXPECT_EQ(dialog.Choice().Site.Resistivity, 30.0f);
    EXPECT_FALSE(dialog.Choice().SiteChosen); // passing through is not choosing

    // A floor of 0 is clamped to 0.001 mV. Editing the fields marks the site chosen, whereas
    // passing the in-force site through unchanged does not.
    floor->setValue(0); // below the site's range
    current->setValue(500);
    const TFieldModelSettings choice = dialog.Choice();
    EXPECT_EQ(SiteModelProblem(choice.Site), "");
    EXPECT_EQ(choice.Site.NoiseFloorMv, 0.001f);
    EXPECT_EQ(choice.Site.CurrentMa, 500.0f);
    EXPECT_TRUE(choice.SiteChosen);
}

} // namespace
