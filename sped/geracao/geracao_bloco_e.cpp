#include "sped/geracao/geracao_bloco_e.h"

#include "fiscal/dm_pesquisa_fiscal.h"
#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_bloco_e.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/util_sped_c.h"

#include <map>
#include <memory>
#include <utility>

using zel::db::DataSet;
using zel::texto::Moeda;

namespace TUtil {

std::optional<TVorqOrigemProcesso> GetOrigemProcesso(int Codigo)
{
    switch (Codigo) {
    case 0: return opSefaz;
    case 1: return opJusticaFederal;
    case 2: return opJusticaEstadual;
    case 3: return opSecexRFB;
    case 9: return opOutros;
    default: return std::nullopt;
    }
}

TVorqTipoAjuste GetTipoAjuste(int Codigo) { return Codigo == 0 ? ajDebito : ajCredito; }

TVorqOrigemDocto GetOrigemDocto(int Codigo)
{
    switch (Codigo) {
    case 0: return odPorcessoJudicial;
    case 1: return odProcessoAdminist;
    case 2: return odPerDcomp;
    default: return odOutros;
    }
}

} // namespace TUtil

void CalculaSaldosE110(TRegistroE110& r)
{
    r.VL_SLD_APURADO = r.VL_TOT_DEBITOS + r.VL_AJ_DEBITOS + r.VL_TOT_AJ_DEBITOS + r.VL_ESTORNOS_CRED -
                       r.VL_TOT_CREDITOS - r.VL_AJ_CREDITOS - r.VL_TOT_AJ_CREDITOS - r.VL_ESTORNOS_DEB -
                       r.VL_SLD_CREDOR_ANT;
    r.VL_SLD_CREDOR_TRANSPORTAR = Moeda();
    if (r.VL_SLD_APURADO < Moeda()) {
        r.VL_SLD_CREDOR_TRANSPORTAR = -r.VL_SLD_APURADO;
        r.VL_SLD_APURADO = Moeda();
    }
    r.VL_ICMS_RECOLHER = r.VL_SLD_APURADO - r.VL_TOT_DED;
    if (r.VL_ICMS_RECOLHER < Moeda()) {
        // The credit already carried stays; the deductions not used go with it.
        r.VL_SLD_CREDOR_TRANSPORTAR += -r.VL_ICMS_RECOLHER;
        r.VL_ICMS_RECOLHER = Moeda();
    }
}

void CalculaSaldosE210(TRegistroE210& r)
{
    r.VL_SLD_DEV_ANT_ST = r.VL_RETENCAO_ST + r.VL_OUT_DEB_ST + r.VL_AJ_DEBITOS_ST - r.VL_SLD_CRED_ANT_ST -
                          r.VL_DEVOL_ST - r.VL_RESSARC_ST - r.VL_OUT_CRED_ST - r.VL_AJ_CREDITOS_ST;
    r.VL_SLD_CRED_ST_TRANSPORTAR = Moeda();
    if (r.VL_SLD_DEV_ANT_ST < Moeda()) {
        r.VL_SLD_CRED_ST_TRANSPORTAR = -r.VL_SLD_DEV_ANT_ST;
        r.VL_SLD_DEV_ANT_ST = Moeda();
    }
    r.VL_ICMS_RECOL_ST = r.VL_SLD_DEV_ANT_ST - r.VL_DEDUCOES_ST;
    if (r.VL_ICMS_RECOL_ST < Moeda()) {
        r.VL_SLD_CRED_ST_TRANSPORTAR += -r.VL_ICMS_RECOL_ST;
        r.VL_ICMS_RECOL_ST = Moeda();
    }
}

void CalculaSaldosE520(TRegistroE520& r)
{
    const Moeda saldo = r.VL_DEB_IPI + r.VL_OD_IPI - r.VL_SD_ANT_IPI - r.VL_CRED_IPI - r.VL_OC_IPI;
    if (saldo < Moeda()) {
        r.VL_SC_IPI = -saldo;
        r.VL_SD_IPI = Moeda();
    } else {
        r.VL_SC_IPI = Moeda();
        r.VL_SD_IPI = saldo;
    }
}

namespace {

Moeda moeda(const DataSet& d, const char* coluna) { return Moeda::DeDouble(d.field(QLatin1String(coluna)).asFloat()); }
Moeda moeda(double valor) { return Moeda::DeDouble(valor); }
QString texto(const DataSet& d, const char* coluna) { return d.field(QLatin1String(coluna)).asString(); }
int inteiro(const DataSet& d, const char* coluna) { return d.field(QLatin1String(coluna)).asInteger(); }
QDate data(const DataSet& d, const char* coluna) { return d.field(QLatin1String(coluna)).asDate(); }
bool nulo(const DataSet& d, const char* coluna) { return d.field(QLatin1String(coluna)).isNull(); }

// A process origin the table holds, or the record's value as it stands when there is none or
// when the code is not one of the published ones.
void origemProcesso(TVorqOrigemProcesso& Destino, const DataSet& d, const char* coluna)
{
    if (nulo(d, coluna))
        return;
    if (const auto o = TUtil::GetOrigemProcesso(inteiro(d, coluna)))
        Destino = *o;
}

void preencherE110(TBloco_E& E, const TParametrosGeracao& P)
{
    auto& dm = DMPesquisaFiscal();
    const QDate& di = P.DataInicial;
    const QDate& df = P.DataFinal;
    TRegistroE110& r = *E.RegistroE110New();
    r.VL_TOT_DEBITOS = moeda(dm.GetSpedE110VL_TOT_DEBITOS(di, df));
    r.VL_TOT_AJ_DEBITOS = moeda(dm.GetSpedE110VL_TOT_AJ_DEBITOS(di, df));
    r.VL_ESTORNOS_CRED = moeda(dm.GetSpedE110VL_ESTORNOS_CRED(di, df));
    // The entries' ICMS is the company's credit only when it takes it (not under the Simples Nacional).
    r.VL_TOT_CREDITOS = P.CreditoICMS ? moeda(dm.GetSpedE110VL_TOT_CREDITOS(di, df)) : Moeda();
    r.VL_TOT_AJ_CREDITOS = moeda(dm.GetSpedE110VL_TOT_AJ_CREDITOS(di, df));
    r.VL_ESTORNOS_DEB = moeda(dm.GetSpedE110VL_ESTORNOS_DEB(di, df));
    r.VL_SLD_CREDOR_ANT = moeda(dm.GetSped110VL_SLD_CREDOR_ANT(di, df));
    r.VL_AJ_DEBITOS = Moeda();
    r.VL_AJ_CREDITOS = Moeda();
    r.VL_TOT_DED = moeda(dm.GetSpedE110VL_TOT_DED(di, df));
    CalculaSaldosE110(r);
    r.DEB_ESP = moeda(dm.GetSped110DEB_ESP(di, df));

    dm.CarregarE111(di, df);
    DataSet& e111 = *dm.cdsE111;
    for (e111.first(); !e111.eof(); e111.next()) {
        TRegistroE111* a = E.RegistroE111New();
        a->COD_AJ_APUR = texto(e111, "AAI_CODIGO");
        a->DESCR_COMPL_AJ = texto(e111, "E11_DESCRICAO");
        a->VL_AJ_APUR = moeda(e111, "E11_VALOR");
        const int id = inteiro(e111, "E11_ID");

        dm.CarregarE112(id);
        DataSet& e112 = *dm.cdsE112;
        for (e112.first(); !e112.eof(); e112.next()) {
            TRegistroE112* p = E.RegistroE112New();
            p->NUM_DA = texto(e112, "E12_DOCUMENTO_ARRECADACAO");
            p->NUM_PROC = texto(e112, "E12_NUMERO_PROCESSO");
            origemProcesso(p->IND_PROC, e112, "E12_INDICADOR_ORIGEM_PROCESSO");
            p->PROC = texto(e112, "E12_PROCESSO");
            p->TXT_COMPL = texto(e112, "E12_DESCRICAO_COMPLEMENTAR");
        }

        dm.CarregarE113(id);
        DataSet& e113 = *dm.cdsE113;
        for (e113.first(); !e113.eof(); e113.next()) {
            TRegistroE113* d = E.RegistroE113New();
            d->COD_PART = texto(e113, "E13_PRT_ID");
            d->COD_MOD = texto(e113, "E13_COD_MOD");
            d->SER = texto(e113, "E13_SERIE");
            d->SUB = texto(e113, "E13_SUBSERIE");
            d->NUM_DOC = texto(e113, "E13_NUMERO_DOCUMENTO");
            d->DT_DOC = data(e113, "E13_DATA_DOCUMENTO");
            d->COD_ITEM = texto(e113, "E13_PTR_ID");
            d->VL_AJ_ITEM = moeda(e113, "E13_VL_AJ_ITEM");
        }
    }

    dm.CarregarE116(di, df);
    DataSet& e116 = *dm.cdsE116;
    for (e116.first(); !e116.eof(); e116.next()) {
        TRegistroE116* o = E.RegistroE116New();
        o->COD_OR = texto(e116, "SIR_CODIGO");
        o->VL_OR = moeda(e116, "E16_VL_OR");
        o->DT_VCTO = data(e116, "E16_DT_VCTO");
        o->COD_REC = texto(e116, "E16_COD_REC");
        o->NUM_PROC = texto(e116, "E16_NUM_PROC");
        origemProcesso(o->IND_PROC, e116, "E16_IND_PROC");
        o->PROC = texto(e116, "E16_PROC");
        o->TXT_COMPL = texto(e116, "E16_TXT_COMPL");
        o->MES_REF = texto(e116, "E16_MES_REF");
    }
}

void preencherE200(TBloco_E& E, const TParametrosGeracao& P, const QString& UF)
{
    auto& dm = DMPesquisaFiscal();
    const QDate& di = P.DataInicial;
    const QDate& df = P.DataFinal;
    TRegistroE200* e200 = E.RegistroE200New();
    e200->UF = UF;
    e200->DT_INI = di;
    e200->DT_FIN = df;

    TRegistroE210& r = *E.RegistroE210New();
    r.IND_MOV_ST = mstComOperacaoST;
    r.VL_SLD_CRED_ANT_ST = moeda(dm.GetSpedE210SLD_CRED_ANT_ST(di, df, UF));
    r.VL_DEVOL_ST = moeda(dm.GetSpedE210VL_DEVOL_ST(di, df, UF));
    r.VL_RESSARC_ST = moeda(dm.GetSpedE210VL_RESSARC_ST(di, df, UF));
    r.VL_OUT_CRED_ST = moeda(dm.GetSpedE210VL_OUT_CRED_ST(di, df, UF));
    r.VL_AJ_CREDITOS_ST = Moeda();
    r.VL_RETENCAO_ST = moeda(dm.GetSpedE210VL_RETENCAO_ST(di, df, UF));
    r.VL_OUT_DEB_ST = moeda(dm.GetSpedE210VL_OUT_DEB_ST(di, df, UF));
    r.VL_AJ_DEBITOS_ST = Moeda();
    r.VL_DEDUCOES_ST = moeda(dm.GetSpedE210VL_DEDUCOES_ST(di, df, UF));
    CalculaSaldosE210(r);
    r.DEB_ESP_ST = moeda(dm.GetSpedE210DEB_ESP_ST(di, df, UF));

    dm.CarregarE220(di.year(), di.month(), UF);
    DataSet& e220 = *dm.cdsE220;
    for (e220.first(); !e220.eof(); e220.next()) {
        TRegistroE220* a = E.RegistroE220New();
        a->COD_AJ_APUR = texto(e220, "AAI_CODIGO");
        a->DESCR_COMPL_AJ = texto(e220, "E220_DESCRICAO_COMPLEMENTAR");
        a->VL_AJ_APUR = moeda(e220, "E220_VALOR");
        const int id = inteiro(e220, "E220_ID");

        dm.CarregarE230(id);
        DataSet& e230 = *dm.cdsE230;
        for (e230.first(); !e230.eof(); e230.next()) {
            TRegistroE230* p = E.RegistroE230New();
            p->NUM_DA = texto(e230, "E230_NUM_DA");
            p->NUM_PROC = texto(e230, "E230_NUM_PROC");
            p->IND_PROC = opNenhum;
            if (!nulo(e230, "E230_NUM_PROC"))
                origemProcesso(p->IND_PROC, e230, "E230_IND_PROC");
            p->PROC = texto(e230, "E230_PROC");
            p->TXT_COMPL = texto(e230, "E230_TXT_COMPL");
        }

        dm.CarregarE240(id);
        DataSet& e240 = *dm.cdsE240;
        for (e240.first(); !e240.eof(); e240.next()) {
            TRegistroE240* d = E.RegistroE240New();
            d->COD_PART = texto(e240, "E240_PRT_ID");
            d->COD_MOD = texto(e240, "E240_MODELO");
            d->SER = texto(e240, "E240_SERIE");
            d->SUB = texto(e240, "E240_SUBSERIE");
            d->NUM_DOC = texto(e240, "E240_NUMERO_DOCUMENTO");
            d->DT_DOC = data(e240, "E240_DATA_DOCUMENTO");
            d->COD_ITEM = texto(e240, "E240_PTR_ID");
            d->VL_AJ_ITEM = moeda(e240, "E240_VALOR");
        }
    }

    dm.CarregarE250(di.year(), di.month(), UF);
    DataSet& e250 = *dm.cdsE250;
    for (e250.first(); !e250.eof(); e250.next()) {
        TRegistroE250* o = E.RegistroE250New();
        o->COD_OR = texto(e250, "SIR_CODIGO");
        o->VL_OR = moeda(e250, "E250_VALOR");
        o->DT_VCTO = data(e250, "E250_DATA_VENCIMENTO");
        o->COD_REC = texto(e250, "E250_CODIGO_RECEITA");
        o->NUM_PROC = texto(e250, "E250_NUMERO_PROCESSO");
        o->IND_PROC = opNenhum;
        origemProcesso(o->IND_PROC, e250, "E250_ORIGEM_PROCESSO");
        o->PROC = texto(e250, "E250_PROCESSO");
        o->TXT_COMPL = texto(e250, "E250_TEXTO_COMPLEMENTAR");
        o->MES_REF = texto(e250, "E250_MES_REFERENCIA");
    }
}

void preencherE500(TBloco_E& E, const TParametrosGeracao& P)
{
    auto& dm = DMPesquisaFiscal();
    const QDate& di = P.DataInicial;
    const QDate& df = P.DataFinal;
    TRegistroE500* e500 = E.RegistroE500New();
    e500->IND_APUR = iaMensal;
    e500->DT_INI = di;
    e500->DT_FIN = df;

    // An entry's items (CFOP 1, 2 or 3...) under the buyer's IPI situation, as C170 writes them (a
    // supplier's exit code and its entry twin make one line), their base and tax only where the
    // company takes the IPI credit.
    dm.GetSpedE510(di, df);
    DataSet& e510 = *dm.cdsE510;
    struct Soma {
        Moeda cont, bc, ipi;
    };
    std::map<std::pair<QString, QString>, Soma> linhas;
    for (e510.first(); !e510.eof(); e510.next()) {
        const QString cfop = texto(e510, "CFOP");
        QString cst = texto(e510, "CST_IPI");
        const bool entrada = QStringLiteral("123").contains(cfop.left(1)) && !cfop.isEmpty();
        if (entrada)
            cst = TUtil::CstIpiEntrada(cst, P.CreditoIPI);
        Soma& l = linhas[{cfop, cst}];
        l.cont = l.cont + moeda(e510, "VL_CONT_IPI");
        if (!entrada || P.CreditoIPI) {
            l.bc = l.bc + moeda(e510, "VL_BC_IPI");
            l.ipi = l.ipi + moeda(e510, "VL_IPI");
        }
    }
    for (const auto& [chave, l] : linhas) {
        TRegistroE510* r = E.RegistroE510New();
        r->CFOP = chave.first;
        r->CST_IPI = chave.second;
        r->VL_CONT_IPI = l.cont;
        r->VL_BC_IPI = l.bc;
        r->VL_IPI = l.ipi;
    }

    TRegistroE520& r = *E.RegistroE520New();
    r.VL_SD_ANT_IPI = moeda(dm.GetSpedE520VL_SD_ANT_IPI(di, df));
    r.VL_DEB_IPI = moeda(dm.GetSpedE520VL_DEB_IPI(di, df));
    r.VL_CRED_IPI = P.CreditoIPI ? moeda(dm.GetSpedE520VL_CRED_IPI(di, df)) : Moeda();
    r.VL_OD_IPI = moeda(dm.GetSpedE520VL_OD_IPI(di, df));
    r.VL_OC_IPI = moeda(dm.GetSpedE520VL_OC_IPI(di, df));
    CalculaSaldosE520(r);

    dm.CarregarE530(di.year(), di.month());
    DataSet& e530 = *dm.cdsE530;
    for (e530.first(); !e530.eof(); e530.next()) {
        TRegistroE530* a = E.RegistroE530New();
        a->IND_AJ = TUtil::GetTipoAjuste(inteiro(e530, "E530_IND_AJ"));
        a->VL_AJ = moeda(e530, "E530_VL_AJ");
        a->COD_AJ = texto(e530, "AIP_CODIGO");
        if (!nulo(e530, "E530_IND_DOC"))
            a->IND_DOC = TUtil::GetOrigemDocto(inteiro(e530, "E530_IND_DOC"));
        a->NUM_DOC = texto(e530, "E530_NUM_DOC");
        a->DESCR_AJ = texto(e530, "E530_DESCR_AJ");
    }
}

} // namespace

QStringList ParticipantesSemUF(TDMPesquisaFiscal& dm, const QDate& DataInicial, const QDate& DataFinal)
{
    QStringList r;
    std::unique_ptr<DataSet> sem = dm.GetSpedE200SemEstado(DataInicial, DataFinal);
    for (sem->first(); !sem->eof(); sem->next()) {
        const QString nome = sem->value(QStringLiteral("PRT_NOME")).toString().trimmed();
        const QString quem = sem->value(QStringLiteral("PRT_ID")).toString()
                             + (nome.isEmpty() ? QStringLiteral(" (não cadastrado)") : QStringLiteral(" - ") + nome);
        r << QStringLiteral("O participante %1 não tem estado (UF) no cadastro: o ICMS-ST de R$ %2 das "
                            "suas notas do período não entra na apuração de nenhum estado. Corrija o cadastro e "
                            "refaça a apuração.")
                 .arg(quem, Moeda::DeDouble(sem->value(QStringLiteral("VL_ICMS_ST")).toDouble()).Texto(2, true));
    }
    return r;
}

void GerarBlocoE(TVorqSPEDFiscal& Sped, const TParametrosGeracao& P)
{
    auto& E = dynamic_cast<TBloco_E&>(Sped.Bloco_E());
    E.RegistroE001New()->IND_MOV = imComDados;
    TRegistroE100* e100 = E.RegistroE100New();
    e100->DT_INI = P.DataInicial;
    e100->DT_FIN = P.DataFinal;
    preencherE110(E, P);

    std::unique_ptr<DataSet> estados = DMPesquisaFiscal().GetSpedE200(P.DataInicial, P.DataFinal);
    for (estados->first(); !estados->eof(); estados->next())
        preencherE200(E, P, texto(*estados, "ESTADO"));
    if (const TErrorEvent& erro = Sped.OnError())
        for (const QString& m : ParticipantesSemUF(DMPesquisaFiscal(), P.DataInicial, P.DataFinal))
            erro(QStringLiteral("(E-E200) ") + m);

    if (Sped.Bloco_0().Registro0000()->IND_ATIV == atIndustrial)
        preencherE500(E, P);
}
