// The set window of the main window: the list of the set's sequences with
// its buttons, the shown sequence and its chart, and the set file commands.
// The rules (unique names, the set's files) are TSequenceSet's.
#include "common/numbers.h"
#include "common/ui/qt_text.h"
#include "dialogs/edit_sequence_frm.h"
#include "dialogs/graph_report_frame.h"
#include "model/three_d_texts.h"
#include "planning/reciprocal.h"
#include "shell/main_frm.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace fs = std::filesystem;

namespace {

const char* const kSelectAValidSequence = "Select a valid sequence";

// The hourglass while the set's files are read or written.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// The spacing as typed (the shortest text of the stored float) with the
// user's own decimal separator.
QString SpacingText(float spacing) {
    return Text(ShortestDecimal(spacing)).replace('.', QLocale().decimalPoint());
}

fs::path AbsoluteForm(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

// Where the set is: from the data's sequence folder when it lies inside, else
// the whole path, which says more than "." or a climb of "..". Always from
// that one folder, whichever folder the choosers start in (a command-line
// argument moves them), so the same set is named alike however it was opened.
QString FolderCaption(const fs::path& folder, const fs::path& sequenceFolder) {
    const fs::path relative = AbsoluteForm(folder).lexically_relative(AbsoluteForm(sequenceFolder));
    const bool inside = !relative.empty() && *relative.begin() != "." && *relative.begin() != "..";
    return Text((inside ? relative : AbsoluteForm(folder)).string());
}

std::vector<std::string> CommentLines(const QString& text) {
    std::vector<std::string> lines;
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

QString CommentText(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines)
        text.append(Text(line));
    return text.join('\n');
}

} // namespace

void TMainFrm::ConnectSetCommands() {
    connect(NewSeqBtn, &QToolButton::clicked, this, [this] { NewSeqBtnClick(); });
    connect(ImportSeqBtn, &QToolButton::clicked, this, [this] { ImportSeqBtnClick(); });
    connect(ModifySeqBtn, &QToolButton::clicked, this, [this] { ModifySeqBtnClick(); });
    connect(DeleteSeqBtn, &QToolButton::clicked, this, [this] { DeleteSeqBtnClick(); });
    connect(ReciprocalBtn, &QToolButton::clicked, this, [this] { ReciprocalBtnClick(); });
    connect(OptimiseBtn, &QToolButton::clicked, this, [this] { OptimiseBtnClick(); });
    connect(SequenceListBox, &QListWidget::itemSelectionChanged, this,
            [this] { ApplySequenceCommands(); });
    connect(SequenceListBox, &QListWidget::currentRowChanged, this,
            [this](int row) { SequenceListBoxClick(row); });
    connect(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
    auto* tables = new QAction("Tables", this);
    tables->setObjectName("TablesAct");
    tables->setToolTip("The quadripoles and electrodes of the sequence");
    connect(tables, &QAction::triggered, this, [this] { TGraphReportFrame1ToolButton7Click(); });
    TGraphReportFrame1->SetToolButton7Action(tables);
    connect(TGraphReportFrame1, &TGraphReportFrame::ViewChanged, this,
            [this] { TGraphReportFrame1ComboBox1Change(); });
}

// The four set buttons follow the settings, which the configuration dialog
// changes; a design makes a new sequence, so it goes with New.
void TMainFrm::ApplyButtonStates() {
    const TConfiguration& c = settings_.Configuration;
    NewSeqBtn->setEnabled(c.NewEnabled);
    OptimiseBtn->setEnabled(c.NewEnabled);
    ImportSeqBtn->setEnabled(c.ImportEnabled);
    ApplySequenceCommands();
}

// Only what can act is on: Modify and Delete need a selected sequence (and
// their switch in the settings), a reciprocal one with quadripoles, the
// uploads and exports a sequence in the set. While an upload runs the whole
// set box and the menus are locked.
void TMainFrm::ApplySequenceCommands() {
    const TConfiguration& c = settings_.Configuration;
    const int selected = SelectedIndex();
    ModifySeqBtn->setEnabled(c.ModifyEnabled && selected >= 0);
    DeleteSeqBtn->setEnabled(c.DeleteEnabled && selected >= 0);
    ReciprocalBtn->setEnabled(selected >= 0 && set_.At(selected).NbQuadripole > 0);
    for (const char* name :
         {"VortanZentilT5T6", "VortanTamsaKor1", "Dexlan1", "Spreadsheet1", "Seq1", "UnifiedData1"})
        findChild<QAction*>(name)->setEnabled(set_.Count() > 0);
}

int TMainFrm::SelectedIndex() const {
    const QList<QListWidgetItem*> selected = SequenceListBox->selectedItems();
    return selected.isEmpty() ? -1 : SequenceListBox->row(selected.front());
}

// By the name as stored, not as the label shows it: a name that is no
// UTF-8 would not come back the same from the label.
int TMainFrm::IndexOfShownName() const {
    return set_.IndexOf(shownName_);
}

void TMainFrm::ShowSequence(int index) {
    const TSequence& s = set_.At(index);
    TGraphReportFrame1->setEnabled(false);
    shownName_ = s.Title();
    SequenceNameLbl->setText(Text(shownName_));
    SpacingLbl->setText(SpacingText(s.Spacing[0]));
    CableLbl->setText(Text(s.Cable.Name()));
    ArrayLbl->setText(Text(ArrayAndGridText(s)));
    SequenceListBox->setFocus();
    const int row = set_.IndexOf(s.Title());
    {
        const QSignalBlocker quiet(SequenceListBox);
        SequenceListBox->setCurrentRow(row);
    }
    DrawChartOf(s);
    TGraphReportFrame1->setEnabled(true);
    ToolButton6->setEnabled(true);
    NbOfSequenceLbl->setText(QString::number(row + 1));
    ApplySequenceCommands();
    ShowFieldFigures();
}

// The list box holds the set's names in the set's order.
void TMainFrm::ShowSetNames() {
    const QSignalBlocker quiet(SequenceListBox);
    SequenceListBox->clear();
    for (const std::string& name : set_.Names())
        SequenceListBox->addItem(Text(name));
    ApplySequenceCommands();
}

// Everything the set box shows of a set just opened or emptied; the
// sequence bar and the chart are cleared.
void TMainFrm::ShowSetBox() {
    ShowSetNames();
    GroupBox4->setTitle(FolderCaption(set_.Directory, folders_.Sequence));
    {
        const QSignalBlocker quiet(Memo1); // showing the comment is no edit
        Memo1->setPlainText(CommentText(set_.Comment));
    }
    ClearShownSequence();
}

// With nothing shown, the chart's views, print, picture and tables and the
// View button have nothing to act on.
void TMainFrm::ClearShownSequence() {
    TGraphReportFrame1->ClearChart();
    TGraphReportFrame1->setEnabled(false);
    ToolButton6->setEnabled(false);
    shownName_.clear();
    for (QLabel* label : {SequenceNameLbl, SpacingLbl, CableLbl, ArrayLbl})
        label->clear();
    ShowFieldFigures();
}

// The comment is part of the set: an edit is kept at once and is unsaved
// work like any other.
void TMainFrm::Memo1Change() {
    set_.Comment = CommentLines(Memo1->toPlainText());
    set_.Modified = true;
}

// A new sequence starts as a copy of the selected one, unless that one was
// imported or optimised (it has no array settings to start from).
void TMainFrm::NewSeqBtnClick() {
    auto s = std::make_unique<TSequence>();
    const int selected = SelectedIndex();
    if (selected >= 0 && set_.At(selected).HasArraySettings()) *s = set_.At(selected);
    const std::optional<std::string> name = set_.UniqueName(s->Title());
    if (!name) return;
    s->SetTitle(*name);
    if (!services_.EditSequence(this, *s, true, true, set_)) return;
    const std::string edited = s->Title();
    if (!set_.Add(std::move(s), edited)) return;
    ShowSetNames();
    ShowSequence(set_.Count() - 1);
}

// The dialog edits a copy: the name is checked against the set while the
// record still has its old one, so that a change of letter case alone
// clashes with its own line. A name that cannot be made unique leaves the
// record as it was.
void TMainFrm::ModifySeqBtnClick() {
    const int selected = SelectedIndex();
    if (selected < 0) return;
    auto s = std::make_unique<TSequence>(set_.At(selected));
    if (!services_.EditSequence(this, *s, false, true, set_)) return;
    if (s->Title() != SequenceListBox->item(selected)->text().toStdString()) {
        const std::optional<std::string> name = set_.UniqueName(s->Title());
        if (!name) return;
        s->SetTitle(*name);
    }
    set_.At(selected) = *s;
    set_.Modified = true;
    SequenceListBox->item(selected)->setText(Text(s->Title()));
    ShowSequence(selected);
}

// Without a question, and not counted as unsaved work.
void TMainFrm::DeleteSeqBtnClick() {
    const int selected = SelectedIndex();
    if (selected >= 0) {
        set_.Remove(selected);
        ShowSetNames();
        if (set_.Count() > 0) {
            ShowSequence(0);
            return;
        }
    }
    ClearShownSequence();
}

// NAME_R joins the set as any added sequence does (unique name, unsaved
// work) and is shown; a pole-dipole reciprocal comes with what it means for
// the uploads.
void TMainFrm::ReciprocalBtnClick() {
    const int selected = SelectedIndex();
    if (selected < 0 || set_.At(selected).NbQuadripole <= 0) return;
    if (JoinSet(MakeReciprocal(set_.At(selected))).empty()) return;
    if (const std::string note = ReciprocalNote(set_.At(set_.Count() - 1)); !note.empty())
        messages_->Tell(note);
}

std::string TMainFrm::JoinSet(std::unique_ptr<TSequence> s) {
    const std::string name = s->Title();
    if (!set_.Add(std::move(s), name)) {
        messages_->Tell(NoNameLeftFor(name));
        return {};
    }
    ShowSetNames();
    ShowSequence(set_.Count() - 1);
    return set_.At(set_.Count() - 1).Title();
}

// A design starts from the selected sequence's line and acquisition
// settings, unless it was imported (it has no line to start from).
void TMainFrm::OptimiseBtnClick() {
    auto start = std::make_unique<TSequence>();
    const int selected = SelectedIndex();
    if (selected >= 0 && set_.At(selected).ArrayType != atNone) *start = set_.At(selected);
    start->ClearQuadripoles();
    TOptimiseFrmContext context{
        folders_.Cable,
        *start,
        set_.UniqueName("Optimised").value_or("Optimised"),
        settings_.FieldModel,
        *messages_,
        services_.ShowHelpTopic,
        [this](std::unique_ptr<TSequence> s) { return JoinSet(std::move(s)); }};
    services_.Optimise(this, std::move(context));
}

void TMainFrm::SequenceListBoxClick(int row) {
    if (row >= 0) ShowSequence(row);
}

// Read only: whatever the dialog does is dropped.
void TMainFrm::ToolButton6Click() {
    const int index = IndexOfShownName();
    if (index < 0) return;
    auto copy = std::make_unique<TSequence>(set_.At(index));
    services_.EditSequence(this, *copy, true, false, set_);
}

void TMainFrm::TGraphReportFrame1ToolButton7Click() {
    const int index = IndexOfShownName();
    if (index < 0) return;
    TEditSequenceFrm tables(this, set_.At(index));
    tables.exec();
}

void TMainFrm::TGraphReportFrame1ComboBox1Change() {
    const int selected = SelectedIndex();
    if (selected < 0) {
        messages_->Tell(kSelectAValidSequence);
        return;
    }
    DrawChartOf(set_.At(selected));
}

// On the site of the settings as they are now.
void TMainFrm::DrawChartOf(const TSequence& s) {
    TGraphReportFrame1->SetSite(settings_.FieldModel.Site);
    TGraphReportFrame1->DrawSequence(s);
}

// Without a question about unsaved work.
void TMainFrm::NewSeqClick() {
    set_.Clear();
    set_.Comment.clear();
    set_.Directory.clear();
    set_.Modified = false;
    ShowSetBox();
    NbOfSequenceLbl->clear();
}

// Only the first sequence is drawn: drawing each one read would cost the
// time of the whole set for a chart that shows one.
void TMainFrm::OpenSeqClick() {
    const fs::path folder =
        services_.ChooseSetFolder(this, sequenceFolder_, TSetFolderChoice::Open);
    if (folder.empty()) return;
    {
        const TBusyCursor busy;
        OpenSet(set_, folder, *messages_);
    }
    ShowSetBox();
    if (set_.Count() > 0) ShowSequence(0);
}

void TMainFrm::SaveSeqClick() {
    if (set_.Directory.empty()) {
        Saveas1Click();
        return;
    }
    const TBusyCursor busy;
    SaveSet(set_, *messages_);
}

// Offered again until a new folder is given or the user cancels.
void TMainFrm::Saveas1Click() {
    for (;;) {
        const fs::path folder =
            services_.ChooseSetFolder(this, sequenceFolder_, TSetFolderChoice::SaveAs);
        if (folder.empty()) return;
        TSaveAsOutcome outcome;
        {
            const TBusyCursor busy;
            outcome = SaveSetAs(set_, folder, *messages_);
        }
        if (outcome == TSaveAsOutcome::ChooseAgain) continue;
        GroupBox4->setTitle(FolderCaption(set_.Directory, folders_.Sequence));
        return;
    }
}

void TMainFrm::ImportSeqBtnClick() {
    const fs::path file = services_.ChooseSequenceFile(this, sequenceFolder_);
    if (file.empty()) return;
    const int before = set_.Count();
    ImportSequenceFile(set_, file, *messages_);
    if (set_.Count() == before) return;
    ShowSetNames();
    ShowSequence(set_.Count() - 1);
}
