#pragma once
// Datasets of the party and carrier screens: the paged lists, the catalogues their dialogs look
// up, states, countries and the city list of each address block.
#include "platform/db/dataset.h"

#include <QObject>

#include "registrations/lista_paginada.h"

enum class TipoListaParticipante { Cliente, Fornecedor, Vendedor };

class TDM_Participantes : public QObject {
    Q_OBJECT
public:
    explicit TDM_Participantes(QObject* parent = nullptr);

    // Party lists: customers and suppliers apply each post at once (customers are reopened after
    // it); sellers are applied by their dialog after posting. Carriers get their key from the
    // database and are reopened after each post.
    zel::db::DataSet* CDS_Clientes;
    zel::db::DataSet* CDS_Fornecedores;
    zel::db::DataSet* CDS_Vendedores;
    zel::db::DataSet* CDS_Transportadores;

    zel::db::DataSet* CDS_Estados;
    zel::db::DataSet* CDS_Pais;
    zel::db::DataSet* CDS_Pais2;
    zel::db::DataSet* CDS_Pais3;
    zel::db::DataSet* CDS_Cidade1;
    zel::db::DataSet* CDS_Cidade2;
    zel::db::DataSet* CDS_Cidade3;
    zel::db::DataSet* CDS_TiposContas;
    zel::db::DataSet* CDS_Banco;
    zel::db::DataSet* CDS_Categorias;
    zel::db::DataSet* CDS_Classificacoes;
    zel::db::DataSet* CDS_Cargos;

    zel::db::DataSet* lista(TipoListaParticipante t) const;
    // One page of a party list for the search text (name, company or document contains it), in
    // id order; true when rows follow it.
    bool AbrirPagina(TipoListaParticipante t, const QString& pesquisa, int inicio, int quantidade);
    // How many parties of the list match, counted up to listas::kLimiteContagem + 1.
    qint64 ContarPagina(TipoListaParticipante t, const QString& pesquisa);
    // The statements behind them (for the benchmarks' query plans): the page's ids, and the count's
    // probe for a row past the cap (without search text on the type index alone).
    static listas::Consulta ConsultaIdsPagina(TipoListaParticipante t, const QString& pesquisa, int inicio, int quantidade);
    static listas::Consulta ConsultaContagem(TipoListaParticipante t, const QString& pesquisa);
    // Both: the page, then the (capped) count.
    qint64 CarregarPagina(TipoListaParticipante t, const QString& pesquisa, int inicio, int quantidade);
    // The same for carriers (name, company name, document or state registration contains it).
    bool AbrirPaginaTransportadores(const QString& pesquisa, int inicio, int quantidade);
    qint64 ContarPaginaTransportadores(const QString& pesquisa);
    qint64 CarregarPaginaTransportadores(const QString& pesquisa, int inicio, int quantidade);
    // Replaces a list's statement by the single row of that id (the document check's switch).
    void AbrirSomente(TipoListaParticipante t, int id);
    // The document typed in a party of list t belongs to a party of the other kind (tipoOutro):
    // warns with aviso, drops the edit and opens that party alone in list t, in edit as both kinds
    // ("todos"). False (nothing done) when no such party exists or the list is not editing.
    bool AssumirCadastroDoOutroTipo(TipoListaParticipante t, const QString& tipoOutro, const QString& documento,
                                    const QString& aviso);

    void AbrirCatalogos(TipoListaParticipante t);
    void AbrirPaises();
    void AbrirEstados();
    // A city list holding one city (the stored one) or every city of a state, by name.
    static void CarregarCidade(zel::db::DataSet* cidades, int idCidade);
    static void CarregarCidadesDoEstado(zel::db::DataSet* cidades, int idEstado);
    // States by name and id in CDS_Estados (-1 / empty when not found).
    int IdEstadoPorNome(const QString& nome);
    QString NomeEstado(int idEstado);
    QString UfEstado(int idEstado);
    // State of a city (-1 when the city is unknown).
    static int EstadoDaCidade(int idCidade);
    void FecharTudo();

    static void Reabrir(zel::db::DataSet* ds);

private:
    // The count without search text, on the type index.
    static qint64 ContarSemPesquisa(TipoListaParticipante t);
};

TDM_Participantes& DM_Participantes();
