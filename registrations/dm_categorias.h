#pragma once
// The registrations data module: the shared datasets of the catalogue, cost-centre, account,
// parameter and price-table screens, each applied to the database right after a post or delete.
#include "platform/db/dataset.h"

#include <QObject>
#include <QString>

class TDM_Categorias : public QObject {
    Q_OBJECT
public:
    explicit TDM_Categorias(QObject* parent = nullptr);
    ~TDM_Categorias() override;

    zel::db::DataSet *CDS_Cidades, *CDS_Estados, *CDS_Pais, *CDS_Banco, *CDS_Cargos,
        *CDS_ClasClienteFornecedor, *CDS_CatClienteFornecedor, *CDS_TipoConta, *CDS_Documentos,
        *CDS_Cor, *CDS_Tamanho, *CDS_Conta, *CDS_Centro_Custo_Cat, *CDS_Centro_Custo,
        *CDS_Parametros, *CDS_TabelaPreco, *CDS_TabelaPreco_Item, *CDS_NF_Movimentacao,
        *CDS_ListaVendedor;

    // Opens the city page for the search text (matched anywhere in name or IBGE code, typed
    // wildcards taken literally), in id order; true when cities follow it.
    bool AbrirPaginaCidades(const QString& pesquisa, int inicio, int quantidade);
    // How many cities match, counted up to listas::kLimiteContagem + 1.
    qint64 ContarPaginaCidades(const QString& pesquisa);
    // Both: the page, then the (capped) count.
    qint64 CarregarPaginaCidades(const QString& pesquisa, int inicio, int quantidade);
    // Re-runs the city page as it stands.
    void AtualizarCidades();
    // No two cities share an IBGE code: "Cidade já existente," (the part the required-fields
    // message names) when a city other than the row being edited in cidades holds it; else "".
    static QString ConferirIbgeCidade(const zel::db::DataSet& cidades, const QString& ibge);

    // The picker of the notes' additional texts (nf_adicional), by id: every text, the one of a
    // code, or those whose id (as text, so "12" also finds 112) or description contain the text.
    static void AbrirObservacoes(zel::db::DataSet& ds);
    static void AbrirObservacao(zel::db::DataSet& ds, const QString& codigo);
    static void PesquisarObservacoes(zel::db::DataSet& ds, const QString& texto);

    // Closes and reopens a dataset (what "Atualizar" does).
    static void Reabrir(zel::db::DataSet* ds);
};

TDM_Categorias& DM_Categorias();
void DestruirDM_Categorias();
