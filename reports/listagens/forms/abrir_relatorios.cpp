#include "reports/listagens/forms/abrir_relatorios.h"

#include <QWidget>

namespace relatorios {

// The dialogs open from here once they are built.
void AbrirRelatorioCliente(QWidget*) {}
void AbrirRelatorioFornecedor(QWidget*) {}
void AbrirRelatorioVendedor(QWidget*) {}
void AbrirRelatorioProduto(QWidget*) {}
void AbrirRelatorioLote(QWidget*) {}
void AbrirRelatorioRastreabilidade(QWidget*) {}
void AbrirRelatorioNotaFiscal(QWidget*) {}
void AbrirRelatorioImpostos(QWidget*) {}
void AbrirRelatorioComissao(QWidget*) {}
void AbrirRelatorioPedido(QWidget*) {}
void AbrirRelatorioProdutoPedido(QWidget*) {}
void ImprimirRomaneio(QWidget*, const QString&, const QDate&, const QString&) {}
void InstalarListagens() {}

}  // namespace relatorios
