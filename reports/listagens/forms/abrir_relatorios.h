#pragma once
// Openers of the listing reports' filter dialogs, one per report of the "Relatório" page. Each
// creates its dialog with `pai` as parent, shows it modally and frees it when it closes; the
// dialog stays open across prints until the user cancels it.
#include <QDate>
#include <QString>

class QWidget;

namespace relatorios {

// TfrmDialogoPessoa with Tipo "cliente", "fornecedor" and "vendedor".
void AbrirRelatorioCliente(QWidget* pai);
void AbrirRelatorioFornecedor(QWidget* pai);
void AbrirRelatorioVendedor(QWidget* pai);
// TfrmDialogoProduto ("Relatório de Produto").
void AbrirRelatorioProduto(QWidget* pai);
// TfrmDialogoRastreabilidadeLote ("Relatório de Lote").
void AbrirRelatorioLote(QWidget* pai);
// TfrmDialogoRastreabilidade ("Relatório de Rastreabilidade").
void AbrirRelatorioRastreabilidade(QWidget* pai);
// TfrmDialogoNotaFiscal ("Diálogo de Impressão - Nota Fiscal").
void AbrirRelatorioNotaFiscal(QWidget* pai);
// TfrmDialogoImpostos ("Diálogo de Impressão - Previsão de Impostos").
void AbrirRelatorioImpostos(QWidget* pai);
// TfrmDialogoComissao ("Comissão").
void AbrirRelatorioComissao(QWidget* pai);
// TfrmDialogoPedido ("Filtrar Pedido").
void AbrirRelatorioPedido(QWidget* pai);
// TfrmDialogoProdutoPedido ("Relatório de Produto").
void AbrirRelatorioProdutoPedido(QWidget* pai);

// TfrmRelatorioImpressaoRomaneio::Executar: the packing-list preview of the invoices whose ids
// are joined with commas in `codigos`, with the delivery date and the driver.
void ImprimirRomaneio(QWidget* pai, const QString& codigos, const QDate& dataEntrega, const QString& motorista);

// Called once by the reports area's registration: the packing-list screen of the commercial area
// then prints this packing list.
void InstalarListagens();

}  // namespace relatorios
