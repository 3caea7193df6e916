#include "sped/geracao/geracao_bloco_d.h"

#include "app/util_conversores.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "platform/db/connection.h"
#include "sped/efd/efd_bloco_d.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/util_sped_c.h"

#include <memory>

using zel::db::DataSet;

namespace TUtil {

std::optional<TVorqIndFrt> GetIndicadorFrete(int Codigo)
{
    switch (Codigo) {
    case 0: return tfPorContaEmitente;
    case 1: return tfPorContaDestinatario;
    case 2: return tfPorContaTerceiros;
    case 3:
    case 9: return tfSemCobrancaFrete;
    default: return std::nullopt;
    }
}

} // namespace TUtil

namespace {

Moeda moeda(const DataSet& d, const char* coluna) { return Moeda::DeDouble(d.field(QLatin1String(coluna)).asFloat()); }
QString texto(const DataSet& d, const char* coluna) { return d.field(QLatin1String(coluna)).asString(); }
QString aparado(const DataSet& d, const char* coluna) { return texto(d, coluna).trimmed(); }
int inteiro(const DataSet& d, const char* coluna) { return d.field(QLatin1String(coluna)).asInteger(); }
QDate data(const DataSet& d, const char* coluna) { return d.field(QLatin1String(coluna)).asDate(); }

// The document queries carry no purpose column: read it from the note itself.
int finalidade(const DataSet& d)
{
    if (const auto* f = d.findField(QStringLiteral("NFE_FINNFE")))
        return f->asInteger();
    return zel::db::Query::scalar(QStringLiteral("SELECT NFE_FINNFE FROM NOTA_FISCAL WHERE NFE_ID = :ID"),
                                  {{QStringLiteral("ID"), inteiro(d, "NFE_ID")}})
        .toInt();
}

// Only the summaries of these reductions carry the reduced base; any other keeps 0.
bool situacaoComReducao(const QString& Cst)
{
    const QString codigo = Cst.mid(1, 2);
    return codigo == QLatin1String("20") || codigo == QLatin1String("70") || codigo == QLatin1String("90");
}

void preencherD100(TBloco_D& D, const DataSet& q)
{
    const bool autorizada = texto(q, "NFE_STATUS") == QLatin1String("F");
    const int fin = finalidade(q);
    const bool complementar = fin == 2;
    const int tipo = inteiro(q, "NFE_TPNF");
    TRegistroD100* r = D.RegistroD100New();
    r->IND_OPER = TUtil::GetIndicadorOperacao(tipo);
    r->IND_EMIT = TUtil::GetIndicadorEmitente(tipo);
    r->COD_MOD = texto(q, "NFE_MOD");
    r->COD_SIT = TUtil::GetSituacao(texto(q, "NFE_STATUS"), texto(q, "NFE_EXTEPORANEA"), fin, r->COD_SIT);
    r->SER = aparado(q, "NFE_SERIE");
    r->SUB = texto(q, "NFE_SUBSERIE");
    r->NUM_DOC = aparado(q, "NFE_NNF");
    r->CHV_CTE = texto(q, "NFE_CHAVE");
    if (autorizada) {
        r->COD_PART = texto(q, "NFE_PRT_ID");
        r->DT_DOC = data(q, "NFE_DEMI");
    }
    if (autorizada && !complementar) {
        r->DT_A_P = data(q, "NFE_DSAIENT");
        r->TP_CT_e.clear();
        r->VL_DOC = moeda(q, "TOTAL");
        r->VL_DESC = moeda(q, "VL_DESC");
        const auto& frete = q.field(QStringLiteral("NFE_TRANSP_MODFRETE"));
        if (!frete.isNull()) {
            if (const auto ind = TUtil::GetIndicadorFrete(frete.asInteger()))
                r->IND_FRT = *ind;
        }
        r->VL_SERV = moeda(q, "VL_SERV");
        r->VL_BC_ICMS = moeda(q, "VL_BC_ICMS");
        r->VL_ICMS = moeda(q, "VL_ICMS");
        r->VL_NT = Moeda();
        r->COD_INF.clear();
        r->COD_CTA.clear();
    }
    if (!autorizada)
        return;
    std::unique_ptr<DataSet> s = DMPesquisaFiscal().GetSpedD190(inteiro(q, "NFE_ID"));
    for (s->first(); !s->eof(); s->next()) {
        TRegistroD190* g = D.RegistroD190New();
        g->CST_ICMS = TUtil::GetCSTICMSFormatado(texto(*s, "CST_ICMS"));
        g->SetCFOP(texto(*s, "CFOP"));
        g->ALIQ_ICMS = moeda(*s, "ALIQ_ICMS");
        g->VL_OPR = moeda(*s, "VL_OPR");
        g->VL_BC_ICMS = moeda(*s, "VL_BC_ICMS");
        g->VL_ICMS = moeda(*s, "VL_ICMS");
        g->VL_RED_BC = moeda(*s, "VL_RED_BC");
        g->COD_OBS.clear();
    }
}

void preencherD500(TBloco_D& D, const DataSet& q)
{
    const bool autorizada = texto(q, "NFE_STATUS") == QLatin1String("F");
    const int tipo = inteiro(q, "NFE_TPNF");
    TRegistroD500* r = D.RegistroD500New();
    r->IND_OPER = TUtil::GetIndicadorOperacao(tipo);
    r->IND_EMIT = TUtil::GetIndicadorEmitente(tipo);
    r->COD_MOD = texto(q, "NFE_MOD");
    r->COD_SIT = TUtil::GetSituacao(texto(q, "NFE_STATUS"), texto(q, "NFE_EXTEPORANEA"), finalidade(q), r->COD_SIT);
    r->SER = aparado(q, "NFE_SERIE");
    r->NUM_DOC = aparado(q, "NFE_NNF");
    r->DT_DOC = data(q, "NFE_DEMI");
    if (!autorizada)
        return;
    // A complementary communication document keeps all its values.
    r->SUB = texto(q, "NFE_SUBSERIE");
    r->DT_A_P = data(q, "NFE_DSAIENT");
    r->COD_PART = texto(q, "NFE_PRT_ID");
    r->VL_DOC = moeda(q, "TOTAL");
    r->VL_DESC = moeda(q, "VL_DESC");
    r->VL_SERV = moeda(q, "TOTAL");
    r->VL_SERV_NT = Moeda();
    r->VL_TERC = Moeda();
    r->VL_DA = moeda(q, "VL_DA");
    r->VL_BC_ICMS = moeda(q, "VL_BC_ICMS");
    r->VL_ICMS = moeda(q, "VL_ICMS");
    r->COD_INF.clear();
    r->VL_PIS = moeda(q, "VL_PIS");
    r->VL_COFINS = moeda(q, "VL_COFINS");
    r->TP_ASSINANTE = assComercialIndustrial;

    std::unique_ptr<DataSet> s = DMPesquisaFiscal().GetSpedD590(inteiro(q, "NFE_ID"));
    for (s->first(); !s->eof(); s->next()) {
        TRegistroD590* g = D.RegistroD590New();
        g->CST_ICMS = TUtil::GetCSTICMSFormatado(texto(*s, "CST_ICMS"));
        g->CFOP = texto(*s, "CFOP");
        g->ALIQ_ICMS = moeda(*s, "ALIQ_ICMS");
        g->VL_OPR = moeda(*s, "VL_OPR");
        g->VL_BC_ICMS = moeda(*s, "VL_BC_ICMS");
        g->VL_ICMS = moeda(*s, "VL_ICMS");
        g->VL_BC_ICMS_UF = Moeda();
        g->VL_ICMS_UF = Moeda();
        if (situacaoComReducao(g->CST_ICMS))
            g->VL_RED_BC = moeda(*s, "VL_RED_BC");
        g->COD_OBS.clear();
    }
}

} // namespace

void GerarBlocoD(TVorqSPEDFiscal& Sped, const TParametrosGeracao& P, const std::function<void()>& AposConsultas)
{
    auto& dm = DMPesquisaFiscal();
    std::unique_ptr<DataSet> transporte = dm.GetSpedD100(P.DataInicial, P.DataFinal);
    std::unique_ptr<DataSet> comunicacao = dm.GetSpedD500(P.DataInicial, P.DataFinal);
    if (AposConsultas)
        AposConsultas();
    auto& D = dynamic_cast<TBloco_D&>(Sped.Bloco_D());
    transporte->first();
    comunicacao->first();
    D.RegistroD001New()->IND_MOV = (!transporte->eof() || !comunicacao->eof()) ? imComDados : imSemDados;
    for (; !transporte->eof(); transporte->next())
        preencherD100(D, *transporte);
    for (; !comunicacao->eof(); comunicacao->next())
        preencherD500(D, *comunicacao);
}
