// The main window's menus, tool bars and set box. Commands whose work comes
// with a later piece of the program are present and disabled.
#include "common/ui/help.h"
#include "dialogs/graph_report_frame.h"
#include "shell/main_frm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

namespace {

// Creates a label owned by parent, so Qt deletes it with its parent. The object name is set only
// when one is given, and only named labels can be found later with findChild.
QLabel* Label(QWidget* parent, const QString& text, const char* name = nullptr) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(name);
    return label;
}

// The values of the sequence bar, in navy.
QLabel* ValueLabel(QWidget* parent, const char* name) {
    // Gives the label a minimum width of twelve average characters, so the sequence bar does not
    // jump as values of different lengths are shown. For example, an average character width of 7
    // pixels gives 84 pixels.
    QLabel* label = Label(parent, {}, name);
    label->setStyleSheet("color: navy;");
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 12);
    return label;
}

// Every button made here starts disabled, so nothing in the set box can run before the window
// enables it. The expanding horizontal policy makes all buttons in the button column share one
// width.
QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& text,
                         const QString& hint, QStyle::StandardPixmap picture) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setEnabled(false);
    return button;
}

} // namespace

// BuildMenus must run first: BuildToolPanel looks up the NewSeq, OpenSeq and SaveSeq actions and
// the UploadSeq menu by object name, and would get null pointers if the menus did not exist yet.
void TMainFrm::BuildControls() {
    BuildMenus();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tool panel, set box, sequence bar and field time row keep their natural heights. The
    // chart place is added with stretch 1, so it takes all remaining height when the window grows.
    layout->addWidget(BuildToolPanel());
    // The set box's caption (the set's folder) must not touch the window's edge.
    auto* setBoxPlace = new QVBoxLayout;
    setBoxPlace->setContentsMargins(6, 4, 6, 4);
    setBoxPlace->addWidget(BuildSetBox());
    layout->addLayout(setBoxPlace);
    layout->addWidget(BuildSequenceBar());
    layout->addWidget(BuildFieldTimeRow());
    layout->addWidget(BuildChartPlace(), 1);
    setCentralWidget(central);
    // Sets the starting window size. Settings read later may still change it.
    resize(800, 619);
}

// Adds a menu entry with nothing connected, disabled so it cannot be chosen. The object name lets
// other code find the entry with findChild.
QAction* TMainFrm::AddCommand(QMenu* menu, const char* name, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setEnabled(false);
    return action;
}

// Adds an entry that calls the given member function through a lambda. Passing this as the context
// ends the connection when the window is destroyed. This overload leaves the entry enabled.
QAction* TMainFrm::AddCommand(QMenu* menu, const char* name, const QString& text,
                              void (TMainFrm::*handler)()) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
}

void TMainFrm::BuildMenus() {
    QMenu* set = menuBar()->addMenu("Set of Sequences");
    set->setObjectName("SetofSequences1");
    // Each call returns the new action, so its tooltip can be set in the same statement.
    AddCommand(set, "NewSeq", "New", &TMainFrm::NewSeqClick)
        ->setToolTip("Create a new set of sequences");
    AddCommand(set, "OpenSeq", "Open...", &TMainFrm::OpenSeqClick)
        ->setToolTip("Open a set of sequences");
    AddCommand(set, "SaveSeq", "Save", &TMainFrm::SaveSeqClick)
        ->setToolTip("Save a set of sequences");
    // Only Save as is kept in a field, so the window can reach it later without looking it up by
    // name.
    Saveas1 = AddCommand(set, "Saveas1", "Save as...", &TMainFrm::Saveas1Click);
    QMenu* upload = set->addMenu("Upload");
    upload->setObjectName("UploadSeq");
    AddCommand(upload, "VortanZentilT5T6", "Vortan Zentil,T5,T6", &TMainFrm::VortanUpLoad);
    AddCommand(upload, "VortanTamsaKor1", "Vortan Kor, Tamsa Kor", &TMainFrm::VortanTamsaKor1Click);
    QMenu* exports = set->addMenu("Export");
    exports->setObjectName("Export1");
    AddCommand(exports, "Dexlan1", "Dexlan", &TMainFrm::Dexlan1Click);
    AddCommand(exports, "Spreadsheet1", "Spreadsheet", &TMainFrm::Spreadsheet1Click);
    AddCommand(exports, "Seq1", "Seq", &TMainFrm::Seq1Click);
    AddCommand(exports, "UnifiedData1", "Unified data", &TMainFrm::UnifiedData1Click);
    QMenu* separator = exports->addMenu("Spreadsheet separator");
    separator->setObjectName("Spreadsheetseparator1");
    // A QActionGroup is exclusive by default, so checking one separator entry unchecks the other
    // two.
    separatorGroup_ = new QActionGroup(this);
    // Reuses the disconnected overload of AddCommand, then enables the entry. Its only wiring is
    // the group's triggered signal, connected once below. The stored code lets that one handler
    // tell the three entries apart.
    auto addSeparator = [&](const char* name, const QString& text, int code) {
        QAction* entry = AddCommand(separator, name, text);
        entry->setEnabled(true);
        entry->setCheckable(true);
        entry->setData(code);
        separatorGroup_->addAction(entry);
        return entry;
    };
    Comma1 = addSeparator("Comma1", "Comma", kCommaSeparator);
    Space1 = addSeparator("Space1", "Space", kSpaceSeparator);
    Tabulation1 = addSeparator("Tabulation1", "Tabulation", kTabSeparator);
    // A single connection on the group covers all three separator entries.
    connect(separatorGroup_, &QActionGroup::triggered, this,
            [this](QAction* entry) { OpttionSpreadSheetClick(entry); });
    QMenu* modem = set->addMenu("Kor Modem");
    modem->setObjectName("Modem1");
    AddCommand(modem, "Connect1", "Connect", &TMainFrm::Connect1Click);
    AddCommand(modem, "Disconnect1", "Disconnect", &TMainFrm::Disconnect1Click);
    modem->addSeparator();
    AddCommand(modem, "Viewsequence1", "View sequence", &TMainFrm::Viewsequence1Click);
    // This entry stays disabled because it is added without a handler.
    AddCommand(modem, "Upload1", "Upload sequence"); // no command of the modem uploads
    AddCommand(modem, "Startsequence1", "Start sequence", &TMainFrm::Startsequence1Click);
    AddCommand(modem, "Deletesequence1", "Delete sequence", &TMainFrm::Deletesequence1Click);
    set->addSeparator();
    AddCommand(set, "Configuration1", "Configuration...", &TMainFrm::Configuration1Click);
    AddCommand(set, "FieldModel1", "Field model...", &TMainFrm::FieldModel1Click);
    // The way out goes through closing the window, so unsaved work is asked
    // about and a running link command is stopped first.
    set->addSeparator();
    // The QuitRole lets the platform move this entry to its own place, for example the application
    // menu on macOS. Ctrl+Q is given as the shortcut.
    QAction* exit = set->addAction("Exit");
    exit->setObjectName("Exit1");
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    exit->setMenuRole(QAction::QuitRole);
    // Closing goes through QWidget::close so that closeEvent runs, rather than quitting the
    // application directly.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* cable = menuBar()->addMenu("Cable");
    cable->setObjectName("Cable1");
    AddCommand(cable, "NewCable", "New", &TMainFrm::NewCableClick);
    AddCommand(cable, "ModifyCable", "Modify...", &TMainFrm::ModifyCableClick);

    QMenu* help = menuBar()->addMenu("Help");
    help->setObjectName("Help1");
    AddCommand(help, "HelponOrdanix1", "Help on Ordanix", &TMainFrm::HelponOrdanix1Click);
    // Binds the help key to the same handler as the Help on Ordanix entry, so both open the same
    // help.
    AddHelpKey(this, [this] { HelponOrdanix1Click(); });
    AddCommand(help, "Helponarraytype1", "Help on array type", &TMainFrm::Helponarraytype1Click);
    QMenu* web = help->addMenu("Kelm instruments on the web");
    web->setObjectName("Kelminstrumentsontheweb1");
    AddCommand(web, "Homepage1", "Home page", &TMainFrm::Homepage1Click);
    AddCommand(web, "Productsupport1", "Product support", &TMainFrm::Productsupport1Click);
    AddCommand(web, "Lastupdate1", "Last update", &TMainFrm::Lastupdate1Click);
    help->addSeparator();
    AddCommand(help, "About1", "About", &TMainFrm::About1Click);
}

// Two rows of tool buttons at the left, the port picture at the right.
QWidget* TMainFrm::BuildToolPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    auto* toolBar = new QToolBar(panel);
    toolBar->setObjectName("ToolBar2");
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto icon = [this](QStyle::StandardPixmap picture) {
        return style()->standardIcon(picture);
    };
    // Puts the same QAction objects from the Set of Sequences menu on the tool bar. Enabling or
    // disabling an action therefore affects the menu entry and the tool button together. The loop
    // relies on BuildMenus having already created these names.
    for (const auto& [name, picture] : {std::pair{"NewSeq", QStyle::SP_FileIcon},
                                        {"OpenSeq", QStyle::SP_DialogOpenButton},
                                        {"SaveSeq", QStyle::SP_DialogSaveButton}}) {
        QAction* command = findChild<QAction*>(name);
        command->setIcon(icon(picture));
        toolBar->addAction(command);
    }
    toolBar->addSeparator();
    auto* upload = new QToolButton(toolBar);
    upload->setObjectName("UploadTBtn");
    upload->setText("Upload");
    upload->setToolTip("Upload a set of sequences");
    upload->setIcon(icon(QStyle::SP_ArrowUp));
    upload->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button opens the same Upload submenu as the menu bar does. InstantPopup shows the menu
    // on a plain click, because the button has no action of its own.
    upload->setMenu(findChild<QMenu*>("UploadSeq"));
    upload->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(upload);

    // The stop button is parented to the panel, not the tool bar, so it sits on the second row
    // with the progress label and bar. It is wired to StopUpLoadBtnClick.
    StopUpLoadBtn = new QToolButton(panel);
    StopUpLoadBtn->setObjectName("StopUpLoadBtn");
    StopUpLoadBtn->setText("Stop upload");
    StopUpLoadBtn->setToolTip("Stop upload");
    StopUpLoadBtn->setIcon(icon(QStyle::SP_BrowserStop));
    StopUpLoadBtn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(StopUpLoadBtn, &QToolButton::clicked, this, &TMainFrm::StopUpLoadBtnClick);
    auto* progress = new QWidget(panel);
    progress->setObjectName("Panel3");
    UpLoadLbl = Label(progress, "Upload in progress ", "UpLoadLbl");
    ProgressBar = new QProgressBar(progress);
    ProgressBar->setObjectName("ProgressBar");
    // The bar counts in percent, from 0 to 100.
    ProgressBar->setRange(0, 100);
    // Showing the bar for an upload must not push the set box down.
    QSizePolicy keepPlace = ProgressBar->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    ProgressBar->setSizePolicy(keepPlace);
    auto* progressLayout = new QVBoxLayout(progress);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(UpLoadLbl);
    progressLayout->addWidget(ProgressBar);
    auto* secondRow = new QHBoxLayout;
    secondRow->addWidget(StopUpLoadBtn);
    secondRow->addWidget(progress, 1);

    auto* portPanel = new QWidget(panel);
    portPanel->setObjectName("Panel2");
    Image2 = new QLabel(portPanel);
    Image2->setObjectName("Image2");
    // The port picture has a fixed size of five font heights wide by two and a half high. For
    // example, a font height of 16 gives 80 by 40 pixels, so changing the picture never changes
    // the layout.
    Image2->setFixedSize(Image2->fontMetrics().height() * 5,
                         Image2->fontMetrics().height() * 5 / 2);
    auto* portLayout = new QVBoxLayout(portPanel);
    portLayout->addWidget(Image2, 0, Qt::AlignCenter);

    auto* rows = new QVBoxLayout;
    rows->addWidget(toolBar);
    rows->addLayout(secondRow);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addLayout(rows);
    // The stretch pushes the port picture to the right edge, whatever the window's width.
    layout->addStretch(1);
    layout->addWidget(portPanel);
    return panel;
}

// The list of the set with its buttons, the comment and the program's picture.
QWidget* TMainFrm::BuildSetBox() {
    // The chained assignment stores the group box in the GroupBox4 field and also keeps it as the
    // local variable box used below.
    auto* box = GroupBox4 = new QGroupBox(this);
    box->setObjectName("GroupBox4");
    box->setToolTip("Set of sequences");
    SequenceListBox = new QListWidget(box);
    SequenceListBox->setObjectName("SequenceListBox");
    SequenceListBox->setToolTip("Sequence");
    NbOfSequenceLbl = Label(box, {}, "NbOfSequenceLbl");
    auto* position = new QHBoxLayout;
    position->addWidget(Label(box, "#", "Label1"));
    position->addWidget(NbOfSequenceLbl, 1);
    auto* listColumn = new QVBoxLayout;
    listColumn->addLayout(position);
    listColumn->addWidget(SequenceListBox);

    auto* buttons = new QVBoxLayout;
    NewSeqBtn =
        SpeedButton(box, "NewSeqBtn", "New", "create and add a sequence", QStyle::SP_FileIcon);
    ImportSeqBtn = SpeedButton(box, "ImportSeqBtn", "Open", "Open or Import and add a sequence",
                               QStyle::SP_DirOpenIcon);
    ModifySeqBtn = SpeedButton(box, "ModifySeqBtn", "Modify", "Modify the selected sequence",
                               QStyle::SP_FileDialogContentsView);
    DeleteSeqBtn = SpeedButton(box, "DeleteSeqBtn", "Delete", "Delete the selected sequence",
                               QStyle::SP_TrashIcon);
    ReciprocalBtn = SpeedButton(box, "ReciprocalBtn", "Reciprocal",
                                "Add the reciprocal of the selected sequence (current and "
                                "potential dipoles swapped)",
                                QStyle::SP_BrowserReload);
    OptimiseBtn = SpeedButton(box, "OptimiseBtn", "Optimise...",
                              "Design a sequence that resolves the ground best for its count "
                              "of readings or its time in the field",
                              QStyle::SP_MediaSeekForward);
    // The order in the column differs from the order of creation: Delete is placed last, after
    // Reciprocal and Optimise.
    for (QToolButton* button :
         {NewSeqBtn, ImportSeqBtn, ModifySeqBtn, ReciprocalBtn, OptimiseBtn, DeleteSeqBtn})
        buttons->addWidget(button);
    buttons->addStretch(1);

    Memo1 = new QPlainTextEdit(box);
    Memo1->setObjectName("Memo1");
    auto* commentColumn = new QVBoxLayout;
    commentColumn->addWidget(Label(box, "Comments :", "Label2"));
    commentColumn->addWidget(Memo1);

    auto* picture = Label(box, {}, "Image1");
    // Draws the resource picture at 64 by 64 pixels.
    picture->setPixmap(QIcon(":/shell/ordanix2.svg").pixmap(64, 64));

    auto* columns = new QHBoxLayout;
    // Extra width is shared 2 to 3 between the list and the comment, while the buttons and the
    // picture keep their natural widths.
    columns->addLayout(listColumn, 2);
    columns->addLayout(buttons);
    columns->addLayout(commentColumn, 3);
    columns->addWidget(picture, 0, Qt::AlignTop);
    // The labels for the whole set's field time and signal wrap, so long text grows downward
    // instead of widening the box.
    SetFieldTimeLbl = Label(box, {}, "SetFieldTimeLbl");
    SetFieldTimeLbl->setWordWrap(true);
    SetSignalLbl = Label(box, {}, "SetSignalLbl");
    SetSignalLbl->setWordWrap(true);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(columns);
    layout->addWidget(SetFieldTimeLbl);
    layout->addWidget(SetSignalLbl);
    // The box is capped at fourteen line spacings so the chart keeps most of the window's height.
    // For example, a line spacing of 18 pixels caps it at 252 pixels.
    box->setMaximumHeight(box->fontMetrics().lineSpacing() * 14);
    return box;
}

QWidget* TMainFrm::BuildSequenceBar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    ToolButton6 = new QToolButton(bar);
    ToolButton6->setObjectName("ToolButton6");
    ToolButton6->setToolTip("View this sequence");
    ToolButton6->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    ToolButton6->setEnabled(false); // until a sequence is shown
    bar->addWidget(ToolButton6);
    bar->addSeparator();
    // Each entry pairs a caption and an object name with a pointer to the member field that will
    // hold the value label. The loop can then fill all four fields: SequenceNameLbl, SpacingLbl,
    // CableLbl and ArrayLbl.
    const std::tuple<const char*, const char*, QLabel * TMainFrm::*> values[] = {
        {"Name :  ", "SequenceNameLbl", &TMainFrm::SequenceNameLbl},
        {"Spacing :  ", "SpacingLbl", &TMainFrm::SpacingLbl},
        {"Cable :  ", "CableLbl", &TMainFrm::CableLbl},
        {"Array :  ", "ArrayLbl", &TMainFrm::ArrayLbl}};
    for (const auto& [caption, name, label] : values) {
        bar->addWidget(Label(bar, caption));
        // Writes the new label through the member pointer, so after the loop each field points to
        // its own label.
        this->*label = ValueLabel(bar, name);
        bar->addWidget(this->*label);
        bar->addSeparator();
    }
    return bar;
}

// The pseudo-section of the shown sequence; disabled until one is shown.
QWidget* TMainFrm::BuildChartPlace() {
    TGraphReportFrame1 = new TGraphReportFrame(this);
    TGraphReportFrame1->setObjectName("TGraphReportFrame1");
    // Dereferences messages_, so it must already be set before BuildControls runs.
    TGraphReportFrame1->SetMessages(*messages_);
    // The chart starts disabled; it is enabled only once a sequence is shown.
    TGraphReportFrame1->setEnabled(false);
    return TGraphReportFrame1;
}
