#include "sped/geracao/geracao_bloco_h.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "sped/efd/efd_bloco_h.h"
#include "sped/efd/efd_sped_fiscal.h"

#include <QDateTime>
#include <QTime>
#include <memory>

using zel::db::DataSet;
using zel::texto::Moeda;

namespace {

// Every registered product with its stock at the end of the inventory day and its cost price, in
// the order of the products' names.
const char* const kInventario =
    "SELECT P.PTR_ID, P.PTR_ID_UNIDADE_PRODUTO, "
    "CAST((SELECT COALESCE(SUM(COALESCE(m.entrada_fisico, 0) - COALESCE(m.saida_fisico, 0)), 0) "
    "FROM estoque_movimento m WHERE m.id_produto = P.PTR_ID AND m.data < :ATE) AS DECIMAL(15,4)) AS PTR_QTD_ESTOQUE, "
    "COALESCE(P.PRT_PRECO_CUSTO, 0) AS PTR_VALOR_CUSTO FROM PRODUTO_SERVICO P ORDER BY P.PTR_NOME, P.PTR_ID";

} // namespace

QDate DataInventario(const QDate& DataInicial) { return QDate(DataInicial.year() - 1, 12, 31); }

void GerarBlocoH(TVorqSPEDFiscal& Sped, const TParametrosGeracao& P)
{
    auto& H = dynamic_cast<TBloco_H&>(Sped.Bloco_H());
    TRegistroH001* h001 = H.RegistroH001New();
    h001->IND_MOV = imSemDados;
    if (P.DataInicial.month() != 2)
        return;
    h001->IND_MOV = imComDados;
    const QDate dia = DataInventario(P.DataInicial);
    // Movements carry a time: the whole inventory day counts.
    std::unique_ptr<DataSet> q = zel::db::AbrirConsulta(
        QLatin1String(kInventario), {{QStringLiteral("ATE"), QDateTime(dia.addDays(1), QTime(0, 0))}});
    TRegistroH005* h005 = H.RegistroH005New();
    h005->DT_INV = dia;
    h005->MOT_INV = miFinalPeriodo;
    // The total is the sum of the lines as written, so the two never differ by a rounding.
    Moeda total;
    for (q->first(); !q->eof(); q->next()) {
        const double quantidade = q->field(QStringLiteral("PTR_QTD_ESTOQUE")).asFloat();
        const double custo = q->field(QStringLiteral("PTR_VALOR_CUSTO")).asFloat();
        TRegistroH010* r = H.RegistroH010New();
        r->COD_ITEM = q->field(QStringLiteral("PTR_ID")).asString();
        r->UNID = q->field(QStringLiteral("PTR_ID_UNIDADE_PRODUTO")).asString().trimmed();
        r->QTD = quantidade;
        r->VL_UNIT = custo;
        r->VL_ITEM = Moeda::DeDouble(custo * quantidade);
        r->IND_PROP = piInformante;
        r->COD_PART.clear();
        r->TXT_COMPL.clear();
        r->COD_CTA.clear();
        total += r->VL_ITEM;
    }
    h005->VL_INV = total;
}
