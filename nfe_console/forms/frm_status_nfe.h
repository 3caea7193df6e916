#pragma once
// TfrmStatus: the small borderless window that says what the NF-e component is doing while it
// talks to the tax authority. At most one exists; it is made on first need and kept until the
// program ends.
#include <QWidget>

class QLabel;

class TfrmStatus : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStatus(QWidget* parent = nullptr);

    QLabel* lbl1;
    QLabel* lblStatus;
};

// The one window (null until first shown).
TfrmStatus* frmStatus();
// Installs the window as the fiscal data module's status display.
void InstalarJanelaStatus();
