#pragma once

#include "cable/cable_editor.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>

// The small window in which one library segment is created or changed. Add
// and Modify both close it only with a valid segment; Result() says which.
class TCreateModifySegFrm : public QDialog {
public:
    TCreateModifySegFrm(const TSegment& segment, TMessages& messages, QWidget* parent = nullptr);

    TSegmentEditResult Result() const { return result_; }
    const TSegment& Segment() const { return segment_; }

    void AddBtnClick();
    void ModifyBtnClick();

private:
    void BuildControls();
    void Show(const TSegment& segment);
    void CloseWith(TSegmentEditResult result);

    TMessages& messages_;
    TSegment segment_;
    TSegmentEditResult result_ = TSegmentEditResult::Cancel;
    QLineEdit* nameEdt_ = nullptr;
    QLineEdit* spacingEdt_ = nullptr;
    QSpinBox* firstNodeCS_ = nullptr;
    QSpinBox* lastNodeCS_ = nullptr;
    QCheckBox* reverseCB_ = nullptr;
};
