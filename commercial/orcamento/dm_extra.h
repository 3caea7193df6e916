#pragma once
// Customer quotes: the quote list, the lines of one quote, the in-memory work copy of the lines
// being edited, and the rules of the quote and line editors (totals, checks, the save).
// The backup schedule row of the same data module lives with the backup screen (app/backup).
#include "platform/db/dataset.h"

#include <QObject>
#include <QString>

class TDM_Extra : public QObject {
    Q_OBJECT
public:
    explicit TDM_Extra(QObject* parent = nullptr);
    ~TDM_Extra() override;

    zel::db::DataSet* CDS_Orcamento;           // every quote with nome_vendedor and nome_clifor
    zel::db::DataSet* CDS_Orcamento_Itens;     // lines of quote :id with nome_produto
    zel::db::DataSet* CDS_Tmp_Orcamento_Itens; // work copy: id, id_produto, Valor Unitário, Total,
                                               // id_orcamento, id_tabelapreco, Nome, quantidade
    zel::db::DataSet* CDS_TabelaPreco;         // price tables valid today

    // SQL_TabelaPreco_Item: the product's price in the table; 0 when the table has none for it.
    static double PrecoTabela(int idProduto, int idTabela);

    // "Novo": a new quote row dated today, "Aberto", with an empty work copy.
    void NovoOrcamento();
    // "Editar": the current quote into edit (when its status allows) and its lines into the work copy.
    void EditarOrcamento();
    // Neither "Aprovado" nor "Cancelado": the quote may be changed.
    static bool Editavel(const QString& status);
    // total_produto := sum of the work copy's Total; total_orcamento := surcharge + (products − discount).
    void CalcularTotaisOrcamento();
    // Leaving "Desconto" or "Acréscimo".
    void CalcularTotalOrcamento();
    // Missing customer or status: the field list in a box and false.
    bool ValidarOrcamento();
    // Header and lines in one unit of work: a failure part-way leaves the quote as it was.
    // Answers the quote's id.
    int GravarOrcamento();

    // Line editor: product price from a table, line total, checks.
    void AplicarPrecoTabelaOrcamento();
    void CalcularTotalItemOrcamento();
    bool ValidarItemOrcamento();
};

TDM_Extra& DM_Extra();
void DestruirDM_Extra();
