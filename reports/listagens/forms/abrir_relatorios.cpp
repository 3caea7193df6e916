/*
 * Creates the listing dialogs and hands their ownership to the modal display. Dialogs with
 * captions or lists to prepare get a FormShow call first; the others go straight through the abrir
 * template. The packing list has no dialog here and goes directly to the shared print output.
 */
#include "reports/listagens/forms/abrir_relatorios.h"

#include "platform/ui/cadastro_dialogo.h"
#include "reports/listagens/forms/dialogos_cadastros.h"
#include "reports/listagens/forms/dialogos_comerciais.h"
#include "reports/listagens/forms/dialogos_fiscais.h"
#include "reports/listagens/forms/dialogos_lotes.h"
#include "reports/listagens/romaneio_impressao.h"

#include <QWidget>
#include <memory>

namespace relatorios {

namespace {

// Tipo has to be set before FormShow, which derives the captions from it. In the other order the
// dialog would keep its general title and an untitled group.
void pessoa(QWidget* pai, const QString& tipo)
{
    auto d = std::make_unique<TfrmDialogoPessoa>(pai);
    d->Tipo = tipo;
    d->FormShow();
    zel::ui::ExibirELiberar(std::move(d));
}

template <typename D>
void abrir(QWidget* pai)
{
    zel::ui::ExibirELiberar(std::make_unique<D>(pai));
}

}  // namespace

void AbrirRelatorioCliente(QWidget* pai) { pessoa(pai, QStringLiteral("cliente")); }
void AbrirRelatorioFornecedor(QWidget* pai) { pessoa(pai, QStringLiteral("fornecedor")); }
void AbrirRelatorioVendedor(QWidget* pai) { pessoa(pai, QStringLiteral("vendedor")); }
void AbrirRelatorioProduto(QWidget* pai) { abrir<TfrmDialogoProduto>(pai); }
void AbrirRelatorioLote(QWidget* pai) { abrir<TfrmDialogoRastreabilidadeLote>(pai); }
void AbrirRelatorioRastreabilidade(QWidget* pai) { abrir<TfrmDialogoRastreabilidade>(pai); }
void AbrirRelatorioImpostos(QWidget* pai) { abrir<TfrmDialogoImpostos>(pai); }
void AbrirRelatorioComissao(QWidget* pai) { abrir<TfrmDialogoComissao>(pai); }
void AbrirRelatorioProdutoPedido(QWidget* pai) { abrir<TfrmDialogoProdutoPedido>(pai); }

void AbrirRelatorioNotaFiscal(QWidget* pai)
{
    auto d = std::make_unique<TfrmDialogoNotaFiscal>(pai);
    d->FormShow();
    zel::ui::ExibirELiberar(std::move(d));
}

void AbrirRelatorioPedido(QWidget* pai)
{
    auto d = std::make_unique<TfrmDialogoPedido>(pai);
    // Loads the classification list before the window appears. If that throws, the dialog is never
    // shown and the unique_ptr frees it.
    d->FormShow();
    zel::ui::ExibirELiberar(std::move(d));
}

void ImprimirRomaneio(QWidget* pai, const QString& codigos, const QDate& dataEntrega, const QString& motorista)
{
    // The document is complete before the output function is called. Unlike the dialogs' prints,
    // this one does not go through Imprimir, so an exception reaches the caller.
    TfrmDialogoListagem::Saida()(pai, listagens::ImprimirRomaneio(codigos, dataEntrega, motorista));
}

void InstalarListagens()
{
    listagens::InstalarRomaneio();
}

}  // namespace relatorios
