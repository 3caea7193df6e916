// The note-level groups of the NF-e built from a note: totals (from the sums the fiscal data module
// takes over the stored items), transport, billing, additional information, export and purchase.
#include "app/util_conversores.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "nfe_console/montar_nfe_interno.h"

using namespace vorq;

namespace zel::nfe_console {

void MontagemNFe::PreencherTotais(TNFe& NFe)
{
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    TICMSTot& t = NFe.Total.ICMSTot;
    t = TICMSTot{};
    const bool difal = CondicaoDifal();
    {
        auto s = dm.GetTotalICMS(Identificador);
        if (!s->isEmpty()) {
            t.vBC = Valor4(*s, "NFI_ICMS_VBC");
            t.vICMS = Valor4(*s, "NFI_ICMS_VICMS");
            t.vBCST = Valor4(*s, "NFI_ICMS_VBCST");
            t.vST = Valor4(*s, "NFI_ICMS_VICMSST");
            t.vProd = Valor4(*s, "NFI_VPROD");
            t.vFrete = Valor4(*s, "NFI_VFRETE");
            t.vSeg = Valor4(*s, "NFI_VSEG");
            t.vDesc = Valor4(*s, "NFI_VDESC");
            t.vII = Valor4(*s, "NFI_II_VII");
            t.vIPI = Valor4(*s, "NFI_IPI_VIPI");
            t.vPIS = Valor4(*s, "NFI_PIS_VPIS");
            t.vCOFINS = Valor4(*s, "NFI_COFINS_VCOFINS");
            t.vOutro = Valor4(*s, "NFI_VOUTRO");
            t.vNF = Valor4(*s, "NFI_TOTAL_ICMS");
            t.vICMSDeson = Valor4(*s, "NFI_ICMS_VICMSDESON");
            if (difal) {
                t.vFCPUFDest = Valor4(*s, "NFI_ICMS_DIFAL_VFCPUFDEST");
                t.vICMSUFDest = Valor4(*s, "NFI_ICMS_DIFAL_VICMSUFDEST");
                t.vICMSUFRemet = Valor4(*s, "NFI_ICMS_DIFAL_VICMSUFREMET");
            }
            t.vTotTrib = 0;
            if (!P->isEmpty()) {
                if (Texto(*P, "PNF_CLASSIFICACAO_VALOR") == QLatin1String("I")) {
                    t.vTotTrib = Quatro(dm.GetNotaFiscalTotal(Identificador));
                } else {
                    auto h = dm.GetNFeCabecalhoTribAprox(Identificador, Texto(*E, "EMP_UF"));
                    if (!h->isEmpty()) {
                        FederalNota = Real(*h, "FEDERAL");
                        EstadualNota = Real(*h, "ESTADUAL");
                        MunicipalNota = Real(*h, "MUNICIPAL");
                        t.vTotTrib = Quatro(FederalNota + EstadualNota + MunicipalNota);
                    }
                }
            }
        }
    }

    {
        auto v = dm.GetTotalISSQN(Identificador);
        if (dm.PossuiISSQN(Identificador)) {
            TISSQNtot& s = NFe.Total.ISSQNtot;
            s = TISSQNtot{};
            if (!v->isEmpty()) {
                s.vServ = Valor4(*v, "NFI_VPROD");
                s.vBC = Valor4(*v, "NFI_ISSQN_VBC");
                s.vISS = Valor4(*v, "NFI_ISSQN_VISSQN");
                s.vPIS = Valor4(*v, "NFI_PIS_VPIS");
                s.vCOFINS = Valor4(*v, "NFI_COFINS_VCOFINS");
                s.vDeducao = Valor4(*v, "NFI_ISSQN_VDEDUCAO");
                s.vOutro = Valor4(*v, "NFI_ISSQN_VOUTRO");
                s.vDescIncond = Valor4(*v, "NFI_ISSQN_VDESCINCOND");
                s.vDescCond = Valor4(*v, "NFI_ISSQN_VDESCCOND");
                s.vISSRet = Valor4(*v, "NFI_ISSQN_VISSRET");
                s.dCompet = DataHora(*N, "NFE_DCOMPET");
                s.cRegTrib = TUtil::GetRegTribISSQN(Inteiro(*N, "NFE_CREGTRIB"));
            }
        }
    }

    if (Sim(*N, "NFE_POSSUI_RETENCAO")) {
        TretTrib& r = NFe.Total.retTrib;
        r.vRetPIS = Valor4(*N, "NFE_VRETPIS");
        r.vRetCOFINS = Valor4(*N, "NFE_VRETCOFINS");
        r.vRetCSLL = Valor4(*N, "NFE_VRETCSLL");
        r.vBCIRRF = Valor4(*N, "NFE_VBCIRRF");
        r.vIRRF = Valor4(*N, "NFE_VIRRF");
        r.vBCRetPrev = Valor4(*N, "NFE_VBCRETPREV");
        r.vRetPrev = Valor4(*N, "NFE_VRETPREV");
    }
}

void MontagemNFe::PreencherTransporte(TNFe& NFe)
{
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    TTransp& tr = NFe.Transp;
    bool ok = false;
    tr.modFrete = StrParaModalidadeFrete(ok, Texto(*N, "NFE_TRANSP_MODFRETE"));
    if (!Texto(*N, "NFE_TRANSP_PRT_ID").isEmpty()) {
        auto c = dm.GetTransportadora(Inteiro(*N, "NFE_TRANSP_PRT_ID"));
        if (!c->isEmpty()) {
            tr.Transporta.CNPJCPF = Texto(*c, "PRT_CNPJ_CPF");
            tr.Transporta.xNome = Texto(*c, "PRT_FANTASIA");
            tr.Transporta.IE = Texto(*c, "PRT_IE");
            tr.Transporta.xEnder = Texto(*c, "PRT_LOGRADOURO");
            tr.Transporta.xMun = Texto(*c, "PRT_MUNICIPIO");
            tr.Transporta.UF = Texto(*c, "PRT_ESTADO");
        }
    }
    if (Sim(*N, "NFE_RETTRANSP_VSERV_POSSUI")) {
        tr.retTransp.vServ = Valor4(*N, "NFE_RETTRANSP_VSERV");
        tr.retTransp.vBCRet = Valor4(*N, "NFE_RETTRANSP_VBCRET");
        tr.retTransp.pICMSRet = Valor4(*N, "NFE_RETTRANSP_PICMSRET");
        tr.retTransp.vICMSRet = Valor4(*N, "NFE_RETTRANSP_VICMSRET");
        tr.retTransp.CFOP = Texto(*N, "NFE_RETTRANSP_CFOP");
        tr.retTransp.cMunFG = Inteiro(*N, "NFE_RETTRANSP_CMUNFG");
    }
    tr.veicTransp.placa = Texto(*N, "NFE_VEICTRANSP_PLACA");
    tr.veicTransp.UF = Texto(*N, "NFE_VEICTRANSP_UF");
    tr.veicTransp.RNTC = Texto(*N, "NFE_VEICTRANSP_RNTC");
    if (Sim(*N, "NFE_REBOQUE_POSSUI")) {
        TreboqueCollectionItem& r = tr.Reboque.Add();
        r.placa = Texto(*N, "NFE_REBOQUE_PLACA");
        r.UF = Texto(*N, "NFE_REBOQUE_UF");
        r.RNTC = Texto(*N, "NFE_REBOQUE_RNTC");
    }
    if (Sim(*N, "NFE_VOL_POSSUI")) {
        TVolCollectionItem& v = tr.Vol.Add();
        v.qVol = Inteiro(*N, "NFE_VOL_QVOL");
        v.esp = Texto(*N, "NFE_VOL_ESP");
        v.marca = Texto(*N, "NFE_VOL_MARCA");
        v.nVol = Texto(*N, "NFE_VOL_NVOL");
        v.pesoL = Valor4(*N, "NFE_VOL_PESOL");
        v.pesoB = Valor4(*N, "NFE_VOL_PESOB");
        auto l = dm.GetNotaFiscalVolumeLote(Identificador);
        for (l->first(); !l->eof(); l->next())
            v.Lacres.Add().nLacre = Texto(*l, "NFL_NLACRE");
    }
}

void MontagemNFe::PreencherCobranca(TNFe& NFe)
{
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    auto f = dm.GetFinanceiroNFE(Identificador);
    const int indPag = Inteiro(*N, "NFE_INDPAG");
    if ((indPag != 1 && indPag != 2) || f->isEmpty())
        return;
    const QString numero = Texto(*N, "NFE_NNF");
    NFe.Cobr.Fat.nFat = numero;
    NFe.Cobr.Fat.vOrig = Valor4(*f, "VALOR");
    NFe.Cobr.Fat.vDesc = 0;
    NFe.Cobr.Fat.vLiq = Valor4(*f, "VALOR");
    auto u = dm.GetFinanceiroNFEDuplicatas(Identificador);
    for (u->first(); !u->eof(); u->next()) {
        TDupCollectionItem& d = NFe.Cobr.Dup.Add();
        d.nDup = numero + QStringLiteral(".") + Texto(*u, "numero");
        d.dVenc = DataHora(*u, "vencimento");
        d.vDup = Valor4(*u, "VALOR");
    }
}

void MontagemNFe::PreencherInformacoesAdicionais(TNFe& NFe)
{
    QString texto = Texto(*N, "NFE_NFCPL");
    const QString tipoTributos = Texto(*P, "PNF_TIPO_VALOR_TOTAL_TRIBUTOS");
    if (tipoTributos == QLatin1String("T") || tipoTributos == QLatin1String("D")) {
        if (Texto(*P, "PNF_CLASSIFICACAO_VALOR") == QLatin1String("I")) {
            texto += QStringLiteral("Total aproximado de tributos federais, estaduais e municipais: R$ ") +
                     Formatar2(NFe.Total.ICMSTot.vTotTrib) + QStringLiteral(".");
        } else {
            texto += QStringLiteral("Valor aprox. dos trib.: Fed. R$ ") + Formatar2(FederalNota);
            if (EstadualNota > 0)
                texto += QStringLiteral(", Est. R$ ") + Formatar2(EstadualNota);
            if (MunicipalNota > 0)
                texto += QStringLiteral(", Mun. R$ ") + Formatar2(MunicipalNota);
            texto += QStringLiteral(" Fonte: IBPT") + QChar(13);
        }
    }
    switch (NFe.Emit.CRT) {
    case crtSimplesExcessoReceita:
        texto += QStringLiteral("Documento emitido por ME ou EPP optante pelo Simples Nacional. ");
        texto += QStringLiteral("Estabelecimento impedido de recolher o ICMS/ISS pelo Simples Nacional, nos termo do "
                                "§ 1º do Art. 20 da LC 123/2006. ");
        texto += QStringLiteral("Não gera direito a crédito fiscal de IPI.");
        break;
    case crtSimplesNacional:
        if (NFe.Ide.finNFe != fnDevolucao && NFe.Ide.tpNF == tnSaida) {
            texto += QStringLiteral("Documento emitido por ME ou EPP optante pelo Simples Nacional. Não gera direito a "
                                    "crédito fiscal de IPI. ");
            if (AliquotaCreditoSN > 0)
                texto += QStringLiteral("Permite o aproveitamento do crédito de ICMS no valor de %1 carrespondente à "
                                        "alíquota de %2, nos termos do art. 23 da lei complementar Nº 123, DE 2006")
                             .arg(QStringLiteral("R$ ") + Formatar2(ValorCreditoSN),
                                  Formatar2(AliquotaCreditoSN) + QStringLiteral("%"));
        }
        break;
    default:
        break;
    }
    NFe.InfAdic.infCpl = texto;
    NFe.InfAdic.infAdFisco = Texto(*N, "NFE_INFADFISCO");

    auto r2 = DMManutencaoFiscal().GetFinanceiroNFEProcesso(Identificador);
    for (r2->first(); !r2->eof(); r2->next()) {
        TprocRefCollectionItem& p = NFe.InfAdic.procRef.Add();
        p.nProc = Texto(*r2, "NFP_NPROC");
        p.indProc = TUtil::GetIndicadorProcesso(Inteiro(*r2, "NFP_INDPROC"));
    }

    NFe.exporta.UFembarq = Texto(*N, "NFE_EXPORTA_UFEMBARQ");
    NFe.exporta.xLocEmbarq = Texto(*N, "NFE_EXPORTA_XLOCEMBARQ");
    NFe.compra.xNEmp = Texto(*N, "NFE_COMPRA_XNEMP");
    NFe.compra.xPed = Texto(*N, "NFE_COMPRA_XPED");
    NFe.compra.xCont = Texto(*N, "NFE_COMPRA_XCONT");
}

} // namespace zel::nfe_console
