// Draws the sequence maker's windows on the sample survey: the main window,
// the sequence dialog, a pseudo-section, the optimised sequence dialog and
// the plan view of a grid.
#include "cable/cable_files.h"
#include "chart/chart_texts.h"
#include "chart/draw_chart.h"
#include "dialogs/chart_image.h"
#include "dialogs/sequence_frm.h"
#include "picture_shot.h"
#include "sample_set.h"
#include "shell/main_frm.h"
#include "shell/optimise_frm.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <deque>
#include <iostream>

namespace fs = std::filesystem;

namespace {

const QSize kMainWindowSize{1000, 720};
// The dialogs at their layout's own height: no empty band under the controls.
const QSize kOptimiseDialogSize{600, 0};
const QSize kSequenceDialogSize{0, 0};
const QSize kPseudoSectionSize{1000, 560};
// A grid 23 m by 6 m, drawn to scale at a page's width.
const QSize kPlanViewSize{1000, 420};
// A design of a few hundred readings takes seconds; far more means it hangs.
constexpr int kDesignMs = 120000;

// The sample sequences, each made as the New button makes it, and the design
// of the first one run in the real dialog, which is drawn once finished.
class TPictureSession {
public:
    TPictureSession(const fs::path& home, const fs::path& pictures)
        : pictures_(pictures), window_(home, {}, Services()) {}

    bool Run() {
        if (!window_.Ready()) return false;
        if (!WriteCableFile(window_.Folders().Cable / (SampleCable().Name() + ".cbl"),
                            SampleCable()))
            return Fail("the sample cable set could not be written");
        // Shown first, so that the dialogs open over a laid out window.
        window_.resize(kMainWindowSize);
        window_.show();
        for (auto make : {SampleDipoleDipole, SampleWennerSchlumberger}) {
            pending_.push_back(make());
            if (!Click("NewSeqBtn")) return false;
        }
        window_.SequenceListBoxClick(0);
        if (!Click("OptimiseBtn")) return false;
        if (!designed_) return Fail("the optimised design was not made");
        window_.SequenceListBoxClick(0);
        return saved_ && SavePicture(window_, kMainWindowSize, pictures_ / "main-window.png") &&
               SaveSequenceDialog() && SavePseudoSection() && SavePlanView();
    }

    int Told() const { return messages_.Told(); }

private:
    TMainFrmServices Services() {
        TMainFrmServices services;
        services.Messages = &messages_;
        services.UsbDevicePresent = [] { return false; };
        services.ShowHelpTopic = [](QWidget*, int) {};
        services.EditSequence = [this](QWidget*, TSequence& s, bool, bool, const TSequenceSet&) {
            if (pending_.empty()) return false;
            s = *pending_.front();
            pending_.pop_front();
            return true;
        };
        services.Optimise = [this](QWidget* parent, TOptimiseFrmContext context) {
            TOptimiseFrm frm(std::move(context), parent);
            frm.show();
            frm.findChild<QSpinBox*>("ReadingsUD")->setValue(kSampleDesignReadings);
            frm.OptimiseBtnClick();
            designed_ =
                WaitFor([&] { return !frm.Running(); }, kDesignMs) && window_.Set().Count() == 3;
            saved_ = designed_ &&
                     SavePicture(frm, kOptimiseDialogSize, pictures_ / "optimise-dialog.png");
        };
        return services;
    }

    bool SaveSequenceDialog() {
        auto record = std::make_unique<TSequence>(window_.Set().At(0));
        TSequenceFrm frm(*record, false, true,
                         {window_.Folders().Cable, window_.Set(), messages_, {}}, &window_);
        return SavePicture(frm, kSequenceDialogSize, pictures_ / "sequence-dialog.png");
    }

    // Drawn as the command line's plot draws it, at the size of a page's width.
    bool SavePseudoSection() {
        const TSequence& s = window_.Set().At(2);
        if (s.ArrayType != atOptimised) return Fail("the third sequence is not the design");
        return SaveChart(s, {}, "pseudo-section.png", kPseudoSectionSize);
    }

    bool SavePlanView() {
        return SaveChart(*SampleGrid(), {kPlanView, 0, {}}, "grid-plan-view.png", kPlanViewSize);
    }

    bool SaveChart(const TSequence& s, const TChartChoice& choice, const char* name, QSize size) {
        const TChartModel chart = DrawChart(s, ChartOfferOf(s), choice, TSiteModel{}, messages_);
        const fs::path file = pictures_ / name;
        const TFileStatus written = SaveChartImage(chart, FullWindow(chart.Bounds()), file, size);
        if (!written) return Fail(written.Error());
        std::cout << "Written " << file.string() << "\n";
        return true;
    }

    bool Click(const char* button) {
        auto* found = window_.findChild<QToolButton*>(button);
        if (!found) return Fail(std::string("the main window has no ") + button);
        found->click();
        return true;
    }

    static bool Fail(const std::string& why) {
        std::cerr << "ordanix-pictures: " << why << "\n";
        return false;
    }

    fs::path pictures_;
    TPictureMessages messages_;
    std::deque<std::unique_ptr<TSequence>> pending_;
    bool designed_ = false;
    bool saved_ = false;
    TMainFrm window_;
};

} // namespace

int main(int argc, char** argv) {
    UseOffscreenPlatform();
    QApplication application(argc, argv);
    QApplication::setApplicationName("OrdanixII");
    QApplication::setOrganizationName("Kelm Instruments");
    const fs::path pictures = PictureFolder(argc, argv);
    if (pictures.empty()) return 2;
    QTemporaryDir work;
    if (!work.isValid()) return 1;
    const fs::path workFolder = work.path().toStdString();
    FixLook(workFolder / "settings");
    fs::create_directories(pictures);
    TPictureSession session(workFolder / "home", pictures);
    const bool done = session.Run();
    if (session.Told() > 0) std::cerr << "ordanix-pictures: the windows said something\n";
    return done && session.Told() == 0 ? 0 : 1;
}
