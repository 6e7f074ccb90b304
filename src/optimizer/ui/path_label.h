#pragma once

#include <QLabel>

// A sunken text showing a path shortened to its width: leading folders give
// way to "..." while the file name stays whole. It shortens again whenever
// the layout gives it another width.
class TPathLabel : public QLabel {
public:
    explicit TPathLabel(const char* name);

    void SetPath(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPath();

    QString path_;
};
