#include "sped/geracao/geracao_bloco_c.h"

#include "app/util_conversores.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/totais_documento.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "platform/db/connection.h"
#include "sped/efd/efd_bloco_c.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/util_sped_c.h"

#include <QAtomicInteger>
#include <QList>
#include <QSqlDatabase>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

using zel::db::DataSet;

namespace {

// A money column: its floating value in four fixed places (ties to even); null reads as zero.
TMoedaEFD moeda(const DataSet& d, const char* coluna)
{
    return TMoedaEFD::DeDouble(d.field(QLatin1String(coluna)).asFloat());
}
QString texto(const DataSet& d, const char* coluna) { return d.field(QLatin1String(coluna)).asString(); }
QString aparado(const DataSet& d, const char* coluna) { return texto(d, coluna).trimmed(); }
int inteiro(const DataSet& d, const char* coluna) { return d.field(QLatin1String(coluna)).asInteger(); }
double real(const DataSet& d, const char* coluna) { return d.field(QLatin1String(coluna)).asFloat(); }
QDate data(const DataSet& d, const char* coluna) { return d.field(QLatin1String(coluna)).asDate(); }

// The ICMS and the ICMS ST as the file's ICMS fields carry them: with the poverty fund's addition
// to each (FCP and FCP ST), which the note writes apart since its layout 4.00. The fund is an
// addition to the ICMS rate, assessed with the ICMS; the file's layouts the program writes have
// no field of its own for it (a record of its own, informative only, came with later layouts).
TMoedaEFD icms(const DataSet& d) { return moeda(d, "NFI_ICMS_VICMS") + moeda(d, "NFI_ICMS_VFCP"); }
TMoedaEFD icmsST(const DataSet& d) { return moeda(d, "NFI_ICMS_VICMSST") + moeda(d, "NFI_ICMS_VFCPST"); }

// An exit item's ICMS situation as the bills' items (C510) write it: the CSOSN under the Simples
// Nacional (regime 1), otherwise origin and code with the system's own codes turned into the
// published ones.
QString situacaoItem(const DataSet& d)
{
    if (inteiro(d, "NFI_CRT") == 1)
        return texto(d, "NFI_ICMS_CSOSN");
    return TUtil::GetCSTICMSFormatado(texto(d, "NFI_ICMS_ORIG") + texto(d, "NFI_ICMS_CST"));
}

// The bill query carries no purpose column: read it from the note itself.
int finalidadeConta(const DataSet& d)
{
    if (const auto* f = d.findField(QStringLiteral("NFE_FINNFE")))
        return f->asInteger();
    return zel::db::Query::scalar(QStringLiteral("SELECT NFE_FINNFE FROM NOTA_FISCAL WHERE NFE_ID = :ID"),
                                  {{QStringLiteral("ID"), inteiro(d, "NFE_ID")}})
        .toInt();
}

// The rows of a month's dataset (ordered by note) that belong to each note: the first row and one
// past the last, by the note's column (NFI_NFE_ID unless told). One query for the month instead of
// one per note.
class LinhasPorNota {
public:
    LinhasPorNota() = default;
    explicit LinhasPorNota(std::unique_ptr<DataSet> linhas, const QString& colunaNota = QStringLiteral("NFI_NFE_ID"))
        : ds_(std::move(linhas))
    {
        if (!ds_)
            return;
        const zel::db::Field& nota = ds_->field(colunaNota);
        int i = 0;
        for (ds_->first(); !ds_->eof(); ds_->next(), ++i) {
            auto [it, novo] = faixas_.try_emplace(nota.asInteger(), i, i + 1);
            if (!novo)
                it->second.second = i + 1;
        }
    }
    // Runs f with the dataset on each row of the note, in order.
    template <class F> void ParaCada(int idNota, F&& f)
    {
        const auto it = faixas_.find(idNota);
        if (!ds_ || it == faixas_.end())
            return;
        for (int r = it->second.first; r < it->second.second; ++r) {
            ds_->moveTo(r);
            f(*ds_);
        }
    }

    // The rows handed to the thread that reads them (they were read on another).
    void MudarDeThread(QThread* t)
    {
        if (ds_)
            ds_->moveToThread(t);
    }

private:
    std::unique_ptr<DataSet> ds_;
    std::unordered_map<int, std::pair<int, int>> faixas_;
};

// The items of a third party's note, an entry, from the company's view: its ICMS situation and
// credit as the company books them (the query's CST_ICMS, VL_BC_ICMS, ALIQ_ICMS and VL_ICMS, see
// fiscal/icms_escriturado.h); its IPI situation the buyer's (CstIpiEntrada), and only for a company
// that is an IPI taxpayer; the base, rate and tax of the IPI, PIS and COFINS as the note writes
// them where the company takes their credit, none otherwise; the PIS and COFINS situations of a
// company without their credit its acquisitions without credit.
void preencherC170(TBloco_C& C, const DataSet& nota, int idNota, LinhasPorNota& itens, const TParametrosGeracao& P)
{
    itens.ParaCada(idNota, [&](const DataSet& q) {
        TRegistroC170& r = C.RegistroC170New();
        r.NUM_ITEM = texto(q, "NFI_NITEM");
        r.COD_ITEM = texto(q, "NFI_PRD_ID");
        r.DESCR_COMPL = texto(q, "NFI_INFADPROD");
        r.QTD = real(q, "NFI_QCOM");
        r.UNID = aparado(q, "NFI_UCOM");
        r.VL_ITEM = moeda(q, "NFI_VPROD");
        r.VL_DESC = moeda(q, "NFI_VDESC");
        r.IND_MOV = inteiro(nota, "NFE_FINNFE") == 1 ? mfSim : mfNao;
        r.CST_ICMS = texto(q, "CST_ICMS");
        r.CFOP = texto(q, "NFI_CFOP");
        r.COD_NAT.clear();
        r.VL_BC_ICMS = moeda(q, "VL_BC_ICMS");
        r.ALIQ_ICMS = moeda(q, "ALIQ_ICMS");
        r.VL_ICMS = moeda(q, "VL_ICMS");
        if (icmsST(q) > TMoedaEFD()) {
            r.VL_BC_ICMS_ST = moeda(q, "NFI_ICMS_VBCST");
            r.ALIQ_ST = moeda(q, "NFI_ICMS_PICMSST");
            r.VL_ICMS_ST = icmsST(q);
        }
        r.IND_APUR = iaMensal;
        if (P.ContribuinteIPI) {
            r.CST_IPI = TUtil::CstIpiEntrada(texto(q, "NFI_IPI_CST"), P.CreditoIPI);
            r.COD_ENQ = aparado(q, "NFI_IPI_CENQ");
        }
        if (P.CreditoIPI) {
            r.VL_BC_IPI = moeda(q, "NFI_IPI_VBC");
            r.ALIQ_IPI = moeda(q, "NFI_IPI_PIPI");
            r.VL_IPI = moeda(q, "NFI_IPI_VIPI");
        }
        if (!P.CreditoPISCOFINS) {
            r.CST_PIS = TUtil::CstPisCofinsEntradaSemCredito(texto(q, "NFI_PIS_CST"));
            r.CST_COFINS = TUtil::CstPisCofinsEntradaSemCredito(texto(q, "NFI_COFINS_CST"));
        } else {
            r.CST_PIS = texto(q, "NFI_PIS_CST");
            if (inteiro(q, "NFI_PIS_TIPO_CALCULO") == 0) {
                r.VL_BC_PIS = moeda(q, "NFI_PIS_VBC");
                r.ALIQ_PIS_PERC = moeda(q, "NFI_PIS_PPIS");
            } else {
                r.QUANT_BC_PIS = real(q, "NFI_PIS_QBCPROD");
                r.ALIQ_PIS_R = real(q, "NFI_PIS_VALIQPROD");
            }
            r.VL_PIS = moeda(q, "NFI_PIS_VPIS");
            r.CST_COFINS = texto(q, "NFI_COFINS_CST");
            if (inteiro(q, "NFI_COFINS_TIPO_CALCULO") == 0) {
                r.VL_BC_COFINS = moeda(q, "NFI_COFINS_VBC");
                r.ALIQ_COFINS_PERC = moeda(q, "NFI_COFINS_PCOFINS");
            } else {
                r.QUANT_BC_COFINS = real(q, "NFI_COFINS_QBCPROD");
                r.ALIQ_COFINS_R = real(q, "NFI_COFINS_VALIQPROD");
            }
            r.VL_COFINS = moeda(q, "NFI_COFINS_VCOFINS");
        }
        r.COD_CTA.clear();
    });
}

// The note's summaries, one per situation, CFOP and rate, with the ICMS as the company books it
// (fiscal/icms_escriturado.h); `residuo` (what the note's written total differs from the sum of
// its items) goes to the one of the largest value of operation, so that their sum is C100's
// VL_DOC. An entry of a company without the IPI credit has no IPI.
void preencherC190(TBloco_C& C, int idNota, LinhasPorNota& totais, TMoedaEFD residuo, bool semIPI)
{
    TRegistroC190* maior = nullptr;
    totais.ParaCada(idNota, [&](const DataSet& q) {
        TRegistroC190& r = C.RegistroC190New();
        r.CST_ICMS = TUtil::GetCSTICMSFormatado(texto(q, "CST"));
        r.CFOP = texto(q, "NFI_CFOP");
        r.VL_OPR = moeda(q, "VL_OPR");
        r.ALIQ_ICMS = moeda(q, "ALIQUOTA");
        r.VL_BC_ICMS = moeda(q, "VL_BC_ICMS");
        r.VL_ICMS = moeda(q, "VL_ICMS");
        r.VL_BC_ICMS_ST = moeda(q, "NFI_ICMS_VBCST");
        r.VL_ICMS_ST = icmsST(q);
        r.VL_RED_BC = moeda(q, "REDUCAO");
        if (!semIPI)
            r.VL_IPI = moeda(q, "NFI_IPI_VIPI");
        r.COD_OBS.clear();
        if (!maior || r.VL_OPR > maior->VL_OPR)
            maior = &r;
    });
    if (maior)
        maior->VL_OPR = maior->VL_OPR + residuo;
}

// The guide asks C100's ICMS, ICMS ST and IPI fields to be the sums of its C190's. A note booked at
// its written totals may differ from its items' sums by the cent the authority tolerates: the
// difference goes, as VL_OPR's does, to the summary of the largest value of operation, among
// those that carry the field when any does. An entry's ICMS base and tax are the company's, as its
// summaries book them: where the company books the note's own ICMS (its summaries within the cent
// the authority tolerates of the written total) the written total stands, its cent placed as
// above; where it books another figure (a Simples Nacional supplier's granted credit, no credit at
// all), C100 carries the company's.
void ResumosSomamODocumento(TRegistroC100& doc, bool entrada)
{
    struct Campo {
        TMoedaEFD TRegistroC100::*documento;
        TMoedaEFD TRegistroC190::*resumo;
        bool daEmpresa;
    };
    static const Campo campos[] = {{&TRegistroC100::VL_BC_ICMS, &TRegistroC190::VL_BC_ICMS, true},
                                   {&TRegistroC100::VL_ICMS, &TRegistroC190::VL_ICMS, true},
                                   {&TRegistroC100::VL_BC_ICMS_ST, &TRegistroC190::VL_BC_ICMS_ST, false},
                                   {&TRegistroC100::VL_ICMS_ST, &TRegistroC190::VL_ICMS_ST, false},
                                   {&TRegistroC100::VL_IPI, &TRegistroC190::VL_IPI, false}};
    for (const Campo& c : campos) {
        TMoedaEFD soma;
        TRegistroC190* destino = nullptr;
        bool destinoLeva = false;
        for (const auto& p : doc.RegistroC190) {
            TRegistroC190& r = *p;
            soma = soma + r.*c.resumo;
            const bool leva = r.*c.resumo != TMoedaEFD();
            if (!destino || (leva && !destinoLeva) || (leva == destinoLeva && r.VL_OPR > destino->VL_OPR)) {
                destino = &r;
                destinoLeva = leva;
            }
        }
        if (entrada && c.daEmpresa && zel::fiscal::TotalDifereDosItens(doc.*c.documento, soma))
            doc.*c.documento = soma;
        if (destino)
            destino->*c.resumo = destino->*c.resumo + (doc.*c.documento - soma);
    }
}

// Items only of a third party's note (a purchase), and only in the profiles that list them.
bool listaItens(const QString& Perfil) { return Perfil == QLatin1String("A") || Perfil == QLatin1String("B"); }

void preencherC100(TBloco_C& C, const DataSet& q, const TParametrosGeracao& P, LinhasPorNota& itens,
                   LinhasPorNota& totais)
{
    const QString& Perfil = P.Perfil;
    const bool autorizada = texto(q, "NFE_STATUS") == QLatin1String("F");
    const bool complementar = inteiro(q, "NFE_FINNFE") == 2;
    const int tipo = inteiro(q, "NFE_TPNF");
    const bool entrada = TUtil::GetIndicadorOperacao(tipo) == tpEntradaAquisicao;
    TRegistroC100& r = C.RegistroC100New();
    r.COD_SIT = TUtil::GetSituacao(texto(q, "NFE_STATUS"), texto(q, "NFE_EXTEPORANEA"), inteiro(q, "NFE_FINNFE"),
                                   r.COD_SIT);
    r.IND_EMIT = TUtil::GetIndicadorEmitente(tipo);
    r.COD_MOD = texto(q, "NFE_MOD");
    r.NUM_DOC = aparado(q, "NFE_NNF");
    r.CHV_NFE = texto(q, "NFE_CHAVE");
    if (!complementar) {
        r.IND_OPER = TUtil::GetIndicadorOperacao(tipo);
        r.SER = aparado(q, "NFE_SERIE");
    }
    if (autorizada) {
        r.DT_DOC = data(q, "NFE_DEMI");
        r.COD_PART = texto(q, "NFE_PRT_ID");
    }
    if (autorizada && !complementar) {
        r.DT_E_S = data(q, "NFE_DSAIENT");
        r.IND_PGTO = TUtil::GetIndPagamento(inteiro(q, "NFE_INDPAG"));
        r.IND_FRT = TextoParaIndFrt(texto(q, "NFE_TRANSP_MODFRETE"));
        r.VL_DOC = moeda(q, "NFI_TOTAL_ICMS");
        r.VL_DESC = moeda(q, "NFI_VDESC");
        r.VL_ABAT_NT = TMoedaEFD();
        r.VL_MERC = moeda(q, "VL_MERC");
        r.VL_FRT = moeda(q, "NFI_VFRETE");
        r.VL_SEG = moeda(q, "NFI_VSEG");
        r.VL_OUT_DA = moeda(q, "NFI_VOUTRO");
        r.VL_BC_ICMS = moeda(q, "NFI_ICMS_VBC");
        r.VL_ICMS = icms(q);
        r.VL_BC_ICMS_ST = moeda(q, "NFI_ICMS_VBCST");
        r.VL_ICMS_ST = icmsST(q);
        r.VL_IPI = moeda(q, "NFI_IPI_VIPI");
        r.VL_PIS = moeda(q, "NFI_PIS_VPIS");
        r.VL_COFINS = moeda(q, "NFI_COFINS_VCOFINS");
        r.VL_PIS_ST = moeda(q, "NFI_PISST_VPIS");
        r.VL_COFINS_ST = moeda(q, "NFI_COFINSST_VCOFINS");
        // An entry from the company's view: no base nor tax of what it takes no credit of (the
        // ICMS's, its summaries' below).
        if (entrada && !P.CreditoIPI)
            r.VL_IPI = TMoedaEFD();
        if (entrada && !P.CreditoPISCOFINS)
            r.VL_PIS = r.VL_COFINS = TMoedaEFD();
    }
    const int id = inteiro(q, "NFE_ID");
    if (autorizada && !complementar && tipo == 2 && listaItens(Perfil))
        preencherC170(C, q, id, itens, P);
    if (autorizada) {
        // A note booked at its written total (a supplier's) may differ from its items' sum by the
        // cents the authority tolerates: the guide asks the summaries' VL_OPR to add up to VL_DOC.
        TMoedaEFD residuo;
        if (!complementar && !q.field(QStringLiteral("NFE_TOT_VNF")).isNull())
            residuo = r.VL_DOC - moeda(q, "VL_DOC_ITENS");
        preencherC190(C, id, totais, residuo, entrada && !P.CreditoIPI);
        if (!complementar)
            ResumosSomamODocumento(r, entrada);
    }
}

void preencherC300(TBloco_C& C, const TParametrosGeracao& P, DataSet& q)
{
    auto& dm = DMPesquisaFiscal();
    for (q.first(); !q.eof(); q.next()) {
        TRegistroC300& r = C.RegistroC300New();
        const QString serie = aparado(q, "SER"), subserie = aparado(q, "SUB");
        const QDate emissao = data(q, "DT_DOC");
        r.COD_MOD = texto(q, "COD_MOD");
        r.SER = serie;
        r.SUB = subserie;
        r.DT_DOC = emissao;
        r.NUM_DOC_INI = texto(q, "NUM_DOC_INI");
        r.NUM_DOC_FIN = texto(q, "NUM_DOC_FIN");
        r.VL_DOC = moeda(q, "VL_DOC");
        r.VL_PIS = moeda(q, "VL_PIS");
        r.VL_COFINS = moeda(q, "VL_COFINS");
        r.COD_CTA.clear();

        std::unique_ptr<DataSet> canc = dm.GetSpedNFeC310Canceladas(emissao, serie, subserie, inteiro(q, "NUM_DOC_INI"),
                                                                    inteiro(q, "NUM_DOC_FIN"));
        for (canc->first(); !canc->eof(); canc->next())
            C.RegistroC310New().NUM_DOC_CANC = aparado(*canc, "NUM_DOC_CANC");

        std::unique_ptr<DataSet> res = dm.GetSpedC320(P.DataInicial, P.DataFinal, emissao, serie, subserie);
        for (res->first(); !res->eof(); res->next()) {
            TRegistroC320& s = C.RegistroC320New();
            s.CST_ICMS = TUtil::GetCSTICMSFormatado(texto(*res, "CST_ICMS"));
            s.CFOP = texto(*res, "CFOP");
            s.ALIQ_ICMS = moeda(*res, "ALIQ_ICMS");
            s.VL_OPR = moeda(*res, "VL_OPR");
            s.VL_BC_ICMS = moeda(*res, "VL_BC_ICMS");
            s.VL_ICMS = moeda(*res, "VL_ICMS");
            s.VL_RED_BC = moeda(*res, "VL_RED_BC");
            s.COD_OBS.clear();
            if (P.Perfil != QLatin1String("B"))
                continue;
            // The items are found by the summary's situation as stored (same expression, same
            // length), not by the published form written in C320.
            std::unique_ptr<DataSet> it = dm.GetSpedC321(emissao, serie, subserie, P.DataInicial, P.DataFinal,
                                                         texto(*res, "CST_ICMS"), inteiro(*res, "CFOP"),
                                                         real(*res, "ALIQ_ICMS"));
            for (it->first(); !it->eof(); it->next()) {
                TRegistroC321& i = C.RegistroC321New();
                i.COD_ITEM = texto(*it, "COD_ITEM");
                i.QTD = real(*it, "QTD");
                i.UNID = aparado(*it, "UNID");
                i.VL_ITEM = moeda(*it, "VL_ITEM");
                i.VL_DESC = moeda(*it, "VL_DESC");
                i.VL_BC_ICMS = moeda(*it, "VL_BC_ICMS");
                i.VL_ICMS = moeda(*it, "VL_ICMS");
                i.VL_PIS = moeda(*it, "VL_PIS");
                i.VL_COFINS = moeda(*it, "VL_COFINS");
            }
        }
    }
}

void preencherC350(TBloco_C& C, DataSet& q)
{
    auto& dm = DMPesquisaFiscal();
    for (q.first(); !q.eof(); q.next()) {
        TRegistroC350& r = C.RegistroC350New();
        r.SER = texto(q, "SER");
        r.SUB_SER = texto(q, "SUB_SER");
        r.NUM_DOC = aparado(q, "NUM_DOC");
        r.DT_DOC = data(q, "DT_DOC");
        // The field takes the document without its marks, as 0150 does (stored punctuated; a
        // CNPJ's capital letters kept).
        r.CNPJ_CPF = vorq::FiltrarCNPJ(texto(q, "CNPJ_CPF"));
        r.VL_MERC = moeda(q, "VL_MERC");
        r.VL_DOC = moeda(q, "VL_DOC");
        r.VL_DESC = moeda(q, "VL_DESC");
        r.VL_PIS = moeda(q, "VL_PIS");
        r.VL_COFINS = moeda(q, "VL_COFINS");
        r.COD_CTA.clear();
        const int id = inteiro(q, "NFE_ID");
        std::unique_ptr<DataSet> it = dm.GetSpedC370(id);
        for (it->first(); !it->eof(); it->next()) {
            TRegistroC370& i = C.RegistroC370New();
            i.NUM_ITEM = texto(*it, "NUM_ITEM");
            i.COD_ITEM = texto(*it, "COD_ITEM");
            i.QTD = real(*it, "QTD");
            i.UNID = aparado(*it, "UNID");
            i.VL_ITEM = moeda(*it, "VL_ITEM");
            i.VL_DESC = moeda(*it, "VL_DESC");
        }
        std::unique_ptr<DataSet> res = dm.GetSpedC390(id);
        for (res->first(); !res->eof(); res->next()) {
            TRegistroC390& s = C.RegistroC390New();
            s.CST_ICMS = TUtil::GetCSTICMSFormatado(texto(*res, "CST_ICMS"));
            s.CFOP = texto(*res, "CFOP");
            s.ALIQ_ICMS = moeda(*res, "ALIQ_ICMS");
            s.VL_OPR = moeda(*res, "VL_OPR");
            s.VL_BC_ICMS = moeda(*res, "VL_BC_ICMS");
            s.VL_ICMS = moeda(*res, "VL_ICMS");
            s.VL_RED_BC = moeda(*res, "VL_RED_BC");
            s.COD_OBS.clear();
        }
    }
}

void preencherC500(TBloco_C& C, const QString& Perfil, DataSet& q)
{
    auto& dm = DMPesquisaFiscal();
    for (q.first(); !q.eof(); q.next()) {
        const bool autorizada = texto(q, "NFE_STATUS") == QLatin1String("F");
        const int finalidade = finalidadeConta(q);
        const bool complementar = finalidade == 2;
        const int tipo = inteiro(q, "NFE_TPNF");
        const QString modelo = texto(q, "NFE_MOD");
        TRegistroC500& r = C.RegistroC500New();
        r.COD_SIT = TUtil::GetSituacao(texto(q, "NFE_STATUS"), texto(q, "NFE_EXTEPORANEA"), finalidade, r.COD_SIT);
        r.IND_OPER = TUtil::GetIndicadorOperacao(tipo);
        r.IND_EMIT = TUtil::GetIndicadorEmitente(tipo);
        r.COD_MOD = modelo;
        r.SER = aparado(q, "NFE_SERIE");
        r.NUM_DOC = texto(q, "NFE_NNF");
        r.DT_DOC = data(q, "NFE_DEMI");
        if (autorizada)
            r.COD_PART = texto(q, "NFE_PRT_ID");
        if (!autorizada || complementar)
            continue;
        r.SUB = texto(q, "NFE_SUBSERIE");
        r.DT_E_S = data(q, "NFE_DSAIENT");
        r.VL_DOC = moeda(q, "VL_OPR");
        r.VL_DESC = moeda(q, "VL_DESC");
        r.VL_FORN = moeda(q, "VL_OPR");
        r.VL_SERV_NT = TMoedaEFD();
        r.VL_TERC = TMoedaEFD();
        r.VL_DA = moeda(q, "VL_DA");
        r.VL_BC_ICMS = moeda(q, "VL_BC_ICMS");
        r.VL_ICMS = moeda(q, "VL_ICMS");
        r.VL_BC_ICMS_ST = moeda(q, "VL_BC_ICMS_ST");
        r.VL_ICMS_ST = moeda(q, "VL_ICMS_ST");
        r.COD_INF.clear();
        r.VL_PIS = moeda(q, "VL_PIS");
        r.VL_COFINS = moeda(q, "VL_COFINS");
        if (tipo == 1 && modelo == QLatin1String("06")) {
            r.TP_LIGACAO = TUtil::GetTipoLigacao(inteiro(q, "NFE_TIPO_LIGACAO"));
            r.COD_GRUPO_TENSAO = TUtil::GetGrupoTensao(texto(q, "NFE_GRUPO_TENSAO"));
        }
        r.COD_CONS = texto(q, "NFE_CONSUMO");

        const int id = inteiro(q, "NFE_ID");
        if (tipo == 1 && Perfil == QLatin1String("A")) {
            std::unique_ptr<DataSet> it = dm.GetSpedC510(id);
            for (it->first(); !it->eof(); it->next()) {
                TRegistroC510& i = C.RegistroC510New();
                i.NUM_ITEM = texto(*it, "NFI_NITEM");
                i.COD_ITEM = texto(*it, "NFI_PRD_ID");
                if (modelo == QLatin1String("06"))
                    i.COD_CLASS = QStringLiteral("0601");
                i.QTD = real(*it, "NFI_QCOM");
                i.UNID = aparado(*it, "NFI_UCOM");
                i.VL_ITEM = moeda(*it, "NFI_VPROD");
                i.VL_DESC = moeda(*it, "NFI_VDESC");
                i.CST_ICMS = situacaoItem(*it);
                i.CFOP = texto(*it, "NFI_CFOP");
                i.VL_BC_ICMS = moeda(*it, "NFI_ICMS_VBC");
                i.ALIQ_ICMS = moeda(*it, "NFI_ICMS_PICMS");
                i.VL_ICMS = moeda(*it, "NFI_ICMS_VICMS");
                i.VL_BC_ICMS_ST = moeda(*it, "NFI_ICMS_VBCST");
                i.ALIQ_ST = moeda(*it, "NFI_ICMS_PICMSST");
                i.VL_ICMS_ST = moeda(*it, "NFI_ICMS_VICMSST");
                i.IND_REC = trPropria;
                i.COD_PART.clear();
                i.VL_PIS = moeda(*it, "NFI_PIS_VPIS");
                i.VL_COFINS = moeda(*it, "NFI_COFINS_VCOFINS");
                i.COD_CTA.clear();
            }
        }
        std::unique_ptr<DataSet> res = dm.GetSpedC590(id);
        for (res->first(); !res->eof(); res->next()) {
            TRegistroC590& s = C.RegistroC590New();
            s.CST_ICMS = TUtil::GetCSTICMSFormatado(texto(*res, "CST_ICMS"));
            s.CFOP = texto(*res, "CFOP");
            s.ALIQ_ICMS = moeda(*res, "ALIQ_ICMS");
            s.VL_OPR = moeda(*res, "VL_OPR");
            s.VL_BC_ICMS = moeda(*res, "VL_BC_ICMS");
            s.VL_ICMS = moeda(*res, "VL_ICMS");
            s.VL_BC_ICMS_ST = moeda(*res, "VL_BC_ICMS_ST");
            s.VL_ICMS_ST = moeda(*res, "VL_ICMS_ST");
            s.VL_RED_BC = moeda(*res, "VL_RED_BC");
            s.COD_OBS.clear();
        }
    }
}

// The most notes whose items one statement reads (each id is a bound parameter): a larger batch of
// the concurrent mode is read in parts of this size.
constexpr qint64 kNotasPorLeitura = 10000;

// One part of the month in the batch mode: its documents (C100's rows), their items and totals,
// each note's rows found by its id.
struct LoteLido {
    QList<int> ids;
    LinhasPorNota documentos;
    LinhasPorNota itens;
    LinhasPorNota totais;
};

LoteLido lerLote(TDMPesquisaFiscal& dm, QList<int> ids, bool comItens, zel::db::Connection& c)
{
    LoteLido l;
    l.documentos = LinhasPorNota(dm.GetSpedNFeC100Notas(ids, c), QStringLiteral("NFE_ID"));
    l.itens = LinhasPorNota(comItens ? dm.GetSpedNFeC170Notas(ids, c) : nullptr);
    l.totais = LinhasPorNota(dm.GetSpedNFeC190Notas(ids, c));
    l.ids = std::move(ids);
    return l;
}

// The sessions that read the batch mode's parts ahead.
constexpr int kLeitoresDosLotes = 2;

// The batch mode's reading, ahead of the filling: while block C is filled and written from one
// part, the next parts are read, each reader on a session of its own taking every other part, so
// that the server's work and the reading of the rows overlap the filling and one another (read
// one after the other on the shared session they cost what the whole-file mode's reading does).
// A reader reads its next part only once its last one has been taken, so a few parts at most are
// held, whatever the month. A month of a single part, or a reading inside a transaction (another
// session would not see what it has not committed), is read on the shared session part by part.
class LeituraDosLotes {
public:
    LeituraDosLotes(TDMPesquisaFiscal& dm, QList<int> ids, qint64 porLeitura, bool comItens)
        : dm_(dm), ids_(std::move(ids)), porLeitura_(porLeitura), comItens_(comItens),
          partes_((ids_.size() + porLeitura - 1) / porLeitura)
    {
        zel::db::Connection& compartilhada = zel::db::Connection::shared();
        if (partes_ < 2 || compartilhada.inTransaction())
            return;
        static QAtomicInteger<quint32> sessoes;
        const qsizetype n = std::min<qsizetype>(kLeitoresDosLotes, partes_);
        leitores_.resize(n);
        for (qsizetype r = 0; r < n; ++r) {
            Leitor& l = leitores_[r];
            l.nomeSessao = QStringLiteral("efd_lotes_%1").arg(sessoes.fetchAndAddRelaxed(1));
            l.parametros = compartilhada.params();
        }
        destino_ = QThread::currentThread();
        // Started once every reader's place is made: they share the vector.
        for (qsizetype r = 0; r < n; ++r)
            leitores_[r].thread = std::thread([this, r] { Ler(r); });
    }

    ~LeituraDosLotes()
    {
        {
            std::lock_guard<std::mutex> g(m_);
            parar_ = true;
        }
        cv_.notify_all();
        for (Leitor& l : leitores_)
            if (l.thread.joinable())
                l.thread.join();
    }

    LeituraDosLotes(const LeituraDosLotes&) = delete;
    LeituraDosLotes& operator=(const LeituraDosLotes&) = delete;

    // The next part of the month, in order; nothing after the last. An error of its reading comes
    // out here.
    std::optional<LoteLido> Proximo()
    {
        if (proxima_ >= partes_)
            return std::nullopt;
        const qsizetype parte = proxima_++;
        if (leitores_.empty())
            return lerLote(dm_, ids_.mid(parte * porLeitura_, porLeitura_), comItens_, zel::db::Connection::shared());
        Leitor& l = leitores_[parte % qsizetype(leitores_.size())];
        std::unique_lock<std::mutex> g(m_);
        cv_.wait(g, [&l] { return l.pronta.has_value() || l.erro; });
        if (l.erro)
            std::rethrow_exception(l.erro);
        std::optional<LoteLido> lido = std::exchange(l.pronta, std::nullopt);
        g.unlock();
        cv_.notify_all();
        return lido;
    }

private:
    struct Leitor {
        QString nomeSessao;
        zel::db::ConnectionParams parametros;
        // Kept until the end: the rows of its parts name the session they came from.
        std::unique_ptr<zel::db::Connection> sessao;
        std::thread thread;
        std::optional<LoteLido> pronta;   // read and not yet taken
        std::exception_ptr erro;
    };

    // Reader r's thread: its own session, made, used and closed here only (a session belongs to
    // the thread that opened it); parts r, r + n, r + 2n, ... each read once the one before has
    // been taken.
    void Ler(qsizetype r)
    {
        Leitor& l = leitores_[r];
        try {
            l.sessao = std::make_unique<zel::db::Connection>(l.nomeSessao);
            l.sessao->setParams(l.parametros);
            l.sessao->open();
            for (qsizetype parte = r; parte < partes_; parte += qsizetype(leitores_.size())) {
                {
                    std::unique_lock<std::mutex> g(m_);
                    cv_.wait(g, [&] { return !l.pronta.has_value() || parar_; });
                    if (parar_)
                        break;
                }
                LoteLido lido = lerLote(dm_, ids_.mid(parte * porLeitura_, porLeitura_), comItens_, *l.sessao);
                // The rows are the filling's, on its thread, from now on.
                for (LinhasPorNota* p : {&lido.documentos, &lido.itens, &lido.totais})
                    p->MudarDeThread(destino_);
                {
                    std::lock_guard<std::mutex> g(m_);
                    l.pronta = std::move(lido);
                }
                cv_.notify_all();
            }
        } catch (...) {
            std::lock_guard<std::mutex> g(m_);
            l.erro = std::current_exception();
        }
        cv_.notify_all();
        if (l.sessao) {
            l.sessao->close();
            QSqlDatabase::removeDatabase(l.nomeSessao);
        }
    }

    TDMPesquisaFiscal& dm_;
    const QList<int> ids_;
    const qint64 porLeitura_;
    const bool comItens_;
    const qsizetype partes_;
    qsizetype proxima_ = 0;   // the next part the filling takes
    QThread* destino_ = nullptr;
    std::vector<Leitor> leitores_;
    std::mutex m_;
    std::condition_variable cv_;
    bool parar_ = false;
};

} // namespace

void GerarBlocoC(TVorqSPEDFiscal& Sped, const TParametrosGeracao& P)
{
    auto& dm = DMPesquisaFiscal();
    TBloco_C& C = Sped.Bloco_C();
    TRegistroC001& c001 = C.RegistroC001New();

    const bool perfilA = P.Perfil == QLatin1String("A");
    // In the batch mode the documents are read batch by batch, as their items and totals are: only
    // their ids in order are held for the month, so no more than a batch's rows are held while the
    // file is written batch by batch.
    const qint64 leitura = P.DocumentosPorLote > 0 ? std::min(P.DocumentosPorLote, kNotasPorLeitura) : 0;
    std::unique_ptr<DataSet> notas;
    QList<int> ids;
    if (leitura > 0)
        ids = dm.GetSpedNFeC100Ids(P.DataInicial, P.DataFinal);
    else
        notas = dm.GetSpedNFeC100(P.DataInicial, P.DataFinal);
    std::unique_ptr<DataSet> contas = dm.GetSpedC500(P.DataInicial, P.DataFinal);
    std::unique_ptr<DataSet> consumidor =
        perfilA ? dm.GetSpedC350(P.DataInicial, P.DataFinal) : dm.GetSpedNFeC300(P.DataInicial, P.DataFinal);

    const bool semNotas = leitura > 0 ? ids.isEmpty() : notas->isEmpty();
    c001.IND_MOV = (!semNotas || !consumidor->isEmpty() || !contas->isEmpty()) ? imComDados : imSemDados;

    const bool comItens = listaItens(P.Perfil);
    qint64 feitas = 0;
    auto documento = [&](const DataSet& nota, LinhasPorNota& itens, LinhasPorNota& totais) {
        preencherC100(C, nota, P, itens, totais);
        ++feitas;
        if (P.AposDocumentoC100)
            P.AposDocumentoC100(feitas);
    };
    if (leitura == 0) {
        // The items and totals of the whole month read once.
        LinhasPorNota itens(comItens ? dm.GetSpedNFeC170Mes(P.DataInicial, P.DataFinal) : nullptr);
        LinhasPorNota totais(dm.GetSpedNFeC190Mes(P.DataInicial, P.DataFinal));
        for (notas->first(); !notas->eof(); notas->next())
            documento(*notas, itens, totais);
    } else {
        LeituraDosLotes lotes(dm, std::move(ids), leitura, comItens);
        while (std::optional<LoteLido> l = lotes.Proximo())
            for (int id : l->ids)
                l->documentos.ParaCada(id, [&](const DataSet& nota) { documento(nota, l->itens, l->totais); });
    }
    if (perfilA)
        preencherC350(C, *consumidor);
    else
        preencherC300(C, P, *consumidor);
    preencherC500(C, P.Perfil, *contas);
}
