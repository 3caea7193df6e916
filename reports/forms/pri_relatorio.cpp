/*
 * Connects the report page's operations to the code that opens their windows, passing the given
 * window on as parent. Inventory is the one built here: its form comes from the stock area, so it
 * has no opener among the listings. No state is kept between calls, and permission is not tested
 * again.
 */
#include "reports/forms/pri_relatorio.h"

#include "platform/ui/cadastro_dialogo.h"
#include "reports/listagens/forms/abrir_relatorios.h"
#include "stock/forms/frm_inventario.h"

#include <memory>

void TPri_Relatorio::ShowRelatorioCliente(QWidget* janela) { relatorios::AbrirRelatorioCliente(janela); }
void TPri_Relatorio::ShowRelatorioFornecedor(QWidget* janela) { relatorios::AbrirRelatorioFornecedor(janela); }
void TPri_Relatorio::ShowRelatorioVendedor(QWidget* janela) { relatorios::AbrirRelatorioVendedor(janela); }
void TPri_Relatorio::ShowRelatorioProduto(QWidget* janela) { relatorios::AbrirRelatorioProduto(janela); }

void TPri_Relatorio::ShowRelatorioInventario(QWidget* janela)
{
    auto f = std::make_unique<TFrm_Inventario>(janela);
    // FormShow is called by hand and has to come before the next line, which gives up ownership of
    // the form; f must not be used after that.
    f->FormShow();
    zel::ui::ExibirELiberar(std::move(f));
}

void TPri_Relatorio::ShowRelatorioLote(QWidget* janela) { relatorios::AbrirRelatorioLote(janela); }
void TPri_Relatorio::ShowRelatorioRastreabilidade(QWidget* janela) { relatorios::AbrirRelatorioRastreabilidade(janela); }
void TPri_Relatorio::ShowRelatorioNotaFiscal(QWidget* janela) { relatorios::AbrirRelatorioNotaFiscal(janela); }
void TPri_Relatorio::ShowRelatorioImpostos(QWidget* janela) { relatorios::AbrirRelatorioImpostos(janela); }
void TPri_Relatorio::ShowRelatorioComissao(QWidget* janela) { relatorios::AbrirRelatorioComissao(janela); }
void TPri_Relatorio::ShowRelatorioPedido(QWidget* janela) { relatorios::AbrirRelatorioPedido(janela); }
void TPri_Relatorio::ShowRelatorioProdutoPedido(QWidget* janela) { relatorios::AbrirRelatorioProdutoPedido(janela); }
