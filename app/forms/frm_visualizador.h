#pragma once
// The generic read-only viewer of a dataset (a copy of it in memory), with a text search in one
// chosen column and a value filter per column, and the filter dialog of one column.
#include "platform/db/dataset.h"

#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QSet>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zel::ui {
class DBGrid;
}

// Header whose filtered columns are shown in lime green.
class TituloFiltroHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TituloFiltroHeader(QWidget* parent = nullptr);
    void marcar(int coluna, bool filtrada);
    bool marcada(int coluna) const { return marcadas_.contains(coluna); }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

private:
    QSet<int> marcadas_;
};

class Tfrm_vizu_filtro : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_vizu_filtro(QWidget* parent = nullptr);

    QListWidget* valores;
    QCheckBox* chk_marcar;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;
    zel::db::DataSet* dts = nullptr;   // the viewer's copy
    QString nome_campo;
    QString nome_coluna;

    // Lists the column's values once (one second after the dialog shows), checking the chosen ones.
    void Timer1Timer();
    void chk_marcarClick();
    // Keeps the checked values as the column's filter and filters the copy by every column's.
    void FormClose();

signals:
    void filtroAplicado();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool carregado_ = false;
    bool fechado_ = false;
};

class Tfutpegrid_pes : public QDialog {
    Q_OBJECT
public:
    explicit Tfutpegrid_pes(QWidget* parent = nullptr);

    zel::ui::DBGrid* grid_pes;
    TituloFiltroHeader* titulos;
    QLineEdit* procura;
    QPushButton* b_procura;
    QLabel* lprocura;
    int coluna_procura = 0;
    zel::db::DataSet* dataset_origem = nullptr;

    // The copy shown in the grid.
    zel::db::DataSet& copia() { return *copia_; }
    // The filter dialog opened by the last title click (while it is open).
    QPointer<Tfrm_vizu_filtro> filtro_aberto;

    void FormShow();
    void grid_pesTitleClick(int coluna);
    void b_procuraClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void marcarTitulo(int coluna);
    QString tituloColuna(int coluna) const;
    QString campoColuna(int coluna) const;
    std::unique_ptr<zel::db::DataSet> copia_;
    bool mostrado_ = false;
};
