#pragma once
// The product pickers' searches and the way any screen picks a product: the statements of the
// three pickers ("Produto", "Materia Prima", "Produto Acabado") and one entry point that shows the
// picker installed by the screens (tests install a scripted one), so rules of any area can ask
// for a product without linking a widget.
#include "platform/db/dataset.h"
#include "registrations/parties/filtro.h"

#include <QString>
#include <functional>

namespace estoque::seletor {

enum class TipoSeletor {
    Produto,         // any product
    MateriaPrima,    // f_materia_prima = "0"
    ProdutoAcabado   // tipo_produto = 11
};

// Opens ds on the products whose code, bar code or name contains texto (typed text is never a
// wildcard), filtered by the picker's kind, ordered by code.
void Pesquisar(zel::db::DataSet& ds, TipoSeletor tipo, const QString& texto);
// Opens ds on the one product whose id is codigo (decimal text); an empty or non-numeric text
// lists nothing. No kind filter: a preselected product is always listed.
void AbrirPorCodigo(zel::db::DataSet& ds, TipoSeletor tipo, const QString& codigo);

// Fills the picker result record from the current row of an open picker list, as each picker
// and overload does (comCodigo: the ShowForm(codigo) overload).
TFiltro Resultado(const zel::db::DataSet& ds, TipoSeletor tipo, bool comCodigo, bool escolhido);

// Shows the picker of the kind: comCodigo false opens on an empty list, true on the product
// whose id is codigo. The screens install the dialogs at start-up; nothing installed: a result
// with F_retorno false.
using Seletor = std::function<TFiltro(TipoSeletor tipo, bool comCodigo, const QString& codigo)>;
Seletor& SeletorInstalado();
TFiltro EscolherProduto(const QString& codigo);                 // TFrm_Filtro_ProdutoPAMA.ShowForm(codigo)
TFiltro EscolherProduto();                                      // TFrm_Filtro_ProdutoPAMA.ShowForm()
TFiltro EscolherMateriaPrima(const QString& codigo);            // TFrm_Filtro_MP.ShowForm(codigo)
TFiltro EscolherMateriaPrima();
TFiltro EscolherProdutoAcabado(const QString& codigo);          // TFrm_Filtro_PA.ShowForm(codigo)
TFiltro EscolherProdutoAcabado();

} // namespace estoque::seletor
