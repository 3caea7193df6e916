#pragma once
// The four small editors of an item's satellites, on the base edit dialog, each over its list in
// the fiscal data module (put into insert or edit by the item editor): import declaration
// ("Documento de Importação"), its additions ("Adição"), export data ("Nota Fiscal -
// Exportação") and batches ("Lote da Nota Fiscal").
#include "app/base/forms/frm_manutencao_base.h"

class QGroupBox;
class QPushButton;
namespace zel::ui {
class DBEdit;
}

class TfrmManutencaoNotaFiscalDI : public TfrmManutencaoBase {
    Q_OBJECT
public:
    explicit TfrmManutencaoNotaFiscalDI(QWidget* parent = nullptr);
};

class TfrmManutencaoNotaFiscalAdicao : public TfrmManutencaoBase {
    Q_OBJECT
public:
    explicit TfrmManutencaoNotaFiscalAdicao(QWidget* parent = nullptr);
};

class TfrmManutencaoNotaFiscalExportacao : public TfrmManutencaoBase {
    Q_OBJECT
public:
    explicit TfrmManutencaoNotaFiscalExportacao(QWidget* parent = nullptr);
};

class TfrmManutencaoNotaFiscalLote : public TfrmManutencaoBase {
    Q_OBJECT
public:
    explicit TfrmManutencaoNotaFiscalLote(QWidget* parent = nullptr);

    // Entry notes (NFE_TPNF 0 or 2) take batches in; exit notes take them out.
    bool RegistroEntrada = false;
    QString FControlaLote;     // the product's controlar_lote
    QString FClasseProduto;    // the product's classe_produto ("M": medicine)

    QGroupBox *pnlEntrada, *pnlSaida;
    QPushButton *btnPesquisarLoteEntrada, *btnPesquisarLoteSaida;
    zel::ui::DBEdit *edtLoteEntrada, *edtQuantidadeEntrada, *edtFabricacao, *edtVencimento, *edtPrecoMaximo;
    zel::ui::DBEdit *edtLoteSaida, *edtQuantidadeSaida;

    void PesquisarLote();
    // Where the batch picker is run; answers the chosen batch or an empty text.
    static std::function<QString(int produto, int codigoLote)>& EscolherLote();

protected:
    void AoPreparar() override;
    void AntesSalvar() override;
};
