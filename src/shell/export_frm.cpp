/*
 * A tool dialog that lists a selection's sequence names for one pick. Show fills the list, runs
 * the modal loop and hands OK and double clicks to the selection, together with the selected row,
 * or -1 when there is none. selection_ points at the selection only while Show runs, so a click
 * arriving at any other time reaches nothing.
 */
#include "export_frm.h"

#include "common/ui/help.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kSelectionHelpTopic = 120;

} // namespace

TExportFrm::TExportFrm(QWidget* owner) : QDialog(owner, Qt::Tool) {
    setObjectName("ExportFrm");
    setWindowTitle("Select a sequence ");
    resize(243, 208);

    sequenceListBox_ = new QListWidget;
    sequenceListBox_->setObjectName("SequenceListBox");
    sequenceListBox_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click on an empty part of the list counts too, so it is
    // taken from the viewport rather than from the items.
    sequenceListBox_->viewport()->installEventFilter(this);

    okBtn_ = new QPushButton("OK");
    okBtn_->setObjectName("OkBtn");
    okBtn_->setDefault(true);
    auto* quitBtn = new QPushButton("Quit");
    quitBtn->setObjectName("QuitBtn");
    connect(okBtn_, &QPushButton::clicked, this, &TExportFrm::OkBtnClick);
    connect(quitBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    // The stretch keeps the help button on the left and pushes OK and Quit to the right.
    buttons->addWidget(AddHelpButton(this, kSelectionHelpTopic));
    buttons->addStretch();
    buttons->addWidget(okBtn_);
    buttons->addWidget(quitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sequenceListBox_, 1);
    layout->addLayout(buttons);
}

bool TExportFrm::Show(TSequenceSelection& selection, bool okButtonVisible) {
    selection_ = &selection;
    sequenceListBox_->clear();
    for (const std::string& name : selection.Names())
        sequenceListBox_->addItem(QString::fromStdString(name));
    okBtn_->setVisible(okButtonVisible);
    // Names of up to 31 characters are shown whole; the window grows to them.
    const int scrollBar = sequenceListBox_->verticalScrollBar()->sizeHint().width();
    // The list is made as wide as its widest name plus the scroll bar and both frame edges, so
    // names never need a horizontal scroll.
    sequenceListBox_->setMinimumWidth(sequenceListBox_->sizeHintForColumn(0) + scrollBar +
                                      2 * sequenceListBox_->frameWidth());
    const bool chosen = exec() == QDialog::Accepted;
    // Cleared once the dialog closes, because the selection belongs to the caller and may not
    // outlive this call.
    selection_ = nullptr;
    return chosen;
}

int TExportFrm::SelectedRow() const {
    const QList<QListWidgetItem*> selected = sequenceListBox_->selectedItems();
    // Gives -1 when nothing is selected; the selection decides what that means.
    return selected.isEmpty() ? -1 : sequenceListBox_->row(selected.first());
}

void TExportFrm::OkBtnClick() {
    // The dialog closes only when the selection accepts the row; otherwise it stays open for
    // another pick.
    if (selection_ && selection_->OkBtnClick(SelectedRow())) accept();
}

void TExportFrm::SequenceListBoxDblClick() {
    if (selection_) selection_->SequenceListBoxDblClick(SelectedRow());
    // A double click closes the dialog whatever the selection made of the row.
    accept();
}

bool TExportFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sequenceListBox_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        SequenceListBoxDblClick();
        // Consumed here, so the list does not also act on the double click.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
