#include "common/ui/qt_text.h"
#include "gui/optimise_fixture.h"
#include "planning/design_noise.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <cstring>
#include <gtest/gtest.h>

using namespace optimise_fixture;

namespace {

// A floor under which the line's deeper readings are weak: those with |K|
// above 2000 m, 800 a at 2.5 m.
const TSiteModel kNoisySite{100, 100, 0.5f, 2};

QDoubleSpinBox* SiteBox(TOptimiseFrm& frm, const char* name) {
    return Find<QDoubleSpinBox>(frm, name);
}

QCheckBox* WeighNoise(TOptimiseFrm& frm) {
    return Find<QCheckBox>(frm, "WeighNoiseChk");
}

// As a person types, key by key (Enter would start a design).
void Type(QDoubleSpinBox* box, const QString& text) {
    box->selectAll();
    auto* edit = box->findChild<QLineEdit*>();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// The dialog starts from the site of the Field model dialog and weighs the
// noise once the user has stored a site of their own; the weight it says
// follows the site and the spacing a. A site typed in the dialog is for
// its designs only.
TEST_F(OptimiseWindow, TheSiteAndItsWeightComeFromTheFieldModel) {
    auto window = OpenOnLine();
    script = [&](TOptimiseFrm& frm) {
        EXPECT_FALSE(WeighNoise(frm)->isChecked());
        EXPECT_FALSE(Find<QLabel>(frm, "NoiseLbl")->isEnabled());
        EXPECT_EQ(float(SiteBox(frm, "NoiseFloorEdt")->value()), TSiteModel{}.NoiseFloorMv);
        EXPECT_EQ(Shown(frm, "NoiseLbl"), Text(NoiseWeightNote(NoiseWeightK({}, 2.5))));
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();

    const TSiteModel stored{35, 420, 0.3f, 1.5f};
    ChooseSite(*window, stored);
    script = [&](TOptimiseFrm& frm) {
        EXPECT_TRUE(WeighNoise(frm)->isChecked());
        EXPECT_TRUE(Find<QLabel>(frm, "NoiseLbl")->isEnabled());
        for (const auto& [name, value] : {std::pair{"ResistivityEdt", stored.Resistivity},
                                          {"CurrentEdt", stored.CurrentMa},
                                          {"NoiseFloorEdt", stored.NoiseFloorMv},
                                          {"RelativeErrorEdt", stored.RelativeErrorPercent}})
            EXPECT_EQ(float(SiteBox(frm, name)->value()), value) << name;
        EXPECT_EQ(Shown(frm, "NoiseLbl"), Text(NoiseWeightNote(NoiseWeightK(stored, 2.5))));
        Find<QLineEdit>(frm, "SpacingTxt")->setText("5");
        EXPECT_EQ(Shown(frm, "NoiseLbl"), Text(NoiseWeightNote(NoiseWeightK(stored, 5))));
        SiteBox(frm, "NoiseFloorEdt")->setValue(2);
        TSiteModel typed = stored;
        typed.NoiseFloorMv = 2;
        EXPECT_EQ(Shown(frm, "NoiseLbl"), Text(NoiseWeightNote(NoiseWeightK(typed, 5))));
        WeighNoise(frm)->setChecked(false);
        EXPECT_FALSE(Find<QLabel>(frm, "NoiseLbl")->isEnabled());
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();

    script = [&](TOptimiseFrm& frm) {
        EXPECT_EQ(float(SiteBox(frm, "NoiseFloorEdt")->value()), stored.NoiseFloorMv);
        EXPECT_TRUE(WeighNoise(frm)->isChecked());
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();
}

// No site holds what is out of these ranges, and no box lets it in: typed
// or set, each value stays within its range.
TEST_F(OptimiseWindow, ASiteValueOutOfItsRangeCannotBeEntered) {
    const char* names[] = {"ResistivityEdt", "CurrentEdt", "NoiseFloorEdt", "RelativeErrorEdt"};
    static_assert(std::size(names) == std::size(kSiteRanges));
    auto window = OpenOnLine();
    script = [&](TOptimiseFrm& frm) {
        for (std::size_t i = 0; i < std::size(names); ++i) {
            SCOPED_TRACE(names[i]);
            QDoubleSpinBox* box = SiteBox(frm, names[i]);
            const TSiteRange& range = kSiteRanges[i];
            for (const char* typed : {"0", "-1", "1000000"}) {
                Type(box, typed);
                EXPECT_GE(float(box->value()), range.Low) << typed;
                EXPECT_LE(float(box->value()), range.High) << typed;
            }
            // Typing itself reaches the box.
            const float half = range.High / 2;
            Type(box, QString::number(half));
            EXPECT_EQ(float(box->value()), half);
            box->setValue(range.High * 10);
            EXPECT_EQ(float(box->value()), range.High);
            box->setValue(0);
            EXPECT_EQ(float(box->value()), range.Low);
        }
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();
}

// What each run joins is the design of its own weight, byte for byte; the
// result says its readings below 10 x the floor, and for a weighted design
// those of the design of the same size without the weight, each laid on
// the line and counted on the site of the run.
TEST_F(OptimiseWindow, AWeightedDesignCountsItsWeakReadingsBesideTheUnweightedOnes) {
    const struct {
        const char* Name;
        float NoiseFloor;
        int Added;
        bool Weigh;
    } runs[] = {
        {"weighted", kNoisySite.NoiseFloorMv, 10, true},
        // The design without the weight is the last run's, counted anew.
        {"another floor", 2, 10, true},
        {"another size", 2, 14, true},
        {"not weighted", 2, 14, false},
    };
    auto window = OpenOnLine();
    ChooseSite(*window, kNoisySite);
    const int base = BaseCount(12, {});
    std::vector<QString> results;
    script = [&](TOptimiseFrm& frm) {
        for (const auto& run : runs) {
            SiteBox(frm, "NoiseFloorEdt")->setValue(run.NoiseFloor);
            Find<QSpinBox>(frm, "ReadingsUD")->setValue(base + run.Added);
            WeighNoise(frm)->setChecked(run.Weigh);
            Run(frm);
            EXPECT_TRUE(Shown(frm, "StatusLbl")
                            .endsWith("joined the set: " + QString::number(base + run.Added) +
                                      " readings on 12 electrodes."))
                << run.Name << ": " << Shown(frm, "StatusLbl").toStdString();
            results.push_back(Shown(frm, "ResultLbl"));
        }
        frm.reject();
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();

    ASSERT_EQ(window->Set().Count(), 1 + int(std::size(runs)));
    const TDesignLine line{1, 12, 2.5f};
    auto record = std::make_unique<TSequence>(window->Set().At(0));
    record->ClearQuadripoles();
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        const auto& run = runs[i];
        SCOPED_TRACE(run.Name);
        TSiteModel site = kNoisySite;
        site.NoiseFloorMv = run.NoiseFloor;
        TDesignOptions options;
        options.Target = base + run.Added;
        const std::vector<TDesignQuadripole> unweighted = Design(12, options).Quadripoles;
        if (run.Weigh) options.KNoise = NoiseWeightK(site, 2.5);
        auto expected = std::make_unique<TSequence>(*record);
        expected->SetTitle(window->Set().At(1 + i).Title());
        ASSERT_EQ(LayDesignOnCable(line, Design(12, options).Quadripoles, *expected), "");
        const TSequence& joined = window->Set().At(1 + i);
        EXPECT_EQ(std::memcmp(&joined, expected.get(), sizeof(TSequence)), 0);

        const TSignalSummary own = SignalSummary(joined, site);
        const std::optional<TSignalSummary> without =
            LaidDesignSignals(line, unweighted, *record, site);
        ASSERT_TRUE(without);
        ASSERT_GT(without->BelowTenFloors, 0); // the site tells the designs apart
        const std::string weak = run.Weigh
                                     ? WeakReadingsText(own, TUnweightedDesign::Made, *without)
                                     : WeakReadingsText(own);
        EXPECT_TRUE(results[i].endsWith(" " + Text(weak))) << results[i].toStdString();
    }
}

// Cancel, or closing the dialog, while the design without the weight is
// made stops only that: the weighted design stays in the set.
TEST_F(OptimiseWindow, StoppingTheComparisonKeepsTheWeightedDesign) {
    auto window = Open();
    WriteCable(LineCable("Line24", 24, 1.0f));
    ChooseSite(*window, kNoisySite);
    const auto comparing = [](TOptimiseFrm& frm) {
        return WaitFor(
            [&] {
                return Shown(frm, "StatusLbl").contains("Without the noise weight, to compare");
            },
            kRunMs);
    };
    script = [&](TOptimiseFrm& frm) {
        Find<QSpinBox>(frm, "ReadingsUD")->setValue(BaseCount(24, {}) + 150);
        Find<QPushButton>(frm, "OptimiseBtn")->click();
        ASSERT_TRUE(comparing(frm));
        EXPECT_TRUE(Shown(frm, "ResultLbl")
                        .endsWith("; the design without the noise weight, to compare, follows."));
        Find<QPushButton>(frm, "CancelBtn")->click();
        ASSERT_TRUE(WaitFor([&] { return !frm.Running(); }, kRunMs));
        EXPECT_TRUE(Shown(frm, "StatusLbl")
                        .startsWith("Optimised joined the set: " +
                                    QString::number(BaseCount(24, {}) + 150) + " readings"));
        EXPECT_TRUE(Shown(frm, "StatusLbl")
                        .endsWith(" The design without the noise weight was cancelled."));
        EXPECT_TRUE(
            Shown(frm, "ResultLbl").endsWith(" (no design without the noise weight to compare)."));
        EXPECT_TRUE(Find<QPushButton>(frm, "OptimiseBtn")->isVisibleTo(&frm));

        Find<QPushButton>(frm, "OptimiseBtn")->click();
        ASSERT_TRUE(comparing(frm));
        frm.reject();
        ASSERT_TRUE(WaitFor([&] { return !frm.isVisible(); }, kRunMs));
    };
    Find<QToolButton>(*window, "OptimiseBtn")->click();
    EXPECT_EQ(window->Set().Count(), 2);
}

} // namespace
