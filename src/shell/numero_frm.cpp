/*
 * Shows a TPhoneDirectory in a modal dialog: the combo box edits the entry text, Save and Delete
 * change the directory file, and the label shows the number that would be dialled. Each user
 * action is passed to the directory, then the controls are refilled from its state and any error
 * it recorded is shown. Show builds a new directory before exec, so each opening starts from the
 * file. The Save, Delete and Ok handlers use directory_ without a check, so Load or Show must run
 * first.
 */
#include "shell/numero_frm.h"

#include "common/ui/help.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kCaption = "Directory";
constexpr int kPhoneDirectoryHelpTopic = 130;

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Stops a focused button from taking Enter; only Ok is made the default, so Enter goes to
    // OkBtnClick.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TNumeroFrm::TNumeroFrm(std::filesystem::path dataFolder, TMessages& messages, QWidget* parent)
    : QDialog(parent), dataFolder_(std::move(dataFolder)), messages_(messages) {
    setObjectName("NumeroFrm");
    setWindowTitle(kCaption);

    DialCB = new QComboBox(this);
    DialCB->setObjectName("DialCB");
    DialCB->setEditable(true);
    // The list keeps the directory's own order; Enter closes with Ok.
    DialCB->setInsertPolicy(QComboBox::NoInsert);
    // With no completer, the typed text is not replaced by an entry's text, so DialCBChange sees
    // exactly what was typed.
    DialCB->setCompleter(nullptr);
    DialCB->setMinimumContentsLength(28);
    auto* caption = new QLabel("Dial number :", this);
    caption->setBuddy(DialCB);
    SauverBtn = Button(this, "SauverBtn", "Save");
    EffacerBtn = Button(this, "EffacerBtn", "Delete");
    NumLbl = new QLabel(this);
    NumLbl->setObjectName("NumLbl");
    NumLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* okBtn = Button(this, "OkBtn", "Ok");
    okBtn->setDefault(true);
    auto* cancelBtn = Button(this, "CancelBtn", "Cancel");

    // This also fires for the programmatic clear, addItem and setEditText in ShowEntries, which is
    // why loading_ exists.
    connect(DialCB, &QComboBox::editTextChanged, this, &TNumeroFrm::DialCBChange);
    connect(SauverBtn, &QPushButton::clicked, this, &TNumeroFrm::SauverBtnClick);
    connect(EffacerBtn, &QPushButton::clicked, this, &TNumeroFrm::EffacerBtnClick);
    connect(okBtn, &QPushButton::clicked, this, &TNumeroFrm::OkBtnClick);
    // Cancel skips the directory, so Show returns false and leaves dialNumber unchanged.
    connect(cancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* entry = new QGridLayout;
    entry->addWidget(caption, 0, 0);
    entry->addWidget(DialCB, 0, 1);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(SauverBtn);
    fileButtons->addWidget(EffacerBtn);
    fileButtons->addStretch(1);
    entry->addLayout(fileButtons, 1, 1);
    entry->addWidget(new QLabel("Number :", this), 2, 0);
    entry->addWidget(NumLbl, 2, 1);
    entry->setColumnStretch(1, 1);
    auto* closeButtons = new QHBoxLayout;
    closeButtons->addWidget(AddHelpButton(this, kPhoneDirectoryHelpTopic));
    closeButtons->addStretch(1);
    closeButtons->addWidget(okBtn);
    closeButtons->addWidget(cancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addStretch(1);
    layout->addLayout(closeButtons);
}

TNumeroFrm::~TNumeroFrm() = default;

bool TNumeroFrm::Show(std::string& dialNumber) {
    Load(dialNumber);
    if (exec() != QDialog::Accepted) return false;
    dialNumber = directory_->DialNumber();
    return true;
}

void TNumeroFrm::Load(const std::string& dialNumber) {
    // Replaces any earlier directory, and with it any unsaved edits.
    directory_ = std::make_unique<TPhoneDirectory>(dataFolder_, dialNumber);
    ShowEntries();
    ShowNumber();
    // Must come after ShowNumber, which set it from SaveEnabled: a freshly loaded directory has
    // nothing to save.
    SauverBtn->setEnabled(false);
    ReportFileProblem();
}

void TNumeroFrm::DialCBChange(const QString& text) {
    // Ignores the texts passed through while the list is rebuilt, and any edit made before a
    // directory exists.
    if (loading_ || !directory_) return;
    // Only the number and buttons are refreshed, not the list, so typing and the caret are not
    // disturbed.
    directory_->DialCBChange(text.toStdString());
    ShowNumber();
    ReportFileProblem();
}

void TNumeroFrm::SauverBtnClick() {
    directory_->SauverBtnClick();
    // Save and Delete change the entries, so the list is rebuilt before the number and buttons are
    // shown.
    ShowEntries();
    ShowNumber();
    ReportFileProblem();
}

void TNumeroFrm::EffacerBtnClick() {
    directory_->EffacerBtnClick();
    ShowEntries();
    ShowNumber();
    ReportFileProblem();
}

void TNumeroFrm::OkBtnClick() {
    // A false answer closes the dialog as rejected, so Show returns false just as it does for
    // Cancel.
    if (directory_->OkBtnClick())
        accept();
    else
        reject();
}

// The list again, with the text as it was typed.
void TNumeroFrm::ShowEntries() {
    // Without this guard, DialCBChange would pass the directory the in-between texts: empty after
    // clear, then the first item after addItem.
    loading_ = true;
    DialCB->clear();
    for (const std::string& entry : directory_->Entries())
        DialCB->addItem(QString::fromStdString(entry));
    // Restores the typed text, which clear and addItem replaced.
    DialCB->setEditText(QString::fromStdString(directory_->Text()));
    loading_ = false;
}

void TNumeroFrm::ShowNumber() {
    NumLbl->setText(QString::fromStdString(directory_->NumLblText()));
    SauverBtn->setEnabled(directory_->SaveEnabled());
    EffacerBtn->setEnabled(directory_->CanChangeFile());
}

void TNumeroFrm::ReportFileProblem() {
    if (!directory_->LastError().empty()) messages_.ErrorBox(directory_->LastError(), kCaption);
}
